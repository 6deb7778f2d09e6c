/*
 * Runs submitted tasks on a fixed set of threads and orders the tasks that share a key. Each task
 * sits in one queue per key and reaches the ready list only when it heads every such queue;
 * blockers counts the queues where it does not yet. Workers take ready tasks and run them, then
 * finish pops them from their key queues and readies the next waiter. unfinished_ counts each task
 * from submit until finish, for waitIdle and the destructor.
 */
#include "worker_pool.hpp"

#include <algorithm>

namespace vantelo::bridge {

WorkerPool::WorkerPool(unsigned threadCount) {
  // Zero is raised to one thread, so a submitted task always has a worker.
  threadCount = std::max(threadCount, 1u);
  threads_.reserve(threadCount);
  for (unsigned i = 0; i < threadCount; ++i) threads_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
  // Draining first means every queued task runs before the workers are told to stop.
  waitIdle();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  readyChanged_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(std::vector<std::string> keys, std::function<void()> task) {
  // Duplicate keys are removed so a task never blocks on itself: {"a","a"} would otherwise put it
  // twice into queue "a".
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  auto entry = std::make_shared<Task>(Task{std::move(keys), std::move(task), 0});
  {
    std::lock_guard lock(mutex_);
    ++unfinished_;
    for (const auto& key : entry->keys) {
      auto& queue = keyQueues_[key];
      // A non-empty queue already holds an earlier task on that key, so this one must wait behind
      // it.
      if (!queue.empty()) ++entry->blockers;
      queue.push_back(entry);
    }
    if (entry->blockers == 0) ready_.push_back(entry);
  }
  readyChanged_.notify_one();
}

void WorkerPool::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return unfinished_ == 0; });
}

bool WorkerPool::waitIdleFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
}

void WorkerPool::workerLoop() {
  for (;;) {
    std::shared_ptr<Task> task;
    {
      std::unique_lock lock(mutex_);
      readyChanged_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
      // Reached only when stopping with nothing left to run.
      if (ready_.empty()) return;
      task = std::move(ready_.front());
      ready_.pop_front();
    }
    task->run();
    finish(task);
  }
}

// Releases the task's keys: the next task waiting on each key loses one
// blocker and becomes ready once it heads every queue it waits in.
void WorkerPool::finish(const std::shared_ptr<Task>& task) {
  std::size_t woken = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& key : task->keys) {
      auto found = keyQueues_.find(key);
      auto& queue = found->second;
      queue.pop_front();
      if (queue.empty()) {
        keyQueues_.erase(found);
        continue;
      }
      // Example: B waits on x and y behind A on x and C on y, so blockers is 2; A finishing drops
      // it to 1, and C finishing drops it to 0 and readies B.
      if (--queue.front()->blockers == 0) {
        ready_.push_back(queue.front());
        ++woken;
      }
    }
    if (--unfinished_ == 0) idle_.notify_all();
  }
  // One notification per task made ready, sent after the lock is released.
  for (std::size_t i = 0; i < woken; ++i) readyChanged_.notify_one();
}

}  // namespace vantelo::bridge
