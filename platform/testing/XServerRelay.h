// A stand-in of an X server at places of a test's choosing, under a display
// number that no server of the machine has: the local socket of the number
// (its file in /tmp/.X11-unix, its abstract twin, or both) or its TCP port
// on the loopback (IPv4, IPv6). It passes every client on to a real X
// server, so that a program that connects there runs on that server; or it
// keeps the clients waiting, as a server that has stopped or a forwarded
// display whose far end hangs takes connections and never answers, or
// answers a part of the way.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace layer::testing {

class XServerRelay {
 public:
  enum class Place { kSocketFile, kAbstractSocket, kTcp, kTcp6 };

  // to: the real server's display (":M"); empty for a server that never answers.
  XServerRelay(const std::vector<Place>& places, const std::string& to);
  ~XServerRelay();
  XServerRelay(const XServerRelay&) = delete;
  XServerRelay& operator=(const XServerRelay&) = delete;

  // The display number it took; -1 when it found none free at all its places.
  int Number() const { return m_number; }
  // Keeps the first client that comes waiting (what it sent goes nowhere)
  // until Release, as a slow display does; the later ones pass.
  void HoldFirstClient() { m_holdFirst = true; }
  void Release();
  // A relay that keeps its clients waiting sends each client that comes
  // from now on the first 8 bytes of a reply that accepts its set-up, which
  // say that more follows, and then nothing more.
  void AnswerPartOfTheWay() { m_partOfTheWay = true; }
  // How many clients came, and to how many of them the real server answered.
  int Clients() const { return m_clients; }
  int Answered() const { return m_answered; }

 private:
  struct Client {
    int fd = -1;
    int server = -1;  // -1: kept waiting
    bool held = false;
    bool answered = false;
  };

  bool Listen(const std::vector<Place>& places, int number);
  void Serve();
  void Accept(int listener);
  // Passes what one end sent to the other; false once either end went.
  static bool Pass(int from, int to);
  void CloseAll();

  std::string m_to;
  int m_number = -1;
  std::vector<int> m_listeners;
  std::string m_socketFile;  // removed as the relay goes
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_holdFirst{false};
  std::atomic<bool> m_partOfTheWay{false};
  std::atomic<bool> m_released{false};
  std::atomic<bool> m_ending{false};
  std::atomic<int> m_clients{0};
  std::atomic<int> m_answered{0};
  std::vector<Client> m_served;  // the relay's thread alone
  std::thread m_thread;
};

}  // namespace layer::testing
