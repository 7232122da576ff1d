// Waiting for what another program, thread or the window system does while
// this thread's own windows go on answering: their messages are handled
// between one look at the condition and the next.
#pragma once

#include <chrono>

#include "testing/WaitFor.h"
#include "win32/UserMessages.h"

namespace layer::testing {

// Whether the condition held within the limit.
template <class Done>
inline bool PumpUntil(Done done, std::chrono::milliseconds limit = kPatience) {
  return WaitFor(
      [&] {
        layer::PumpUntilIdle();
        return done();
      },
      limit);
}

}  // namespace layer::testing
