#include "qt/DisplaySetUp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "win32/ProgramDisplay.h"

// Last: Xlib's names are macros.
#include <X11/Xlib.h>

namespace layer {
namespace {

constexpr int kFaults[] = {SIGSEGV, SIGBUS};
struct sigaction before[std::size(kFaults)];
sigjmp_buf setUpFault;

// Where the X server of a display listens, worked out before the set-up:
// the fault's handler may only knock there.
struct Listener {
  sockaddr_storage address{};
  socklen_t length = 0;
};
std::optional<Listener> listener;

std::optional<Listener> ListenerOf(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = display.substr(0, colon);
  if (const std::size_t slash = host.rfind('/'); slash != std::string_view::npos) host.remove_prefix(slash + 1);
  const std::string_view rest = display.substr(colon + 1);
  const std::string number(rest.substr(0, rest.find('.')));
  if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  Listener found;
  if (host.empty() || host == "unix") {
    auto* local = reinterpret_cast<sockaddr_un*>(&found.address);
    local->sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    std::memcpy(local->sun_path, path.c_str(), path.size() + 1);
    found.length = sizeof(sockaddr_un);
    return found;
  }
  auto* remote = reinterpret_cast<sockaddr_in*>(&found.address);
  const std::string name(host == "localhost" ? "127.0.0.1" : host);
  if (inet_pton(AF_INET, name.c_str(), &remote->sin_addr) != 1) return std::nullopt;
  remote->sin_family = AF_INET;
  remote->sin_port = htons(static_cast<uint16_t>(6000 + std::stoi(number)));
  found.length = sizeof(sockaddr_in);
  return found;
}

// Only calls a signal handler may make.
bool ServerAnswers() {
  if (!listener) return true;  // cannot tell
  const int fd = socket(listener->address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&listener->address), listener->length) == 0;
  close(fd);
  return answers;
}

void Restore() {
  for (std::size_t i = 0; i < std::size(kFaults); ++i) sigaction(kFaults[i], &before[i], nullptr);
}

// Qt's X11 plug-in opens its connection through Xlib, and gives Xlib its own
// handler of a broken connection only once it is open: a server that goes
// while Xlib opens it would end the program in Xlib's words.
XIOErrorHandler xlibsOwn = nullptr;

int ConnectionBroken(Display* display) {
  if (syscall(SYS_gettid) == getpid()) ProgramDisplay::EndUnreached();
  return xlibsOwn ? xlibsOwn(display) : 0;
}

// Gives Xlib back its handler, unless Qt has set its own meanwhile.
void RestoreXlibsHandler() {
  const XIOErrorHandler current = XSetIOErrorHandler(xlibsOwn);
  if (current != &ConnectionBroken) XSetIOErrorHandler(current);
}

}  // namespace

void DisplaySetUp::Fault(int) {
  const bool mainThread = syscall(SYS_gettid) == getpid();
  if (mainThread && !ServerAnswers()) siglongjmp(setUpFault, 1);
  // Not the display's going: the fault happens again as it would have unguarded.
  Restore();
}

void DisplaySetUp::Run(const std::function<void()>& setUp) {
  const char* display = std::getenv("DISPLAY");
  listener = display ? ListenerOf(display) : std::nullopt;
  struct sigaction fault {};
  fault.sa_handler = &DisplaySetUp::Fault;
  sigemptyset(&fault.sa_mask);
  for (std::size_t i = 0; i < std::size(kFaults); ++i) sigaction(kFaults[i], &fault, &before[i]);
  xlibsOwn = XSetIOErrorHandler(&ConnectionBroken);
  if (sigsetjmp(setUpFault, 1) == 0) {
    setUp();
    Restore();
    RestoreXlibsHandler();
    return;
  }
  Restore();
  RestoreXlibsHandler();
  ProgramDisplay::EndUnreached();
}

}  // namespace layer
