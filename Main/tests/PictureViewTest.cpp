/*
 * Checks the picture view (CPicView) that the fixture builds inside frames laid out from frame
 * definitions: the zoom and centring of the first layout, odd or oversized pictures, the hotspots
 * that descriptions and files bring, and how pointer moves, clicks, hover timers and the context
 * menu tie hotspots to the rows of a table frame and to key commands. Each test builds its frames
 * through PictureFixture (PictureFrame, TableFrame or Shown), gets the view with ViewOf, and calls
 * Adopt before it sends pointer messages. It then reads the results from the fixture's shell
 * hints, from TakeKeyCommands, from SelectedRow and from theGlobals. Tests that change a field of
 * theGlobals which later tests read set it back before they end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Main/res/ScreenLayoutIds.h"
#include "Main/tests/PictureFixture.h"
#include "mfc/CMenu.h"
#include "testing/ChildCost.h"
#include "user/Menus.h"
#include "win32/Clock.h"
#include "win32/MessageBox.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

using varno::testing::PictureFixture;
using varno::testing::FrameDef;

// Plain fixture for the tests that need no parameter.
class PictureViewTest : public PictureFixture {};

// One row of the first-layout table. The whole picture shows at 400 by 200, twice the 200 by 100
// that the original size gives, so a view 300 high leaves 100 rows spare and centres it with an
// offset of (300 - 200) / 2 = 50.
struct ZoomCase {
  const char* name;
  int rule;
  int programZoom;
  int zoom;  // the view's zoom setting after the first layout
  CSize shown;
  CPoint offset;
};

class PictureZoomRule : public PictureFixture, public ::testing::WithParamInterface<ZoomCase> {};

// The program zoom is set before the frame is built, because rule 1 reads it during layout.
// UpdateWindow runs that layout and paint at once. With rule 1 the layout also writes its zoom
// back: a program zoom of -1 comes back as 0.
TEST_P(PictureZoomRule, TheFirstLayoutZoomsByTheRuleAndCentres) {
  const ZoomCase& c = GetParam();
  theGlobals.m_ZoomFactor = c.programZoom;
  CPicView* view = ViewOf(PictureFrame("rm46.bmp", c.rule));
  ASSERT_NE(view, nullptr);
  view->UpdateWindow();
  EXPECT_EQ(view->GetZoom(), c.zoom);
  EXPECT_EQ(view->ScrollSize(), c.shown);
  EXPECT_EQ(view->CentringOffset(), c.offset);
  if (c.rule == 1) EXPECT_EQ(theGlobals.m_ZoomFactor, c.zoom);
}

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Rules, PictureZoomRule,
    ::testing::Values(ZoomCase{"WholePicture", 2, 0, 0, CSize(400, 200), CPoint(0, 50)},
                      ZoomCase{"OriginalSizeInAWindowOfItsOwnSize", 0, 0, 1, CSize(200, 100), CPoint(0, 0)},
                      ZoomCase{"ProgramZoomWhole", 1, 0, 0, CSize(400, 200), CPoint(0, 50)},
                      ZoomCase{"ProgramZoomStartedFallsBackToWhole", 1, -1, 0, CSize(400, 200), CPoint(0, 50)},
                      ZoomCase{"ProgramZoomToWidth", 1, -2, -2, CSize(400, 200), CPoint(0, 50)}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// Width and height are given as the text a catalogue would carry, either plain pixels or with a
// percent sign.
struct PictureSizeCase {
  const char* name;
  const char* width;
  const char* height;
};
// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const PictureSizeCase& c, std::ostream* out) { *out << c.name; }

class PictureSize : public PictureFixture, public ::testing::WithParamInterface<PictureSizeCase> {};

// A damaged or hand-made catalogue may ask for a picture of any size, in
// pixels or in percent of its frame: the page is laid out and painted, the
// picture's window no larger than a window can measure.
TEST_P(PictureSize, AnyAskedSizeIsLaidOut) {
  FrameDef def("P");
  def.Tag(117, {0}).Tag(31, {10, 0, 10, 0}).Tag(32, {10, 0, 10, 0});  // margins of 10 pixels
  // The asked size goes in as text, exactly as the case gives it, next to the picture's file.
  def.Text(30, GetParam().width).Text(29, GetParam().height).Text(28, folder / "rm46.bmp");
  CPicView* view = ViewOf(Shown(def));
  ASSERT_NE(view, nullptr);
  // Layout and paint happen here, so any overflow in working out the size shows up before the
  // window's rectangle is read.
  view->UpdateWindow();
  CRect place;
  view->GetWindowRect(&place);
  EXPECT_GE(place.Width(), 0);
  // 32767 is the largest extent a window's rectangle can hold here. Both sides must stay between 0
  // and that bound, even for asked sizes of plus or minus 2^31.
  EXPECT_LE(place.Width(), 32767);
  EXPECT_GE(place.Height(), 0);
  EXPECT_LE(place.Height(), 32767);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureSize,
    ::testing::Values(PictureSizeCase{"ThreeMillionPercent", "3000000%", "3000000%"},
                      PictureSizeCase{"LargestPixels", "2147483647", "2147483647"},
                      PictureSizeCase{"LowestPixels", "-2147483648", "-2147483648"},
                      PictureSizeCase{"LowestPercent", "-2147483648%", "-2147483648%"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bilevel TIFF of 70 bytes whose directory claims 200 million columns.
std::string TiffClaimingAHugeWidth() {
  // A 16-bit value in little-endian order, low byte first.
  auto word = [](unsigned v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  // A 32-bit value as two such words, the low word first.
  auto dword = [&](unsigned v) { return word(v & 0xFFFF) + word(v >> 16); };
  // One 12-byte directory entry: tag, type, a count of 1, then the value. A type-3 value is one
  // word padded with a zero word to fill four bytes.
  auto entry = [&](unsigned tag, unsigned type, unsigned value) {
    return word(tag) + word(type) + dword(1) + (type == 3 ? word(value) + word(0) : dword(value));
  };
  // The 8-byte header, the 2-byte entry count, four 12-byte entries and the 4-byte next-directory
  // offset come to 62 bytes. That is the offset the fourth entry names, and the 8 zero bytes after
  // it make up the 70.
  return "II" + word(42) + dword(8) + word(4) + entry(256, 4, 200000000) + entry(257, 4, 4) + entry(259, 3, 2) +
         entry(273, 4, 62) + dword(0) + std::string(8, '\0');
}

// Pictures of a few dozen bytes that claim hundreds of megabytes: the page
// shows an empty picture at once, without allocating what they claim.
class HugeClaimPicture : public PictureFixture, public ::testing::WithParamInterface<const char*> {};

// Both files are written each time; the parameter picks which one the frame shows.
TEST_P(HugeClaimPicture, ShowsNothingAtOnce) {
  folder.Write("huge.bmp", HugeClaimBmp());
  folder.Write("huge.tif", TiffClaimingAHugeWidth());
  CPicView* view = nullptr;
  // Only building the frame and painting the main view are measured. EndedCheaply judges that
  // cost, so a decoder that allocated the claimed size would fail here.
  const layer::testing::ChildCost cost = layer::testing::MeasureHere([&] {
    view = ViewOf(PictureFrame(GetParam()));
    pictureMain->UpdateWindow();
  });
  // Passes either way: no view at all, or a view without an image.
  EXPECT_TRUE(view == nullptr || !view->ImageExists());
  EXPECT_TRUE(layer::testing::EndedCheaply(cost));
}

// substr(5) drops "huge.", so the tests are named "bmp" and "tif".
INSTANTIATE_TEST_SUITE_P(Files, HugeClaimPicture, ::testing::Values("huge.bmp", "huge.tif"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

// The picture's description brings four hotspots. Picture point 2,2 lies in none of them and
// leaves the active index at -1, while 120,30 lies in the one named "1".
TEST_F(PictureViewTest, TheDescriptionsHotspotsAreReadAndTheQuestionMarkOneNeverHit) {
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(HS_GetNumberOfHotspots(view->Hotspots()), 4);
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 2, 2));
  EXPECT_EQ(view->ActiveHotspot(), -1);
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));
  CString name;
  CString link;
  ASSERT_TRUE(view->GetActiveHotspot(name, link));
  EXPECT_STREQ(name, "1");
}

// Statement 161 drops the hotspots that the last picture's file brought;
// those the description gives afterwards stay, and an earlier picture keeps
// its own. Before any picture it does nothing.
TEST_F(PictureViewTest, TheDescriptionDropsTheHotspotsOfTheLastPicturesFile) {
  const std::string drawing = std::string(VARNO_CATALOGUE_DIR) + "/rm46.cap";  // four label hotspots
  FrameDef def("P");
  // Statement 161 comes first, before any picture, and then again between the second picture and
  // the hotspot that 147 and 148 describe. The expected counts {4, 1} follow: the first picture
  // keeps the drawing's four, and the second keeps only the described one.
  def.Tag(161).Text(28, drawing).Text(28, drawing).Tag(161).Text(147, "P,100,10,150,50,1").Text(148, "1");
  const CFrame& frame = Shown(def);
  ASSERT_EQ(frame.m_child_count, 2);
  std::vector<int> counts;
  for (int i = 0; i < 2; ++i) {
    // The children are indexed by size_t, so the int counter is cast.
    const CPicView* view = frame.m_children[static_cast<size_t>(i)].Picture()->GetPicView();
    ASSERT_NE(view, nullptr);
    counts.push_back(HS_GetNumberOfHotspots(view->Hotspots()));
  }
  EXPECT_EQ(counts, (std::vector<int>{4, 1}));
}

// Shown whole in a window 200 wide, the 200 by 100 picture fits at its own size. With zoom 1 set,
// widening the window to 300 leaves the scroll size at 200 by 100.
TEST_F(PictureViewTest, ResizingKeepsTheWholePictureButNotTheOriginalSize) {
  CPicView* whole = ViewOf(PictureFrame("rm46.bmp", 2));
  whole->MoveWindow(0, 0, 200, 300);
  EXPECT_EQ(whole->ScrollSize(), CSize(200, 100));
  whole->SetZoom(1);
  whole->MoveWindow(0, 0, 300, 300);
  EXPECT_EQ(whole->ScrollSize(), CSize(200, 100));
}

// Picture point 30,25 lies on a key hotspot, whose plain click sends key command 1 with the
// hotspot's link.
TEST_F(PictureViewTest, AClickOnAKeyHotspotShowsTheKeyAndOnlyAPlainClick) {
  CFrame& table = TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  const CPoint motor = WindowPoint(*view, 30, 25);
  Send(*view, WM_MOUSEMOVE, motor);
  EXPECT_EQ(view->GetEventKind(), CPicView::EVENT_LINK);
  ASSERT_FALSE(shell.hints.empty());
  EXPECT_EQ(shell.hints.back(), "129:?MOT:?MOT");  // the link text, which is the name's field
  Send(*view, WM_LBUTTONDOWN, motor, MK_LBUTTON);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));
  // The control key is read when GetEventKind is called, so setting it changes the event kind
  // without any new message.
  layer::SetKeyDown(VK_CONTROL, true);
  EXPECT_EQ(view->GetEventKind(), CPicView::EVENT_NONE);  // a key offers no parts
  Send(*view, WM_LBUTTONDOWN, motor, MK_LBUTTON | MK_CONTROL);
  EXPECT_TRUE(TakeKeyCommands().empty());
  EXPECT_EQ(SelectedRow(table), -1);
}

// Picture point 120,30 lies on a part hotspot. A plain click follows its row's link to MOT, while
// a click with control held sends one copy with code 6 to the order list that orderList keeps.
TEST_F(PictureViewTest, AClickOnAPartHotspotFollowsItsRowsLinkOrOrdersWithControl) {
  TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  const CPoint part = WindowPoint(*view, 120, 30);
  Send(*view, WM_MOUSEMOVE, part);
  EXPECT_EQ(view->GetEventKind(), CPicView::EVENT_LINK);
  Send(*view, WM_LBUTTONDOWN, part, MK_LBUTTON);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));
  varno::testing::OrderListStandIn orderList;
  layer::SetKeyDown(VK_CONTROL, true);
  EXPECT_EQ(view->GetEventKind(), CPicView::EVENT_PARTS);
  Send(*view, WM_LBUTTONDOWN, part, MK_LBUTTON | MK_CONTROL);
  ASSERT_EQ(orderList.copies.size(), 1U);
  EXPECT_EQ(orderList.copies[0].code, 6U);
}

// First the desktop's own pointer is put on the picture, so the moves sent afterwards select a row
// at once. Picture point 120,30 selects row 0 and 120,70 selects row 1.
TEST_F(PictureViewTest, HoveringAHotspotSelectsItsRowAtOnceOrAfterTheRest) {
  CFrame& table = TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  // The pointer is on the picture, where the desktop put it.
  CPoint onPicture = WindowPoint(*view, 120, 30);
  view->ClientToScreen(&onPicture);
  layer::MouseInput(POINT{onPicture.x, onPicture.y}, WM_MOUSEMOVE, 0);
  layer::PumpUntilIdle();
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));
  EXPECT_EQ(SelectedRow(table), 0);
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 70));
  EXPECT_EQ(SelectedRow(table), 1);

  // From here on the view's timers read clock, which moves only by Advance.
  layer::ManualClock clock;
  layer::ScopedClock useClock(clock);
  // With the 300 ms rest: the moves come at 0 and 200, so at 400 only 200 ms have passed since the
  // last move and nothing is selected. At 500 the rest is complete, row 0 is selected and the
  // timer stops.
  theGlobals.m_hs_connect_use_timer = TRUE;
  theGlobals.m_hs_connect_timer = 300;
  const CPoint first = WindowPoint(*view, 120, 30);
  const CPoint second = WindowPoint(*view, 121, 31);
  Send(*view, WM_MOUSEMOVE, first);
  clock.Advance(200);
  layer::PumpUntilIdle();
  Send(*view, WM_MOUSEMOVE, second);
  EXPECT_EQ(SelectedRow(table), -1);  // a move is no hover link yet
  clock.Advance(200);
  layer::PumpUntilIdle();
  EXPECT_EQ(SelectedRow(table), -1);  // every move restarts the rest
  EXPECT_TRUE(view->HoverTimerRunning());
  clock.Advance(100);
  layer::PumpUntilIdle();
  EXPECT_EQ(SelectedRow(table), 0);
  EXPECT_FALSE(view->HoverTimerRunning());

  // The focus going elsewhere while the pointer is away ends the hover.
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));
  // The pointer is put far outside the view before focus is lost, so the hover ends because the
  // pointer is away.
  layer::SetCursorPosition(POINT{5000, 5000});
  SendMessage(view->m_hWnd, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(SelectedRow(table), -1);
  EXPECT_FALSE(view->HoverTimerRunning());
}

// The pointer leaving the picture for a place that takes no focus (a bar,
// the toolbar, the desktop) leaves no hotspot lit, nor the rows it lit.
TEST_F(PictureViewTest, LeavingThePictureUnlightsItsHotspotAndItsRow) {
  CFrame& table = TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));
  CString name;
  CString link;
  ASSERT_TRUE(view->GetActiveHotspot(name, link));
  ASSERT_EQ(SelectedRow(table), 0);

  // The leave comes through the desktop's input path rather than Send, as a move onto the desktop
  // would.
  layer::MouseInput(POINT{5000, 5000}, WM_MOUSEMOVE, 0);
  layer::PumpUntilIdle();
  EXPECT_FALSE(view->GetActiveHotspot(name, link)) << "still lit: " << static_cast<const char*>(name);
  EXPECT_EQ(SelectedRow(table), -1);

  // Back over the picture, the hotspot lights again and is watched again.
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));
  EXPECT_TRUE(view->GetActiveHotspot(name, link));
  layer::MouseInput(POINT{5000, 5000}, WM_MOUSEMOVE, 0);
  layer::PumpUntilIdle();
  EXPECT_FALSE(view->GetActiveHotspot(name, link));
}

// ConnectHotspot from the table selects the picture's hotspot of that name. A repeated name leaves
// the selection as it is, and a new name moves it.
TEST_F(PictureViewTest, ARowUnderThePointerSelectsItsHotspotInThePicture) {
  CFrame& table = TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  table.ConnectHotspot("2");
  EXPECT_STREQ(view->SelectedHotspot(), "2");
  EXPECT_TRUE(HS_IsHotspotSelected(view->Hotspots(), "2") || view->SelectedHotspot() == "2");
  table.ConnectHotspot("2");  // the same name again changes nothing
  table.ConnectHotspot("1");
  EXPECT_STREQ(view->SelectedHotspot(), "1");
}

// CollectLinkNames gathers the tables' link names before AttachPictureViews filters the view's
// hotspots against them. Of the description's four, only "1" and "2" stay, each with the mode byte
// the test expects.
TEST_F(PictureViewTest, OnlyHotspotsThatTheTablesKnowAreKept) {
  CFrame& table = TableFrame();
  CFrame& pictureFrame = PictureFrame("rm46.bmp");
  CPicView* view = ViewOf(pictureFrame);
  Adopt();
  table.CollectLinkNames();
  pictureFrame.AttachPictureViews();
  std::vector<std::string> kept;
  for (int i = 0; i < HS_GetNumberOfHotspots(view->Hotspots()); ++i) {
    RECT rect{};
    CString* name = nullptr;
    CString* link = nullptr;
    BYTE mode = 0;
    ASSERT_TRUE(HS_GetHotspot(view->Hotspots(), i, &rect, &name, &link, &mode));
    kept.push_back(std::string(*name) + ":" + std::to_string(mode));
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"1:3", "2:1"}));
}

TEST_F(PictureViewTest, TheContextMenuOffersWhatTheHotspotUnderThePointerOffers) {
  struct Case {
    const char* where;
    CPoint at;  // in the picture
    int rule;
    std::vector<UINT> enabled;
  };
  // These two items are expected to be enabled in every case.
  const std::vector<UINT> always{ID_CTX_COPY_PICTURE, ID_CTX_ORDER_LIST};
  for (const Case& c : {Case{"part with a link", CPoint(120, 30), 2, {ID_CTX_PART_INFO, ID_CTX_ORDER, ID_CTX_BRANCH}},
                        Case{"key", CPoint(30, 25), 2, {ID_CTX_BRANCH}}, Case{"nothing", CPoint(180, 90), 2, {}},
                        Case{"nothing, program zoom", CPoint(180, 90), 1,
                             {ID_CTX_ZOOM_START, ID_CTX_ZOOM_WHOLE, ID_CTX_ZOOM_PART}}}) {
    // Each case builds a table and a picture afresh, moves the pointer to its point, and prepares
    // the context menu that the picture's frame loads.
    SCOPED_TRACE(c.where);
    TableFrame();
    CPicView* view = ViewOf(PictureFrame("rm46.bmp", c.rule));
    Adopt();
    Send(*view, WM_MOUSEMOVE, WindowPoint(*view, c.at.x, c.at.y));
    CMenu menu;
    CMenu* popup = face.m_frames[1]->LoadContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    view->PrepareContextMenu(popup);
    std::vector<UINT> expected = c.enabled;
    expected.insert(expected.end(), always.begin(), always.end());
    for (UINT id : {ID_CTX_PART_INFO, ID_CTX_ORDER, ID_CTX_BRANCH, ID_CTX_ZOOM_START, ID_CTX_ZOOM_WHOLE,
                    ID_CTX_ZOOM_PART, ID_CTX_COPY_PICTURE, ID_CTX_ORDER_LIST}) {
      // An item counts as enabled only when neither the grayed nor the disabled bit is set.
      const BOOL enabled = (popup->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
      EXPECT_EQ(enabled, std::find(expected.begin(), expected.end(), id) != expected.end()) << id;
    }
    // With rule 1 the whole-picture zoom item is also checked.
    if (c.rule == 1) EXPECT_NE(popup->GetMenuState(ID_CTX_ZOOM_WHOLE, MF_BYCOMMAND) & MF_CHECKED, 0U);
    // The menu, the main view and the face are torn down after each case, so the next case builds
    // its frames on an empty face.
    menu.DestroyMenu();
    pictureMain->DestroyWindow();
    pictureMain = nullptr;
    face.Clear();
  }
}

// Preparing the menu over picture point 120,70 makes "2" the face's default hotspot. The part-info
// command then sends one copy with code 4 to the order list.
TEST_F(PictureViewTest, TheContextCommandsZoomCopyAndOrder) {
  TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp", 1));
  Adopt();
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 70));
  CMenu menu;
  view->PrepareContextMenu(face.m_frames[1]->LoadContextMenu(menu));
  menu.DestroyMenu();
  EXPECT_STREQ(face.m_default_hotspot, "2");
  varno::testing::OrderListStandIn orderList;
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_PART_INFO, 0);
  ASSERT_EQ(orderList.copies.size(), 1U);
  EXPECT_EQ(orderList.copies[0].code, 4U);

  // Zooming to the part sets -2 both in the view and in the program zoom.
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_ZOOM_PART, 0);
  EXPECT_EQ(view->GetZoom(), -2);
  EXPECT_EQ(theGlobals.m_ZoomFactor, -2);
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_ZOOM_START, 0);
  EXPECT_TRUE(view->IsZoomMode());
  // StartZoom acts on this view and turns off the zoom mode that ID_CTX_ZOOM_START turned on.
  EXPECT_TRUE(face.StartZoom());  // the face's one picture that follows the program zoom
  EXPECT_FALSE(view->IsZoomMode());

  // The clipboard is emptied first, so a DIB found afterwards can only come from the copy command.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  SendMessage(view->m_hWnd, WM_COMMAND, ID_CTX_COPY_PICTURE, 0);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

// "Verzweigen" chosen in a picture's context menu reaches the active view,
// the frame's scroll view, which has the face replay the picture's click.
TEST_F(PictureViewTest, BranchInTheFrameViewFromThePicturesMenuReplaysThePicturesClick) {
  // The branch command is sent to the frame's main view, not to the picture. The face's context
  // fields are set as the picture's context menu would leave them.
  TableFrame();
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, 120, 30));  // position 1, whose row links to the motor
  face.m_context_view = view;  // as the picture's context menu leaves the face
  face.m_context_is_picture = TRUE;
  SendMessage(pictureMain->m_hWnd, WM_COMMAND, ID_CTX_BRANCH, 0);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));
}

// Pressing and releasing at one point makes an empty band. That only ends zoom mode and leaves the
// zoom at 0.
TEST_F(PictureViewTest, ARubberBandZoomsToItsRectangleAndAnEmptyOneOnlyDisarms) {
  CPicView* view = ViewOf(PictureFrame("rm46.bmp", 1));
  Adopt();
  view->UpdateWindow();
  view->ToggleZoomMode();
  const CPoint from = WindowPoint(*view, 100, 50);
  Send(*view, WM_LBUTTONDOWN, from, MK_LBUTTON);
  EXPECT_TRUE(view->IsDragging());
  Send(*view, WM_LBUTTONUP, from, 0);
  EXPECT_FALSE(view->IsZoomMode());
  EXPECT_EQ(view->GetZoom(), 0);

  // Losing the capture cancels a drag.
  view->ToggleZoomMode();
  Send(*view, WM_LBUTTONDOWN, from, MK_LBUTTON);
  // The capture change is sent directly, as when another window takes the capture mid-drag.
  SendMessage(view->m_hWnd, WM_CAPTURECHANGED, 0, 0);
  EXPECT_FALSE(view->IsDragging());
  EXPECT_FALSE(view->IsZoomMode());

  // The picture is shown whole at twice its size, so the 50 by 25 band spans 25 by 12.5 picture
  // pixels from 100,50. Its centre is therefore about 112,56, and the zoom becomes -1.
  view->ToggleZoomMode();
  Send(*view, WM_LBUTTONDOWN, from, MK_LBUTTON);
  Send(*view, WM_MOUSEMOVE, from + CPoint(50, 25), MK_LBUTTON);
  EXPECT_EQ(view->Band(), CRect(from, from + CPoint(50, 25)));
  Send(*view, WM_LBUTTONUP, from + CPoint(50, 25), 0);
  EXPECT_FALSE(view->IsZoomMode());
  EXPECT_EQ(view->GetZoom(), -1);
  EXPECT_GT(view->ScrollSize().cx, 400);
  // The band's centre (picture point 112, 56) lies at the window's centre.
  CRect client;
  view->GetClientRect(&client);
  const CPoint centre = WindowPoint(*view, 112, 56);
  EXPECT_NEAR(centre.x, client.CenterPoint().x, 10);
  EXPECT_NEAR(centre.y, client.CenterPoint().y, 10);
}

// On the first start, a click where no hotspot lies sends key command 0 with the start key and
// empties the variable buffer. The context menu message leaves the face's context view unset.
TEST_F(PictureViewTest, OnTheFirstStartScreenAClickLeadsToTheStartKeyAndNoMenuOpens) {
  CPicView* view = ViewOf(PictureFrame("rm46.bmp"));
  Adopt();
  theGlobals.m_FirstStart = TRUE;
  theGlobals.m_key_start = "START";
  theGlobals.m_cur_varbuf.Append("x");
  Send(*view, WM_LBUTTONDOWN, WindowPoint(*view, 180, 90), MK_LBUTTON);
  SendMessage(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(10, 10));
  // The flag is cleared before the expectations, so a failing one does not leave it set for later
  // tests.
  theGlobals.m_FirstStart = FALSE;
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{0, "START"}}));
  EXPECT_EQ(theGlobals.m_cur_varbuf.GetLength(), 0);
  EXPECT_EQ(face.m_context_view, nullptr);
}

// The message box presenter is replaced so boxes are counted instead of shown, and it is restored
// before any expectation. The two pictures that cannot be shown give one box between them, whose
// text names the BMP decoder.
TEST_F(PictureViewTest, APictureThatCannotBeShownHasNoViewAndTellsOnce) {
  int boxes = 0;
  std::string shown;
  layer::MessageBoxPresenter before = layer::SetMessageBoxPresenter([&](HWND, const char* text, const char*, UINT) {
    ++boxes;
    shown = text;
    return IDOK;
  });
  folder.Write("broken.bmp", "BM not really a bitmap");
  CFrame& broken = PictureFrame("broken.bmp");
  CFrame& missing = PictureFrame("none.bmp");
  layer::SetMessageBoxPresenter(before);
  EXPECT_EQ(ViewOf(broken), nullptr);
  EXPECT_EQ(ViewOf(missing), nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_NE(shown.find("BMP Decoder"), std::string::npos) << shown;
  // Laid out all the same, over the whole view.
  EXPECT_EQ(broken.m_children[0].Picture()->m_rect.Width(), 400);
}

}  // namespace

namespace {

// After frame 0 is maximised, destroying the main view takes neither the picture's view nor the
// face's list of picture views with it.
TEST_F(PictureViewTest, AMaximisedFrameKeepsItsPictureWhenThePanesGo) {
  CFrame& pictureFrame = PictureFrame("rm46.bmp");
  CPicView* view = ViewOf(pictureFrame);
  Adopt();
  face.MaximizeFrame(face.m_frames[0].get());
  pictureMain->DestroyWindow();
  pictureMain = nullptr;
  EXPECT_EQ(ViewOf(*face.m_frames[0]), view);
  EXPECT_EQ(face.m_picture_views, (std::vector<CPicView*>{view}));
}

}  // namespace

namespace {

// The sample catalogue's line drawing numbers the assemblies by their
// positions on the start page, whose table matches them.
TEST_F(PictureViewTest, TheSampleLineDrawingsLabelsLeadToTheRowsOfTheirPositions) {
  // The table maps positions 1, 2 and 4 to their keys. The label of hotspot "2" therefore selects
  // row 1 and, on a click, sends key command 1 with MOT.
  CFrame& table = PositionTable({{"1", "GEH"}, {"2", "MOT"}, {"4", "GRI"}});
  CPicView* view = ViewOf(PictureFrame(std::string(VARNO_CATALOGUE_DIR) + "/rm46.cap", 2, 400, 300, false));
  ASSERT_NE(view, nullptr);
  Adopt();
  EXPECT_EQ(view->GetViewKind(), 0);  // a vector picture
  ASSERT_EQ(HS_GetNumberOfHotspots(view->Hotspots()), 4);
  const CPoint label = HotspotCentre(*view, "2");
  Send(*view, WM_MOUSEMOVE, WindowPoint(*view, label.x, label.y));
  EXPECT_EQ(SelectedRow(table), 1);
  EXPECT_EQ(view->GetEventKind(), CPicView::EVENT_LINK);
  Send(*view, WM_LBUTTONDOWN, WindowPoint(*view, label.x, label.y), MK_LBUTTON);
  EXPECT_EQ(TakeKeyCommands(), (KeyCommands{{1, "MOT"}}));
}

}  // namespace

namespace {

// With one picture under rule 1, ZoomPart acts on it. Once a second such picture is attached in
// its own frame view, ZoomWhole returns false and leaves the first picture at -2.
TEST_F(PictureViewTest, TheFacesZoomCommandsActOnlyOnItsOnePictureThatFollowsTheProgramZoom) {
  CPicView* first = ViewOf(PictureFrame("rm46.bmp", 1));
  Adopt();
  EXPECT_TRUE(face.ZoomPart());
  EXPECT_EQ(first->GetZoom(), -2);
  CFrame& second = Read({varno::testing::FrameDef("Q").Tag(117, {1}).Text(28, folder / "rm46.bmp")});
  auto* secondMain = new CFrameView;
  ASSERT_TRUE(secondMain->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200),
                                 CWnd::FromHandle(app.m_hMainWnd), 59650));
  secondMain->AttachFrame(&second);
  {
    CClientDC dc(secondMain);
    second.AttachView(secondMain, &dc, nullptr);
  }
  Adopt();
  EXPECT_FALSE(face.ZoomWhole());  // two pictures: neither is meant
  EXPECT_EQ(first->GetZoom(), -2);
  // The second frame view is destroyed here; the first stays with the fixture.
  secondMain->DestroyWindow();
}

// The global raster switch decides only the starting value: 3 from the description when on, 0 when
// off. In both cases SetRaster(FALSE) gives 0 and SetRaster(TRUE) brings back the described 3.
TEST_F(PictureViewTest, TheRasterSwitchKeepsTheDescribedSettingWhileOff) {
  struct Case {
    const char* name;
    BOOL rasterOn;
    int startsWith;
  };
  for (const Case& c : {Case{"raster on", TRUE, 3}, Case{"raster off", FALSE, 0}}) {
    theGlobals.m_raster_on = c.rasterOn;
    CFrame& frame = Read({varno::testing::FrameDef("P").Tag(153, {3}).Text(28, folder / "rm46.bmp")});
    CImage& picture = *frame.m_children[0].Picture();
    EXPECT_EQ(picture.m_raster, c.startsWith) << c.name;
    frame.SetRaster(FALSE);
    EXPECT_EQ(picture.m_raster, 0) << c.name;
    frame.SetRaster(TRUE);
    EXPECT_EQ(picture.m_raster, 3) << c.name;
  }
  // The raster switch is restored for the tests that follow.
  theGlobals.m_raster_on = TRUE;
}

}  // namespace
