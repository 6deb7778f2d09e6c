#include "fs_commands.hpp"

#include <sys/stat.h>

#include "base64.hpp"
#include "utf8_text.hpp"

namespace vantelo::bridge {

namespace stdfs = std::filesystem;

namespace {

using Context = std::shared_ptr<const HostContext>;

// The path as written, joined to its base directory when one is named.
stdfs::path requestedPath(const HostContext& context, const Call& call, std::string_view key) {
  const auto path = textArg(call, key);
  const auto base = optionalTextArg(call, "baseDir");
  if (base.empty() || (!path.empty() && path.front() == '/')) return path;
  return context.directory(base) / path;
}

stdfs::path scopedPath(const HostContext& context, const Call& call, std::string_view key) {
  return context.scope->check(requestedPath(context, call, key).native());
}

// For operations on the directory entry itself (remove, rename): a symlink
// named by the path is the thing acted on, not its target.
stdfs::path scopedEntry(const HostContext& context, const Call& call, std::string_view key) {
  return context.scope->checkEntry(requestedPath(context, call, key).native());
}

// Calls on one spelled path keep their order; the lexical form is enough as
// a key because it is computed before any disk access.
std::function<std::vector<std::string>(const Call&)> orderedBy(Context context,
                                                               std::vector<std::string> keys) {
  return [context, keys = std::move(keys)](const Call& call) {
    std::vector<std::string> result;
    for (const auto& key : keys) {
      result.push_back(requestedPath(*context, call, key).lexically_normal().native());
    }
    return result;
  };
}

void addPathCommand(Dispatcher& dispatcher, const Context& context, std::string name,
                    std::vector<std::string> pathKeys,
                    std::function<boost::json::value(const HostContext&, Call&)> run) {
  dispatcher.add(std::move(name), Command{Execution::Worker,
                                          [context, run = std::move(run)](Call& call) {
                                            return run(*context, call);
                                          },
                                          {},
                                          orderedBy(context, std::move(pathKeys)),
                                          {}});
}

boost::json::value exists(const HostContext& context, Call& call) {
  return context.fileSystem->exists(scopedPath(context, call, "path"));
}

boost::json::value makeDirectory(const HostContext& context, Call& call) {
  const auto path = scopedPath(context, call, "path");
  if (!boolArg(call, "recursive", false)) {
    if (context.fileSystem->exists(path)) {
      throw CommandError("Cannot create directory " + path.native() + ": it already exists");
    }
    if (!context.fileSystem->exists(path.parent_path())) {
      throw CommandError("Cannot create directory " + path.native() +
                         ": the parent directory does not exist");
    }
  }
  context.fileSystem->createDirectories(path);
  return nullptr;
}

boost::json::value readDirectory(const HostContext& context, Call& call) {
  boost::json::array entries;
  for (const auto& entry : context.fileSystem->listDirectory(scopedPath(context, call, "path"))) {
    entries.push_back(boost::json::object{{"name", entry.name},
                                          {"isDirectory", entry.isDirectory},
                                          {"isFile", entry.isFile},
                                          {"isSymlink", entry.isSymlink}});
  }
  return entries;
}

// Only regular files are read, and only up to the limit. The type is checked
// before the file is opened: opening a named pipe waits for a writer and
// opening a device may act on it; a worker stuck there would hold up every
// later call on that path and, with enough of them, the whole pool.
std::string readRegularFile(const HostContext& context, const Call& call) {
  const auto path = scopedPath(context, call, "path");
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw CommandError("Cannot read " + path.native() + ": it is not a regular file");
  }
  return context.fileSystem->readFile(path, kMaxReadBytes);
}

boost::json::value readBytes(const HostContext& context, Call& call) {
  return boost::json::string(encodeBase64(readRegularFile(context, call)));
}

boost::json::value readText(const HostContext& context, Call& call) {
  return boost::json::string(decodeUtf8(readRegularFile(context, call)));
}

boost::json::value readLines(const HostContext& context, Call& call) {
  const auto text = decodeUtf8(readRegularFile(context, call));
  boost::json::array lines;
  for (auto& line : splitLines(text)) lines.emplace_back(line);
  return lines;
}

// A named pipe or device in place of the file is left alone, not replaced.
boost::json::value writeText(const HostContext& context, Call& call) {
  const auto path = scopedPath(context, call, "path");
  const auto contents = textArg(call, "contents");
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw CommandError("Cannot write " + path.native() + ": it is not a regular file");
  }
  context.fileSystem->writeFileAtomic(path, contents);
  return nullptr;
}

// One wrong path in the interface must not erase the home folder, a scope
// root or a folder holding one (the application data under ~/.local).
void refuseProtected(const HostContext& context, const stdfs::path& entry, std::string_view verb) {
  if (context.scope->isProtected(entry)) {
    throw ScopeError("Refusing to " + std::string(verb) + " " + entry.native() +
                     ": it is the home folder, a root of the scope or a folder above one");
  }
}

boost::json::value removePath(const HostContext& context, Call& call) {
  const auto path = scopedEntry(context, call, "path");
  refuseProtected(context, path, "remove");
  if (boolArg(call, "recursive", false)) {
    context.fileSystem->removeAll(path);
  } else {
    context.fileSystem->remove(path);
  }
  return nullptr;
}

boost::json::value renamePath(const HostContext& context, Call& call) {
  const auto from = scopedEntry(context, call, "from");
  const auto to = scopedEntry(context, call, "to");
  refuseProtected(context, from, "move");
  // Renaming onto a folder replaces it when it is empty.
  refuseProtected(context, to, "replace");
  context.fileSystem->rename(from, to);
  return nullptr;
}

}  // namespace

void registerFsCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context) {
  addPathCommand(dispatcher, context, "fs.exists", {"path"}, exists);
  addPathCommand(dispatcher, context, "fs.mkdir", {"path"}, makeDirectory);
  addPathCommand(dispatcher, context, "fs.readDir", {"path"}, readDirectory);
  addPathCommand(dispatcher, context, "fs.readFile", {"path"}, readBytes);
  addPathCommand(dispatcher, context, "fs.readTextFile", {"path"}, readText);
  addPathCommand(dispatcher, context, "fs.readTextFileLines", {"path"}, readLines);
  addPathCommand(dispatcher, context, "fs.writeTextFile", {"path"}, writeText);
  addPathCommand(dispatcher, context, "fs.remove", {"path"}, removePath);
  addPathCommand(dispatcher, context, "fs.rename", {"from", "to"}, renamePath);
}

}  // namespace vantelo::bridge
