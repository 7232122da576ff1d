#include <gtest/gtest.h>

#include <string>

#include "Main/CFrame.h"
#include "Main/res/ScreenLayoutIds.h"
#include "Main/tests/FaceFixture.h"
#include "mfc/CMenu.h"
#include "testing/ScreenStandIn.h"
#include "user/Menus.h"

namespace {

using varno::testing::LayoutStream;

// Adds a message file, a main window and one menu to FaceFixture; TearDown releases them in
// reverse order before the base fixture tears down.
class ContextMenuTest : public varno::testing::FaceFixture {
 protected:
  void SetUp() override {
    FaceFixture::SetUp();
    std::string texts = "dictionary\nlanguage \"D\"\n";
    // Each listed number gets the text "T" plus the number, e.g. 1580 = "T1580"; the list covers
    // every entry checked below, the restore text 1581 and the submenu's caption 1553.
    for (int n : {2322, 815, 1552, 1566, 1567, 1568, 1580, 1581, 1553, 1558, 1555, 1556, 1557, 1554}) {
      texts += std::to_string(n) + " = \"T" + std::to_string(n) + "\"\n";
    }
    OpenTexts(theGlobals.m_msgdud, "meldung.ddm", texts);
    // The restoring toggle sends its key command to this window, which TearDown destroys again.
    app.m_hMainWnd = varno::testing::CreateTestMainWindow();
  }
  void TearDown() override {
    // The menu goes first because the popup pointers the tests held come from it; DeleteTempMap
    // then frees the temporary CMenu wrappers that calls such as GetSubMenu created.
    menu.DestroyMenu();
    CMenu::DeleteTempMap();  // as the idle time of the program's loop does
    DestroyWindow(app.m_hMainWnd);
    app.m_hMainWnd = nullptr;
    FaceFixture::TearDown();
  }

