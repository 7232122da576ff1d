// The desktop's parameters, the memory status and the tool-help walks of
// modules and heaps, reached as the about box and the version overview reach
// them: the walks by name from "KERNEL32.DLL".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testing/ScreenStandIn.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/Memory.h"
#include "win32/Module.h"
#include "win32/Process.h"
#include "win32/ProcessTable.h"
#include "win32/SystemParameters.h"
#include "win32/UserTypes.h"
#include "win32/UserWindows.h"
#include "win32/Version.h"

namespace {

// The record is filled with a byte pattern before cbSize is set, so any field the call failed to
// write would not match the system metrics it is checked against below.
TEST(SystemParameters, NonClientMetricsAgreeWithTheSystemMetrics) {
  NONCLIENTMETRICS metrics;
  std::memset(&metrics, 0x55, sizeof metrics);
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.cbSize, 340u);
  EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(metrics.iScrollHeight, GetSystemMetrics(SM_CYHSCROLL));
  // The record's caption and menu heights are one less than the matching system metrics: a record
  // caption height of 18 would go with an SM_CYCAPTION of 19.
  EXPECT_EQ(metrics.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(metrics.iMenuHeight + 1, GetSystemMetrics(SM_CYMENU));
  // The sizing-frame width is the record's border width plus the dialog-frame width.
  EXPECT_EQ(metrics.iBorderWidth + GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXFRAME));
  EXPECT_GT(metrics.iSmCaptionHeight, 0);
  EXPECT_LT(metrics.iSmCaptionHeight, metrics.iCaptionHeight);
  EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
  EXPECT_EQ(metrics.lfStatusFont.lfWeight, FW_NORMAL);
}

// The tool-tip window measures its text with the status font: it is the
// desktop's own text font, as the default GUI font.
TEST(SystemParameters, TheStatusFontMeasuresLikeTheDesktopsFont) {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  LOGFONTA stock{};
  ASSERT_GT(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), 0);
  EXPECT_STREQ(metrics.lfStatusFont.lfFaceName, stock.lfFaceName);
  EXPECT_EQ(metrics.lfStatusFont.lfHeight, stock.lfHeight);

  // A memory DC needs no window, yet fonts can be selected into it and their text metrics read.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT status = CreateFontIndirect(&metrics.lfStatusFont);
  ASSERT_NE(status, nullptr);
  // The DC's own font is kept so it can be selected back before DeleteDC, and the created font is
  // deselected before DeleteObject.
  HGDIOBJ old = SelectObject(dc, status);
  TEXTMETRIC statusMetrics{};
  ASSERT_TRUE(GetTextMetrics(dc, &statusMetrics));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC stockMetrics{};
  ASSERT_TRUE(GetTextMetrics(dc, &stockMetrics));
  EXPECT_GT(statusMetrics.tmHeight, 0);
  EXPECT_EQ(statusMetrics.tmHeight, stockMetrics.tmHeight);
  SelectObject(dc, old);
  DeleteObject(status);
  DeleteDC(dc);
}

// A set with SPIF_UPDATEINIFILE reports success, but a later get still returns the layer's own
// values.
TEST(SystemParameters, LastingChangesAreAcceptedAndChangeNothing) {
  // The parts-info library clears the foreground lock, saved and broadcast.
  EXPECT_TRUE(
      SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
  // The value starts non-zero, so a call that succeeded without writing would fail the check for
  // zero.
  DWORD timeout = 12345;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0));
  EXPECT_EQ(timeout, 0u);  // the layer has no foreground lock

  NONCLIENTMETRICS before{}, changed{}, after{};
  before.cbSize = changed.cbSize = after.cbSize = sizeof before;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof before, &before, 0));
  // Only the scroll width differs from the current record, so any change seen afterwards could
  // only come from that field.
  changed = before;
  changed.iScrollWidth = 40;
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, SPIF_UPDATEINIFILE));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof after, &after, 0));
  // Both the record and GetSystemMetrics still give the old width: the set is accepted but not
  // applied.
  EXPECT_EQ(after.iScrollWidth, before.iScrollWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), before.iScrollWidth);
}

