// Drives `vantelo --bridge-stdio` as a child process, the way integration
// tests and tools use it: JSON lines in, one reply per request out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <map>

#include "support/temp_folder.hpp"
#include "vantelo/json/json.hpp"

extern char** environ;

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::TempFolder;

struct Session {
  int exitStatus = -1;
  std::map<std::string, boost::json::object> replies;  // by serialised id
  std::vector<std::string> lines;
};

class StdioBridge : public ::testing::Test {
 protected:
  StdioBridge() { stdfs::create_directories(home_ / "Documents"); }

  // Feeds every request, closes stdin and reads replies until the bridge exits.
  Session run(const std::vector<std::string>& requests,
              const std::vector<std::string>& extraEnv = {}) {
    int in[2];
    int out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch_ / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<std::string> env{"HOME=" + home_.path().native(),
                                 "XDG_DATA_HOME=" + (home_ / "data").native(),
                                 "XDG_CONFIG_HOME=" + (home_ / "config").native()};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.starts_with("ASAN_") || entry.starts_with("UBSAN_") || entry.starts_with("LSAN_") ||
          entry.starts_with("PATH=")) {
        env.push_back(entry);
      }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string exe = VANTELO_EXECUTABLE;
    std::string flag = "--bridge-stdio";
    char* argv[] = {exe.data(), flag.data(), nullptr};

    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);

    std::string input;
    for (const auto& request : requests) input += request + "\n";
    for (std::size_t written = 0; written < input.size();) {
      const auto n = write(in[1], input.data() + written, input.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(in[1]);

    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(out[0]);

    Session session;
    int status = 0;
    waitpid(pid, &status, 0);
    session.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
      session.lines.push_back(output.substr(start, end - start));
      auto reply = json::parse(session.lines.back()).as_object();
      session.replies[boost::json::serialize(reply.at("id"))] = reply;
    }
    return session;
  }

  static std::string request(int id, const std::string& cmd, const boost::json::object& args) {
    return boost::json::serialize(boost::json::object{{"id", id}, {"cmd", cmd}, {"args", args}});
  }

  TempFolder home_;
  TempFolder outside_;
  TempFolder scratch_;
};

TEST_F(StdioBridge, AnswersGreetAndFileOperationsLikeTheWindowBridge) {
  const auto file = (home_ / "Documents/note.txt").native();
  const auto appData = (home_ / "data/com.brask.vantelo").native();
  // Requests of one session run concurrently, so the folder is made first.
  const auto setup = run({request(3, "fs.mkdir", {{"path", appData}, {"recursive", true}})});
  ASSERT_EQ(setup.replies.at("3"), (boost::json::object{{"id", 3}, {"ok", nullptr}}));
  const auto session = run({
      request(1, "greet", {{"name", "Ada"}}),
      request(2, "path.resolveDirectory", {{"directory", "appData"}}),
      request(4, "fs.writeTextFile",
              {{"path", "vaults.json"}, {"contents", "[]"}, {"baseDir", "appData"}}),
      request(5, "fs.writeTextFile", {{"path", file}, {"contents", "héllo"}}),
  });
  ASSERT_EQ(session.exitStatus, 0);
  EXPECT_EQ(session.replies.at("1").at("ok"),
            "Hello, Ada! This greeting comes from Vantelo's native side.");
  EXPECT_EQ(session.replies.at("2").at("ok"), boost::json::value(appData));
  EXPECT_EQ(session.replies.at("5"), (boost::json::object{{"id", 5}, {"ok", nullptr}}));

  const auto again = run({
      request(6, "fs.readTextFile", {{"path", file}}),
      request(7, "fs.exists", {{"path", "vaults.json"}, {"baseDir", "appData"}}),
      request(8, "fs.readDir", {{"path", (home_ / "Documents").native()}}),
  });
  EXPECT_EQ(again.replies.at("6").at("ok"), "héllo");
  EXPECT_EQ(again.replies.at("7").at("ok"), true);
  EXPECT_EQ(
      again.replies.at("8").at("ok"),
      (boost::json::array{
          {{"name", "note.txt"}, {"isDirectory", false}, {"isFile", true}, {"isSymlink", false}}}));
}

