#include "qt/DisplayServer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace layer {
namespace {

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
  // Display N of a host listens on port 6000 + N.
  const int port = 6000 + std::stoi(number);
  if (port > 65535) return std::nullopt;
  auto* remote = reinterpret_cast<sockaddr_in*>(&found.address);
  const std::string name(host == "localhost" ? "127.0.0.1" : host);
  if (inet_pton(AF_INET, name.c_str(), &remote->sin_addr) != 1) return std::nullopt;
  remote->sin_family = AF_INET;
  remote->sin_port = htons(static_cast<uint16_t>(port));
  found.length = sizeof(sockaddr_in);
  return found;
}

// A server that serves answers at once; one on a busy machine within
// seconds. The wait happens only as the program faults.
constexpr int kAnswerWithinMs = 5000;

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

bool Connected(int fd, const timespec& deadline) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&listener->address), listener->length) == 0) return true;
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
  if (!Connected(fd, deadline)) return false;
  if (send(fd, kSetUp, sizeof kSetUp, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kSetUp)) return false;
  if (!WaitFor(fd, POLLIN, deadline)) return false;
  unsigned char first = 0;
  return recv(fd, &first, 1, 0) == 1;
}

}  // namespace

void DisplayServer::Locate() {
  const char* display = std::getenv("DISPLAY");
  listener = display ? ListenerOf(display) : std::nullopt;
}

bool DisplayServer::Answers() {
  if (!listener) return true;
  const int interrupted = errno;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kAnswerWithinMs / 1000;
  bool answers = true;  // cannot tell without a socket
  const int fd = socket(listener->address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd >= 0) {
    answers = AnswersOn(fd, deadline);
    close(fd);
  }
  errno = interrupted;
  return answers;
}

}  // namespace layer
