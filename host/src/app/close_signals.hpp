#pragma once
// SIGTERM and SIGHUP (a logout, `kill`, a closed terminal) ask the process to
// close the way closing the window does, so deferred changes are written
// before it ends. The handler only writes the signal's number into a pipe;
// each run mode watches the pipe's reading end and starts its close path.

#include <string>

namespace vantelo::app {

class CloseSignals {
 public:
  /** Installs the handlers; one instance at a time. */
  CloseSignals();
  /** Restores the default handling. */
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

  /** Becomes readable once a close signal arrived. */
  int fd() const { return read_; }
  /** Empties the pipe; the name of a signal that arrived ("SIGTERM"), or empty. */
  std::string take();

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace vantelo::app
