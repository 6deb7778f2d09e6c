#pragma once
// What the command line asks for: the window (default), `--automation` for
// WebDriver control, or the headless `--bridge-stdio`; an optional PATH to
// open at start; or just the help or version text.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantelo::app {

enum class Mode { Window, Automation, BridgeStdio };

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  Mode mode = Mode::Window;
  /** PATH, made absolute against the working directory and normalised. */
  std::optional<std::filesystem::path> launchPath;
  /** Why the line was refused (Action::Error). */
  std::string error;
};

/** Reads the arguments after the program name; relative paths resolve against `workingDir`. */
CommandLine parseCommandLine(std::span<const std::string_view> args,
                             const std::filesystem::path& workingDir);

/** The text `--help` prints. */
std::string usageText();

/** The absolute, lexically normalised form of `path`, without a trailing separator. */
std::filesystem::path normaliseLaunchPath(const std::filesystem::path& path,
                                          const std::filesystem::path& workingDir);

}  // namespace vantelo::app
