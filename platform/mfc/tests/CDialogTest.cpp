// Dialogs of the class library: a resource dialog with every control kind,
// filled through data exchange, worked with the keys and closed with OK or
// Escape; checks that keep it open; modeless dialogs; controls that draw
// themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../user/tests/UserTestSupport.h"
#include "../../user/tests/res/resource.h"
#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

using namespace layer::testing;

namespace {

// The start values are what the first test expects on screen: m_three 2 shows the indeterminate
// state, m_radio 1 checks the second radio button, and m_list 2 selects the third list entry.
class PartsDialog : public CDialog {
 public:
  explicit PartsDialog(CWnd* parent) : CDialog(IDD_ALL, parent) {}

  CString m_name = "Motor";
  int m_check = 1;
  int m_three = 2;
  int m_radio = 1;
  CString m_kind = "Mittel";
  int m_list = 2;
  CComboBox m_town;
  bool m_initialised = false;

 protected:
  // The strings go in before the base call, so the combo box can show "Mittel" and the list can
  // select index 2 once the dialog is up.
  BOOL OnInitDialog() override {
    m_initialised = true;
    for (const char* kind : {"Klein", "Mittel", "Gro\xDF"}) SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
    for (const char* part : {"Achse", "Messer", "Rad"}) SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(part));
    return CDialog::OnInitDialog();
  }
  // DDV_MaxChars follows DDX_Text so that it checks the name just read. A name longer than 10
  // characters fails UpdateData, which the third test relies on.
  void DoDataExchange(CDataExchange* exchange) override {
    DDX_Control(exchange, IDC_TOWN, m_town);
    DDX_Text(exchange, IDC_NAME, m_name);
    DDV_MaxChars(exchange, m_name, 10);
    DDX_Check(exchange, IDC_CHECK, m_check);
    DDX_Check(exchange, IDC_THREE, m_three);
    DDX_Radio(exchange, IDC_RADIO1, m_radio);
    DDX_CBString(exchange, IDC_KIND, m_kind);
    DDX_LBIndex(exchange, IDC_LIST, m_list);
  }
};

// Replaces the message box with one that records each text and answers IDOK. The destructor puts
// the previous presenter back.
class Boxes {
 public:
  Boxes()
      : m_previous(layer::SetMessageBoxPresenter([this](HWND, const char* text, const char*, UINT) {
          texts.push_back(text);
          return IDOK;
        })) {}
  ~Boxes() { layer::SetMessageBoxPresenter(m_previous); }
  std::vector<std::string> texts;

 private:
  layer::MessageBoxPresenter m_previous;
};

