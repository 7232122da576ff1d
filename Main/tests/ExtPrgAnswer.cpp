// An external program for the tests: it answers through the exchange block
// named after " -MMF " on its command line, as a where-used search does. The
// first word says what to leave: "answer" a variable with the block's name
// and a key statement, "long" a length that no block can hold, "none"
// nothing, "echo" the where-used program's answer with the values that its
// reader takes from the command line (-D, -P and -M, joined by "|") as the
// block text; "everyoption" the value of -Q as a program reads it that knows
// every option, -Q among them; "window" a window that the person closes
// while the program runs on (see ShowAndCloseAWindow).
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/OptionLineReader.h"
#include "ipc/CrossProcessWindows.h"
#include "testing/WaitFor.h"
#include "whereused/WhereUsedAnswer.h"
#include "whereused/WhereUsedCommandLine.h"
#include "win32/FileMapping.h"
#include "win32/Process.h"
#include "win32/UserWindows.h"

namespace {

std::string WordAfter(const std::string& line, size_t from) {
  const size_t start = line.find_first_not_of(' ', from);
  if (start == std::string::npos) return "";
  return line.substr(start, line.find(' ', start) - start);
}

void Leave(BYTE* block, const std::string& code, unsigned length) {
  block[0] = static_cast<BYTE>(length & 0xFF);
  block[1] = static_cast<BYTE>(length >> 8);
  std::memcpy(block + 2, code.data(), code.size());
}

// Waits, with the tests' patience, until a file exists.
bool WaitForFile(const std::string& path) {
  return layer::testing::WaitFor([&] { return std::filesystem::exists(path); });
}

// Shows a window until the file <base>.close exists, hides it as a person
// closes it, and ends only once <base>.end exists: the program takes a while
// to end after its window has gone.
int ShowAndCloseAWindow(const std::string& base) {
  if (!layer::ipc::StartCrossProcessWindows()) return 4;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "ExtPrgWindow";
  RegisterClass(&windowClass);
  HWND window = CreateWindow("ExtPrgWindow", "Search", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
  if (window == nullptr || !WaitForFile(base + ".close")) return 5;
  ShowWindow(window, SW_HIDE);
  return WaitForFile(base + ".end") ? 0 : 6;
}

}  // namespace

int main() {
  const std::string line = GetCommandLine();
  const std::string mode = WordAfter(line, 0);
  if (mode == "window") return ShowAndCloseAWindow(WordAfter(line, line.find("window") + 6));
  if (mode == "echo") {
    WhereUsedCommandLine options;
    options.Parse(line.c_str());
    CDynBuf code;
    WhereUsedAnswer::Build("ECHO", options.data + "|" + options.ini + "|" + options.message, code);
    return WhereUsedAnswer::Write(options.block, code) == WhereUsedAnswer::Result::written ? 0 : 3;
  }
  if (mode == "everyoption") {
    std::string block, value;
    const std::string arguments(layer::ArgumentsOf(line));
    for (const OptionLineReader::Option& option :
         OptionLineReader::ReadLine(arguments.c_str(), [](std::string_view) { return true; })) {
      if (option.name == "MMF") block = option.value.value_or("");
      if (option.name == "Q") value = option.value.value_or("");
    }
    CDynBuf code;
    WhereUsedAnswer::Build("ECHO", value.c_str(), code);
    return WhereUsedAnswer::Write(block.c_str(), code) == WhereUsedAnswer::Result::written ? 0 : 3;
  }
  const size_t option = line.find(" -MMF ");
  if (option == std::string::npos) return 2;
  const std::string name = WordAfter(line, option + 6);
  HANDLE mapping = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
  auto* block = static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (block == nullptr) return 3;
  const std::string answer = std::string("\0Nbl\0C\"", 7) + name + std::string("\"\0[\0{P~A-12\0|", 13);
  if (mode == "answer") Leave(block, answer, static_cast<unsigned>(answer.size()));
  if (mode == "long") Leave(block, answer, 5000);
  UnmapViewOfFile(block);
  CloseHandle(mapping);
  return 0;
}