// A desktop whose panel takes the top of the screen: windows are placed below it.
class PanelledScreen : public layer::testing::PictureKeepingHost {
 public:
  // While a ScreenStandIn of this host is alive, this rectangle is the work area, with the top 24
  // rows left to the panel.
  RECT WorkArea() override { return RECT{0, 24, 1024, 768}; }
};

// With the host already in place, only bounds can be checked: the area is non-empty and lies
// within the screen.
TEST(SystemParameters, TheWorkAreaIsWhatTheDesktopLeavesToWindows) {
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_LT(area.left, area.right);
  EXPECT_LT(area.top, area.bottom);
  EXPECT_GE(area.left, 0);
  EXPECT_GE(area.top, 0);
  EXPECT_LE(area.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(area.bottom, GetSystemMetrics(SM_CYSCREEN));

  layer::testing::ScreenStandIn<PanelledScreen> panelled;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 24);
  EXPECT_EQ(area.right, 1024);
  EXPECT_EQ(area.bottom, 768);
}

// All cases share one record, and each case sets its cbSize to the size it passes, so the call can
// only fail for the defect that case names.
TEST(SystemParameters, RefusedCalls) {
  NONCLIENTMETRICS metrics{};
  struct Case {
    const char* what;
    UINT action;
    LPVOID record;
    UINT size;
  } cases[] = {
      {"size field 0", SPI_GETNONCLIENTMETRICS, &metrics, 0},
      {"size field with padding", SPI_GETNONCLIENTMETRICS, &metrics, 344},
      {"no record", SPI_GETNONCLIENTMETRICS, nullptr, 340},
      {"set without record", SPI_SETNONCLIENTMETRICS, nullptr, 340},
      {"time-out without place", SPI_GETFOREGROUNDLOCKTIMEOUT, nullptr, 0},
      {"work area without place", SPI_GETWORKAREA, nullptr, 0},
      {"unknown action", 0x7777, &metrics, 340},
  };
  for (const Case& c : cases) {
    metrics.cbSize = c.size;
    // The last error is cleared first, so the check below sees the value this call set.
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoA(c.action, c.size, c.record, 0)) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }
}

TEST(MemoryStatus, FiguresOfTheMachineAndTheProcess) {
  MEMORYSTATUS status;
  std::memset(&status, 0xEE, sizeof status);
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof status);
  // The physical memory the kernel reports in pages, independently.
  auto pages = static_cast<SIZE_T>(sysconf(_SC_PHYS_PAGES)) * static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  // The two totals are compared in whole mebibytes, so a difference of less than one mebibyte does
  // not fail the check.
  EXPECT_EQ(status.dwTotalPhys / 1024 / 1024, pages / 1024 / 1024);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  EXPECT_GT(status.dwAvailPhys, 0u);
  EXPECT_LE(status.dwMemoryLoad, 100u);
  // The load is the used share of physical memory in whole percent, rounded down: 8 GiB in total
  // with 2 GiB available gives 6 * 100 / 8 = 75.
  EXPECT_EQ(status.dwMemoryLoad, (status.dwTotalPhys - status.dwAvailPhys) * 100 / status.dwTotalPhys);
  // Both page-file figures are at least their physical counterparts, so they include physical
  // memory.
  EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
  EXPECT_GE(status.dwAvailPageFile, status.dwAvailPhys);
  EXPECT_GT(status.dwTotalVirtual, 0u);
  EXPECT_LT(status.dwAvailVirtual, status.dwTotalVirtual);
  GlobalMemoryStatus(nullptr);  // nothing to fill, nothing done
}

