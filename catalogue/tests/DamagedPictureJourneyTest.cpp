// A catalogue page whose picture file claims far more than it holds: the
// viewer shows the page at once, with an empty picture, and takes no memory
// for what the file only claims.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Journey.h"
#include "imaging/decoders/tests/BmpFile.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::damaged_picture_journey {
namespace {

namespace fs = std::filesystem;

// The most memory the process has held at once, in kilobytes; -1 when unknown.
long PeakKilobytes(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class DamagedPictureJourney : public Journey {};

TEST_F(DamagedPictureJourney, APictureClaimingHalfAGigabyteLeavesThePageAsItIs) {
  // The start page's model picture: 62 bytes that claim 16384 x 8192 pixels of 32 bits.
  std::ofstream(fs::path(system->Folder()) / "rm46.bmp", std::ios::binary | std::ios::trunc) << HugeClaimBmp();
  const auto started = std::chrono::steady_clock::now();
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  const SeenWindow look = WaitForText(viewer, "Motor");
  const auto shown = std::chrono::steady_clock::now() - started;
  system->Screenshot("page");
  for (const char* text : {"Baugruppen", "Geh\xC3\xA4use", "Holm"}) EXPECT_TRUE(look.Shows(text)) << text;
  // The page's other picture and its texts stand; no box holds the page up.
  for (const auto& window : layer::testing::TopWindows())
    EXPECT_FALSE(window.visible && window.className == "#32770") << "a box came up: " << window.title;
  const long peak = PeakKilobytes(system->ViewerProcess());
  RecordProperty("viewer_peak_kilobytes", std::to_string(peak));
  // A viewer that took what the file claims holds half a gigabyte more than one that did not.
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 400 * 1024) << "the viewer took memory for what the picture only claims";
  // How long the page took depends on how busy the machine is: kept for a look, not judged.
  RecordProperty("page_milliseconds",
                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()));
}

}  // namespace
}  // namespace catalogue::testing::damaged_picture_journey
