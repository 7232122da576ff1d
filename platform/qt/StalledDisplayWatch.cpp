#include "qt/StalledDisplayWatch.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "qt/DisplayServer.h"
#include "win32/Locale.h"
#include "win32/Process.h"
#include "win32/ProgramDisplay.h"
#include "win32/SessionEnd.h"

namespace layer {
namespace {

// The end comes within two seconds of the signal: a server that serves
// answers a new client at once, one on a busy machine well within this.
constexpr std::chrono::milliseconds kAnswerWithin{1500};
// How often a server that answered is asked again while the set-up lasts.
constexpr int kLookAgainMs = 1000;

bool Readable(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  int got = 0;
  while ((got = poll(&ready, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return got > 0;
}

}  // namespace

StalledDisplayWatch::StalledDisplayWatch() : m_over(eventfd(0, EFD_CLOEXEC)) {
  // The line that the watch may say is the program's, in the language of
  // the thread that sets up (the program's), not in the desktop's, which a
  // thread of its own would speak.
  const LANGID language = GetThreadUILanguage();
  if (m_over >= 0) m_thread = std::thread([this, language] {
      SetThreadUILanguage(language);
      Watch();
    });
}

StalledDisplayWatch::~StalledDisplayWatch() {
  if (m_over < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_over, &one, sizeof one);
  m_thread.join();
  close(m_over);
}

bool StalledDisplayWatch::SetUpEndsWithin(int milliseconds) const { return Readable(m_over, milliseconds); }

void StalledDisplayWatch::Watch() {
  pollfd watched[2] = {{SessionEnd::AskedDescriptor(), POLLIN, 0}, {m_over, POLLIN, 0}};
  while (poll(watched, 2, -1) < 0 && errno == EINTR) {
  }
  if (watched[1].revents) return;
  do {
    if (!DisplayServer::Answers(kAnswerWithin)) {
      // The set-up may have ended meanwhile: the program ends where it
      // stands only while it still waits there.
      if (SetUpEndsWithin(0)) return;
      SignalStartedChildren(SIGTERM);
      ProgramDisplay::EndUnreached();
    }
  } while (!SetUpEndsWithin(kLookAgainMs));
}

}  // namespace layer
