#pragma once

namespace vantelo::app {

/**
 * The process: builds the configuration, the bridge and the engine, then
 * runs the window (default, or `--automation` for WebDriver control) or the
 * headless JSON-lines bridge (`--bridge-stdio`). Returns the exit status.
 */
int run(int argc, char** argv);

}  // namespace vantelo::app
