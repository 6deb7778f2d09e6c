// The command line: modes, PATH normalisation, refusals, and the help and
// version texts that the real executable prints without opening a window.

#include "app/command_line.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <vector>

namespace vantelo::app {
namespace {

using Action = CommandLine::Action;

// One row of the parse table: the arguments, plus the action, mode and absolute launch path that
// parseCommandLine must produce; path stays empty when no folder argument is expected.
struct ParseCase {
  std::vector<std::string_view> args;
  Action action;
  Mode mode;
  std::optional<std::string> path;
};

TEST(CommandLine, ReadsModesAndOnePathMadeAbsoluteAndNormal) {
  // All rows resolve against the working folder "/work". For example, "old/../notes" becomes
  // "/work/notes", ".." climbs to "/", and repeated or trailing slashes collapse. After "--",
  // "--automation" is read as a folder name. Help outranks version in either order, and two
  // folders are an error.
  const std::vector<ParseCase> cases{
      {{}, Action::Run, Mode::Window, std::nullopt},
      {{"--automation"}, Action::Run, Mode::Automation, std::nullopt},
      {{"--bridge-stdio"}, Action::Run, Mode::BridgeStdio, std::nullopt},
      {{"notes"}, Action::Run, Mode::Window, "/work/notes"},
      {{"notes/"}, Action::Run, Mode::Window, "/work/notes"},
      {{"./notes"}, Action::Run, Mode::Window, "/work/notes"},
      {{"old/../notes"}, Action::Run, Mode::Window, "/work/notes"},
      {{".."}, Action::Run, Mode::Window, "/"},
      {{"//srv//notes//"}, Action::Run, Mode::Window, "/srv/notes"},
      {{"/"}, Action::Run, Mode::Window, "/"},
      {{"--automation", "notes"}, Action::Run, Mode::Automation, "/work/notes"},
      {{"notes", "--automation"}, Action::Run, Mode::Automation, "/work/notes"},
      {{"--", "--automation"}, Action::Run, Mode::Window, "/work/--automation"},
      {{"--help"}, Action::Help, Mode::Window, std::nullopt},
      {{"-h", "notes"}, Action::Help, Mode::Window, "/work/notes"},
      {{"--version"}, Action::Version, Mode::Window, std::nullopt},
      {{"--version", "--help"}, Action::Help, Mode::Window, std::nullopt},
      {{"--bogus"}, Action::Error, Mode::Window, std::nullopt},
      {{"-"}, Action::Error, Mode::Window, std::nullopt},
      {{""}, Action::Error, Mode::Window, std::nullopt},
      {{"one", "two"}, Action::Error, Mode::Window, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Quoting each argument makes an empty argument show as '' in the trace of a failing row.
    for (const auto arg : c.args) shown += "'" + std::string(arg) + "' ";
    SCOPED_TRACE(shown);
    const auto line = parseCommandLine(c.args, "/work");
    EXPECT_EQ(line.action, c.action);
    // Error rows only need a non-empty message; their mode and path are not compared.
    if (c.action == Action::Error) {
      EXPECT_FALSE(line.error.empty());
      continue;
    }
    EXPECT_EQ(line.mode, c.mode);
    // ASSERT ends the test before launchPath is dereferenced when its presence differs from the
    // row's.
    ASSERT_EQ(line.launchPath.has_value(), c.path.has_value());
    if (c.path) {
      EXPECT_EQ(line.launchPath->native(), *c.path);
    }
  }
}

// status stays -1 when the pipe cannot be opened or the process did not exit normally.
struct Output {
  std::string text;
  int status = -1;
};

// Runs the real executable with no display at all: had it tried to open a
// window, it would fail with "cannot open the display" instead.
Output runWithoutDisplay(const std::string& args) {
  // Unsetting both display variables makes any window attempt fail. timeout bounds a hung run at
  // 20 s, and 2>&1 captures error messages in the same text.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 " +
                              std::string(VANTELO_EXECUTABLE) + " " + args + " 2>&1";
  Output output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  // fread returns 0 at end of output, which ends the loop.
  while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.text.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A process ended by a signal has no exit code, so it is reported as -1.
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithoutAWindow) {
  const auto help = runWithoutDisplay("--help");
  EXPECT_EQ(help.status, 0) << help.text;
  EXPECT_EQ(help.text, usageText());

  const auto version = runWithoutDisplay("--version");
  EXPECT_EQ(version.status, 0) << version.text;
  EXPECT_EQ(version.text, "Vantelo " VANTELO_VERSION "\n");

  // An unknown option must exit with status 2 and name the option in its message.
  const auto refused = runWithoutDisplay("--no-such-option");
  EXPECT_EQ(refused.status, 2) << refused.text;
  EXPECT_NE(refused.text.find("unknown option '--no-such-option'"), std::string::npos)
      << refused.text;
}

}  // namespace
}  // namespace vantelo::app
