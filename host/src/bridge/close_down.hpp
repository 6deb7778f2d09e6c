#pragma once
// How the process ends, whichever way it was asked to: the window closed,
// the headless bridge's input ended, or SIGTERM or SIGHUP arrived. The
// engine writes the changes it deferred at once, calls still running get a
// bounded time to finish, and what they changed is written too. Nothing here
// waits for ever: a call stuck on a slow disk is left behind, logged.

#include <chrono>

#include "vantelo/core/engine_commands.hpp"
#include "worker_pool.hpp"

namespace vantelo::bridge {

/** How long the close path waits for calls still running. */
inline constexpr std::chrono::milliseconds kCallsLimit{30'000};

/**
 * Flushes the engine, waits up to `callsLimit` for the pool, flushes again
 * (each flush bounded by the engine's own limit). True when everything was
 * written and nothing is left running; false means worker threads may still
 * be busy, so the process must end without joining them.
 */
bool finishWork(WorkerPool& pool, core::EngineCommands& engine,
                std::chrono::milliseconds callsLimit = kCallsLimit);

}  // namespace vantelo::bridge
