/*
 * Turns the arguments after the program name into a CommandLine. Options set the action or the
 * mode, one other argument becomes the normalised launch path, and the first bad argument returns
 * a record with Action::Error and its reason.
 */
#include "command_line.hpp"

namespace vantelo::app {

namespace {

CommandLine refuse(std::string why) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = std::move(why);
  return line;
}

}  // namespace

std::filesystem::path normaliseLaunchPath(const std::filesystem::path& path,
                                          const std::filesystem::path& workingDir) {
  // Purely lexical, so the disk is not consulted: with working folder /home/u, "notes/./" becomes
  // /home/u/notes/ and then, without the empty filename, /home/u/notes.
  auto absolute = (path.is_absolute() ? path : workingDir / path).lexically_normal();
  // "notes/" names the same folder as "notes": answer one spelling.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return absolute;
}

CommandLine parseCommandLine(std::span<const std::string_view> args,
                             const std::filesystem::path& workingDir) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string_view arg : args) {
    // After "--", every argument, even one starting with '-', is taken as PATH; before it, a lone
    // "-" is refused as an unknown option.
    if (!optionsEnded && arg.starts_with('-')) {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        line.action = CommandLine::Action::Help;
      } else if (arg == "--version") {
        // Help wins over version in either order, and mode options still apply alongside either of
        // them.
        if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
      } else if (arg == "--automation") {
        line.mode = Mode::Automation;
      } else if (arg == "--bridge-stdio") {
        line.mode = Mode::BridgeStdio;
      } else {
        return refuse("unknown option '" + std::string(arg) + "'");
      }
      continue;
    }
    if (arg.empty()) return refuse("PATH must not be empty");
    // A second PATH refuses the whole line, and no later argument is examined.
    if (line.launchPath) return refuse("only one PATH may be given");
    line.launchPath = normaliseLaunchPath(std::filesystem::path(arg), workingDir);
  }
  return line;
}

std::string usageText() {
  return "Usage: vantelo [OPTION]... [PATH]\n"
         "Opens the Vantelo window. With PATH, opens the vault in that folder at start;\n"
         "a folder that holds no vault yet is offered for a new vault.\n"
         "\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "      --automation  allow WebDriver to control the window (end-to-end tests)\n"
         "      --bridge-stdio\n"
         "                    no window: answer bridge commands as JSON lines on\n"
         "                    standard input and output\n";
}

}  // namespace vantelo::app
