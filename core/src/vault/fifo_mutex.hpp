#pragma once
// A mutex that admits its waiters in the order they arrived. Changes to one
// file must apply in call order; std::mutex makes no such promise.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vantelo::core {

class FifoMutex {
 public:
  void lock() {
    std::unique_lock guard(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    turn_.wait(guard, [&] { return serving_ == ticket; });
  }

  /**
   * Takes the mutex once it is free with nobody queued, giving up at
   * `deadline`. It does not queue itself, so giving up leaves the order of
   * the others untouched; meant for the rare caller that must not wait for ever.
   */
  template <class Clock, class Duration>
  bool try_lock_until(const std::chrono::time_point<Clock, Duration>& deadline) {
    std::unique_lock guard(mutex_);
    if (!turn_.wait_until(guard, deadline, [&] { return serving_ == nextTicket_; })) return false;
    ++nextTicket_;
    return true;
  }

  void unlock() {
    {
      std::lock_guard guard(mutex_);
      ++serving_;
    }
    turn_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t serving_ = 0;
};

}  // namespace vantelo::core
