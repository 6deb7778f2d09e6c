#pragma once
// A mutex that admits its waiters in the order they arrived. Changes to one
// file must apply in call order; std::mutex makes no such promise.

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