  // Reads an entry's caption, by command id by default, or with MF_BYPOSITION for the submenu,
  // which has no id.
  static std::string Caption(CMenu* popup, UINT item, UINT flags = MF_BYCOMMAND) {
    CString text;
    popup->GetMenuString(item, text, flags);
    return static_cast<const char*>(text);
  }
  // An entry counts as greyed if either MF_GRAYED or MF_DISABLED is set in its state.
  static BOOL Greyed(CMenu* popup, UINT id) {
    return (popup->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
  }
  // i must lie within face.m_frames; nothing checks the bounds.
  CFrame& FrameAt(int i) { return *face.m_frames[static_cast<size_t>(i)]; }

  // Filled by LoadContextMenu; a test that loads twice destroys it in between.
  CMenu menu;
};

// Two frames in rows leave something to maximise against; every entry but maximise and the
// order-list switch stays greyed.
TEST_F(ContextMenuTest, EntriesTakeTheProgramsTextsAndOnlyTheOrderListSwitchIsEnabled) {
  ASSERT_TRUE(Declare(LayoutStream().Rows("50%,*").Frame("A").Frame("B").End()));
  CMenu* popup = FrameAt(0).LoadContextMenu(menu);
  ASSERT_NE(popup, nullptr);
  struct Entry {
    UINT id;
    const char* caption;
    BOOL greyed;
  };
  // The "&" is the key mark put before each text's first letter, since the texts "Tn" mark none
  // themselves.
  for (const Entry& e : {Entry{ID_CTX_PART_INFO, "&T2322", TRUE}, Entry{ID_CTX_ORDER, "&T815", TRUE},
                         Entry{ID_CTX_BRANCH, "&T1552", TRUE}, Entry{ID_CTX_ZOOM_START, "&T1566", TRUE},
                         Entry{ID_CTX_ZOOM_WHOLE, "&T1567", TRUE}, Entry{ID_CTX_ZOOM_PART, "&T1568", TRUE},
                         Entry{ID_CTX_MAXIMISE, "&T1580", FALSE}, Entry{ID_CTX_COPY_FIELD, "&T1558", TRUE},
                         Entry{ID_CTX_COPY_ROW, "&T1555", TRUE}, Entry{ID_CTX_COPY_TABLE, "&T1556", TRUE},
                         Entry{ID_CTX_COPY_PICTURE, "&T1557", TRUE}, Entry{ID_CTX_ORDER_LIST, "&T1554", FALSE}}) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(Caption(popup, e.id), e.caption);
    EXPECT_EQ(Greyed(popup, e.id), e.greyed);
  }
  // Position 11 holds a submenu without a command id, so it is read by position; it carries text
  // 1553 and has four entries.
  EXPECT_EQ(Caption(popup, 11, MF_BYPOSITION), "&T1553");
  ASSERT_NE(popup->GetSubMenu(11), nullptr);
  EXPECT_EQ(popup->GetSubMenu(11)->GetMenuItemCount(), 4u);
}

TEST_F(ContextMenuTest, ASingleFrameCannotBeMaximisedAndAMaximisedOneCanBeRestored) {
  ASSERT_TRUE(Declare(LayoutStream().Frame("A")));
  CMenu* popup = FrameAt(0).LoadContextMenu(menu);
  ASSERT_NE(popup, nullptr);
  // With one frame the maximise entry is greyed and still offers text 1580.
  EXPECT_TRUE(Greyed(popup, ID_CTX_MAXIMISE));
  EXPECT_EQ(Caption(popup, ID_CTX_MAXIMISE), "&T1580");
  // The menu must be destroyed before it is loaded again into the same CMenu.
  menu.DestroyMenu();
  // Once maximised, the same entry is enabled and shows the restore text 1581.
  FrameAt(0).m_maximized = 1;
  popup = FrameAt(0).LoadContextMenu(menu);
  EXPECT_FALSE(Greyed(popup, ID_CTX_MAXIMISE));
  EXPECT_EQ(Caption(popup, ID_CTX_MAXIMISE), "&T1581");
}

// A message file without the menu's texts leaves no entry without a caption:
// each keeps the resource's own, the maximised state its built-in one.
TEST_F(ContextMenuTest, EntriesKeepTheirOwnCaptionsWhereTheMessageFileLacksTexts) {
  // Replaces the message file with one holding only text 1, so every lookup for the menu misses.
  OpenTexts(theGlobals.m_msgdud, "leer.ddm", "dictionary\nlanguage \"D\"\n1 = \"x\"\n");
  ASSERT_TRUE(Declare(LayoutStream().Rows("50%,*").Frame("A").Frame("B").End()));
  CMenu* popup = FrameAt(0).LoadContextMenu(menu);
  ASSERT_NE(popup, nullptr);
  struct Entry {
    UINT id;
    const char* caption;
  };
  for (const Entry& e : {Entry{ID_CTX_PART_INFO, "Teile &Info Fenster"}, Entry{ID_CTX_BRANCH, "&Verzweigen"},
                         Entry{ID_CTX_MAXIMISE, "Fenster &Maximieren"}, Entry{ID_CTX_COPY_PICTURE, "&Grafik"},
                         Entry{ID_CTX_ORDER_LIST, "&Wechsel zum Protokoll"}}) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(Caption(popup, e.id), e.caption);
  }
  EXPECT_EQ(Caption(popup, 11, MF_BYPOSITION), "In Zwischen&ablage");
  EXPECT_TRUE(Greyed(popup, ID_CTX_BRANCH)) << "the entries keep their default enabling";
  menu.DestroyMenu();
  FrameAt(0).m_maximized = 1;
  popup = FrameAt(0).LoadContextMenu(menu);
  EXPECT_EQ(Caption(popup, ID_CTX_MAXIMISE), "Fenster &Wiederherstellen");
}

