/*
 * Tests the keyed scheduling of `WorkerPool`: tasks sharing a key must run one at a time in
 * submission order, a task naming several keys waits for all of them, and tasks on unrelated keys
 * run alongside.
 */
#include "bridge/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace vantelo::bridge {
namespace {

TEST(WorkerPool, TasksOnOneKeyRunOneAtATimeInSubmissionOrder) {
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  {
    WorkerPool pool(4);
    for (int i = 0; i < 200; ++i) {
      pool.submit({"/vault/page.json"}, [&, i] {
        // A nonzero previous count means another task on the same key was running at that moment;
        // the short sleep widens the window in which an overlap could show.
        if (running.fetch_add(1) != 0) overlapped = true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        {
          std::lock_guard lock(mutex);
          order.push_back(i);
        }
        running.fetch_sub(1);
      });
    }
    pool.waitIdle();
  }
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST(WorkerPool, ATaskOnTwoKeysWaitsForBothAndOthersRunInParallel) {
  WorkerPool pool(3);
  std::mutex mutex;
  std::vector<std::string> order;
  auto record = [&](std::string name) {
    std::lock_guard lock(mutex);
    order.push_back(std::move(name));
  };
  std::atomic<bool> release{false};
  // "a" blocks until the unrelated task "c" has run: proof that an unrelated
  // key is not held up behind a busy one.
  pool.submit({"a"}, [&] {
    while (!release) std::this_thread::yield();
    record("a");
  });
  pool.submit({"b"}, [&] { record("b"); });
  // This task names both keys, so it must wait for "a", which itself waits for "c", and for "b";
  // it therefore finishes last.
  pool.submit({"a", "b"}, [&] { record("rename a->b"); });
  pool.submit({"c"}, [&] {
    record("c");
    release = true;
  });
  pool.waitIdle();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.back(), "rename a->b");
  // If "c" were held up behind the busy "a", "a" would spin forever and the test would hang rather
  // than fail.
  EXPECT_LT(std::find(order.begin(), order.end(), "c"), std::find(order.begin(), order.end(), "a"));
}

}  // namespace
}  // namespace vantelo::bridge
