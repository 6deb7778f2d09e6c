#pragma once
// The file-system group: exists, mkdir, readDir, readFile, readTextFile,
// readTextFileLines, writeTextFile, remove, rename. Every path is checked
// against the scope and the operation then works on the canonical path.
// Reads take regular files only, of at most kMaxReadBytes; readFile answers
// the bytes as base64 text. Remove and rename act on the entry named (a link,
// never its target) and refuse the home folder, the roots and folders above them.

#include <cstddef>
#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

/** The largest file the read commands answer (16 MiB): more would stall the interface. */
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

void registerFsCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context);

}  // namespace vantelo::bridge
