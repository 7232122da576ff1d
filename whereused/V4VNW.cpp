// The where-used program's one application object and its entry.
#include "foundation/UnwritableFolder.h"
#include "whereused/CWhereUsedApp.h"

namespace {
CWhereUsedApp theApp;
}  // namespace

int main(int argc, char** argv) {
  if (!UnwritableFolder::ProgramMayStart({"V4VNW", "V4VNW"}, argc > 0 ? argv[0] : nullptr)) return 1;
  return AfxRunProgram(argc, argv);
}
