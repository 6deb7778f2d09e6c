/*
 * Registers the path group, all inline: each handler reads its arguments, calls a posix_path
 * function or the base-directory lookup, and answers with a JSON string or boolean.
 */
#include "path_commands.hpp"

#include <filesystem>

#include "posix_path.hpp"

namespace vantelo::bridge {

namespace {

// Leaves start, orderKeys and runText empty, since inline commands use only run.
void addInline(Dispatcher& dispatcher, std::string name,
               std::function<boost::json::value(Call&)> run) {
  dispatcher.add(std::move(name), Command{Execution::Inline, std::move(run), {}, {}, {}});
}

}  // namespace

void registerPathCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context) {
  addInline(dispatcher, "path.resolveDirectory", [context](Call& call) -> boost::json::value {
    // An unknown directory name throws CommandError from HostContext::directory.
    return boost::json::string(context->directory(textArg(call, "directory")).native());
  });
  addInline(dispatcher, "path.join", [](Call& call) -> boost::json::value {
    return boost::json::string(posix_path::join(textListArg(call, "parts")));
  });
  addInline(dispatcher, "path.normalize", [](Call& call) -> boost::json::value {
    return boost::json::string(posix_path::normalize(textArg(call, "path")));
  });
  addInline(dispatcher, "path.resolve", [](Call& call) -> boost::json::value {
    // The host process's current working directory, read at each call, is the base for relative
    // parts.
    return boost::json::string(
        posix_path::resolve(textListArg(call, "parts"), std::filesystem::current_path().native()));
  });
  addInline(dispatcher, "path.basename", [](Call& call) -> boost::json::value {
    auto base = posix_path::basename(textArg(call, "path"));
    const auto ext = optionalTextArg(call, "ext");
    // The suffix is cut only when the name is longer than it: a base of "note.md" with ext ".md"
    // has 7 > 3 and becomes "note", while a base equal to ext, such as ".md", is kept whole.
    if (!ext.empty() && base.size() > ext.size() && base.ends_with(ext)) {
      base.resize(base.size() - ext.size());
    }
    return boost::json::string(base);
  });
  addInline(dispatcher, "path.dirname", [](Call& call) -> boost::json::value {
    return boost::json::string(posix_path::dirname(textArg(call, "path")));
  });
  addInline(dispatcher, "path.extname", [](Call& call) -> boost::json::value {
    return boost::json::string(posix_path::extname(textArg(call, "path")));
  });
  addInline(dispatcher, "path.isAbsolute", [](Call& call) -> boost::json::value {
    return posix_path::isAbsolute(textArg(call, "path"));
  });
}

}  // namespace vantelo::bridge
