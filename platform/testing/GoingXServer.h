// An X display whose server is going: its listening socket still takes a
// connection (the system queues it), and closes once one came, answering
// none, as a server does between letting its clients go and ending. On the
// loopback, so that no display number under /tmp/.X11-unix is taken.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace layer::testing {

class GoingXServer {
 public:
  GoingXServer() {
    for (int number = 100 + getpid() % 800; number < 1000 && m_display.empty(); ++number) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return;
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(6000 + number));
      if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0) {
        m_display = "127.0.0.1:" + std::to_string(number);
        m_going = std::thread([this, fd] { EndOnceAClientCame(fd); });
      } else {
        close(fd);
      }
    }
  }
  ~GoingXServer() {
    m_ending = true;
    if (m_going.joinable()) m_going.join();
  }
  GoingXServer(const GoingXServer&) = delete;
  GoingXServer& operator=(const GoingXServer&) = delete;

  // Empty when no port of the X displays was free.
  const std::string& Display() const { return m_display; }

 private:
  void EndOnceAClientCame(int fd) {
    pollfd listening{fd, POLLIN, 0};
    while (!m_ending && poll(&listening, 1, 20) == 0) {
    }
    close(fd);  // resets the connection it never took
  }

  std::atomic<bool> m_ending{false};
  std::string m_display;
  std::thread m_going;
};

}  // namespace layer::testing
