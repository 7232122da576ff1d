/*
 * Picks a display number, listens for X clients under it, and runs one thread that copies bytes
 * between each client and its own connection to the real server's socket file. The constructor
 * tries numbers until Listen succeeds and then starts Serve; Release and the destructor write a
 * byte to the wake pipe so that Serve's poll returns and rereads the flags. A client with no
 * server connection, or the held first one before Release, is polled for no events, so what it
 * sends stays unread and it waits. The client list belongs to the thread; the counters and flags
 * are atomics shared with the test.
 */
#include "testing/XServerRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace layer::testing {
namespace {

// A local socket of a display number: its file, or its abstract name.
int ListenLocally(int number, bool abstract) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a NUL byte and takes no closing NUL in its length: for ":3050"
  // the path has 20 characters, so the file's length is the offset plus 21 and the abstract one's
  // the offset plus 1 plus 20.
  const std::size_t start = abstract ? 1 : 0;
  std::memcpy(address.sun_path + start, path.c_str(), path.size() + 1);
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
  // An X server that takes the number later finds its lock file first.
  if (!abstract && access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ListenOnLoopback(int number, bool six) {
  const int fd = socket(six ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_storage address{};
  socklen_t length = 0;
  // Numbers stay below 59000, so the port stays below 65000 and fits in 16 bits.
  const auto port = htons(static_cast<uint16_t>(6000 + number));
  if (six) {
    auto* loopback = reinterpret_cast<sockaddr_in6*>(&address);
    loopback->sin6_family = AF_INET6;
    loopback->sin6_addr = in6addr_loopback;
    loopback->sin6_port = port;
    length = sizeof(sockaddr_in6);
  } else {
    auto* loopback = reinterpret_cast<sockaddr_in*>(&address);
    loopback->sin_family = AF_INET;
    loopback->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    loopback->sin_port = port;
    length = sizeof(sockaddr_in);
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ListenAt(XServerRelay::Place place, int number) {
  switch (place) {
    case XServerRelay::Place::kSocketFile: return ListenLocally(number, false);
    case XServerRelay::Place::kAbstractSocket: return ListenLocally(number, true);
    case XServerRelay::Place::kTcp: return ListenOnLoopback(number, false);
    case XServerRelay::Place::kTcp6: return ListenOnLoopback(number, true);
  }
  return -1;
}

// Whether no server has the number at the places the relay leaves alone,
// where the X library might find it first.
bool NobodyElseAt(const std::vector<XServerRelay::Place>& places, int number) {
  using Place = XServerRelay::Place;
  // For each place the relay does not listen at, a socket or lock file counts as taken; a TCP port
  // or abstract name counts as taken when binding it fails, and the trial socket is closed at
  // once.
  for (Place place : {Place::kSocketFile, Place::kAbstractSocket, Place::kTcp, Place::kTcp6}) {
    if (std::find(places.begin(), places.end(), place) != places.end()) continue;
    if (place == Place::kSocketFile) {
      const std::string n = std::to_string(number);
      if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0 || access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0)
        return false;
      continue;
    }
    const int fd = ListenAt(place, number);
    if (fd < 0) return false;
    close(fd);
  }
  return true;
}

// The real server's socket file.
int ConnectTo(const std::string& display) {
  // The text after ':' is the number (":5" gives "/tmp/.X11-unix/X5"); with no ':' the whole
  // string is used, since npos plus one is zero.
  const std::string path = "/tmp/.X11-unix/X" + display.substr(display.find(':') + 1);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

XServerRelay::XServerRelay(const std::vector<Place>& places, const std::string& to) : m_to(to) {
  if (pipe2(m_wake, O_CLOEXEC) != 0) return;
  // The folder of the local sockets, as the first X server of a machine makes it.
  if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
  // Numbers far above those that servers take, each test process its own range.
  for (int number = 3000 + getpid() % 1000 * 50; number < 59000 && m_number < 0; ++number)
    if (Listen(places, number)) m_number = number;
  // The thread starts only when a number was found; otherwise Number() stays -1 and nothing
  // listens.
  if (m_number >= 0) m_thread = std::thread([this] { Serve(); });
}

XServerRelay::~XServerRelay() {
  // The flag is set before the wake byte, so Serve sees it as soon as poll returns.
  m_ending = true;
  if (m_wake[1] >= 0) [[maybe_unused]] const ssize_t woken = write(m_wake[1], "x", 1);
  // The thread is joined before CloseAll, since the client list is touched only by the thread.
  if (m_thread.joinable()) m_thread.join();
  CloseAll();
  if (!m_socketFile.empty()) unlink(m_socketFile.c_str());
  for (int fd : m_wake)
    if (fd >= 0) close(fd);
}

void XServerRelay::Release() {
  // The wake makes Serve build its poll list again, this time watching the held client's sockets.
  m_released = true;
  if (m_wake[1] >= 0) [[maybe_unused]] const ssize_t woken = write(m_wake[1], "x", 1);
}

bool XServerRelay::Listen(const std::vector<Place>& places, int number) {
  // When one place fails after others were opened, those are closed and the socket file removed,
  // so the next number starts with nothing held.
  if (!NobodyElseAt(places, number)) return false;
  std::vector<int> listening;
  std::string file;
  for (Place place : places) {
    const int fd = ListenAt(place, number);
    if (fd < 0) {
      for (int taken : listening) close(taken);
      if (!file.empty()) unlink(file.c_str());
      return false;
    }
    if (place == Place::kSocketFile) file = "/tmp/.X11-unix/X" + std::to_string(number);
    listening.push_back(fd);
  }
  m_listeners = listening;
  m_socketFile = file;
  return true;
}

void XServerRelay::Serve() {
  while (!m_ending) {
    // The poll list holds the wake pipe at 0, then the listeners, then two entries for each client
    // in list order: its own socket, then its server socket.
    std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}};
    for (int listener : m_listeners) watched.push_back({listener, POLLIN, 0});
    const std::size_t clientsFrom = watched.size();
    // Read once per round, so both sockets of a held client are released together.
    const bool releasing = m_released;
    for (const Client& client : m_served) {
      const bool passing = client.server >= 0 && (!client.held || releasing);
      watched.push_back({client.fd, static_cast<short>(passing ? POLLIN : 0), 0});
      watched.push_back({client.server, static_cast<short>(passing ? POLLIN : 0), 0});
    }
    // A failed poll, such as one cut short by a signal, just starts the round again.
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents) {
      char drained[16];
      [[maybe_unused]] const ssize_t read_ = read(m_wake[0], drained, sizeof drained);
    }
    for (std::size_t i = 1; i < clientsFrom; ++i)
      if (watched[i].revents & POLLIN) Accept(watched[i].fd);
    // Clients accepted in this round were appended after the list was built and have no entries
    // yet; the size check keeps them out until the next round.
    for (std::size_t i = 0; i < (watched.size() - clientsFrom) / 2 && i < m_served.size(); ++i) {
      Client& client = m_served[i];
      const pollfd& fromClient = watched[clientsFrom + 2 * i];
      const pollfd& fromServer = watched[clientsFrom + 2 * i + 1];
      bool going = false;
      if (fromClient.revents) going = !Pass(client.fd, client.server);
      if (fromServer.revents) {
        going = going || !Pass(client.server, client.fd);
        // Any event on the server side, even a hangup, counts the client as answered, once per
        // client.
        if (!client.answered) {
          client.answered = true;
          ++m_answered;
        }
      }
      if (going) {
        close(client.fd);
        close(client.server);
        client.fd = client.server = -1;
      }
    }
    // Closed clients are dropped only after the loop, so the indices into the poll list stay
    // aligned with the clients.
    std::erase_if(m_served, [](const Client& client) { return client.fd < 0; });
  }
}

void XServerRelay::Accept(int listener) {
  const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  Client client;
  client.fd = fd;
  // Only the very first client ever accepted can be held, and only when HoldFirstClient came
  // before it.
  client.held = m_holdFirst && m_clients == 0;
  client.server = m_to.empty() ? -1 : ConnectTo(m_to);
  // The partial reply goes only to a client with no server connection; a client whose real server
  // could not be reached is left waiting too.
  if (client.server < 0 && m_partOfTheWay) {
    // Success, protocol 11.0, 64 words to follow; little-endian, as the
    // clients of this machine ask.
    constexpr unsigned char kBeginning[8] = {1, 0, 11, 0, 0, 0, 64, 0};
    [[maybe_unused]] const ssize_t sent = send(fd, kBeginning, sizeof kBeginning, MSG_NOSIGNAL);
  }
  ++m_clients;
  m_served.push_back(client);
}

bool XServerRelay::Pass(int from, int to) {
  char bytes[65536];
  const ssize_t got = read(from, bytes, sizeof bytes);
  // Zero means that end closed and a negative result an error; either ends the pair.
  if (got <= 0) return false;
  // send may take only part of the bytes, so it loops; MSG_NOSIGNAL makes a closed peer fail the
  // send instead of raising SIGPIPE.
  for (ssize_t sent = 0; sent < got;) {
    const ssize_t now = send(to, bytes + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
    if (now <= 0) return false;
    sent += now;
  }
  return true;
}

void XServerRelay::CloseAll() {
  for (const Client& client : m_served) {
    if (client.fd >= 0) close(client.fd);
    if (client.server >= 0) close(client.server);
  }
  m_served.clear();
  for (int fd : m_listeners) close(fd);
  m_listeners.clear();
}

}  // namespace layer::testing
