/*
 * Decides how the desktop treats a top-level window. Captionless pop-ups and windows that take no
 * activation are left alone. Any other window is owned when a shown, managed window lies up its
 * owner chain, and is a top-level window otherwise.
 */
#include "win32/DesktopRole.h"

#include "win32/UserWindowTable.h"
#include "win32/WindowStyles.h"

namespace layer {
namespace {

bool IsLeftAlone(const Window& window) {
  // A pop-up counts as captioned only when every bit of WS_CAPTION is set.
  const bool captionlessPopup = (window.style & WS_POPUP) && (window.style & WS_CAPTION) != WS_CAPTION;
  return captionlessPopup || (window.exStyle & WS_EX_NOACTIVATE) != 0;
}

}  // namespace

HWND DesktopOwnerOf(const Window& window) {
  if (window.IsChild() || IsLeftAlone(window)) return nullptr;
  // A chain of owners is short; the bound only guards against a loop.
  auto owner = Windows().Find(window.parent);
  // At most 64 owners are looked at, and a longer chain counts as no owner.
  for (int step = 0; owner && step < 64; ++step) {
    if (!IsLeftAlone(*owner) && (owner->style & WS_VISIBLE)) return owner->handle;
    owner = Windows().Find(owner->parent);
  }
  return nullptr;
}

DesktopRole DesktopRoleOf(const Window& window) {
  if (IsLeftAlone(window)) return DesktopRole::kUnmanaged;
  return DesktopOwnerOf(window) ? DesktopRole::kOwned : DesktopRole::kTopLevel;
}

}  // namespace layer
