#include "win32/MenuKey.h"

#include <utility>

#include "win32/UserTypes.h"

namespace layer {
namespace {

thread_local WPARAM watched = 0;

}  // namespace

void MenuKeyWentDown(WPARAM key, bool alt, bool repeat) {
  if ((key == VK_MENU && alt) || key == VK_F10) {
    if (!repeat) watched = key;
  } else {
    watched = 0;
  }
}

void MenuKeyInterrupted() { watched = 0; }

bool MenuKeyLetGo(WPARAM key) { return (key == VK_MENU || key == VK_F10) && std::exchange(watched, 0) == key; }

}  // namespace layer
