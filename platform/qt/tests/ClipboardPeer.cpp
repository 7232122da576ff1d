// A program on the desktop for the clipboard tests: it puts a text and a
// picture on the clipboard through the layer and keeps serving them until
// its standard input closes, or it takes what the clipboard holds and
// writes it to files. With "thread", a second thread of the program uses
// the clipboard while the first runs its message loop.
//
//   layer_clipboard_peer put TEXTFILE DIBFILE [thread]
//   layer_clipboard_peer get TEXTFILE DIBFILE [thread]
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "win32/Clipboard.h"
#include "win32/Memory.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const char* path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Runs a step in a second thread while this one, which shows the program's
// main window, runs its message loop; or here.
int Run(const std::function<int()>& step, bool inThread) {
  if (!inThread) return step();
  static HWND mainWindow = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "ClipboardPeerWindow";
    RegisterClass(&windowClass);
    return CreateWindowEx(0, "ClipboardPeerWindow", "peer", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
  }();
  if (!mainWindow) return 4;
  std::atomic<bool> done{false};
  int result = 0;
  std::thread other([&] {
    result = step();
    done = true;
  });
  while (!done) {
    layer::PumpUntilIdle();
    std::this_thread::yield();
  }
  other.join();
  return result;
}

int Put(const char* textFile, const char* dibFile, bool inThread) {
  std::string text = Read(textFile);
  text.push_back('\0');
  const int put = Run(
      [&] {
        if (!OpenClipboard(nullptr) || !EmptyClipboard()) return 3;
        SetClipboardData(CF_TEXT, Block(text));
        SetClipboardData(CF_DIB, Block(Read(dibFile)));
        CloseClipboard();
        return 0;
      },
      inThread);
  if (put != 0) return put;
  std::printf("ready\n");
  std::fflush(stdout);
  // The desktop asks the owner for the data: the loop runs until the test is done.
  for (;;) {
    layer::PumpUntilIdle();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 10) > 0) {
      char byte;
      if (read(STDIN_FILENO, &byte, 1) <= 0) return 0;
    }
  }
}

int Get(const char* textFile, const char* dibFile) {
  if (!OpenClipboard(nullptr)) return 3;
  for (auto [format, file] : {std::pair<UINT, const char*>{CF_TEXT, textFile}, {CF_DIB, dibFile}}) {
    HANDLE data = GetClipboardData(format);
    if (!data) continue;
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    std::size_t size = format == CF_TEXT ? strnlen(bytes, GlobalSize(data)) : GlobalSize(data);
    Write(file, bytes, size);
    GlobalUnlock(data);
  }
  CloseClipboard();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "thread") == 0)) return 2;
  const bool inThread = argc == 5;
  std::string command = argv[1];
  if (command == "put") return Put(argv[2], argv[3], inThread);
  if (command == "get") return Run([&] { return Get(argv[2], argv[3]); }, inThread);
  return 2;
}
