// Message boxes as windows owned by the caller's window: their buttons,
// icons and default button, the keys that close them, the owner kept
// disabled, and an owner that re-labels the buttons while the box is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "user/MessageBoxWindow.h"
#include "testing/ScreenStandIn.h"
#include "win32/Icons.h"
#include "win32/Locale.h"

using namespace layer::testing;

namespace {

// Message boxes show as windows for the life of the object.
class WindowBoxes {
 public:
  // Swaps in ShowMessageBoxWindow as the presenter and keeps the one SetMessageBoxPresenter hands
  // back, so the destructor can put it back when the test's scope ends.
  WindowBoxes() : m_previous(layer::SetMessageBoxPresenter(layer::ShowMessageBoxWindow)) {}
  ~WindowBoxes() { layer::SetMessageBoxPresenter(m_previous); }

 private:
  // The presenter in effect before construction; restored on destruction.
  layer::MessageBoxPresenter m_previous;
};

// Collects button texts in control-id order, IDOK through IDNO, not in screen order, and skips ids
// the box lacks. For Yes/No/Cancel that gives Cancel (IDCANCEL), Yes (IDYES), No (IDNO), which is
// the order the expectations below use.
std::vector<std::string> ButtonTexts(HWND box) {
  std::vector<std::string> texts;
  for (int id = IDOK; id <= IDNO; ++id)
    if (HWND button = GetDlgItem(box, id)) texts.push_back(TextOf(button));
  return texts;
}

// The buttons speak the language of the program that shows the box.
TEST(MessageBoxes, EachTypeShowsItsButtonsAndAnswersTheOnePressed) {
  OwnerWindow owner;
  WindowBoxes windows;
  struct Case {
    const char* name;
    UINT type;
    std::vector<std::string> german;
    std::vector<std::string> english;
    int germanKey;  // a letter is a mnemonic, typed with Alt
    int englishKey;
    int expected;
  } cases[] = {
      {"OK, Enter", MB_OK, {"OK"}, {"OK"}, VK_RETURN, VK_RETURN, IDOK},
      {"OK, Escape", MB_OK, {"OK"}, {"OK"}, VK_ESCAPE, VK_ESCAPE, IDOK},
      {"OK/Cancel, Escape", MB_OKCANCEL, {"OK", "Abbrechen"}, {"OK", "Cancel"}, VK_ESCAPE, VK_ESCAPE, IDCANCEL},
      {"Yes/No, Enter", MB_YESNO | MB_ICONQUESTION, {"&Ja", "&Nein"}, {"&Yes", "&No"}, VK_RETURN, VK_RETURN, IDYES},
      {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {"&Ja", "&Nein"}, {"&Yes", "&No"}, VK_RETURN, VK_RETURN, IDNO},
      {"Yes/No/Cancel, Escape", MB_YESNOCANCEL, {"Abbrechen", "&Ja", "&Nein"}, {"Cancel", "&Yes", "&No"}, VK_ESCAPE,
       VK_ESCAPE, IDCANCEL},
      {"Abort/Retry/Ignore, third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
       {"&Abbrechen", "&Wiederholen", "&Ignorieren"}, {"&Abort", "&Retry", "&Ignore"}, VK_RETURN, VK_RETURN, IDIGNORE},
      {"Retry/Cancel, mnemonic", MB_RETRYCANCEL, {"Abbrechen", "&Wiederholen"}, {"Cancel", "&Retry"}, 'W', 'R', IDRETRY},
  };
  // Each case runs once per program language. The thread UI language is what the boxes are
  // expected to follow.
  const LANGID germanProgram = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), englishProgram = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
  for (const LANGID language : {germanProgram, englishProgram}) {
    SetThreadUILanguage(language);
    const bool german = PRIMARYLANGID(language) == LANG_GERMAN;
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (german ? " (German)" : " (English)");
      std::vector<std::string> buttons;
      bool ownerDisabled = false;
      // The script gets the box while it is up, so everything about the box is read here rather
      // than after MessageBox returns. Every script in this file closes the box itself, by key or
      // EndDialog, so MessageBox can return.
      ModalScript script([&](HWND box) {
        buttons = ButtonTexts(box);
        // Read while the box is up, because once it closes the owner is enabled again, as the
        // check after the call expects.
        ownerDisabled = !IsWindowEnabled(owner.Handle());
        EXPECT_EQ(GetParent(box), owner.Handle()) << name;
        EXPECT_EQ(TextOf(box), "Frage") << name;
        const int key = german ? c.germanKey : c.englishKey;
        // Capital letters are sent with Alt and with their lowercase character (key + 32, e.g. 'W'
        // 87 gives 'w' 119). Enter and Escape are sent alone.
        if (key >= 'A' && key <= 'Z') PressKey(box, key, kAlt, key + 32);
        else PressKey(box, key);
      });
      EXPECT_EQ(MessageBox(owner.Handle(), "Weiter?", "Frage", c.type), c.expected) << name;
      EXPECT_EQ(buttons, german ? c.german : c.english) << name;
      EXPECT_TRUE(ownerDisabled) << name;
      EXPECT_TRUE(IsWindowEnabled(owner.Handle())) << name;
    }
  }
  // Hands the UI language back after the loop so later tests don't run with the last language the
  // loop set.
  SetThreadUILanguage(0);
}

