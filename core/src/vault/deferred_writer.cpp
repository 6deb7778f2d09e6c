#include "vault/deferred_writer.hpp"

namespace vantelo::core {

DeferredWriter::DeferredWriter(std::chrono::milliseconds delay, std::function<void()> writePending)
    : delay_(delay), writePending_(std::move(writePending)), thread_([this] { loop(); }) {}

DeferredWriter::~DeferredWriter() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DeferredWriter::schedule() {
  {
    std::lock_guard guard(mutex_);
    const auto now = Clock::now();
    // Each change moves the pass back until the changes pause; a steady
    // stream of them still reaches the disk within twice the delay.
    if (!due_) latest_ = now + 2 * delay_;
    due_ = std::min(now + delay_, latest_);
  }
  wake_.notify_all();
}

void DeferredWriter::scheduleNow() {
  {
    std::lock_guard guard(mutex_);
    due_ = Clock::now();
  }
  wake_.notify_all();
}

void DeferredWriter::loop() {
  std::unique_lock guard(mutex_);
  while (!stopping_) {
    if (!due_) {
      wake_.wait(guard);
    } else if (Clock::now() < *due_) {
      wake_.wait_until(guard, *due_);
    } else {
      due_.reset();
      guard.unlock();
      writePending_();
      guard.lock();
    }
  }
}

}  // namespace vantelo::core
