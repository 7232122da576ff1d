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
  // The calling thread's answers (one set per kind of table), or null once
  // the thread's own objects have gone at its end. The program's exit ends
  // the main thread's objects before the program's global ones, whose
  // destructors may still ask the table (a window a global object holds, a
  // handle long gone): they are answered by the table itself.
  static RecentAnswers* OfThisThread() {
    thread_local bool gone = false;  // nothing to destroy: it outlasts the thread's other objects
    struct Held {
      RecentAnswers answers;
      ~Held() { gone = true; }
    };
    thread_local Held held;
    return gone ? nullptr : &held.answers;
  }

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