TEST_F(StdioBridge, RefusalsAndBadLinesAreErrorRepliesNotCrashes) {
  testing::writeFile(outside_ / "secret.txt", "secret");
  const auto session = run({
      request(1, "fs.readTextFile", {{"path", (outside_ / "secret.txt").native()}}),
      request(2, "fs.writeTextFile",
              {{"path", (outside_ / "new.txt").native()}, {"contents", "x"}}),
      request(3, "process.exit", {}),
      "this is not json",
      R"({"id": 4})",
      request(5, "fs.readTextFile", {{"path", std::string("/tmp/a\0b", 8)}}),
      request(6, "window.close", {}),
  });
  EXPECT_EQ(session.exitStatus, 0);
  ASSERT_EQ(session.lines.size(), 7u);
  for (const char* id : {"1", "2", "3", "4", "5", "6", "null"}) {
    ASSERT_TRUE(session.replies.contains(id)) << id;
    EXPECT_TRUE(session.replies.at(id).contains("error")) << id;
  }
  EXPECT_EQ(session.replies.at("3").at("error"),
            "Command process.exit is not allowed for window main");
  EXPECT_FALSE(stdfs::exists(outside_ / "new.txt"));
  EXPECT_EQ(testing::readFile(outside_ / "secret.txt"), "secret");
}

TEST_F(StdioBridge, LoneSurrogatesFromJavaScriptStringsCrossBothWays) {
  // JSON.stringify writes a lone surrogate as an escape; the reply keeps it.
  const auto session = run({R"({"id": 1, "cmd": "greet", "args": {"name": "\ud83d"}})"});
  ASSERT_EQ(session.lines.size(), 1u);
  EXPECT_NE(session.lines[0].find(R"(Hello, \ud83d!)"), std::string::npos) << session.lines[0];
}

TEST_F(StdioBridge, ServesManyRequestsConcurrentlyAndAnswersEachOnce) {
  std::vector<std::string> requests;
  for (int i = 0; i < 60; ++i) {
    requests.push_back(request(
        i, "fs.writeTextFile",
        {{"path", (home_ / ("f" + std::to_string(i))).native()}, {"contents", std::to_string(i)}}));
  }
  const auto session = run(requests);
  EXPECT_EQ(session.exitStatus, 0);
  ASSERT_EQ(session.lines.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    EXPECT_TRUE(session.replies.at(std::to_string(i)).contains("ok"));
    EXPECT_EQ(testing::readFile(home_ / ("f" + std::to_string(i))), std::to_string(i));
  }
}

TEST_F(StdioBridge, DialogsAreAnsweredFromTheStubFile) {
  const auto stub = scratch_ / "dialogs.json";
  testing::writeFile(stub, R"({"ask": true, "save": "/tmp/export.json"})");
  const auto session = run(
      {
          request(1, "dialog.ask", {{"message", "Sure?"}}),
          request(2, "dialog.confirm", {{"message", "Sure?"}}),
          request(3, "dialog.save", {}),
          request(4, "dialog.open", {{"directory", true}}),
      },
      {"VANTELO_DIALOG_STUB=" + stub.native()});
  EXPECT_EQ(session.replies.at("1").at("ok"), true);
  EXPECT_EQ(session.replies.at("2").at("ok"), false);
  EXPECT_EQ(session.replies.at("3").at("ok"), "/tmp/export.json");
  EXPECT_EQ(session.replies.at("4").at("ok"), nullptr);

  const auto withoutStub = run({request(1, "dialog.ask", {{"message", "Sure?"}})});
  EXPECT_TRUE(withoutStub.replies.at("1").contains("error"));
}

}  // namespace
}  // namespace vantelo::bridge
