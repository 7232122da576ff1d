#include "Main/KeyboardChoice.h"

#include <optional>

#include "win32/UserWindows.h"

namespace {

// Where the pointer rested when the keyboard chose; none while the pointer has its say.
std::optional<POINT>& RestingPlace() {
  static std::optional<POINT> place;
  return place;
}

bool ButtonHeld() {
  return ((GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000) != 0;
}

}  // namespace

void KeyboardChoice::Made() {
  POINT at{};
  if (GetCursorPos(&at)) RestingPlace() = at;
}

bool KeyboardChoice::PointerResting(POINT screen) {
  std::optional<POINT>& place = RestingPlace();
  if (place && place->x == screen.x && place->y == screen.y && !ButtonHeld()) return true;
  place.reset();
  return false;
}

void KeyboardChoice::PointerChose() { RestingPlace().reset(); }

bool KeyboardChoice::Holds() { return RestingPlace().has_value(); }