// A test stands in for a machine whose memory runs short, and gives the
// kernel's figures back.
TEST(MemoryStatus, ATestMayReplaceTheFigures) {
  MEMORYSTATUS kernel{}, replaced{}, again{};
  GlobalMemoryStatus(&kernel);
  // The hook receives the record after it has been filled and changes only the available figures,
  // so the totals still match the kernel's; passing nullptr below removes the hook.
  layer::SetMemoryFigures([](MEMORYSTATUS& status) { status.dwAvailPhys = status.dwAvailPageFile = 4096; });
  GlobalMemoryStatus(&replaced);
  layer::SetMemoryFigures(nullptr);
  GlobalMemoryStatus(&again);
  EXPECT_EQ(replaced.dwAvailPageFile, 4096u);
  EXPECT_EQ(replaced.dwTotalPhys, kernel.dwTotalPhys);
  // Once the hook is removed, the available page file is back above the 4096 the hook gave.
  EXPECT_GT(again.dwAvailPageFile, 4096u);
}

// The tool-help functions as the about box and version overview bind them.
struct ToolHelp {
  using Snapshot = HANDLE (*)(DWORD, DWORD);
  using ModuleWalk = BOOL (*)(HANDLE, LPMODULEENTRY32);
  using HeapListWalk = BOOL (*)(HANDLE, LPHEAPLIST32);
  using HeapFirst = BOOL (*)(LPHEAPENTRY32, DWORD, ULONG_PTR);
  using HeapNext = BOOL (*)(LPHEAPENTRY32);

  // Each function is looked up by name in the module returned for "KERNEL32.DLL"; any function not
  // found leaves its pointer null, so Complete() is false and the tests stop before calling
  // through it.
  ToolHelp() {
    HMODULE kernel = GetModuleHandle("KERNEL32.DLL");
    snapshot = reinterpret_cast<Snapshot>(GetProcAddress(kernel, "CreateToolhelp32Snapshot"));
    moduleFirst = reinterpret_cast<ModuleWalk>(GetProcAddress(kernel, "Module32First"));
    moduleNext = reinterpret_cast<ModuleWalk>(GetProcAddress(kernel, "Module32Next"));
    heapListFirst = reinterpret_cast<HeapListWalk>(GetProcAddress(kernel, "Heap32ListFirst"));
    heapListNext = reinterpret_cast<HeapListWalk>(GetProcAddress(kernel, "Heap32ListNext"));
    heapFirst = reinterpret_cast<HeapFirst>(GetProcAddress(kernel, "Heap32First"));
    heapNext = reinterpret_cast<HeapNext>(GetProcAddress(kernel, "Heap32Next"));
  }
  bool Complete() const {
    return snapshot && moduleFirst && moduleNext && heapListFirst && heapListNext && heapFirst && heapNext;
  }

  // An invalid snapshot gives an empty list. The walk runs until first or next returns FALSE, and
  // that must leave ERROR_NO_MORE_FILES; any other error means the walk stopped early.
  std::vector<MODULEENTRY32> Modules() const {
    std::vector<MODULEENTRY32> modules;
    HANDLE taken = snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (taken == INVALID_HANDLE_VALUE) return modules;
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    // Each entry is copied into the vector as it comes, so the next call can reuse the record, and
    // dwSize needs setting only once.
    for (BOOL more = moduleFirst(taken, &entry); more; more = moduleNext(taken, &entry)) modules.push_back(entry);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    CloseHandle(taken);
    return modules;
  }

