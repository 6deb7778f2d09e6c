/*
 * Turns SIGTERM and SIGHUP into bytes on a non-blocking pipe. The constructor makes the pipe and
 * installs the handler, and take drains the reading end.
 */
#include "close_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace vantelo::app {

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGHUP};

// The handler cannot reach the instance, so it writes through this copy; setting it to -1 before
// the pipe closes makes a late signal's write fail rather than land on a reused descriptor.
volatile std::sig_atomic_t writeEnd = -1;

// Async-signal-safe: one write to a non-blocking pipe. A full pipe already
// holds a request to close, so a lost byte changes nothing.
void onCloseSignal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

CloseSignals::CloseSignals() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the pipe for close signals");
  }
  read_ = ends[0];
  write_ = ends[1];
  writeEnd = write_;
  struct sigaction action {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kCloseSignals) sigaction(number, &action, nullptr);
}

CloseSignals::~CloseSignals() {
  for (const int number : kCloseSignals) std::signal(number, SIG_DFL);
  writeEnd = -1;
  ::close(read_);
  ::close(write_);
}

std::string CloseSignals::take() {
  std::string name;
  char byte = 0;
  while (::read(read_, &byte, 1) == 1) {
    // The last byte read decides the name: a SIGHUP then a SIGTERM reports "SIGTERM".
    name = byte == SIGHUP ? "SIGHUP" : "SIGTERM";
  }
  return name;
}

}  // namespace vantelo::app
