// The clipboard is the desktop's: what a program of the system puts there
// reaches the desktop's other programs as text and picture, and what they put
// there comes back as the platform's formats, in every thread of the
// program. In one process on Qt's offscreen platform; across processes on an
// X server of the test's own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "qt/GuiApplication.h"
#include "testing/TempFolder.h"
#include "testing/PumpUntil.h"
#include "testing/WaitFor.h"
#include "testing/XDesktop.h"
#include "win32/Clipboard.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/Memory.h"
#include "win32/RefusedCharacter.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

HGLOBAL Block(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

std::vector<BYTE> Bytes(HANDLE data, bool text) {
  const auto* start = static_cast<const BYTE*>(GlobalLock(data));
  std::size_t size = text ? strnlen(reinterpret_cast<const char*>(start), GlobalSize(data)) : GlobalSize(data);
  std::vector<BYTE> bytes(start, start + size);
  GlobalUnlock(data);
  return bytes;
}

std::vector<BYTE> TextBytes(const std::string& text) {
  std::vector<BYTE> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// A 3 x 2 picture of 8 bits with a colour table of four colours.
std::vector<BYTE> SmallDib() {
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
  std::vector<BYTE> bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  const RGBQUAD colours[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(colours), reinterpret_cast<const BYTE*>(colours) + sizeof colours);
  const BYTE rows[8] = {0, 1, 2, 0, 3, 3, 3, 0};  // bottom row first, each padded to four bytes
  bytes.insert(bytes.end(), rows, rows + 8);
  return bytes;
}

void Put(UINT format, const std::vector<BYTE>& bytes, bool empty = true) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  if (empty) EmptyClipboard();
  SetClipboardData(format, Block(bytes));
  CloseClipboard();
}

class DesktopClipboard : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(layer::EnsureGuiApplication()); }
  QClipboard* Desktop() { return QGuiApplication::clipboard(); }
};

TEST_F(DesktopClipboard, TextAndPicturesPutThereReachTheDesktopsOtherPrograms) {
  Put(CF_TEXT, TextBytes("Rasenm\xE4her\r\nMesser"));
  EXPECT_EQ(Desktop()->text().toStdString(), "Rasenm\xC3\xA4her\r\nMesser");
  Put(CF_DIB, SmallDib());
  QImage image = Desktop()->image();
  ASSERT_EQ(image.width(), 3);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // the top row is the second row of the file
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255));
}

TEST_F(DesktopClipboard, WhatAnotherProgramPutThereComesAsThePlatformsFormats) {
  Desktop()->setText(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e\nzwei"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Bytes(text, true), std::vector<BYTE>({'G', 'r', 0xFC, 0xDF, 'e', '\r', '\n', 'z', 'w', 'e', 'i'}));
  HANDLE oem = GetClipboardData(CF_OEMTEXT);
  ASSERT_NE(oem, nullptr);
  EXPECT_EQ(Bytes(oem, true)[2], 0x81);  // the OEM code page's ü
  CloseClipboard();

  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  picture.setPixel(3, 0, qRgb(200, 100, 50));
  Desktop()->setImage(picture);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  std::vector<BYTE> packed = Bytes(dib, false);
  BITMAPINFOHEADER header;
  std::memcpy(&header, packed.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 4);
  EXPECT_EQ(header.biHeight, 2);
  EXPECT_EQ(header.biBitCount, 32);
  // The top row is the last one of a bottom-up picture: blue, green, red of (200, 100, 50).
  const BYTE* top = packed.data() + sizeof header + 4 * 4;
  EXPECT_EQ(top[12], 50);
  EXPECT_EQ(top[13], 100);
  EXPECT_EQ(top[14], 200);
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 4);
  CloseClipboard();
}

// Another program's text that Windows-1252 cannot hold whole is not to be
// had in part: no text format comes, and the letter it lacks is named. (What
// another program put there before is not given in its place.)
TEST_F(DesktopClipboard, AnotherProgramsTextWithALetterTheSystemLacksIsRefusedWhole) {
  Desktop()->setText("Messer");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT), true), std::vector<BYTE>({'M', 'e', 's', 's', 'e', 'r'}));
  CloseClipboard();
  Desktop()->setText(QString::fromUtf8("Motor \xCE\xA9 M\xC3\xBC" "ller"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  for (UINT format : {CF_TEXT, CF_OEMTEXT}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetClipboardData(format), nullptr) << format;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION)) << format;
    EXPECT_EQ(layer::LastRefusedCharacter(), U'\u03A9') << format;
  }
  CloseClipboard();
}

