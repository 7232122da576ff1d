#include "qt/DisplayServer.h"

#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

namespace layer {
namespace {

struct Listener {
  sockaddr_storage address{};
  socklen_t length = 0;
};
// Where the X library would connect, in the order it tries; read alone by the handlers.
std::vector<Listener> listeners;

// Where the X library connects for a display's name: the number and host
// as libxcb reads them ("[protocol/][host]:number[.screen]", the number as
// strtoul takes it, so ":+181" and ": 181" are display 181), the protocol
// being what stands before the last slash.
struct DisplayName {
  std::string protocol;  // empty: none given
  std::string host;
  int number = 0;
};

std::optional<DisplayName> Parse(const char* display) {
  char* host = nullptr;
  DisplayName name;
  if (!display || !xcb_parse_display(display, &host, &name.number, nullptr)) return std::nullopt;
  name.host = host;
  std::free(host);
  const std::string_view whole = display;
  if (const std::size_t slash = whole.rfind('/'); slash != std::string_view::npos) name.protocol = whole.substr(0, slash);
  return name;
}

void AddLocal(int number) {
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

// Display N of a host listens on port 6000 + N, which wraps past the last
// port as the library's does; an IPv6 address may stand in brackets.
void AddTcp(std::string host, int number) {
  constexpr unsigned kFirstPort = 6000;
  const auto port = static_cast<std::uint16_t>(kFirstPort + static_cast<unsigned>(number));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  if (host.empty()) host = "localhost";
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    hints.ai_family = AF_INET6;
    hints.ai_flags |= AI_NUMERICHOST;
  }
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return;
  for (const addrinfo* address = found; address; address = address->ai_next) {
    if (address->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Listener listener;
    std::memcpy(&listener.address, address->ai_addr, address->ai_addrlen);
    listener.length = address->ai_addrlen;
    listeners.push_back(listener);
  }
  freeaddrinfo(found);
}

// As the library goes: a host other than "unix" (without the protocol
// "unix") on TCP alone; else the local sockets, and TCP on this machine
// after them for a name without host or protocol. "unix" asks for the
// local sockets, "tcp", "inet" and "inet6" for TCP, of any address family;
// no other protocol connects ("local" neither).
void Add(const DisplayName& name) {
  const bool none = name.protocol.empty();
  const bool local = none || name.protocol == "unix";
  const bool tcp = none || name.protocol == "tcp" || name.protocol == "inet" || name.protocol == "inet6";
  if (name.protocol != "unix" && !name.host.empty() && name.host != "unix") {
    if (tcp) AddTcp(name.host, name.number);
    return;
  }
  if (local) AddLocal(name.number);
  if (none && name.host.empty()) AddTcp("", name.number);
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
// authorisation, the replies' numbers least significant byte first: any
// server answers it, if only with a refusal.
constexpr unsigned char kSetUp[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Takes size bytes that the server sends by the deadline, into a place or,
// without one, nowhere.
bool Receive(int fd, unsigned char* into, std::size_t size, const timespec& deadline) {
  unsigned char passedOver[512];
  while (size > 0) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    const ssize_t got = into ? recv(fd, into, size, 0) : recv(fd, passedOver, std::min(size, sizeof passedOver), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    size -= static_cast<std::size_t>(got);
    if (into) into += got;
  }
  return true;
}

// A server answers once its whole reply has come, whether it accepts,
// refuses or asks for more: the first 8 bytes say how many 4-byte words
// follow. One that stops part of the way has not answered.
bool AnswersOn(int fd, const timespec& deadline) {
  if (send(fd, kSetUp, sizeof kSetUp, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kSetUp)) return false;
  unsigned char head[8];
  if (!Receive(fd, head, sizeof head, deadline)) return false;
  const std::size_t words = head[6] | static_cast<std::size_t>(head[7]) << 8;
  return Receive(fd, nullptr, 4 * words, deadline);
}

}  // namespace

void DisplayServer::Locate() {
  listeners.clear();
  if (const std::optional<DisplayName> name = Parse(std::getenv("DISPLAY"))) Add(*name);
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
