// A journey: a person's way through the installation on a desktop of its
// own, given as mouse and keyboard input only, with checks of what the person
// sees. The steps here are what every journey does: menus, buttons, dialogs,
// waiting for what appears.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InstalledSystem.h"

namespace catalogue::testing {

using layer::testing::DesktopWindow;
using layer::testing::SeenLine;
using layer::testing::SeenWindow;
using layer::testing::TopWindow;

// The child window of a look with a control id, or null.
const SeenLine* ControlWithId(const SeenWindow& look, long long id);

// A menu's or button's text as a person reads it: without the "&" that marks
// the mnemonic and without the shortcut after a tab.
std::string Label(const std::string& text);

// The letter that chooses a menu item by its label, in lower case; 0 where
// the look shows no such item or it has none.
char Mnemonic(const SeenWindow& look, const std::string& label);

// The Windows-1252 form of a text given in UTF-8 (titles are compared as the program holds them).
std::string Latin1(const std::string& utf8);

// The bytes of a file (a program's settings, say); empty when it cannot be read.
std::string FileText(const std::string& path);

// The value of a key in an ini file's text; empty when it has none.
std::string IniValue(const std::string& text, const std::string& key);

// Whether the programs' error stream (the viewer's, which the programs it
// starts share) tells of no fault the sanitisers found as they ended.
bool EndedWithoutFault(const std::string& errors);

// The note of the order list's log in an installation's folder that names
// an order it kept; empty when none.
std::string KeptOrderNote(const std::string& folder);

// The processes of the programs that run in a space (VARNO_IPC_SPACE):
// those whose environment names it.
std::vector<pid_t> ProgramsOfSpace(const std::string& space);
// Processes with their names, for a failure message.
std::string Listed(const std::vector<pid_t>& processes);

// The window of the desktop that has the keyboard once it is the viewer's
// (waited for); id 0 when it does not come to the viewer.
DesktopWindow KeyboardInViewer(const layer::testing::XDesktop& desktop, const TopWindow& viewer);

// weston keeps no list of its windows: in a Wayland session a window has
// the keyboard once weston gives it (the active window of its X server) to
// the window that a click on the window's middle reaches (waited for).
bool WestonGaveTheKeyboardTo(const layer::testing::XDesktop& desktop, const std::function<RECT()>& place);

// The one of a table's rows, each named by a text it shows, that is drawn
// lit: the one row behind whose text the table shows another colour than
// behind the others' ("" when none or more than one does).
std::string LitRow(const layer::testing::XDesktop& desktop, const SeenWindow& page, const std::vector<std::string>& rows);

class Journey : public ::testing::Test {
 protected:
  // Starts the desktop and copies the installation; skips the journey when
  // the machine has no X server or window manager to run it on.
  void SetUp() override;
  void TearDown() override;

  // The journey's name, from the test's.
  std::string Name() const;

  // Starts the viewer (with the variables of changes set over the programs'
  // environment) and waits for its main window; fails the journey when it does not come.
  TopWindow StartViewer(const std::vector<std::string>& changes = {});

  // A fresh look at a window.
  SeenWindow Look(const TopWindow& window) const { return layer::testing::Look(window.handle); }
  // Waits until a look at a window satisfies a test; the last look.
  SeenWindow WaitForLook(const TopWindow& window, const std::function<bool(const SeenWindow&)>& wanted,
                         std::chrono::milliseconds limit = layer::testing::kPatience) const;
  // Waits until a window shows a text; the last look.
  SeenWindow WaitForText(const TopWindow& window, const std::string& text,
                         std::chrono::milliseconds limit = layer::testing::kPatience) const;

  // Clicks in the middle of what a line shows.
  void Click(const SeenLine& line, const std::string& modifiers = "");
  void RightClick(const SeenLine& line);
  void DoubleClick(const SeenLine& line);

  // Opens a window's menu bar item and chooses the items of a path below it,
  // by their labels ("Datei", "Beenden"), with the mouse.
  void ChooseMenu(const TopWindow& window, const std::vector<std::string>& path);
  // Waits for an open menu (a pop-up that opened on a right click, say) and
  // chooses the item with a label.
  void ChooseOpenMenuItem(const std::string& label);
  // The open menu, waited for; its look.
  SeenWindow WaitForOpenMenu(TopWindow* menu = nullptr);

  // Chooses an entry of the open context menu by its command; it must show
  // its text and be enabled.
  void ChooseContextEntry(long long command);

  // The order-list program's main window: the one that holds the form with
  // the count of lines, shown or not (waited for).
  TopWindow OrderList();
  // The count of lines the order list's form shows; -1 when it shows none.
  int OrderLineCount(const TopWindow& orderList) const;
  // The same in a look taken before: a busy program may answer the next look with nothing.
  static int OrderLineCount(const SeenWindow& look);

