#include "qt/DisplayServer.h"

#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layer {
namespace {

struct Listener {
  sockaddr_storage address{};
  socklen_t length = 0;
};
// Where the X library would connect, in the order it tries; read alone by the handlers.
std::vector<Listener> listeners;

struct DisplayName {
  std::string_view protocol;
  std::string_view host;
  unsigned number = 0;
};

// "[protocol/][host]:number[.screen]"; none for a name the X library of
// Linux cannot connect by (DECnet's "host::number", a socket's path).
std::optional<DisplayName> Parse(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view rest = display.substr(colon + 1);
  const std::string_view digits = rest.substr(0, rest.find('.'));
  DisplayName name;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), name.number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  std::string_view before = display.substr(0, colon);
  if (!before.empty() && before.front() == '/') return std::nullopt;
  if (const std::size_t slash = before.find('/'); slash != std::string_view::npos) {
    name.protocol = before.substr(0, slash);
    before.remove_prefix(slash + 1);
  }
  if (before.size() >= 2 && before.front() == '[' && before.back() == ']') {
    name.host = before.substr(1, before.size() - 2);
  } else {
    if (!before.empty() && before.back() == ':') return std::nullopt;
    name.host = before;
  }
  return name;
}

void AddLocal(unsigned number) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const bool abstract : {true, false}) {
    Listener listener;
    auto* local = reinterpret_cast<sockaddr_un*>(&listener.address);
    local->sun_family = AF_UNIX;
    // An abstract name begins with a zero byte and has no end of its own.
    const std::size_t start = abstract ? 1 : 0;
    std::memcpy(local->sun_path + start, path.c_str(), path.size() + 1);
    listener.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
    listeners.push_back(listener);
  }
}

// Display N of a host listens on port 6000 + N.
void AddTcp(const std::string& host, unsigned number, int family) {
  constexpr unsigned kFirstPort = 6000;
  if (number > 65535 - kFirstPort) return;
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(kFirstPort + number).c_str(), &hints, &found) != 0) return;
  for (const addrinfo* address = found; address; address = address->ai_next) {
    if (address->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Listener listener;
    std::memcpy(&listener.address, address->ai_addr, address->ai_addrlen);
    listener.length = address->ai_addrlen;
    listeners.push_back(listener);
  }
  freeaddrinfo(found);
}

void Add(const DisplayName& name) {
  const bool localAsked = name.protocol == "unix" || name.protocol == "local";
  const bool tcpAsked = name.protocol == "tcp" || name.protocol == "inet" || name.protocol == "inet6";
  if (!name.protocol.empty() && !localAsked && !tcpAsked) return;
  const bool onThisMachine = name.host.empty() || name.host == "unix";
  if (localAsked || (!tcpAsked && onThisMachine)) {
    AddLocal(name.number);
    // Only a display named by its number alone is looked for on TCP too.
    if (!name.protocol.empty() || !name.host.empty()) return;
  }
  const int family = name.protocol == "inet" ? AF_INET : name.protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
  AddTcp(onThisMachine ? "localhost" : std::string(name.host), name.number, family);
}

int MsLeftUntil(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left = (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec) / 1000000;
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, const timespec& deadline) {
  for (;;) {
    pollfd ready{fd, events, 0};
    const int got = poll(&ready, 1, MsLeftUntil(deadline));
    if (got > 0) return (ready.revents & events) != 0;
    if (got == 0 || errno != EINTR) return false;
  }
}

bool Connected(int fd, const Listener& listener, const timespec& deadline) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&listener.address), listener.length) == 0) return true;
  if (errno != EINPROGRESS) return false;  // a local server whose queue is full takes no one either
  if (!WaitFor(fd, POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// The connection set-up of the X protocol, version 11.0, without
// authorisation: any server answers it, if only with a refusal.
constexpr unsigned char kSetUp[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool AnswersOn(int fd, const timespec& deadline) {
  if (send(fd, kSetUp, sizeof kSetUp, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kSetUp)) return false;
  if (!WaitFor(fd, POLLIN, deadline)) return false;
  unsigned char first = 0;
  return recv(fd, &first, 1, 0) == 1;
}

}  // namespace

void DisplayServer::Locate() {
  listeners.clear();
  const char* display = std::getenv("DISPLAY");
  if (const std::optional<DisplayName> name = display ? Parse(display) : std::nullopt) Add(*name);
}

bool DisplayServer::Answers(std::chrono::milliseconds within) {
  if (listeners.empty()) return true;
  const int interrupted = errno;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(within.count() / 1000);
  deadline.tv_nsec += static_cast<long>(within.count() % 1000) * 1000000;
  if (deadline.tv_nsec >= 1000000000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000;
  }
  bool tried = false;  // cannot tell without a socket
  bool answers = false;
  for (const Listener& listener : listeners) {
    const int fd = socket(listener.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    tried = true;
    // The first place that takes the connection is the server the library talks to.
    const bool connected = Connected(fd, listener, deadline);
    if (connected) answers = AnswersOn(fd, deadline);
    close(fd);
    if (connected) break;
  }
  errno = interrupted;
  return answers || !tried;
}

}  // namespace layer