// A box stands centred on its owner and wholly in the work area of its
// owner's screen, also on a screen beside the primary one, at that screen's
// edge and where the primary screen's panel would hide its caption.
TEST(MessageBoxes, TheBoxStaysOnTheScreenOfItsOwner) {
  ScreenStandIn<ThreeScreens> desktop;
  WindowBoxes windows;
  struct Case {
    const char* name;
    RECT owner;
    RECT screen;
    bool centred;
  } cases[] = {{"middle of the right screen", {1400, 300, 1900, 700}, kThreeScreens[1].whole, true},
               {"bottom right corner of the right screen", {2250, 990, 2300, 1020}, kThreeScreens[1].whole, false},
               {"top left corner of the left screen", {-795, 105, -760, 130}, kThreeScreens[2].whole, false},
               {"under the primary screen's panel", {300, 0, 700, 30}, kThreeScreens[0].work, false}};
  for (const Case& c : cases) {
    OwnerWindow owner;
    // Turns the case's edge rectangle into position and size, e.g. {1400, 300, 1900, 700} becomes
    // a 500 by 400 window at 1400,300.
    SetWindowPos(owner.Handle(), nullptr, c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                 c.owner.bottom - c.owner.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT box{};
    ModalScript script([&](HWND shown) {
      GetWindowRect(shown, &box);
      PressKey(shown, VK_RETURN);
    });
    MessageBox(owner.Handle(), "Weiter?", "Frage", MB_OK);
    RECT inside{};
    // The box lies wholly on the screen exactly when its intersection with the screen equals the
    // box. The emptiness check keeps a box rect that was never filled from passing, since two
    // empty rects compare equal.
    IntersectRect(&inside, &box, &c.screen);
    EXPECT_TRUE(!IsRectEmpty(&box) && EqualRect(&inside, &box))
        << c.name << ": " << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
    if (c.centred) {
      // Compares sums of opposite edges, i.e. twice the centres, so no halving is needed. The
      // tolerance of 1 allows for odd sizes. Owner 1400..1900 needs box left + right near 3300.
      EXPECT_NEAR(box.left + box.right, c.owner.left + c.owner.right, 1) << c.name;
      EXPECT_NEAR(box.top + box.bottom, c.owner.top + c.owner.bottom, 1) << c.name;
    }
  }
}

TEST(MessageBoxes, EscapeDoesNothingWhereThereIsNoCancel) {
  OwnerWindow owner;
  WindowBoxes windows;
  bool stillUp = false;
  ModalScript script([&](HWND box) {
    PressKey(box, VK_ESCAPE);
    // Escape must leave a box without Cancel up. Alt+N then answers No so the box closes.
    stillUp = IsWindowVisible(box) != FALSE;
    PressKey(box, 'N', kAlt, 'n');
  });
  EXPECT_EQ(MessageBox(owner.Handle(), "Speichern?", "VOD", MB_YESNO), IDNO);
  EXPECT_TRUE(stillUp);
}

TEST(MessageBoxes, TheOwnersDeactivationNamesTheBoxSoItsButtonsCanBeRelabelled) {
  OwnerWindow owner;
  WindowBoxes windows;
  HWND named = nullptr;
  // With WA_INACTIVE, WM_ACTIVATE's lParam is the window being activated. Here that is the new
  // box, so the owner can relabel it before the script runs. Other windows, and a null lParam, are
  // ignored.
  owner.answer = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != WM_ACTIVATE || LOWORD(wParam) != WA_INACTIVE) return 0;
    HWND box = reinterpret_cast<HWND>(lParam);
    if (!box || GetParent(box) != owner.Handle()) return 0;
    named = box;
    SetDlgItemText(box, IDYES, "&Yes");
    SetDlgItemText(box, IDNO, "N&o");
    SetDlgItemText(box, IDCANCEL, "Cancel");
    return 0;
  };
  // Makes the owner active so the box's appearance deactivates it and the handler above fires.
  SetActiveWindow(owner.Handle());
  std::vector<std::string> buttons;
  ModalScript script([&](HWND box) {
    EXPECT_EQ(named, box);
    buttons = ButtonTexts(box);
    PressKey(box, 'O', kAlt, 'o');  // the new mnemonic
  });
  EXPECT_EQ(MessageBox(owner.Handle(), "Auftrag speichern?", "Bestellung", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  // Texts come back in control-id order, hence Cancel first.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "&Yes", "N&o"}));
}

// An owner that relabels the buttons in its own language without marks
// still gets its answer from the first letter, typed alone or with Alt; a
// letter no button begins with leaves the box up.
struct LetterCase {
  const char* name;
  const char* yes;
  const char* no;
  // The virtual key pressed after the stray 'X'.
  int key;
  // Modifier held with the key, kNone or kAlt.
  unsigned held;
  // What MessageBox is expected to return for the case.
  int answer;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const LetterCase& letter, std::ostream* out) { *out << letter.name; }

class UnmarkedButtons : public ::testing::TestWithParam<LetterCase> {};

TEST_P(UnmarkedButtons, AnswerTheirFirstLetter) {
  const LetterCase& letter = GetParam();
  OwnerWindow owner;
  WindowBoxes windows;
  owner.answer = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    HWND box = reinterpret_cast<HWND>(lParam);
    // Same deactivation hook as above, but the texts carry no & mnemonic marks.
    if (message != WM_ACTIVATE || LOWORD(wParam) != WA_INACTIVE || !box || GetParent(box) != owner.Handle()) return 0;
    SetDlgItemText(box, IDYES, letter.yes);
    SetDlgItemText(box, IDNO, letter.no);
    return 0;
  };
  SetActiveWindow(owner.Handle());
  bool stillUp = false;
  ModalScript script([&](HWND box) {
    // 'X' begins neither button's text, so the box must stay up.
    PressKey(box, 'X', kNone, 'x');
    stillUp = IsWindowVisible(box) != FALSE;
    // The character sent is the letter's lowercase form (key + 32).
    PressKey(box, letter.key, letter.held, letter.key + 32);
    // If the box is still up, EndDialog makes MessageBox return 0. That matches no case's answer,
    // so the failure shows in the expectation below.
    if (IsWindowVisible(box)) EndDialog(box, 0);  // the letter did not answer
  });
  EXPECT_EQ(MessageBox(owner.Handle(), "Position l\xF6schen?", "Bestellliste", MB_YESNO | MB_ICONQUESTION), letter.answer);
  EXPECT_TRUE(stillUp);
}