  // A dialog or message box that appears, by a part of its title (waited for).
  TopWindow WaitForDialog(const std::string& titlePart, std::chrono::milliseconds limit = layer::testing::kPatience);
  // Clicks the button of a window with a label.
  void ClickButton(const TopWindow& window, const std::string& label);
  // Clicks a text a window shows (with the modifiers held), once the
  // desktop shows the window where the program has it.
  void ClickText(const TopWindow& window, const std::string& text, const std::string& modifiers = "");
  // Clicks the control of a window with an id.
  void ClickControl(const TopWindow& window, long long id);
  // Clicks into a field of a window with an id and waits, as a person looks
  // at the caret before typing, until it has the keyboard; whether it has.
  bool ClickIntoField(const TopWindow& window, long long id);
  // Waits until a window is gone.
  bool WaitUntilGone(const TopWindow& window, std::chrono::milliseconds limit = layer::testing::kPatience);
  // Types the key that closes a window and the next key at once, as a
  // person who does not wait for the window to go. weston hands its
  // keyboard on from a closed window only once it has faded the window out:
  // a key that reaches weston in between reaches no program, which no
  // program can help. So in a Wayland session the two keys go in one go,
  // and weston has the next while the window still has the keyboard; its
  // program hands it on.
  void CloseAndTypeAtOnce(const std::string& closing, const std::string& next);

  // Waits until a print has ended: the printing library's box that stands
  // while it prints is gone, as a person waits for it; whether it went.
  static bool PrintEnded();

  // Starts the viewer in the program and data language a person chose before
  // ("D", "GB": the viewer's user settings).
  TopWindow StartViewerInLanguage(const std::string& code, const std::vector<std::string>& changes = {});
  // Keeps a program and data language in the viewer's user settings, as
  // the language a person chose before; the next start speaks it.
  void KeepLanguage(const std::string& code);
  // Opens an assembly's page from the start page by a click on its name;
  // whether the page shows a text of it (a part number, say).
  bool OpenAssembly(const TopWindow& viewer, const std::string& assembly, const std::string& shown);
  // Goes back to the viewer, as a person does when another window came to
  // the front: a click on the viewer's status bar makes it active again.
  void BackToViewer(const TopWindow& viewer);
  // Clicks the viewer's status bar, near its right end.
  void ClickStatusBar(const TopWindow& viewer);

  // The viewer's pop-up window, once it shows a text (waited for).
  TopWindow ViewerPopUp(const TopWindow& viewer, const std::string& text);
  // The button that follows a text in a look (a symbol link's arrow), or null.
  static const SeenLine* ButtonAfter(const SeenWindow& look, const std::string& text);

  // Types a search text into the field of the where-used program's search
  // dialog (over the last search it shows) and starts the search with a button.
  void SearchWhereUsed(const TopWindow& search, const std::string& text, const std::string& ok);

  // Double-clicks a window's title bar (above its menu bar), which maximises it.
  void DoubleClickTitle(const TopWindow& window);

  // Where a window stands on the screen.
  RECT Place(const TopWindow& window) const;
  // The window manager's window of a program's window: the one with its
  // title and its place, or the part of it on its screen that the desktop
  // shows of a maximised window (waited for); where the manager keeps no lists
  // (weston), the desktop's window with them that input at its middle
  // reaches. Id 0 when there is none.
  DesktopWindow Managed(const TopWindow& window);
  // Expects a window wholly inside an area of the screen (a screen of
  // several, say): as the window manager shows it, frame included, and where
  // the program has it; keeps a picture of the screen named what.
  void ExpectWithin(const TopWindow& window, const RECT& area, const std::string& what);
  // The window manager's stacking and active window, for a failure message.
  std::string Stacking() const;
  // The windows a click reaches (XDesktop::WindowsAt), for a failure message.
  static std::string Reached(const std::vector<DesktopWindow>& windows);
  // Whether the window manager's window is the topmost one and the active one.
  bool OnTopAndActive(unsigned long window) const;
  // Waits until a program's window is the desktop's topmost and active one.
  bool ComesOnTopAndActive(const TopWindow& window);

  // Expects that a look shows no empty caption, label, menu item or column.
  void ExpectAllLabelled(const SeenWindow& look, const std::string& what);

  std::unique_ptr<layer::testing::XDesktop> desktop;
  std::unique_ptr<InstalledSystem> system;

 private:
  // Clicks the line that pick finds in a look at a window (what: its name in a failure message).
  void ClickWhereShown(const TopWindow& window, const std::function<const SeenLine*(const SeenWindow&)>& pick,
                       const std::string& what, const std::string& modifiers = "");
};

}  // namespace catalogue::testing