// Traced: "Motor" plus End and "en" gives "Motoren". Space clears the check box (0). The
// three-state box is only passed, so it stays 2. Up in the drop-down moves from "Mittel" (index 1)
// to "Klein". The list is never touched and keeps 2. Return ends the dialog with IDOK and saves
// the controls back into the members.
TEST(CDialog, AResourceDialogIsFilledWorkedByKeysAndGivesItsDataBackOnOK) {
  OwnerWindow owner;
  CWnd* parent = CWnd::FromHandle(owner.Handle());
  PartsDialog dialog(parent);
  ModalScript script([&](HWND window) {
    // Filled through the exchange.
    EXPECT_EQ(TextOf(::GetDlgItem(window, IDC_NAME)), "Motor");
    EXPECT_EQ(::IsDlgButtonChecked(window, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(window, IDC_THREE), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(::IsDlgButtonChecked(window, IDC_RADIO2), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(TextOf(::GetDlgItem(window, IDC_KIND)), "Mittel");
    EXPECT_EQ(::SendDlgItemMessage(window, IDC_LIST, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(dialog.m_town.m_hWnd, ::GetDlgItem(window, IDC_TOWN));
    // Worked with the keys.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, IDC_NAME));
    PressKey(window, VK_END);
    TypeText(window, "en");
    PressKey(window, VK_TAB);             // the check box
    PressKey(window, VK_SPACE, kNone, ' ');  // unchecks it
    PressKey(window, VK_TAB);             // the three-state box
    PressKey(window, VK_TAB);             // the radio group's tab stop
    PressKey(window, VK_DOWN);            // ... and the next one
    PressKey(window, VK_TAB);             // the drop-down list
    PressKey(window, VK_UP);
    PressKey(window, VK_RETURN);          // the default button
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_initialised);
  EXPECT_STREQ(dialog.m_name, "Motoren");
  EXPECT_EQ(dialog.m_check, 0);
  EXPECT_EQ(dialog.m_three, 2);
  EXPECT_EQ(dialog.m_radio, 1);  // radio 1 was first in tab order; the arrow moved on to the second
  EXPECT_STREQ(dialog.m_kind, "Klein");
  EXPECT_EQ(dialog.m_list, 2);
  // After the dialog ends, neither the dialog object nor the control bound by DDX_Control keeps a
  // handle.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.m_town.m_hWnd, nullptr);
}

// Cancelling skips the saving exchange, so the typed "x" never reaches m_name.
TEST(CDialog, EscapeCancelsAndLeavesTheDataAsItWas) {
  OwnerWindow owner;
  PartsDialog dialog(CWnd::FromHandle(owner.Handle()));
  ModalScript script([&](HWND window) {
    TypeText(window, "x");
    PressKey(window, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_STREQ(dialog.m_name, "Motor");
}

// The 23-character name fails the 10-character check on Return. One box appears, and its text
// names the limit. The dialog stays open with focus back in the name field and the whole text
// selected, so EM_GETSEL answers start 0 and end 23. The second Return, with "Kurz", passes and
// closes with IDOK.
TEST(CDialog, AFailedCheckTellsTheUserAndKeepsTheDialogOpenAtTheField) {
  OwnerWindow owner;
  PartsDialog dialog(CWnd::FromHandle(owner.Handle()));
  Boxes boxes;
  bool stillOpen = false;
  DWORD selection = 0;
  ModalScript script([&](HWND window) {
    ::SetDlgItemText(window, IDC_NAME, "Ein viel zu langer Name");
    ::SetFocus(::GetDlgItem(window, IDC_CHECK));
    PressKey(window, VK_RETURN);
    stillOpen = ::IsWindowVisible(window) != FALSE;
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, IDC_NAME));
    selection = static_cast<DWORD>(::SendDlgItemMessage(window, IDC_NAME, EM_GETSEL, 0, 0));
    ::SetDlgItemText(window, IDC_NAME, "Kurz");
    PressKey(window, VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 23)));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("10"), std::string::npos);
  EXPECT_STREQ(dialog.m_name, "Kurz");
}

// A modeless dialog must destroy its window on cancel, so OnCancel calls DestroyWindow here.
class SideDialog : public CDialog {
 public:
  SideDialog() = default;
  void OnCancel() override { DestroyWindow(); }
};

// Nothing runs a modal loop here, so the test calls PreTranslateMessage itself. The owner stays
// enabled because the dialog is modeless. Escape reaches OnCancel, and DestroyWindow leaves m_hWnd
// null.
TEST(CDialog, AModelessDialogTakesItsKeysThroughPreTranslateMessage) {
  OwnerWindow owner;
  SideDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_SMALL, CWnd::FromHandle(owner.Handle())));
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
  MSG tab{::GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&tab));
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_PASSWORD));
  MSG escape{::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

class DrawnButton : public CButton {
 public:
  // Records the control id of each drawing, so the test can see which object drew.
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->CtlID); }
  std::vector<UINT> drawn;
};

class DrawingDialog : public CDialog {
 public:
  explicit DrawingDialog(CWnd* parent) : CDialog(IDD_ALL, parent) {}
  DrawnButton m_drawn;

 protected:
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, IDC_DRAWN, m_drawn); }
};

