// Waiting for something another program or thread does: a condition looked
// at a short step at a time until it holds. The limit is generous, since a
// loaded machine may be slow and the wait ends as soon as the condition holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace layer::testing {

// How long a test waits for what another program does before it calls it a
// failure: far more than it takes on a machine busy with other work, which
// may be many times slower than a quiet one.
inline constexpr std::chrono::seconds kPatience{120};
// The same for the layer's waits, which take a count of milliseconds.
inline constexpr std::uint32_t kPatienceMilliseconds =
    static_cast<std::uint32_t>(std::chrono::milliseconds(kPatience).count());

// Whether the condition held within the limit.
template <class Done>
inline bool WaitFor(Done done, std::chrono::milliseconds limit = kPatience) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace layer::testing
