#pragma once
// What the dialog commands share in every mode: answers read from the
// dialog-stub file (end-to-end tests run without a person), and the rule that
// whatever the user picks in a dialog joins the scope, so a vault folder
// outside the standard folders becomes readable.

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string_view>

#include "dispatcher.hpp"
#include "host_context.hpp"

namespace vantelo::bridge {

/**
 * The answer the stub file gives for `kind` ("open", "save", "ask", "confirm",
 * "message"). Read anew on every call; a kind it does not name answers like a
 * cancelled dialog (null, or false for questions).
 */
boost::json::value stubAnswer(const std::filesystem::path& stubFile, std::string_view kind);

/** Adds the path (or paths) a picker returned to the scope. */
void grantChosenPaths(Scope& scope, const boost::json::value& answer);

/** Dialog commands without a window: answered from the stub file, or refused. */
void registerStubDialogCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context);

}  // namespace vantelo::bridge
