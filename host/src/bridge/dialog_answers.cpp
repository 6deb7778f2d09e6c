/*
 * Answers dialog commands from a JSON stub file when no window exists, and adds the paths such
 * answers pick to the scope.
 */
#include "dialog_answers.hpp"

#include <fstream>
#include <sstream>

namespace vantelo::bridge {

boost::json::value stubAnswer(const std::filesystem::path& stubFile, std::string_view kind) {
  std::ifstream in(stubFile, std::ios::binary);
  if (!in) throw CommandError("Cannot read the dialog stub " + stubFile.native());
  std::stringstream text;
  text << in.rdbuf();
  boost::system::error_code error;
  auto parsed = boost::json::parse(text.str(), error);
  if (error || !parsed.is_object()) {
    throw CommandError("The dialog stub " + stubFile.native() + " is not a JSON object");
  }
  if (const auto* answer = parsed.get_object().if_contains(kind)) return *answer;
  // A missing key reads as a cancelled dialog: false for ask or confirm, null for open, save and
  // message.
  return kind == "ask" || kind == "confirm" ? boost::json::value(false) : nullptr;
}

// A cancelled picker answers null, which adds nothing; non-text items in a list are skipped.
void grantChosenPaths(Scope& scope, const boost::json::value& answer) {
  if (answer.is_string()) scope.allow(answer.get_string());
  if (answer.is_array()) {
    for (const auto& path : answer.get_array()) {
      if (path.is_string()) scope.allow(path.get_string());
    }
  }
}

void registerStubDialogCommands(Dispatcher& dispatcher,
                                std::shared_ptr<const HostContext> context) {
  for (const std::string_view kind : {"open", "save", "ask", "confirm", "message"}) {
    dispatcher.add(
        "dialog." + std::string(kind),
        Command{Execution::Worker,
                [context, kind](Call& call) -> boost::json::value {
                  // Without VANTELO_DIALOG_STUB the command is refused rather than answered, so a
                  // headless run never invents a choice.
                  if (!context->dialogStub) {
                    throw CommandError(call.name + " needs a window (no dialog stub is set)");
                  }
                  auto answer = stubAnswer(*context->dialogStub, kind);
                  // Only the pickers widen the scope; questions and messages return their answer
                  // unchanged.
                  if (kind == "open" || kind == "save") {
                    grantChosenPaths(*context->scope, answer);
                  }
                  return answer;
                },
                {},
                {},
                {}});
  }
}

}  // namespace vantelo::bridge
