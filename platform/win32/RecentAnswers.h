// A thread's last few answers of a table of shared objects by key, for the
// lookups that every message or drawing call makes: an answer holds while
// the table's count of changes (objects added and removed) stays as it was
// when the answer was kept. An object kept here lives until its answer is
// replaced, which no caller notices: a removed one is never answered again.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace layer {

template <class Key, class Value, std::size_t Count>
class RecentAnswers {
 public:
  // The answer kept for the key at this count of changes (which may be no
  // object), or null when none is.
  const std::shared_ptr<Value>* Find(Key key, unsigned changes) const {
    for (const Answer& answer : m_answers)
      if (answer.kept && answer.key == key && answer.changes == changes) return &answer.value;
    return nullptr;
  }
  // Keeps an answer in place of the oldest.
  void Keep(Key key, unsigned changes, std::shared_ptr<Value> value) {
    m_answers[m_next] = Answer{key, changes, true, std::move(value)};
    m_next = (m_next + 1) % Count;
  }

 private:
  struct Answer {
    Key key{};
    unsigned changes = 0;
    bool kept = false;
    std::shared_ptr<Value> value;
  };
  std::array<Answer, Count> m_answers;
  std::size_t m_next = 0;
};

}  // namespace layer