TEST_F(DesktopClipboard, TheProgramsOwnDataGoWhenAnotherProgramTakesTheClipboard) {
  Put(CF_TEXT, TextBytes("eigen"));
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  Desktop()->setText("fremd");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT), true), std::vector<BYTE>({'f', 'r', 'e', 'm', 'd'}));
  CloseClipboard();
}

// The desktop frees the data it held each time another program puts new
// data there, and the next data may come where the freed ones lay: this
// program's own data, long gone, are not taken for the data there now.
TEST_F(DesktopClipboard, AnotherProgramsDataThatComeWhereTheOwnLayAreNotTakenForTheOwn) {
  Put(CF_TEXT, TextBytes("eigen"));
  for (int turn = 0; turn < 16; ++turn) {
    const std::string text = "fremd " + std::to_string(turn);
    Desktop()->setText(QString::fromStdString(text));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << text;
    HANDLE data = GetClipboardData(CF_TEXT);
    EXPECT_EQ(data ? Bytes(data, true) : std::vector<BYTE>{}, std::vector<BYTE>(text.begin(), text.end())) << text;
    CloseClipboard();
  }
}

// A window of a user-interface thread of its own, as the order list's
// parts-info window has: it does on its thread the clipboard work it is given.
class WindowOfAnotherThread {
 public:
  WindowOfAnotherThread() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "ClipboardThreadWindow";
    RegisterClass(&windowClass);
    std::promise<HWND> made;
    m_thread = std::thread([this, &made] {
      m_threadId = GetCurrentThreadId();
      HWND window = CreateWindowEx(0, "ClipboardThreadWindow", "Teile Informations Fenster", WS_OVERLAPPED, 0, 0, 100,
                                   100, nullptr, nullptr, nullptr, nullptr);
      made.set_value(window);
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      DestroyWindow(window);
    });
    std::future<HWND> window = made.get_future();
    if (window.wait_for(layer::testing::kPatience) == std::future_status::ready) m_window = window.get();
  }
  ~WindowOfAnotherThread() {
    PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
  }
  WindowOfAnotherThread(const WindowOfAnotherThread&) = delete;
  WindowOfAnotherThread& operator=(const WindowOfAnotherThread&) = delete;

  HWND Window() const { return m_window; }
  // The window does the work while this thread (Qt's) waits for its answer
  // to a message sent to it.
  void DoWhileSending(const std::function<void()>& work) const {
    SendMessage(m_window, kDo, 0, reinterpret_cast<LPARAM>(&work));
  }
  // The window does the work while this thread runs its message loop.
  void DoWhilePumping(const std::function<void()>& work) const {
    std::atomic<bool> done{false};
    const std::function<void()> job = [&] {
      work();
      done = true;
    };
    PostMessage(m_window, kDo, 0, reinterpret_cast<LPARAM>(&job));
    EXPECT_TRUE(layer::testing::PumpUntil([&] { return done.load(); })) << "the window's thread did not finish its work";
  }
  // The window does the work while this thread runs a modal loop of Qt's
  // own (a desktop's dialog), which knows nothing of the layer's messages.
  void DoWhileInQtsLoop(const std::function<void()>& work) const {
    QEventLoop loop;
    const std::function<void()> job = [&] {
      work();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a guard against a hang
    PostMessage(m_window, kDo, 0, reinterpret_cast<LPARAM>(&job));
    loop.exec();
  }

 private:
  static constexpr UINT kDo = WM_APP + 1;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kDo) return DefWindowProc(window, message, wParam, lParam);
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
  }

  std::thread m_thread;
  DWORD m_threadId = 0;
  HWND m_window = nullptr;
};

// How Qt's thread passes the time while the other thread works.
struct Meanwhile {
  const char* name;
  void (WindowOfAnotherThread::*run)(const std::function<void()>&) const;
};
const Meanwhile kMeanwhile[] = {{"while Qt's thread waits for the window's answer", &WindowOfAnotherThread::DoWhileSending},
                                {"while Qt's thread runs its loop", &WindowOfAnotherThread::DoWhilePumping},
                                {"while Qt's thread runs a modal loop of Qt's own", &WindowOfAnotherThread::DoWhileInQtsLoop}};

// The text the clipboard gives the calling thread.
std::string TextThere() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    std::vector<BYTE> bytes = Bytes(data, true);
    text.assign(bytes.begin(), bytes.end());
  }
  CloseClipboard();
  return text;
}

