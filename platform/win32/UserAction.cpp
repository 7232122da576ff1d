#include "win32/UserAction.h"

#include <cstdint>
#include <mutex>

#include "win32/Clock.h"

namespace layer {
namespace {

struct NotedAction {
  std::mutex mutex;
  DWORD desktopTime = 0;
  DWORD inputAt = 0;  // the layer's tick count at the input
};

NotedAction& Noted() {
  static auto* noted = new NotedAction;
  return *noted;
}

bool Current(const NotedAction& noted, DWORD now) {
  return noted.desktopTime != 0 && now - noted.inputAt <= kUserActionLifetime;
}

// The desktop's clock wraps as the tick count does: the later of two times is
// the one less than half its range ahead.
bool Later(DWORD time, DWORD than) { return static_cast<std::int32_t>(time - than) > 0; }

void Note(DWORD desktopTime, DWORD age) {
  if (desktopTime == 0 || age > kUserActionLifetime) return;
  NotedAction& noted = Noted();
  const DWORD now = GetTickCount();
  std::lock_guard<std::mutex> lock(noted.mutex);
  // An older action handed on late does not take the place of a newer one.
  if (Current(noted, now) && !Later(desktopTime, noted.desktopTime)) return;
  noted.desktopTime = desktopTime;
  noted.inputAt = now - age;
}

}  // namespace

void NoteUserInput(DWORD desktopTime) { Note(desktopTime, 0); }

void NoteHandedUserAction(const UserAction& action) { Note(action.desktopTime, action.age); }

UserAction CurrentUserAction() {
  NotedAction& noted = Noted();
  const DWORD now = GetTickCount();
  std::lock_guard<std::mutex> lock(noted.mutex);
  if (!Current(noted, now)) return {};
  return UserAction{noted.desktopTime, now - noted.inputAt};
}

}  // namespace layer