INSTANTIATE_TEST_SUITE_P(MessageBoxes, UnmarkedButtons,
                         ::testing::Values(LetterCase{"GermanJ", "Ja", "Nein", 'J', kNone, IDYES},
                                           LetterCase{"GermanN", "Ja", "Nein", 'N', kNone, IDNO},
                                           LetterCase{"EnglishY", "Yes", "No", 'Y', kNone, IDYES},
                                           LetterCase{"EnglishNWithAlt", "Yes", "No", 'N', kAlt, IDNO}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxes, TheBoxShowsItsIconAndSoundsTheAlert) {
  OwnerWindow owner;
  WindowBoxes windows;
  // The alert must sound exactly once per box, so the count is taken before and compared after.
  int beepsBefore = layer::BeepCount();
  bool hasIcon = false;
  ModalScript script([&](HWND box) {
    HWND icon = GetDlgItem(box, 20);
    // STM_GETICON returns the static control's icon handle. Nonzero means an icon was set.
    hasIcon = icon && SendMessage(icon, STM_GETICON, 0, 0) != 0;
    PressKey(box, VK_RETURN);
  });
  MessageBox(owner.Handle(), "Kein Drucker\nNo Printer", "VOD", MB_OK | MB_ICONERROR);
  EXPECT_TRUE(hasIcon);
  EXPECT_EQ(layer::BeepCount(), beepsBefore + 1);
}

TEST(MessageBoxes, ATaskModalBoxWithoutOwnerDisablesTheThreadsWindows) {
  OwnerWindow owner;
  WindowBoxes windows;
  bool ownerDisabled = false;
  // Starts as the owner's handle so the null check below fails if the script never ran.
  HWND boxOwner = owner.Handle();
  ModalScript script([&](HWND box) {
    ownerDisabled = !IsWindowEnabled(owner.Handle());
    boxOwner = GetParent(box);
    PressKey(box, VK_RETURN);
  });
  // With no owner and MB_TASKMODAL, the thread's windows are expected to be disabled while the box
  // is up and enabled again afterwards.
  EXPECT_EQ(MessageBox(nullptr, "VOD ist noch am Drucken!", "VOD", MB_OK | MB_ICONERROR | MB_TASKMODAL), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(boxOwner, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

TEST(MessageBoxes, LongTextsWrapAndTheBoxGrowsWithThem) {
  OwnerWindow owner;
  WindowBoxes windows;
  RECT small{}, large{};
  ModalScript script([&](HWND box) {
    // The first box fills small, whose right edge then becomes nonzero, so the second box fills
    // large.
    GetWindowRect(box, small.right ? &large : &small);
    PressKey(box, VK_RETURN);
  });
  MessageBox(owner.Handle(), "Kurz.", "VOD", MB_OK);
  std::string text(600, 'x');
  // Puts a space at every eighth position (7, 15, …, 599), 75 in all, giving the box 7-letter
  // words it can wrap between.
  for (std::size_t i = 7; i < text.size(); i += 8) text[i] = ' ';
  MessageBox(owner.Handle(), text.c_str(), "VOD", MB_OK);
  EXPECT_GT(large.right - large.left, small.right - small.left);
  EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
  // A 600-character line would be far wider than 600 pixels, so a narrower box shows the text was
  // wrapped.
  EXPECT_LT(large.right - large.left, 600);  // wrapped, not one endless line
}

}  // namespace