TEST_F(DesktopClipboard, AWindowOfAnotherThreadCopiesToTheDesktopAndPastesFromIt) {
  WindowOfAnotherThread other;
  ASSERT_NE(other.Window(), nullptr);
  for (const Meanwhile& meanwhile : kMeanwhile) {
    SCOPED_TRACE(meanwhile.name);
    const std::string copied = std::string("45, ") + meanwhile.name;
    (other.*meanwhile.run)([&] { Put(CF_TEXT, TextBytes(copied)); });
    EXPECT_EQ(Desktop()->text().toStdString(), copied);
    EXPECT_EQ(TextThere(), copied) << "Qt's thread pastes what the other thread copied";

    const std::string pasted = std::string("77, ") + meanwhile.name;
    Desktop()->setText(QString::fromStdString(pasted));
    std::string seen;
    (other.*meanwhile.run)([&] { seen = TextThere(); });
    EXPECT_EQ(seen, pasted);

    // A text the system's letters cannot hold is refused to the thread that asked, as to Qt's.
    Desktop()->setText(QString::fromUtf8("Motor \xCE\xA9"));
    HANDLE refused = reinterpret_cast<HANDLE>(1);
    DWORD error = 0;
    char32_t character = 0;
    (other.*meanwhile.run)([&] {
      SetLastError(ERROR_SUCCESS);
      if (!OpenClipboard(nullptr)) return;
      refused = GetClipboardData(CF_TEXT);
      error = GetLastError();
      character = layer::LastRefusedCharacter();
      CloseClipboard();
    });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(character, U'\u03A9');
  }
}

// The parts-info window's copy, then another program's: every thread of the
// program pastes the other program's text, not the copy it replaced.
TEST_F(DesktopClipboard, AnotherProgramsTextReplacesACopyMadeInAnotherThreadForEveryThread) {
  WindowOfAnotherThread other;
  ASSERT_NE(other.Window(), nullptr);
  for (const Meanwhile& meanwhile : kMeanwhile) {
    SCOPED_TRACE(meanwhile.name);
    (other.*meanwhile.run)([] { Put(CF_TEXT, TextBytes("45")); });
    Desktop()->setText("77");
    EXPECT_EQ(TextThere(), "77") << "pasted in Qt's thread";
    std::string seen;
    (other.*meanwhile.run)([&] { seen = TextThere(); });
    EXPECT_EQ(seen, "77") << "pasted in the other thread";
  }
}

// An X server of the test's own, for programs that meet on its clipboard. It
// must not reset when its last client leaves: a program starting just then
// would find no server to connect to.
class XServer {
 public:
  XServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      dup2(null, STDOUT_FILENO);
      std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24", nullptr);
      _exit(127);
    }
    close(ready[1]);
    if (m_pid > 0) m_display = layer::testing::ReadDisplayName(ready[0]);
    close(ready[0]);
  }
  ~XServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& Display() const { return m_display; }
  // Whether the server runs on: one ended from outside lets no program in again.
  bool Running() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
    return m_pid > 0;
  }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

std::string ProgramFolder() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string text(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return text.substr(0, text.find_last_of('/'));
}

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// The programs on the test's X server see that server and nothing of the
// desktop session the test was started from: a session bus, a session
// manager, an input method, a theme or an X authority of another display
// make Qt talk to that session (and wait for it) before it takes the
// clipboard, and a clipboard manager there may take it over.
std::string OnServer(const std::string& display, const std::string& home) {
  std::string environment = "env -i DISPLAY=" + display + " QT_QPA_PLATFORM=xcb HOME=" + home + " XDG_RUNTIME_DIR=" + home;
  for (const char* kept : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "VARNO_IPC_SPACE", "LD_LIBRARY_PATH"}) {
    if (const char* value = std::getenv(kept)) environment += std::string(" ") + kept + "='" + value + "'";
  }
  return environment + " ";
}

// Whether programs can open the display yet; a loaded machine may be slow to
// let the first client in even after the server said it was ready.
bool WaitForClients(XServer& server, const std::string& onServer) {
  return layer::testing::WaitFor([&] {
    return !server.Running() ||
           Shell(onServer + "xclip -selection clipboard -o -t TARGETS 2>&1").find("Can't open display") ==
               std::string::npos;
  }) && server.Running();
}

std::string Targets(const std::string& onServer) {
  return Shell(onServer + "xclip -selection clipboard -o -t TARGETS 2>/dev/null");
}