// A text marks its first letter as the entry's key, unless it marks another
// itself, so that entries beginning with the same letter keep keys of their
// own; a doubled "&" shows one and marks nothing.
TEST_F(ContextMenuTest, ATextThatMarksAKeyItselfKeepsItsMark) {
  // Text 2322 marks "I" itself and is kept. 1568 marks nothing and gets "&" before its first
  // letter. 1554 holds only a doubled "&", so it also gets a mark at its start. 1553 keeps its own
  // mark.
  OpenTexts(theGlobals.m_msgdud, "eigene.ddm",
            "dictionary\nlanguage \"D\"\n2322 = \"Teile &Info Fenster\"\n1568 = \"Teilansicht\"\n"
            "1553 = \"In Zwischen&ablage\"\n1554 = \"Liste && Protokoll\"\n");
  ASSERT_TRUE(Declare(LayoutStream().Rows("50%,*").Frame("A").Frame("B").End()));
  CMenu* popup = FrameAt(0).LoadContextMenu(menu);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Caption(popup, ID_CTX_PART_INFO), "Teile &Info Fenster");
  EXPECT_EQ(Caption(popup, ID_CTX_ZOOM_PART), "&Teilansicht");
  EXPECT_EQ(Caption(popup, ID_CTX_ORDER_LIST), "&Liste && Protokoll");
  EXPECT_EQ(Caption(popup, 11, MF_BYPOSITION), "In Zwischen&ablage");
}

TEST_F(ContextMenuTest, MaximisingShowsTheFrameAloneAndRestoringShowsTheKeyAgain) {
  ASSERT_TRUE(Declare(LayoutStream().Rows("50%,*").Frame("A").Frame("B").End()));
  ASSERT_TRUE(face.CreateLayout());
  windows.calls.clear();
  // Maximising frame 1 destroys both views and the splitter, builds a splitter holding view 1
  // alone, then recalculates the layout and the window.
  FrameAt(1).ToggleMaximise();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"destroy view 1", "destroy view 0", "destroy splitter 0",
                                                     "splitter 0", "view 1", "recalc 0", "recalc window"}));
  EXPECT_EQ(FrameAt(1).m_maximized, 1);
  // The hidden frame leaves every frame set (-1), while the maximised one forms the only set.
  EXPECT_EQ(FrameAt(0).m_frameset, -1);
  EXPECT_EQ(FrameAt(1).m_frameset, 0);
  EXPECT_EQ(face.GetFrameSetCount(), 1);
  EXPECT_FALSE(FrameAt(1).CanMaximise());

  // The second toggle restores: it clears m_cur_varbuf and sends the main window one key command
  // carrying the current project key.
  theGlobals.m_cur_prj_key = "P~K";
  theGlobals.m_cur_varbuf = "x";
  FrameAt(1).ToggleMaximise();
  EXPECT_EQ(theGlobals.m_cur_varbuf.GetLength(), 0);
  EXPECT_EQ(varno::testing::TakeKeyCommandsOf(app.m_hMainWnd), (varno::testing::KeyCommands{{0, "P~K"}}));
  // Clears the global key again so that later tests start without one.
  theGlobals.m_cur_prj_key.Empty();
}

// The context menu opens a little left of and above the pointer, on the
// pointer's screen: near a screen's left or top edge it opens at that edge,
// not on the screen beside. The desktop: the primary screen (0,0 -
// 1024,768), one right of it (to 2304,1024), one left of it (-800,100 - 0,700).
TEST(ContextMenuPlace, IsNearThePointerOnThePointersScreen) {
  // Stands in for the three screens described above for as long as the test runs.
  layer::testing::ScreenStandIn<layer::testing::ThreeScreens> desktop;
  struct Case {
    const char* name;
    CPoint pointer;
    CPoint place;
  } cases[] = {{"in the middle of the primary screen", CPoint(500, 400), CPoint(490, 390)},
               {"just right of the right screen's left edge", CPoint(1025, 400), CPoint(1024, 390)},
               {"at the right screen's top", CPoint(1500, 4), CPoint(1490, 0)},
               {"at the left screen's top left corner", CPoint(-795, 104), CPoint(-800, 100)},
               {"just left of the right screen", CPoint(1020, 400), CPoint(1010, 390)}};
  // Each place is the pointer moved 10 left and up, then kept on the pointer's screen. (1025,400)
  // gives x 1015, which lies on the primary screen, so x becomes the right screen's edge 1024.
  // (-795,104) gives (-805,94), which is pushed to the left screen's corner (-800,100). (1020,400)
  // stays on the primary screen at (1010,390).
  for (const Case& c : cases) EXPECT_EQ(CFrame::ContextMenuPlace(c.pointer, 10), c.place) << c.name;
}

}  // namespace
