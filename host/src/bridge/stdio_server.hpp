#pragma once
// The headless bridge: JSON lines in, JSON lines out, no window. Each request
// `{"id": ..., "cmd": ..., "args": {...}}` gets one reply `{"id": ..., "ok": value}`
// or `{"id": ..., "error": "text"}`. Requests are served concurrently, so
// replies may come back in a different order than the requests went in.

#include <iosfwd>

#include "dispatcher.hpp"

namespace vantelo::bridge {

/**
 * Reads requests from the descriptor `input` until it ends or `stop`
 * becomes readable (a request to close; -1 for none), and returns the exit
 * status. Replies of calls still running are written as they finish; the
 * caller's close path waits for them.
 */
int serveJsonLines(Dispatcher& dispatcher, int input, std::ostream& out, int stop = -1);

}  // namespace vantelo::bridge
