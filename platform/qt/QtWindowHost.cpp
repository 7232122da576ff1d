// Top-level windows on the screen through Qt: each shows what its window's
// thread composed of it (its canvas with its children's, the non-client area
// included, so the Qt window has no frame of its own), and hands Qt's mouse
// and keys to the layer as screen input. Widgets live on Qt's thread; the
// windows of other user-interface threads reach them through Qt's queue.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QScopeGuard>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "qt/DesktopKeys.h"
#include "qt/GuiApplication.h"
#include "qt/GuiCalls.h"
#include "qt/HostedWindows.h"
#include "qt/IconImage.h"
#include "qt/X11Desktop.h"
#include "win32/Codepage.h"
#include "win32/DesktopRole.h"
#include "win32/Monitors.h"
#include "win32/OwnIds.h"
#include "win32/SessionEnd.h"
#include "win32/UserAction.h"
#include "win32/UserInternal.h"
#include "win32/UserMessages.h"
#include "win32/UserWindow.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"
#include "win32/WindowHost.h"

namespace layer {
namespace {

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

void NoteModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  SetKeyDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
  SetKeyDown(VK_CONTROL, modifiers & Qt::ControlModifier);
  SetKeyDown(VK_MENU, modifiers & Qt::AltModifier);
  SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
  SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
  SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
}

Qt::CursorShape ShapeOf(LPCSTR systemId) {
  switch (LOWORD(reinterpret_cast<ULONG_PTR>(systemId))) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor CursorFor(HCURSOR handle) {
  if (!handle) return QCursor(Qt::BlankCursor);
  const CursorPicture* picture = CursorOf(handle);
  if (!picture) return QCursor(Qt::ArrowCursor);
  if (picture->pixels) {
    QImage image(reinterpret_cast<const uchar*>(picture->pixels), 32, 32, QImage::Format_ARGB32);
    return QCursor(QPixmap::fromImage(image.copy()), picture->hotX, picture->hotY);
  }
  return QCursor(ShapeOf(picture->systemId));
}


WPARAM ButtonMessage(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

POINT ScreenPoint(const QPointF& global) {
  QPoint point = global.toPoint();
  return POINT{point.x(), point.y()};
}

// What the screen needs to know of a window, read on the window's own thread.
struct Facts {
  QRect geometry;
  QRect shownPart;  // the part of it the desktop shows
  bool shown = false;
  bool minimized = false;
  bool topmost = false;
  bool foreground = false;
  int zIndex = -1;
  HWND above = nullptr;  // the program's window directly above it
  QString title;
  HICON icon = nullptr;  // the window's big icon, else its small one
  DesktopRole role = DesktopRole::kTopLevel;
  HWND owner = nullptr;  // the window it is kept above
  HWND successor = nullptr;  // the window that takes the keyboard over when it goes
};

// The desktop shows a maximised window on its screen alone, as the platform
// does: the frame that lies beyond the screen's edges, where the
// neighbouring screen would show it, is cut away. The window keeps its
// place for the program.
QRect ShownPart(const Window& window, const QRect& geometry, DesktopRole role) {
  if (!window.maximized || window.IsChild() || role == DesktopRole::kUnmanaged) return geometry;
  const RECT screen = ScreenRectOf(window.rect);
  const QRect cut = geometry.intersected(QRect(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top));
  return cut.isEmpty() ? geometry : cut;
}

Facts FactsOf(const Window& window) {
  Facts facts;
  facts.geometry = QRect(window.rect.left, window.rect.top, std::max(window.Width(), 1), std::max(window.Height(), 1));
  facts.shown = (window.style & WS_VISIBLE) || window.hiddenForRedraw;
  facts.minimized = window.minimized;
  facts.role = DesktopRoleOf(window);
  facts.shownPart = ShownPart(window, facts.geometry, facts.role);
  facts.owner = facts.role == DesktopRole::kOwned ? DesktopOwnerOf(window) : nullptr;
  facts.topmost = (window.exStyle & WS_EX_TOPMOST) != 0;
  facts.foreground = GetForegroundWindow() == window.handle;
  facts.successor = facts.foreground ? NextActiveWindow(window.handle) : GetForegroundWindow();
  int index = 0;
  HWND previous = nullptr;
  for (const auto& other : TopLevelWindows()) {
    if (other->handle == window.handle) {
      facts.zIndex = index;
      facts.above = previous;
    }
    previous = other->handle;
    ++index;
  }
  facts.title = QString::fromUtf8(Cp1252ToUtf8(window.text).c_str());
  facts.icon = window.ShownIcon(ICON_BIG);
  return facts;
}

// What the window manager is told of a window: the window draws its own
// frame and caption; an owned one is a dialog, kept above its owner; a
// pop-up without a caption bypasses the manager and never takes the focus.
Qt::WindowFlags FlagsFor(DesktopRole role, bool topmost) {
  Qt::WindowFlags flags = Qt::FramelessWindowHint;
  switch (role) {
    case DesktopRole::kOwned: flags |= Qt::Dialog; break;
    case DesktopRole::kUnmanaged:
      flags |= Qt::Window | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
      break;
    case DesktopRole::kTopLevel: flags |= Qt::Window; break;
  }
  if (topmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(HWND window, DesktopRole role, bool topmost) : m_window(window) {
    SetKind(role, topmost);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_takenInWatch.setSingleShot(true);
    QObject::connect(&m_takenInWatch, &QTimer::timeout, this, [this] { LookWhetherTakenIn(); });
  }
  HWND Window() const { return m_window; }
  DesktopRole Role() const { return m_role; }
  // Where the window's picture starts in the widget: above and left of it
  // where the desktop cut a part of the window away.
  QPoint PictureOffset() const { return facts.geometry.topLeft() - facts.shownPart.topLeft(); }
  bool Topmost() const { return m_topmost; }
  // A change hides a shown widget (Qt makes its native window anew).
  void SetKind(DesktopRole role, bool topmost) {
    m_role = role;
    m_topmost = topmost;
    setWindowFlags(FlagsFor(role, topmost));
    setAttribute(Qt::WA_ShowWithoutActivating, role == DesktopRole::kUnmanaged);
  }
  // Minimised or brought back by the desktop. The desktop reports each state
  // the program asked of it, late: a report of a state that the program has
  // left again since is followed by the report of the one it asked for
  // last. Only the desktop's last word, once its news of a look are all in,
  // is the user's doing that the window follows.
  void FollowReportedState() {
    if (!stateReported) return;
    stateReported = false;
    if (isMinimized() && !facts.minimized) PostMessage(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (!isMinimized() && facts.minimized) PostMessage(m_window, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  // Looks, from the moment a window the manager takes in shows, whether the
  // manager has taken it in, and asks it again while it has not (see
  // AskDesktopToShowAgain): the window shows whenever the manager started.
  void WatchTakenIn() {
    m_takenInWait = kFirstTakenInLook;
    m_takenInWatch.start(m_takenInWait);
  }
  // The widget the layer last asked Qt to activate, until Qt reports it active.
  static inline CanvasWidget* expectedActivation = nullptr;
  // Whether the desktop's place of the pointer is where it is on the screen,
  // as at the pointer's last input: see Pointer.
  static inline bool desktopTellsThePointersPlace = true;
  // The program brought the window to the front before it was shown: the
  // window manager, which knows no window before, is asked once it is.
  bool frontWanted = false;
  QImage image;
  const Surface* picture = nullptr;  // what image shows
  Facts facts;
  bool syncing = false;
  bool stateReported = false;  // the desktop reported a state since the last look
  bool paintedSinceShown = false;  // Qt has painted the window since it was last shown
  bool pictureBackground = false;  // the X server shows the window's picture until Qt paints
  bool waitsForPicture = false;    // shown by the program, on the screen with its first picture

 protected:
  // The server's time of the user's keys and buttons is the user's action
  // for which the program may bring a window to the front.
  bool event(QEvent* event) override {
    if (RealScreenShown() && IsUserInput(event->type()))
      NoteUserInput(static_cast<DWORD>(static_cast<const QInputEvent*>(event)->timestamp()));
    return QWidget::event(event);
  }
  // Qt clips the drawing to the part that waits.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (image.isNull()) painter.fillRect(rect(), Qt::white);
    else painter.drawImage(PictureOffset(), image);
    paintedSinceShown = true;
    if (pictureBackground) DropPictureBackground(*this);
    pictureBackground = false;
  }
  void mouseMoveEvent(QMouseEvent* event) override { Mouse(*event, WM_MOUSEMOVE); }
  void mousePressEvent(QMouseEvent* event) override { Mouse(*event, ButtonMessage(event->button(), true)); }
  void mouseReleaseEvent(QMouseEvent* event) override { Mouse(*event, ButtonMessage(event->button(), false)); }
  // The layer tells double clicks from single ones itself, by the platform's rule.
  void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(*event, ButtonMessage(event->button(), true)); }
  // The pointer went off the window to no window of the program: the layer
  // hears where it is now, so that a window watching for the pointer's
  // leaving is told. A pointer that went onto a window of the program (one
  // that came up under it) is told by that window's own input: until then
  // the desktop may give its place in a frame of that window's own (XWayland
  // does so for a dialog weston placed): a place the pointer never went to,
  // which the window under it would take for the resting pointer's move.
  void leaveEvent(QEvent* event) override {
    QWidget::leaveEvent(event);
    if (!RealScreenShown() || !desktopTellsThePointersPlace) return;
    const QPoint at = QCursor::pos();
    if (QGuiApplication::topLevelAt(at) != nullptr) return;
    MouseInput(ScreenPoint(at), WM_MOUSEMOVE,
               MouseKeys(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()));
  }
  void wheelEvent(QWheelEvent* event) override {
    NoteModifiers(event->modifiers(), event->buttons());
    Pointer(*event, WM_MOUSEWHEEL, MouseKeys(event->buttons(), event->modifiers()), event->angleDelta().y());
  }
  // Tab and Shift+Tab are keys of the windows (dialogs and tables move
  // their focus themselves), not Qt's way between widgets.
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* event) override { GiveKeyToLayer(*event, m_window); }
  void keyReleaseEvent(QKeyEvent* event) override { GiveKeyToLayer(*event, m_window); }
  void closeEvent(QCloseEvent* event) override {
    // The window decides: its procedure gets the close command and may refuse.
    event->ignore();
    PostMessage(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void resizeEvent(QResizeEvent* event) override {
    if (!syncing && event->spontaneous()) Follow();
  }
  void moveEvent(QMoveEvent* event) override {
    if (!syncing && event->spontaneous()) Follow();
  }
  void changeEvent(QEvent* event) override {
    if (!syncing && event->type() == QEvent::ActivationChange && isActiveWindow()) {
      // Qt reports the activations the layer asked for, late, and activates
      // windows of its own accord when one closes; only the desktop bringing
      // the program back to the front (it had no active window) counts: the
      // window's thread activates it.
      bool fromDesktop = expectedActivation == nullptr && !GetForegroundWindow() &&
                         QGuiApplication::platformName() != QLatin1String("offscreen");
      if (fromDesktop) {
        KeyboardCameBack();
        PostRequest(m_window, kActivationRequest, TRUE, 0);
        ReportPointerOnWindow();
      }
      // The desktop's word that the window has the keyboard again overtakes
      // its word, still on the way to the window's thread, that the program
      // lost it: the desktop flickered (a window of the program closed, the
      // next took the keyboard), and the program stays in front.
      if (isVisible() && RealScreenShown()) MoveFrontStampOn();
      if (expectedActivation == this) expectedActivation = nullptr;
    } else if (!syncing && event->type() == QEvent::ActivationChange && RealScreenShown() &&
               !QApplication::activeWindow() && expectedActivation == nullptr) {
      // The desktop gave the focus to another program: the window lets its
      // activation go, as the platform's windows do, so that the desktop
      // bringing it back activates it again (a window that waits for the
      // other program passes that on to it).
      PostRequest(m_window, kActivationRequest, FALSE, FrontStamp());
    }
    if (!syncing && event->type() == QEvent::WindowStateChange) stateReported = true;
    QWidget::changeEvent(event);
  }

 private:
  // The user moved or resized the window on the screen: the window follows.
  // A window manager that frames the window late (a loaded machine) may
  // leave Qt with a place from the middle of its work, which Qt never
  // corrects: where the server has the window counts, and Qt is told so.
  // Only a window the desktop shows was moved by the user: one the manager
  // still takes in lies where its frame in the making lies (the screen's
  // corner), which the window would take for good.
  void Follow() {
    if (HiddenByDesktop(*this)) return;
    QRect now = geometry();
    if (const std::optional<QPoint> place = DesktopPlace(*this); place && *place != now.topLeft()) {
      now.moveTopLeft(*place);
      syncing = true;
      setGeometry(now);
      syncing = false;
    }
    if (now == facts.shownPart || facts.minimized) return;
    // What the desktop cut away stays around the part it moved.
    const QRect whole =
        now.adjusted(facts.geometry.left() - facts.shownPart.left(), facts.geometry.top() - facts.shownPart.top(),
                     facts.geometry.right() - facts.shownPart.right(), facts.geometry.bottom() - facts.shownPart.bottom());
    SetWindowPos(m_window, nullptr, whole.x(), whole.y(), whole.width(), whole.height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Mouse(const QMouseEvent& event, WPARAM message) {
    NoteModifiers(event.modifiers(), event.buttons());
    Pointer(event, static_cast<UINT>(message), MouseKeys(event.buttons(), event.modifiers()));
  }

  // The pointer's input at a place in the window, which the desktop also
  // gives as a place on its screen. The input reaches the window at that
  // place, counted from where the program has the window: where the desktop
  // placed the window on its own (weston does so with a dialog), it still
  // reaches the window the desktop gave it to. The desktop's place is where
  // the pointer is only while the two agree: XWayland gives it for such a
  // window in a frame of its own, not the screen's, and a pointer at rest
  // would seem to move as the window comes up under it and goes again. The
  // pointer then keeps the place the program last knew. The input keeps the
  // desktop's time of it, however late Qt hands it on.
  void Pointer(const QSinglePointEvent& event, UINT message, WPARAM keys, int wheelDelta = 0) {
    const QPoint place = facts.shownPart.topLeft() + event.position().toPoint();
    desktopTellsThePointersPlace = place == event.globalPosition().toPoint();
    MouseInput(POINT{place.x(), place.y()}, message, keys, wheelDelta, desktopTellsThePointersPlace,
               static_cast<DWORD>(event.timestamp()));
  }

  static bool RealScreenShown() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

  // The desktop activated the window, where the user pressed on it as a
  // rule, often before the program took the press: a window that lets the
  // pointer pass while it is not active hears where the pointer rests on it
  // now, as after a press that activated it (the desktop's own stacking
  // tells whether the pointer is on this window).
  void ReportPointerOnWindow() {
    if (!desktopTellsThePointersPlace) return;
    const QPoint at = QCursor::pos();
    if (QGuiApplication::topLevelAt(at) != windowHandle()) return;
    MouseInput(ScreenPoint(at), WM_MOUSEMOVE,
               MouseKeys(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()));
  }

  static bool IsUserInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel: return true;
      default: return false;
    }
  }

  void LookWhetherTakenIn() {
    if (!isVisible() || !NotTakenInByDesktop(*this)) return;
    AskDesktopToShowAgain(*this);
    m_takenInWait = std::min(m_takenInWait * 2, kLongestTakenInWait);
    m_takenInWatch.start(m_takenInWait);
  }

  // A manager takes a window in at once; on a busy machine within a second
  // or two. Asking again at growing intervals costs a look at the server.
  static constexpr int kFirstTakenInLook = 500;
  static constexpr int kLongestTakenInWait = 4000;

  HWND m_window;
  DesktopRole m_role = DesktopRole::kTopLevel;
  bool m_topmost = false;
  QTimer m_takenInWatch;
  int m_takenInWait = kFirstTakenInLook;  // ms until the next look
};

class QtWindowHost : public WindowHost {
 public:
  void WindowCreated(HWND window) override {
    auto record = Windows().Find(window);
    if (!record || record->IsChild()) return;
    DesktopRole role = DesktopRoleOf(*record);
    bool topmost = (record->exStyle & WS_EX_TOPMOST) != 0;
    OnGui([this, window, role, topmost] {
      if (!m_widgets.count(window)) m_widgets[window] = new CanvasWidget(window, role, topmost);
    });
  }
  void WindowDestroyed(HWND window) override {
    OnGui([this, window] {
      auto found = m_widgets.find(window);
      if (found == m_widgets.end()) return;
      if (CanvasWidget::expectedActivation == found->second) CanvasWidget::expectedActivation = nullptr;
      if (found->second->isVisible()) Hide(*found->second);
      LetGoOnceItsKeysArrived(*found->second);
      m_widgets.erase(found);
    });
  }
  void WindowChanged(HWND window) override {
    auto record = Windows().Find(window);
    if (!record || record->IsChild()) return;
    Facts facts = FactsOf(*record);
    OnGui([this, window, facts] {
      auto found = m_widgets.find(window);
      if (found != m_widgets.end()) Sync(*found->second, facts);
    });
  }
  void Present(HWND window, std::shared_ptr<const Surface> picture, const UpdateRegion& changed) override {
    // One rectangle around the parts: Qt copies a picture into a rectangle
    // at once, into a region of several in pieces handed to other threads.
    const RECT box = changed.Box();
    const QRect parts(box.left, box.top, box.right - box.left, box.bottom - box.top);
    OnGui([this, window, picture = std::move(picture), parts] {
      auto found = m_widgets.find(window);
      if (found == m_widgets.end()) return;
      CanvasWidget& widget = *found->second;
      if (widget.picture != picture.get()) {
        // The image shows the composed pixels, and keeps them, without a copy.
        const Surface* pixels = picture.get();
        widget.image = QImage(reinterpret_cast<const uchar*>(pixels->Bits()), pixels->Width(), pixels->Height(),
                              pixels->BytesPerLine(), QImage::Format_RGB32,
                              [](void* kept) { delete static_cast<std::shared_ptr<const Surface>*>(kept); },
                              new std::shared_ptr<const Surface>(picture));
        widget.picture = pixels;
        widget.update();
      } else {
        widget.update(parts.translated(widget.PictureOffset()));
      }
      if (widget.waitsForPicture) ShowWithItsPicture(widget);
      else if (widget.Role() == DesktopRole::kUnmanaged) GivePictureUntilPainted(widget);
    });
  }
  void BroughtToFront(HWND window) override {
    const DWORD userTime = CurrentUserAction().desktopTime;
    OnGui([this, window, userTime] {
      auto found = m_widgets.find(window);
      if (found == m_widgets.end()) return;
      CanvasWidget& widget = *found->second;
      if (widget.Role() == DesktopRole::kUnmanaged) return;
      if (widget.isVisible()) BringForward(widget, userTime);
      else widget.frontWanted = true;
    });
  }
  void CursorChanged(HCURSOR cursor) override {
    // Qt makes a cursor through Xlib, which ends the program where it stands
    // on a broken connection: the session's end shows none.
    if (SessionEnd::Running()) return;
    OnGui([this, cursor] {
      QCursor shape = CursorFor(cursor);
      for (auto& [handle, widget] : m_widgets) widget->setCursor(shape);
    });
  }
  void CaptureChanged(HWND window) override {
    HWND top = window ? TopLevelOf(window) : nullptr;
    OnGui([this, top] {
      if (!RealScreen()) return;
      for (auto& [handle, widget] : m_widgets) {
        if (handle == top) widget->grabMouse();
        else if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
      }
    });
  }
  // Asked on another thread, where Qt's thread last found the pointer.
  std::optional<POINT> PointerPlace() override {
    std::optional<POINT> now;
    if (OnGuiThread() && RealScreen() && CanvasWidget::desktopTellsThePointersPlace) now = ScreenPoint(QCursor::pos());
    std::lock_guard<std::mutex> lock(m_screensMutex);
    if (now) m_pointer = now;
    return m_pointer;
  }
  SIZE ScreenSize() override {
    const RECT whole = Primary().whole;
    return SIZE{whole.right - whole.left, whole.bottom - whole.top};
  }
  RECT WorkArea() override { return Primary().work; }
  // Qt's screens, each with its available geometry as the work area: the
  // window manager's, all of the screen where no panel takes a part (the
  // offscreen platform's). Asked on another thread, the screens Qt's thread
  // saw last.
  std::vector<ScreenArea> Screens() override {
    if (OnGuiThread() && QGuiApplication::primaryScreen()) {
      QScreen* primary = QGuiApplication::primaryScreen();
      std::vector<ScreenArea> seen{AreaOf(*primary)};
      for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) seen.push_back(AreaOf(*screen));
      std::lock_guard<std::mutex> lock(m_screensMutex);
      m_screens = std::move(seen);
    }
    std::lock_guard<std::mutex> lock(m_screensMutex);
    return m_screens;
  }
  bool ProcessEvents(DWORD wait) override {
    // Qt ends the program where it stands once it finds its connection to
    // the X server broken, which it looks at as it handles events: while the
    // session's end runs, which a logout may bring together with the X
    // server's end, the windows keep what they keep without Qt's events.
    if (SessionEnd::Running()) return AwaitWake(wait);
    if (!EnsureGuiApplication()) return false;
    // Qt deletes a widget given up with deleteLater only from an event loop of
    // its own, which the layer never runs; the outermost pump deletes them,
    // where none of their event handlers can be running.
    if (m_pumpDepth == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ++m_pumpDepth;
    const auto leave = qScopeGuard([this] { --m_pumpDepth; });
    if (wait == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
      QTimer limit;
      limit.setSingleShot(true);
      limit.start(static_cast<int>(wait));
      QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    for (const auto& [window, widget] : m_widgets) widget->FollowReportedState();
    return true;
  }
  void TakeInputGivenSoFar() override {
    if (!QCoreApplication::instance() || !OnGuiThread() || SessionEnd::Running()) return;
    // The X server tells of the input it gave in its order: all of it is
    // in once a word the program sends itself through the server is back.
    constexpr auto kServersAnswer = std::chrono::seconds(10);
    if (!HandleEventsSentSoFar(kServersAnswer)) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  bool ConnectDesktop() override { return EnsureGuiApplication(); }
  void PassKeyOn(UINT message, LPARAM flags, unsigned held) override {
    const bool pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const auto keycode = static_cast<std::uint8_t>((flags >> 16) & 0xFF);
    OnGui([pressed, keycode, held] { PassKeyToKeyboardWindow(pressed, keycode, held); });
  }
  void Wake() override {
    {
      std::lock_guard<std::mutex> lock(m_wakeMutex);
      m_woken = true;
    }
    m_wake.notify_all();
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr))
      dispatcher->wakeUp();
  }
  bool CallOnHostThread(const std::function<void()>& work) override { return GuiCalls::Run(work); }
  void AnswerCalls() override { GuiCalls::Answer(); }
  QWidget* Widget(HWND window) const {
    auto found = m_widgets.find(window);
    return found == m_widgets.end() ? nullptr : found->second;
  }
  DWORD ThreadId() override {
    if (!QCoreApplication::instance()) return 0;
    if (!m_threadId && QThread::currentThread() == QCoreApplication::instance()->thread()) m_threadId = GetCurrentThreadId();
    return m_threadId;
  }

 private:
  bool AwaitWake(DWORD wait) {
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return m_woken; });
    m_woken = false;
    return true;
  }

  int m_pumpDepth = 0;  // ProcessEvents calls on the stack
  std::mutex m_wakeMutex;  // guards m_woken
  std::condition_variable m_wake;
  bool m_woken = false;
  // Qt's widgets live on one thread: the program's first one, where the
  // application is made.
  // The primary screen alone, which the system's metrics ask for often.
  ScreenArea Primary() {
    if (OnGuiThread() && QGuiApplication::primaryScreen()) {
      const ScreenArea primary = AreaOf(*QGuiApplication::primaryScreen());
      std::lock_guard<std::mutex> lock(m_screensMutex);
      m_screens.front() = primary;
      return primary;
    }
    std::lock_guard<std::mutex> lock(m_screensMutex);
    return m_screens.front();
  }
  static RECT RectOf(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  }
  static ScreenArea AreaOf(const QScreen& screen) {
    return ScreenArea{RectOf(screen.geometry()), RectOf(screen.availableGeometry())};
  }

  static bool OnGuiThread() {
    if (!QCoreApplication::instance()) {
      if (!OwnIds::OnMainThread()) return false;
      return EnsureGuiApplication();
    }
    return QThread::currentThread() == QCoreApplication::instance()->thread();
  }

  // Runs work on Qt's thread: at once there, else through Qt's queue (a
  // window of another thread waits for Qt's thread to look at its events).
  void OnGui(std::function<void()> work) {
    if (OnGuiThread()) {
      work();
    } else if (QCoreApplication::instance()) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    }
  }

  // Qt's own request may be refused while another program has the focus;
  // the manager is asked as the user's task bar would ask it, for the user's
  // action that the program acts on.
  static void BringForward(CanvasWidget& widget, DWORD userTime) {
    Raise(widget);
    if (!widget.isActiveWindow()) CanvasWidget::expectedActivation = &widget;
    AskDesktopToActivate(widget, userTime);
    widget.activateWindow();
  }

  // A window the desktop leaves alone shows at once where the program puts
  // it, often before the program has looked at its queue again (a menu as it
  // opens, a notice shown for a pause of its thread), and Qt paints it only
  // then: the X server shows the window's picture until Qt has painted it,
  // from the moment it shows (it waits for its first picture to show).
  static void GivePictureUntilPainted(CanvasWidget& widget) {
    if (widget.paintedSinceShown || widget.image.isNull()) return;
    widget.winId();
    if (ShowPictureAtOnce(widget, widget.image)) widget.pictureBackground = true;
  }

  static void ShowWithItsPicture(CanvasWidget& widget) {
    widget.waitsForPicture = false;
    GivePictureUntilPainted(widget);
    widget.syncing = true;
    widget.showNormal();
    widget.syncing = false;
  }

  // A window that has the desktop's keyboard hands it on as it goes: to the
  // window of the program that takes over, else to the window the desktop
  // shows next, where the desktop would give it itself only later.
  void Hide(CanvasWidget& widget) {
    if (RealScreen()) {
      auto successor = m_widgets.find(widget.facts.successor);
      const bool takesOver = successor != m_widgets.end() && successor->second != &widget &&
                             successor->second->isVisible() && successor->second->Role() != DesktopRole::kUnmanaged;
      HandKeyboardOver(widget, takesOver ? successor->second : nullptr, CurrentUserAction().desktopTime);
    }
    widget.hide();
  }

  // The closed window's keys go where the program's keys go now (its widget
  // no longer shows anything).
  static void LetGoOnceItsKeysArrived(CanvasWidget& widget) {
    widget.image = QImage();
    widget.picture = nullptr;
    DeleteOnceItsKeysArrived(widget);
  }

  // Qt's offscreen screen (tests) has no stacking and no mouse grab to ask for.
  static bool RealScreen() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }
  static void Raise(QWidget& widget) {
    if (RealScreen()) widget.raise();
  }

  // The window manager learns a window's owner when the window is shown.
  void SetOwner(CanvasWidget& widget, HWND owner) {
    QWindow* ownerWindow = nullptr;
    auto found = owner ? m_widgets.find(owner) : m_widgets.end();
    if (found != m_widgets.end()) {
      found->second->winId();
      ownerWindow = found->second->windowHandle();
    }
    widget.winId();
    QWindow* own = widget.windowHandle();
    if (own && own->transientParent() != ownerWindow) own->setTransientParent(ownerWindow);
  }

  // A window that the program put above its others goes above the other
  // programs' windows too; one that is on top only because the window above
  // it went (a closed dialog) stays where it is among them, under the window
  // the user may have gone to meanwhile.
  bool MovedToTop(const Facts& before, const Facts& now) const {
    if (now.zIndex != 0 || before.zIndex == 0) return false;
    return before.zIndex < 0 || m_widgets.count(before.above) != 0;
  }

  // A disabled window still hears the mouse, as on the platform: a press on
  // it brings its modal dialog forward.
  void Sync(CanvasWidget& widget, const Facts& facts) {
    if (widget.syncing) return;
    Facts before = widget.facts;
    widget.facts = facts;
    widget.syncing = true;
    // A shown window keeps its kind for the desktop when its owner shows or
    // hides: a new kind would make its native window anew, under the user's eyes.
    const bool ownerChangedOnly = widget.isVisible() && facts.role != DesktopRole::kUnmanaged &&
                                  widget.Role() != DesktopRole::kUnmanaged && facts.topmost == widget.Topmost();
    if ((facts.role != widget.Role() && !ownerChangedOnly) || facts.topmost != widget.Topmost())
      widget.SetKind(facts.role, facts.topmost);
    const bool unmanaged = facts.role == DesktopRole::kUnmanaged;
    if (!unmanaged) widget.setWindowTitle(facts.title);
    if (!unmanaged && facts.icon != before.icon) widget.setWindowIcon(QPixmap::fromImage(IconImage(facts.icon)));
    if (!facts.minimized && widget.geometry() != facts.shownPart) widget.setGeometry(facts.shownPart);
    if ((facts.shown && !widget.isVisible()) || facts.owner != before.owner) SetOwner(widget, facts.owner);
    if (unmanaged && facts.shown && !widget.isVisible()) RemoveDesktopName(widget);
    const bool showing = facts.shown && !widget.isVisible();
    if (showing) widget.paintedSinceShown = false;
    widget.waitsForPicture = unmanaged && showing && widget.image.isNull();
    if (unmanaged && showing) GivePictureUntilPainted(widget);
    if (widget.waitsForPicture) {
      // It shows with its first picture (Present).
    } else if (facts.shown && facts.minimized && !widget.isMinimized()) {
      widget.showMinimized();
    } else if (facts.shown && !facts.minimized && (widget.isMinimized() || !widget.isVisible())) {
      widget.showNormal();
    } else if (!facts.shown && widget.isVisible()) {
      Hide(widget);
    }
    if (showing && !unmanaged && RealScreen()) widget.WatchTakenIn();
    if (facts.shown && MovedToTop(before, facts)) Raise(widget);
    // An activation asked of Qt that has not come when the program lets the
    // window's activation go is not waited for: the desktop activating the
    // window later is the user's doing.
    if (!facts.foreground && before.foreground && CanvasWidget::expectedActivation == &widget)
      CanvasWidget::expectedActivation = nullptr;
    const bool frontWanted = widget.frontWanted && facts.shown && facts.foreground && !unmanaged;
    if (facts.shown) widget.frontWanted = false;
    // A dialog is the program's active window before it shows (it gives a
    // control the focus first): the desktop hears of it as it shows, else a
    // manager that keeps the focus where it was would stack it below.
    const bool activated = facts.foreground && (!before.foreground || !before.shown);
    if (frontWanted) {
      BringForward(widget, CurrentUserAction().desktopTime);
    } else if (facts.shown && activated && !unmanaged && !widget.isActiveWindow()) {
      // A window the desktop activated (the user's click) is in front already;
      // asking again could only take it back from where the user went since.
      Raise(widget);
      CanvasWidget::expectedActivation = &widget;
      widget.activateWindow();
    }
    widget.syncing = false;
    widget.update();
  }

  std::map<HWND, CanvasWidget*> m_widgets;  // Qt's thread only
  DWORD m_threadId = 0;
  std::mutex m_screensMutex;  // guards m_screens and m_pointer
  std::optional<POINT> m_pointer;
  std::vector<ScreenArea> m_screens{ScreenArea{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 768}}};
};

QtWindowHost host;

// Linking the backend puts windows on the screen.
struct Installer {
  Installer() { InstallWindowHost(&host); }
  ~Installer() { InstallWindowHost(nullptr); }
} installer;

}  // namespace

QWidget* WidgetShowing(HWND window) { return host.Widget(window); }

void DeleteOnceItsKeysArrived(QWidget& widget) {
  constexpr int kKeysOnTheirWayMs = 3000;
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    QTimer::singleShot(kKeysOnTheirWayMs, &widget, &QObject::deleteLater);
  else
    widget.deleteLater();  // Qt's offscreen screen gives keys to no window
}

}  // namespace layer
