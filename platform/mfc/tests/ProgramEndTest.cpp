// A class-library program's normal end with windows still open that its
// global objects hold: the windows go as the program's run ends, while the
// toolkit still lives, each hearing its end; the objects, which the exit
// destroys after the toolkit's own objects, find them gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "testing/ProgramToItsEnd.h"
#include "testing/TempFolder.h"

namespace {

std::string ChildPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return self.substr(0, self.find_last_of('/')) + "/mfc_program_end_child";
}

TEST(ProgramEnd, TheWindowsOfGlobalObjectsGoBeforeTheExit) {
  layer::testing::TempFolder folder;
  const layer::testing::ProgramEnd end = layer::testing::RunToItsEnd({ChildPath(), folder / "heard.txt"});
  EXPECT_EQ(end.exitCode, 0) << end.errors;
  EXPECT_EQ(folder.Read("heard.txt"),
            "Haupt destroyed\nZweiter destroyed\nErster destroyed\nexit\nHaupt let go\nZweiter let go\nErster let go\n");
}

}  // namespace