  // The about box's figure: all blocks less the free ones, over every heap.
  long long HeapBytesInUse() const {
    // Returns -1 when no snapshot can be taken. A block is added and, if free, subtracted again,
    // so free blocks count as zero: a 64-byte fixed block and a 32-byte free block give 64.
    HANDLE taken = snapshot(TH32CS_SNAPHEAPLIST, GetCurrentProcessId());
    if (taken == INVALID_HANDLE_VALUE) return -1;
    long long total = 0;
    HEAPLIST32 list{};
    list.dwSize = sizeof list;
    for (BOOL more = heapListFirst(taken, &list); more; more = heapListNext(taken, &list)) {
      HEAPENTRY32 block{};
      block.dwSize = sizeof block;
      // Blocks are walked by the process and heap ids from the list entry, not by the snapshot
      // handle, so the block walk does not depend on the snapshot.
      for (BOOL blocks = heapFirst(&block, list.th32ProcessID, list.th32HeapID); blocks; blocks = heapNext(&block)) {
        total += static_cast<long long>(block.dwBlockSize);
        if (block.dwFlags & LF32_FREE) total -= static_cast<long long>(block.dwBlockSize);
      }
    }
    CloseHandle(taken);
    return total;
  }

  // Each pointer stays null until the constructor finds its function.
  Snapshot snapshot = nullptr;
  ModuleWalk moduleFirst = nullptr, moduleNext = nullptr;
  HeapListWalk heapListFirst = nullptr, heapListNext = nullptr;
  HeapFirst heapFirst = nullptr;
  HeapNext heapNext = nullptr;
};

// Matches the module name exactly and case-sensitively, and returns a pointer into the vector,
// which is valid only while that vector lives.
const MODULEENTRY32* FindModule(const std::vector<MODULEENTRY32>& modules, const char* name) {
  for (const MODULEENTRY32& module : modules)
    if (std::strcmp(module.szModule, name) == 0) return &module;
  return nullptr;
}

TEST(ToolHelpWalks, ModulesOfThisProcessWithTheirHandlesAndVersions) {
  ToolHelp help;
  ASSERT_TRUE(help.Complete());
  std::vector<MODULEENTRY32> before = help.Modules();
  ASSERT_GE(before.size(), 2u);
  char program[MAX_PATH];
  ASSERT_GT(GetModuleFileName(nullptr, program, sizeof program), 0u);
  // The program itself is the first entry, followed by the libraries.
  EXPECT_STREQ(before[0].szExePath, program);  // the program comes first
  EXPECT_EQ(before[0].hModule, GetModuleHandle(nullptr));
  EXPECT_EQ(before[0].th32ProcessID, GetCurrentProcessId());
  EXPECT_GT(before[0].modBaseSize, 0u);
  // Modules are listed under their shared-object file names: "LAYER_MODULE_SAMPLE.DLL" is loaded
  // below and then found as "liblayer_module_sample.so".
  const MODULEENTRY32* layerLibrary = FindModule(before, "liblayer_win32.so");
  ASSERT_NE(layerLibrary, nullptr);
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileName(layerLibrary->hModule, path, sizeof path), 0u);
  EXPECT_STREQ(path, layerLibrary->szExePath);
  // The sample library is absent before the load, so its presence afterwards is due to
  // LoadLibrary.
  EXPECT_EQ(FindModule(before, "liblayer_module_sample.so"), nullptr);

  // A library loaded later is there, with the handle LoadLibrary gave and
  // the version the overview shows; once freed it is gone again.
  HMODULE sample = LoadLibrary("LAYER_MODULE_SAMPLE.DLL");
  ASSERT_NE(sample, nullptr);
  std::vector<MODULEENTRY32> loaded = help.Modules();
  const MODULEENTRY32* entry = FindModule(loaded, "liblayer_module_sample.so");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->hModule, sample);
  DWORD unused = 0;
  // The version block is read from the path the walk reported, which shows that the path names a
  // real file.
  DWORD size = GetFileVersionInfoSize(entry->szExePath, &unused);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfo(entry->szExePath, 0, size, block.data()));
  LPVOID version = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040704E4\\FileVersion", &version, &length));
  EXPECT_STREQ(static_cast<const char*>(version), "2, 7, 0, 13");
  FreeLibrary(sample);
  // A fresh snapshot taken after FreeLibrary no longer lists the library.
  EXPECT_EQ(FindModule(help.Modules(), "liblayer_module_sample.so"), nullptr);
}

