#include "win32/WindowHost.h"

#include <atomic>
#include <cstdint>
#include <optional>

#include "win32/Clock.h"
#include "win32/ScreenBackend.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindowTable.h"

namespace layer {
namespace {
std::atomic<WindowHost*> installed{nullptr};
std::atomic<WindowHost*> front{nullptr};
}  // namespace

WindowHost* CurrentWindowHost() {
  if (WindowHost* host = front.load()) return host;
  return ScreenWindowHost();
}

WindowHost* InstalledWindowHost() {
  if (WindowHost* host = front.load()) return host;
  return installed.load();
}

void InstallWindowHost(WindowHost* host) { installed.store(host); }

void InstallFrontWindowHost(WindowHost* host) { front.store(host); }

WindowHost* ScreenWindowHost() {
  LoadScreenBackend();
  return installed.load();
}

WindowHost* LoadedScreenWindowHost() { return installed.load(); }

namespace {

// A number that changes whenever the window, or a window inside it, shows
// something else. Asked for each top-level window whenever the program looks
// at its queue: the windows inside are found under one hold of the table.
template <class Find>
unsigned GenerationOf(const Window& window, const Find& find) {
  unsigned generation = window.canvas.Generation() + static_cast<unsigned>(window.style) * 7u +
                        static_cast<unsigned>(window.rect.right - window.rect.left) * 131u +
                        static_cast<unsigned>(window.rect.bottom - window.rect.top) * 8191u;
  for (HWND child : window.children) {
    if (const Window* record = find(child))
      generation = generation * 31u + GenerationOf(*record, find) +
                   static_cast<unsigned>(record->rect.left * 3 + record->rect.top);
  }
  return generation;
}

unsigned GenerationOf(const Window& window) {
  return Windows().WithLookup([&window](const auto& find) { return GenerationOf(window, find); });
}

}  // namespace

namespace {

// Brings the window's picture up to its canvases and tells which parts are
// new. The picture the host was given last is composed anew in its changed
// parts, where the host reads it on this thread only and the windows lie as
// they did; otherwise a new picture is composed whole.
UpdateRegion ComposeChanges(Window& window, WindowHost& host) {
  std::vector<WindowPlace> places = PlacesOf(window);
  UpdateRegion changed = TakeChangedParts(window);
  Surface* shown = window.shownPicture.get();
  const bool inPlace = shown && host.ThreadId() == GetCurrentThreadId() && places == window.shownPlaces &&
                       shown->Width() == window.canvas.Width() && shown->Height() == window.canvas.Height();
  window.shownPlaces = std::move(places);
  if (inPlace) {
    ComposeParts(window, *shown, changed);
    return changed;
  }
  window.shownPicture = std::make_shared<Surface>(ComposeWindow(window));
  changed.Clear();
  changed.Add(RECT{0, 0, window.shownPicture->Width(), window.shownPicture->Height()});
  return changed;
}

// Frames are counted on the layer's clock, which tests may replace: a test
// says when a frame is over, not the machine's speed.
constexpr DWORD kFrameMilliseconds = 15;
// When the earliest picture held back on this thread is due; none when empty.
thread_local std::optional<DWORD> duePresent;

// Milliseconds from one tick count to another, negative when the second lies
// before; the tick count wraps.
long TicksFromTo(DWORD from, DWORD to) { return static_cast<std::int32_t>(to - from); }

bool ShownWithinTheFrame(const Window& window, DWORD now) {
  return window.presentedAt && TicksFromTo(*window.presentedAt, now) >= 0 &&
         TicksFromTo(*window.presentedAt, now) < static_cast<long>(kFrameMilliseconds);
}

}  // namespace

void PresentWindows() {
  duePresent.reset();
  WindowHost* host = InstalledWindowHost();
  if (!host) return;
  const DWORD thread = GetCurrentThreadId();
  std::optional<DWORD> now;
  const auto shown = Windows().TopLevelWhere([thread](const Window& window) {
    return window.threadId == thread && !window.destroying && ((window.style & WS_VISIBLE) || window.hiddenForRedraw);
  });
  for (const auto& window : shown) {
    unsigned generation = GenerationOf(*window);
    if (generation == window->presented) continue;
    if (!now) now = GetTickCount();
    if (ShownWithinTheFrame(*window, *now)) {
      const DWORD due = *window->presentedAt + kFrameMilliseconds;
      if (!duePresent || TicksFromTo(*duePresent, due) < 0) duePresent = due;
      continue;
    }
    window->presented = generation;
    window->presentedAt = *now;
    const UpdateRegion changed = ComposeChanges(*window, *host);
    host->Present(window->handle, window->shownPicture, changed);
  }
}

DWORD MillisecondsToDuePresent() {
  if (!duePresent) return INFINITE;
  const long rest = TicksFromTo(GetTickCount(), *duePresent);
  return rest <= 0 ? 0 : static_cast<DWORD>(rest);
}

}  // namespace layer
