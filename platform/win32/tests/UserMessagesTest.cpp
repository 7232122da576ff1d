/*
 * Exercises the layer's message queue through the platform's own calls: the order in which posted,
 * quit, thread and paint messages come out, how paint messages arise from invalid areas, timers
 * driven by the test clock, sends from another thread, nested loops, posting limits, key
 * translation into characters and registered message numbers. Each test builds windows with a
 * MessageLog, which records the messages they receive and lets a test answer a message through its
 * handlers map. Drain empties the queue between steps, so each check sees only what its step
 * caused. Tests that hold modifier keys down release them before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MessageLog.h"
#include "testing/ChildProcess.h"
#include "win32/Clock.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/UserMessages.h"

using layer::testing::MessageLog;

namespace {

// Removes and dispatches each queued message and returns the numbers of those not in ignore, in
// the order read. It stops at WM_QUIT without dispatching it, so a quit ends the loop and is
// reported rather than handled. Paint and timer messages that arise while the loop runs are read
// too.
std::vector<UINT> Drain(std::vector<UINT> ignore = {}) {
  std::vector<UINT> seen;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (std::find(ignore.begin(), ignore.end(), msg.message) == ignore.end()) seen.push_back(msg.message);
    if (msg.message == WM_QUIT) break;
    DispatchMessage(&msg);
  }
  return seen;
}

}  // namespace

// Posted window and thread messages come out in the order they were posted, even the thread
// message posted after the quit. The quit comes only when no posted message is left, and
// GetMessage returns false for it. The invalid area made before all of them yields WM_PAINT only
// after the quit has been read.
TEST(Messages, PostedMessagesComeFirstThenQuitThenPaint) {
  MessageLog log;
  HWND window = log.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Clears what creating and showing the window queued, so only the messages below are read.
  Drain();
  InvalidateRect(window, nullptr, FALSE);
  PostMessage(window, WM_USER + 1, 1, 2);
  PostQuitMessage(3);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.lParam, 2);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(msg.hwnd, nullptr);  // a thread message
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
}

// The two invalid rectangles merge into one paint message whose rcPaint is their bounding box:
// {10,10,20,20} and {30,15,40,30} give {10,10,40,30}. Because the second call asks for erasing,
// BeginPaint sends WM_ERASEBKGND, which the log records after the WM_PAINT it came from.
TEST(Messages, PaintIsMadeFromTheInvalidAreaUntilItIsValidated) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 80});
  HWND hidden = log.Create(WS_POPUP, nullptr, {0, 0, 50, 50});
  Drain();
  RECT paintRect{};
  bool erased = false;
  log.handlers[WM_PAINT] = [&](HWND w, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    paintRect = paint.rcPaint;
    RECT clip;
    GetClipBox(dc, &clip);
    // The paint DC is clipped to exactly the area to repaint.
    EXPECT_TRUE(EqualRect(&clip, &paint.rcPaint));
    EndPaint(w, &paint);
    return 0;
  };
  log.handlers[WM_ERASEBKGND] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    erased = true;
    return 1;
  };
  RECT a{10, 10, 20, 20}, b{30, 15, 40, 30};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, TRUE);
  InvalidateRect(hidden, nullptr, TRUE);  // hidden windows are not painted
  log.Clear();
  // Only the visible window is painted, and only once for both rectangles.
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_PAINT}));
  EXPECT_TRUE(EqualRect(&paintRect, std::vector<RECT>{RECT{10, 10, 40, 30}}.data()));
  EXPECT_TRUE(erased);
  EXPECT_EQ(log.Messages(nullptr, {}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));

  // A procedure that does not paint still validates through the default handling.
  log.handlers.erase(WM_PAINT);
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_PAINT}));
  RECT update;
  // GetUpdateRect returns false once no invalid area is left, so the default handling validated
  // the whole window.
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

// UpdateWindow sends WM_PAINT straight to the procedure, outside the queue, and only when there is
// an invalid area. RedrawWindow with RDW_UPDATENOW and RDW_ALLCHILDREN erases and paints the
// parent and then its child before it returns, giving the four messages in that order.
TEST(Messages, UpdateAndRedrawPaintAtOnce) {
  MessageLog log;
  HWND parent = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 80});
  HWND child = log.Create(WS_CHILD | WS_VISIBLE, parent, {0, 0, 10, 10});
  Drain();
  log.Clear();
  EXPECT_TRUE(UpdateWindow(parent));
  EXPECT_TRUE(log.Entries(WM_PAINT).empty());  // nothing invalid, nothing painted

  InvalidateRect(parent, nullptr, TRUE);
  UpdateWindow(parent);
  ASSERT_EQ(log.Entries(WM_PAINT).size(), 1u);
  EXPECT_EQ(log.Entries(WM_PAINT)[0].window, parent);

  log.Clear();
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(log.Messages(nullptr, {}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT, WM_ERASEBKGND, WM_PAINT}));
  EXPECT_EQ(log.Entries(WM_PAINT)[1].window, child);

  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE);
  // Validating right after invalidating leaves nothing for the queue to paint.
  RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE);
  EXPECT_TRUE(Drain().empty());
  RedrawWindow(parent, nullptr, nullptr, RDW_INTERNALPAINT);  // a paint without an invalid area
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_PAINT}));
}

// Timers run on the ManualClock installed by ScopedClock, so advancing it is all a timer needs.
// The timer set at tick 1000 with 500 ms is due at 1500: after 499 ms nothing fires, and after one
// more it does.
TEST(Messages, ATimerFiresOnTheTestClockWithoutWaiting) {
  layer::ManualClock clock(1000);
  layer::ScopedClock use(clock);
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  ASSERT_EQ(SetTimer(window, 42, 500, nullptr), 42u);
  clock.Advance(499);
  EXPECT_TRUE(Drain().empty());
  clock.Advance(1);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_TIMER}));
  EXPECT_EQ(log.Entries(WM_TIMER)[0].wParam, 42u);
  clock.Advance(5000);  // a late timer fires once
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_TIMER}));

  // GetMessage waits for the next timer by moving the test clock on.
  MSG msg;
  DWORD before = GetTickCount();
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  // The clock stood at 1000 + 499 + 1 + 5000 = 6500 after the steps above, and the next firing
  // comes exactly one period later.
  EXPECT_EQ(GetTickCount() - before, 500u);

  // KillTimer succeeds once; a second call for the same id fails, and no WM_TIMER follows
  // afterwards.
  EXPECT_TRUE(KillTimer(window, 42));
  EXPECT_FALSE(KillTimer(window, 42));
  clock.Advance(1000);
  EXPECT_TRUE(Drain().empty());
}

namespace {
// Ids the timer procedure was called with; it outlives each test, so the test that uses it clears
// it first.
std::vector<UINT_PTR> timerCalls;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) { timerCalls.push_back(id); }
}  // namespace

TEST(Messages, ATimerProcedureIsCalledByDispatch) {
  layer::ManualClock clock;
  layer::ScopedClock use(clock);
  timerCalls.clear();
  // With no window and id 0, SetTimer picks an id of its own and returns it.
  UINT_PTR id = SetTimer(nullptr, 0, 100, OnTimer);
  ASSERT_NE(id, 0u);
  clock.Advance(100);
  // Dispatching the queued WM_TIMER is what calls OnTimer with the new id.
  layer::PumpUntilIdle();
  EXPECT_EQ(timerCalls, (std::vector<UINT_PTR>{id}));
  KillTimer(nullptr, id);
}

// The worker posts a thread message, then sends a message that blocks it until the main thread's
// GetMessage delivers the send to the procedure, then posts to the window. The sent message is
// handled inside GetMessage and never returned, so the loop sees just the two posted messages;
// stopping at two keeps it from waiting forever. The handler doubles wParam: 21 gives 42.
TEST(Messages, AnotherThreadPostsAndSends) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  DWORD mainThread = GetCurrentThreadId();
  std::atomic<DWORD> procedureThread{0};
  log.handlers[WM_USER + 5] = [&](HWND, WPARAM wParam, LPARAM) -> LRESULT {
    procedureThread = GetCurrentThreadId();
    return static_cast<LRESULT>(wParam * 2);
  };
  std::atomic<LRESULT> sent{0};
  std::thread worker([&] {
    PostThreadMessage(mainThread, WM_USER + 4, 7, 0);
    sent = SendMessage(window, WM_USER + 5, 21, 0);
    PostMessage(window, WM_USER + 6, 0, 0);
  });
  std::vector<UINT> seen;
  MSG msg;
  while (seen.size() < 2 && GetMessage(&msg, nullptr, 0, 0)) {
    seen.push_back(msg.message);
    DispatchMessage(&msg);
  }
  worker.join();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 4, WM_USER + 6}));
  EXPECT_EQ(sent.load(), 42);
  EXPECT_EQ(procedureThread.load(), mainThread);  // the window's own thread ran the procedure
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_USER, 0, 0));
}

// The WM_USER handler runs a loop of its own on the same queue, so it reads WM_USER + 1, which was
// posted before the handler ran, as well as the two it posts itself. It stops on WM_USER + 3
// without dispatching it, and the outer Drain then finds the queue empty and reports only WM_USER.
TEST(Messages, NestedModalLoopSharesTheQueue) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  std::vector<UINT> insideModal;
  log.handlers[WM_USER] = [&](HWND w, WPARAM, LPARAM) -> LRESULT {
    PostMessage(w, WM_USER + 2, 0, 0);
    PostMessage(w, WM_USER + 3, 0, 0);  // ends the modal loop
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      insideModal.push_back(msg.message);
      if (msg.message == WM_USER + 3) break;
      DispatchMessage(&msg);
    }
    return 0;
  };
  PostMessage(window, WM_USER, 0, 0);
  PostMessage(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER}));
  EXPECT_EQ(insideModal, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST(Messages, PumpUntilIdleLeavesTheQuitForTheLoop) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  PostMessage(window, WM_USER, 0, 0);
  PostQuitMessage(9);
  // PumpUntilIdle dispatches the one posted message and returns 1, but leaves the quit queued;
  // QuitPending then reports it with its exit code.
  EXPECT_EQ(layer::PumpUntilIdle(), 1);
  int code = 0;
  EXPECT_TRUE(layer::QuitPending(&code));
  EXPECT_EQ(code, 9);
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
}

// Destroying a window drops the messages posted to it, and posting to its handle afterwards fails
// with ERROR_INVALID_WINDOW_HANDLE. A queue takes 10000 messages; the next post fails and sets the
// last error checked below. The 20000 bound only keeps the loop finite.
TEST(Messages, PostingFailsForDeadWindowsAndAFullQueue) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  HWND doomed = log.Create(WS_POPUP);
  Drain();
  PostMessage(doomed, WM_USER, 0, 0);
  DestroyWindow(doomed);
  EXPECT_TRUE(Drain().empty());  // its posted messages went with it
  EXPECT_FALSE(PostMessage(doomed, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  int posted = 0;
  while (posted < 20000 && PostMessage(window, WM_USER, 0, 0)) ++posted;
  EXPECT_EQ(posted, 10000);
  EXPECT_EQ(GetLastError(), 1816u);
  Drain();
}

// SendMessage calls the procedure directly and returns its result, 40 + 2 = 42, and returns 0 for
// a handle that is no window. TranslateMessage picks the character from the modifiers held when it
// is called, not when the character is read: with Shift held 'A' stays 'A', without it 'B' gives
// 'b'. F1 gives no character, so TranslateMessage returns false.
TEST(Messages, SentMessagesAnswerAtOnceAndKeyDownsBecomeCharacters) {
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  log.handlers[WM_USER] = [](HWND, WPARAM w, LPARAM l) -> LRESULT { return static_cast<LRESULT>(w + l); };
  EXPECT_EQ(SendMessage(window, WM_USER, 40, 2), 42);
  EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);

  log.Clear();
  layer::SetKeyDown(VK_SHIFT, true);
  PostMessage(window, WM_USER + 7, 0, 0);
  MSG key{window, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_TRUE(TranslateMessage(&key));
  layer::SetKeyDown(VK_SHIFT, false);
  Drain();
  key.wParam = 'B';
  TranslateMessage(&key);
  key.wParam = VK_F1;
  EXPECT_FALSE(TranslateMessage(&key));
  Drain();
  // The character is read before what was posted earlier.
  EXPECT_EQ(log.Messages(nullptr, {}), (std::vector<UINT>{WM_CHAR, WM_USER + 7, WM_CHAR}));
  auto chars = log.Entries(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('b'));
}

// A key as the desktop reports it (the modifiers held and the character the
// backend noted, as the key shows it without Ctrl) and the character message
// that follows it as on the platform: Delete and the other keys that type
// nothing give none, whatever text the desktop had for them; Ctrl gives the
// platform's control characters or none; Alt gives system characters, and
// Ctrl with Alt (AltGr) the keyboard's own characters only.
struct TypedKey {
  const char* name;
  int key;
  bool shift, control, alt;
  // The character NoteKeyCharacter records for the key before translation; the expected character
  // can differ from it, as CtrlLetter turns a noted 'A' into 0x01.
  int noted;
  int character;  // -1: none
};

// Names each instance in test output by its case name instead of its bytes.
void PrintTo(const TypedKey& key, std::ostream* out) { *out << key.name; }

class KeysTyped : public ::testing::TestWithParam<TypedKey> {};

// Sets the modifiers and the noted character, translates one key down and pumps, then resets both
// so the next case starts with no keys held. Alt without Ctrl makes a system key: WM_SYSKEYDOWN
// with bit 29 of lParam set and a repeat count of 1, whose character must come as WM_SYSCHAR; the
// other kind of character message must never appear.
TEST_P(KeysTyped, GiveTheCharacterThePlatformGives) {
  const TypedKey& typed = GetParam();
  MessageLog log;
  HWND window = log.Create(WS_POPUP);
  Drain();
  log.Clear();
  layer::SetKeyDown(VK_SHIFT, typed.shift);
  layer::SetKeyDown(VK_CONTROL, typed.control);
  layer::SetKeyDown(VK_MENU, typed.alt);
  layer::NoteKeyCharacter(typed.key, typed.noted);
  const bool system = typed.alt && !typed.control;
  MSG key{window, static_cast<UINT>(system ? WM_SYSKEYDOWN : WM_KEYDOWN), static_cast<WPARAM>(typed.key),
          system ? (1 | (1 << 29)) : 1, 0, {}};
  // TranslateMessage reports whether it queued a character.
  EXPECT_EQ(TranslateMessage(&key), typed.character >= 0);
  log.Pump();
  layer::NoteKeyCharacter(typed.key, 0);
  for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) layer::SetKeyDown(modifier, false);

  auto characters = log.Entries(system ? WM_SYSCHAR : WM_CHAR);
  EXPECT_TRUE(log.Entries(system ? WM_CHAR : WM_SYSCHAR).empty());
  if (typed.character < 0) {
    EXPECT_TRUE(characters.empty()) << "typed " << characters.front().wParam;
    return;
  }
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>(typed.character));
}

// Ctrl with a letter gives its control code ('A' gives 0x01, 'Z' 0x1A), Ctrl with Backspace gives
// 0x7F and Ctrl with Return 0x0A; ShiftTab gives a tab though nothing was noted, while CtrlTab and
// CtrlShiftEscape give none.
INSTANTIATE_TEST_SUITE_P(
    Messages, KeysTyped,
    ::testing::Values(
        TypedKey{"Letter", 'A', false, false, false, 'a', 'a'}, TypedKey{"ShiftLetter", 'A', true, false, false, 'A', 'A'},
        TypedKey{"Umlaut", 0xDE, false, false, false, 0xE4, 0xE4},
        TypedKey{"Delete", VK_DELETE, false, false, false, 0x7F, -1},
        TypedKey{"ShiftDelete", VK_DELETE, true, false, false, 0x7F, -1},
        TypedKey{"CtrlDelete", VK_DELETE, false, true, false, 0x7F, -1},
        TypedKey{"Insert", VK_INSERT, false, false, false, 0, -1}, TypedKey{"Home", VK_HOME, false, false, false, 0, -1},
        TypedKey{"Left", VK_LEFT, false, false, false, 0, -1}, TypedKey{"AltLeft", VK_LEFT, false, false, true, 0, -1},
        TypedKey{"F5", VK_F5, false, false, false, 0, -1},
        TypedKey{"Backspace", VK_BACK, false, false, false, 0x08, 0x08},
        TypedKey{"CtrlBackspace", VK_BACK, false, true, false, 0x08, 0x7F},
        TypedKey{"AltBackspace", VK_BACK, false, false, true, 0x08, 0x08},
        TypedKey{"Tab", VK_TAB, false, false, false, '\t', '\t'}, TypedKey{"ShiftTab", VK_TAB, true, false, false, 0, '\t'},
        TypedKey{"CtrlTab", VK_TAB, false, true, false, '\t', -1},
        TypedKey{"Return", VK_RETURN, false, false, false, '\r', '\r'},
        TypedKey{"CtrlReturn", VK_RETURN, false, true, false, '\r', '\n'},
        TypedKey{"Escape", VK_ESCAPE, false, false, false, 0x1B, 0x1B},
        TypedKey{"ShiftEscape", VK_ESCAPE, true, false, false, 0x1B, 0x1B},
        TypedKey{"CtrlEscape", VK_ESCAPE, false, true, false, 0x1B, 0x1B},
        TypedKey{"CtrlShiftEscape", VK_ESCAPE, true, true, false, 0x1B, -1},
        TypedKey{"CtrlSpace", VK_SPACE, false, true, false, ' ', ' '},
        TypedKey{"CtrlLetter", 'A', false, true, false, 'A', 0x01}, TypedKey{"CtrlShiftLetter", 'Z', true, true, false, 'Z', 0x1A},
        TypedKey{"CtrlBracket", 0xDF, false, true, false, '[', 0x1B},
        TypedKey{"CtrlBackslash", 0xDF, false, true, false, '\\', 0x1C},
        TypedKey{"CtrlClosingBracket", 0xDF, false, true, false, ']', 0x1D},
        TypedKey{"CtrlAt", '2', true, true, false, '@', 0x00}, TypedKey{"CtrlCaret", '6', true, true, false, '^', 0x1E},
        TypedKey{"CtrlUnderscore", 0xBD, true, true, false, '_', 0x1F},
        TypedKey{"CtrlBrace", 0xDF, true, true, false, '{', -1}, TypedKey{"CtrlDigit", '3', false, true, false, '3', -1},
        TypedKey{"CtrlComma", 0xBC, false, true, false, ',', -1},
        TypedKey{"CtrlNumberPad", VK_NUMPAD0 + 5, false, true, false, '5', -1},
        TypedKey{"CtrlUmlaut", 0xDE, false, true, false, 0xE4, -1},
        TypedKey{"AltLetter", 'D', false, false, true, 'd', 'd'},
        TypedKey{"AltGr", 'Q', false, true, true, '@', '@'},
        TypedKey{"CtrlAltWithoutAltGrCharacter", 'A', false, true, true, 0x01, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Registered message numbers lie in 0xC000 to 0xFFFF, ignore the name's case, differ between names
// and are 0 for an empty name. The child registers two other names first, so the shared name's
// number is shown not to depend on what each process registered before it. Only the low byte
// survives the exit code, so both sides compare low bytes.
TEST(Messages, RegisteredNumbersAgreeAcrossProcesses) {
  UINT number = RegisterWindowMessage("VARNO_ORDER_CHANNEL");
  EXPECT_GE(number, 0xC000u);
  EXPECT_LE(number, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("varno_order_channel"), number);  // case does not matter
  EXPECT_NE(RegisterWindowMessage("VARNO_OTHER"), number);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);

  // Another program that registers other names first gets the same number;
  // it reports the number's low byte through its exit code.
  layer::testing::ChildProcess child([](layer::testing::ChildProcess&) {
    RegisterWindowMessage("VARNO_FIRST");
    RegisterWindowMessage("VARNO_SECOND");
    return static_cast<int>(RegisterWindowMessage("VARNO_SHARED") & 0xFF);
  });
  int childByte = child.Wait();
  EXPECT_EQ(childByte, static_cast<int>(RegisterWindowMessage("VARNO_SHARED") & 0xFF));
}
