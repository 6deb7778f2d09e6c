#pragma once
// Threads for disk work, so the GTK main loop never waits on the disk. Tasks
// that name the same key (a file path) run one at a time in submission order;
// tasks without shared keys run in parallel.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vantelo::bridge {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threadCount);
  /** Finishes every submitted task, then joins the threads. */
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /** Runs `task` after every earlier task that shares one of `keys`. */
  void submit(std::vector<std::string> keys, std::function<void()> task);
  /** Blocks until no task is queued or running. */
  void waitIdle();
  /** Like waitIdle, for at most `limit`; false when tasks were still unfinished then. */
  bool waitIdleFor(std::chrono::milliseconds limit);

 private:
  struct Task {
    std::vector<std::string> keys;
    std::function<void()> run;
    std::size_t blockers = 0;
  };

  void workerLoop();
  void finish(const std::shared_ptr<Task>& task);

  std::mutex mutex_;
  std::condition_variable readyChanged_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<Task>> ready_;
  std::unordered_map<std::string, std::deque<std::shared_ptr<Task>>> keyQueues_;
  std::size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vantelo::bridge
