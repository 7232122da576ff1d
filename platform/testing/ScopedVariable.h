// A variable of the test's environment, set for as long as the object lives
// and then put back as it was, set or not.
#pragma once

#include <cstdlib>
#include <string>

namespace layer::testing {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    const char* current = std::getenv(name);
    m_had = current != nullptr;
    if (m_had) m_old = current;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (m_had)
      setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace layer::testing