// Programs of the system on an X server of the tests' own, meeting on its
// clipboard; each test's files and the programs' output in a folder. The
// tests share the server: a loaded machine is slow to let the first
// program in.
class DesktopClipboardOnX : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("VARNO_X_SERVER_TESTS")) server = new XServer;
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server) GTEST_SKIP() << "runs in a test entry of its own, alone (VARNO_X_SERVER_TESTS)";
    if (server->Display().empty())
      GTEST_SKIP() << "no X server could be started (Xvfb missing?): the desktop clipboard test is left out";
    onServer = OnServer(server->Display(), folder / "");
    ASSERT_TRUE(WaitForClients(*server, onServer))
        << "the X server " << server->Display() << (server->Running() ? " lets no program in" : " has ended");
  }

  // A program of the system that puts a text and the picture there and
  // serves them (its standard input, which ends it, is the result); how
  // ("thread": from a second thread) as the peer takes it. It says "ready"
  // once the desktop has them; a loaded machine may take a while to start
  // a program.
  FILE* PutByAProgram(const std::string& text, const std::string& how = "") {
    folder.Write("text", text);
    folder.Write("dib", std::string(dib.begin(), dib.end()));
    FILE* owner = popen((onServer + peer + " put " + (folder / "text") + " " + (folder / "dib") + " " + how + " >" +
                         (folder / "owner.out") + " 2>" + (folder / "owner.err"))
                            .c_str(),
                        "w");
    if (!owner) return nullptr;
    bool ready = layer::testing::WaitFor([&] { return folder.Read("owner.out").find("ready") != std::string::npos; });
    EXPECT_TRUE(ready) << "the program that puts the data did not get ready; it said:\n" << folder.Read("owner.err");
    return owner;
  }
  // Another program of the system takes what is there into the files NAME
  // and NAME.dib; its exit status.
  std::string TakeByAProgram(const std::string& name, const std::string& how = "") {
    return Shell(onServer + peer + " get " + (folder / name) + " " + (folder / (name + ".dib")) + " " + how + "; echo $?");
  }
  // The desktop's tool puts a text there; whether it holds it.
  bool PutByTheDesktopsTool(const std::string& shellText, const std::string& text) {
    Shell("printf '" + shellText + "' | " + onServer + "xclip -selection clipboard -i >/dev/null 2>&1 &");
    return layer::testing::WaitFor([&] { return Shell(onServer + "xclip -selection clipboard -o 2>/dev/null") == text; });
  }
  std::string TakenByTheDesktopsTool() const {
    return Shell(onServer + "xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null");
  }

  static XServer* server;
  layer::testing::TempFolder folder;
  std::string onServer;
  const std::string peer = ProgramFolder() + "/layer_clipboard_peer";
  const std::vector<BYTE> dib = SmallDib();
};
XServer* DesktopClipboardOnX::server = nullptr;

}  // namespace

TEST_F(DesktopClipboardOnX, TextAndPicturesTravelToOtherProgramsAndBackUnchanged) {
  const std::string text = "Teil 4711: Rasenm\xE4her \x80 20\r\nzweite Zeile";
  // One program of the system puts them there and serves them.
  FILE* owner = PutByAProgram(text);
  ASSERT_NE(owner, nullptr);
  // The owner is there as soon as it says so: the desktop's tool sees its formats.
  std::string targets = Targets(onServer);
  EXPECT_NE(targets.find("text/plain"), std::string::npos)
      << "the clipboard of " << server->Display() << " offers:\n" << targets << "the owner said:\n" << folder.Read("owner.err");
  // ... the desktop's own tool reads the text as UTF-8 ...
  EXPECT_EQ(TakenByTheDesktopsTool(), "Teil 4711: Rasenm\xC3\xA4her \xE2\x82\xAC 20\r\nzweite Zeile");
  // ... and another program of the system takes both back unchanged.
  EXPECT_EQ(TakeByAProgram("back"), "0\n");
  EXPECT_EQ(folder.Read("back"), text);
  EXPECT_EQ(folder.Read("back.dib"), std::string(dib.begin(), dib.end()));
  pclose(owner);

  // What the desktop's tool puts there comes to the system's programs as CF_TEXT.
  EXPECT_TRUE(PutByTheDesktopsTool("vom Desktop \\303\\274ber xclip", "vom Desktop \xC3\xBC" "ber xclip"));
  TakeByAProgram("desktop");
  EXPECT_EQ(folder.Read("desktop"), "vom Desktop \xFC" "ber xclip");
}

// A second thread of a program (the order list's parts-info window has one)
// puts its data on the desktop's clipboard and takes the desktop's from it,
// as the program's first thread does.
TEST_F(DesktopClipboardOnX, ASecondThreadOfAProgramPutsAndTakesTheDesktopsData) {
  const std::string text = "Anzahl 45 aus dem Teile Informations Fenster";
  FILE* owner = PutByAProgram(text, "thread");
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(TakenByTheDesktopsTool(), text);
  EXPECT_EQ(TakeByAProgram("back", "thread"), "0\n");
  EXPECT_EQ(folder.Read("back"), text);
  EXPECT_EQ(folder.Read("back.dib"), std::string(dib.begin(), dib.end()));
  pclose(owner);

  EXPECT_TRUE(PutByTheDesktopsTool("77", "77"));
  EXPECT_EQ(TakeByAProgram("desktop", "thread"), "0\n");
  EXPECT_EQ(folder.Read("desktop"), "77");
}