TEST(ToolHelpWalks, RefusedModuleWalks) {
  // The snapshot is refused for this process id, and INVALID_HANDLE_VALUE is returned rather than
  // null.
  HANDLE none = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0x7FFFFFF0);
  EXPECT_EQ(none, INVALID_HANDLE_VALUE);
  // A process id of 0 takes a snapshot of the calling process.
  HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  ASSERT_NE(taken, INVALID_HANDLE_VALUE);
  MODULEENTRY32 entry{};
  // A size four bytes short is refused with ERROR_INVALID_PARAMETER, and the same call succeeds
  // once the full size is restored.
  entry.dwSize = sizeof entry - 4;
  EXPECT_FALSE(Module32First(taken, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  entry.dwSize = sizeof entry;
  EXPECT_TRUE(Module32First(taken, &entry));
  PROCESSENTRY32 process{};
  process.dwSize = sizeof process;
  // The snapshot was taken with modules only, so its process list is empty rather than refused.
  EXPECT_FALSE(Process32First(taken, &process));  // not taken: an empty list
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(taken);
  // Once its handle is closed, the snapshot can no longer be walked.
  EXPECT_FALSE(Module32Next(taken, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ToolHelpWalks, TheHeapWalkSeesMemoryInUse) {
  ToolHelp help;
  ASSERT_TRUE(help.Complete());
  long long before = help.HeapBytesInUse();
  ASSERT_GT(before, 0);
  // 8 MiB is allocated and written so that it is really held; the walk must grow by at least kHeld
  // less 4096 bytes, here 8388608 - 4096 = 8384512.
  constexpr size_t kHeld = 8 << 20;
  auto held = std::make_unique<char[]>(kHeld);
  std::memset(held.get(), 1, kHeld);
  long long during = help.HeapBytesInUse();
  EXPECT_GE(during - before, static_cast<long long>(kHeld) - 4096);
  held.reset();
  // After release the figure drops below its peak, though not necessarily to its starting value.
  EXPECT_LT(help.HeapBytesInUse(), during);
}

TEST(ToolHelpWalks, HeapWalkRecordsAndOtherProcesses) {
  HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(taken, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  ASSERT_TRUE(Heap32ListFirst(taken, &list));
  // This process has exactly one heap, the default one.
  EXPECT_EQ(list.dwFlags, HF32_DEFAULT);
  EXPECT_EQ(list.th32ProcessID, GetCurrentProcessId());
  EXPECT_FALSE(Heap32ListNext(taken, &list));  // one heap
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(taken);

  // The heap ids are still held in the list record after the snapshot is closed, and the block
  // walk needs only those ids.
  HEAPENTRY32 block{};
  block.dwSize = sizeof block;
  ASSERT_TRUE(Heap32First(&block, list.th32ProcessID, list.th32HeapID));
  // The heap's walk gives one fixed block, then one free block, then ends.
  EXPECT_EQ(block.dwFlags, LF32_FIXED);
  ASSERT_TRUE(Heap32Next(&block));
  EXPECT_EQ(block.dwFlags, LF32_FREE);
  EXPECT_FALSE(Heap32Next(&block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // A record size of 8 is refused with ERROR_INVALID_PARAMETER.
  block.dwSize = 8;
  EXPECT_FALSE(Heap32First(&block, list.th32ProcessID, list.th32HeapID));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  block.dwSize = sizeof block;
  // A heap id that the list did not report gives no first block.
  EXPECT_FALSE(Heap32First(&block, list.th32ProcessID, list.th32HeapID + 1));

  // Another process's heaps are not for this one to walk.
  HANDLE parent = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, static_cast<DWORD>(getppid()));
  // A snapshot of the parent process is granted, but walking it yields no heaps.
  ASSERT_NE(parent, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Heap32ListFirst(parent, &list));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  CloseHandle(parent);
}

}  // namespace
