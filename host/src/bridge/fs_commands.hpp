#pragma once
// The file-system group: exists, mkdir, readDir, readFile, readTextFile,
// readTextFileLines, writeTextFile, remove, rename. Every path is checked
// against the scope and the operation then works on the canonical path.

#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

void registerFsCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context);

}  // namespace vantelo::bridge
