#include "close_down.hpp"

#include <cstdio>

namespace vantelo::bridge {

bool finishWork(WorkerPool& pool, core::EngineCommands& engine,
                std::chrono::milliseconds callsLimit) {
  // Changes already acknowledged reach the disk before anything can stall.
  engine.flush();
  const bool idle = pool.waitIdleFor(callsLimit);
  if (!idle) {
    std::fprintf(stderr, "[host] Calls still running after %lld ms; closing without them\n",
                 static_cast<long long>(callsLimit.count()));
  }
  return engine.flush() && idle;
}

}  // namespace vantelo::bridge
