#pragma once
// A background thread that writes changed files once changes have stopped
// for a short while, so a burst of changes costs one write instead of one
// each. The owner supplies the pass that writes everything waiting; the
// thread only decides when it runs.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vantelo::core {

class DeferredWriter {
 public:
  DeferredWriter(std::chrono::milliseconds delay, std::function<void()> writePending);
  /** Stops the thread after any pass in progress; what is still waiting is the owner's. */
  ~DeferredWriter();
  DeferredWriter(const DeferredWriter&) = delete;
  DeferredWriter& operator=(const DeferredWriter&) = delete;

  /**
   * Asks for a pass once `delay` passed without another request, and at the
   * latest twice `delay` after the first request not yet served.
   */
  void schedule();
  /** Asks for a pass as soon as the thread is free. */
  void scheduleNow();

 private:
  using Clock = std::chrono::steady_clock;
  void loop();

  const std::chrono::milliseconds delay_;
  const std::function<void()> writePending_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by `mutex_`.
  std::optional<Clock::time_point> due_;
  Clock::time_point latest_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace vantelo::core
