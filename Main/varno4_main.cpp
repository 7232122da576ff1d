// The viewer's one application object and the program's entry.
#include "Main/varno4.h"

namespace {
CViewerApp theApp;
}  // namespace

int main(int argc, char** argv) {
  if (!UnwritableFolder::ProgramMayStart(CViewerApp::kProgram, argc, argv)) return 1;
  return AfxRunProgram(argc, argv);
}
