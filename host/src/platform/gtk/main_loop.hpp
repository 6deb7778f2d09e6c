#pragma once
// Hands work to the GTK main loop: the web view and every widget may only be
// touched there, while bridge replies often finish on a worker thread.

#include <functional>

namespace vantelo::platform {

/** Runs `work` on the main loop: at once when already there, otherwise queued. */
void runOnMainLoop(std::function<void()> work);

}  // namespace vantelo::platform