// RDW_UPDATENOW paints the button before EndDialog. CWnd::OnDrawItem finds the button's permanent
// object through hwndItem and sends it WM_REFLECT_BASE + WM_DRAWITEM. The test expects the
// button's own DrawItem to have run with its id.
TEST(CDialog, AnOwnerDrawnControlBoundToAnObjectDrawsItself) {
  OwnerWindow owner;
  DrawingDialog dialog(CWnd::FromHandle(owner.Handle()));
  ModalScript script([&](HWND window) {
    ::RedrawWindow(::GetDlgItem(window, IDC_DRAWN), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_FALSE(dialog.m_drawn.drawn.empty());
  EXPECT_EQ(dialog.m_drawn.drawn.back(), static_cast<UINT>(IDC_DRAWN));
}

// A program whose main window is the owner window, while it lives.
class ProgramWithMainWindow {
 public:
  // Makes the owner window the program's main window, which the owner search of a dialog without a
  // parent starts from.
  explicit ProgramWithMainWindow(HWND window) {
    m_main.Attach(window);
    m_app.m_pMainWnd = &m_main;
  }
  // Undoes the constructor in reverse: the main window is cleared before the handle is let go.
  ~ProgramWithMainWindow() {
    m_app.m_pMainWnd = nullptr;
    m_main.Detach();
  }
  ProgramWithMainWindow(const ProgramWithMainWindow&) = delete;
  ProgramWithMainWindow& operator=(const ProgramWithMainWindow&) = delete;

 private:
  CWinApp m_app;
  CWnd m_main;
};

// A dialog run without an owner of its own from another modal dialog is
// owned by that one, which stays disabled below it, so that the first one
// cannot be ended while the second is up.
TEST(CDialog, ADialogWithoutOwnerIsOwnedByTheWindowLastActive) {
  OwnerWindow owner;
  ProgramWithMainWindow program(owner.Handle());
  CDialog first(IDD_SMALL);
  CDialog second(IDD_SMALL);
  HWND firstWindow = nullptr;
  HWND secondOwner = nullptr;
  bool firstEnabled = true;
  bool mainEnabled = true;
  ModalScript script([&](HWND window) {
    // The script runs once for each modal dialog. On its first run it starts the second dialog
    // from inside the first and ends the first only after the second returns.
    if (!firstWindow) {
      firstWindow = window;
      EXPECT_EQ(::GetParent(window), owner.Handle());  // the main window, the family's only one yet
      EXPECT_EQ(second.DoModal(), IDOK);
      ::EndDialog(window, IDOK);
      return;
    }
    // The state is recorded while the second dialog is still up, because both dialogs end right
    // after it.
    secondOwner = ::GetParent(window);
    firstEnabled = ::IsWindowEnabled(firstWindow) != FALSE;
    mainEnabled = ::IsWindowEnabled(owner.Handle()) != FALSE;
    ::EndDialog(window, IDOK);
  });
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(secondOwner, firstWindow);
  EXPECT_FALSE(firstEnabled);
  EXPECT_FALSE(mainEnabled);
  // Once both dialogs have ended, the main window is enabled again.
  EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
}

// Owned by a modeless dialog beside the main window, a modal dialog keeps
// the main window disabled as well while it is up.
TEST(CDialog, AModalDialogOwnedByAModelessOneDisablesTheMainWindowToo) {
  OwnerWindow owner;
  ProgramWithMainWindow program(owner.Handle());
  SideDialog side;
  // The modeless dialog sits beside the main window and becomes the window last active when the
  // modal dialog looks for an owner.
  ASSERT_TRUE(side.Create(IDD_SMALL, CWnd::FromHandle(owner.Handle())));
  CDialog modal(IDD_SMALL);
  HWND modalOwner = nullptr;
  bool sideEnabled = true;
  bool mainEnabled = true;
  ModalScript script([&](HWND window) {
    modalOwner = ::GetParent(window);
    sideEnabled = ::IsWindowEnabled(side.m_hWnd) != FALSE;
    mainEnabled = ::IsWindowEnabled(owner.Handle()) != FALSE;
    ::EndDialog(window, IDOK);
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  // Both the owner and the top-level window were disabled while the modal dialog was up. After it
  // ends, each one is enabled again.
  EXPECT_EQ(modalOwner, side.m_hWnd);
  EXPECT_FALSE(sideEnabled);
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
  EXPECT_TRUE(side.IsWindowEnabled());
  side.DestroyWindow();
}

// This id has no template in the resources, so DoModal cannot create a window and returns -1.
TEST(CDialog, ATemplateThatDoesNotExistGivesMinusOne) {
  CDialog dialog(4711u);
  EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
