#pragma once
// The headless bridge: JSON lines in, JSON lines out, no window. Each request
// `{"id": ..., "cmd": ..., "args": {...}}` gets one reply `{"id": ..., "ok": value}`
// or `{"id": ..., "error": "text"}`. Requests are served concurrently, so
// replies may come back in a different order than the requests went in.

#include <iosfwd>

#include "dispatcher.hpp"

namespace vantelo::bridge {

/** Serves until `in` ends and every reply is written; returns the exit status. */
int serveJsonLines(Dispatcher& dispatcher, std::istream& in, std::ostream& out);

}  // namespace vantelo::bridge
