// The printing system's libraries come with the first question for a
// printer, not with the program's start: a program of this test, started
// afresh, has none of them until it asks, and then lists the desktop's
// printers and writes PDF through them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "testing/FreshRun.h"
#include "win32/PrintBackend.h"
#include "win32/Printers.h"

namespace {

constexpr const char* kFreshRun = "VARNO_PRINT_LOAD_CHECK";

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(PrintBackendLoad, ComesWithTheFirstQuestionForAPrinter) {
  if (!layer::testing::InFreshRun(kFreshRun)) {
    EXPECT_EQ(layer::testing::RunFresh("PrintBackendLoad.*", kFreshRun), 0);
    return;
  }
  EXPECT_FALSE(Loaded("liblayer_print.so")) << "loaded at the start";
  EXPECT_FALSE(Loaded("libcups.so.2")) << "loaded at the start";
  ASSERT_NE(layer::CurrentPrintBackend(), nullptr);
  EXPECT_TRUE(Loaded("libcups.so.2"));
  EXPECT_FALSE(layer::Printers().empty());
  EXPECT_NE(layer::CurrentPrintBackend()->DocumentsFolder(), "");
}

}  // namespace
