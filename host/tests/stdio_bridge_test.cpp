// Drives `vantelo --bridge-stdio` as a child process, the way integration
// tests and tools use it: JSON lines in, one reply per request out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "support/temp_folder.hpp"
#include "vantelo/json/json.hpp"

// The process environment, walked in start() to pass sanitiser options and PATH on to the child.
extern char** environ;

namespace vantelo::bridge {
namespace {

namespace stdfs = std::filesystem;
using testing::TempFolder;

// Holds the result of one run. exitStatus stays -1 when the child does not end in time. Replies
// are keyed by their id serialised as JSON, so id 3 is "3" and a missing id is "null". lines keeps
// the raw replies in arrival order.
struct Session {
  int exitStatus = -1;
  std::map<std::string, boost::json::object> replies;  // by serialised id
  std::vector<std::string> lines;
};

// One running `vantelo --bridge-stdio`, fed and read line by line.
class Child {
 public:
  // Two pipes: the child reads stdin from in[0] and writes stdout to out[1]. stderr goes to a
  // truncated file so the log can be read afterwards. The child closes the parent's ends, so
  // closing in[1] here reaches it as end of input.
  Child(const std::vector<std::string>& env, const stdfs::path& stderrFile) {
    int in[2];
    int out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // envp points into these strings' buffers, so the copy must stay alive until posix_spawn
    // returns.
    std::vector<std::string> entries = env;
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // VANTELO_EXECUTABLE is a macro naming the program under test.
    std::string exe = VANTELO_EXECUTABLE;
    std::string flag = "--bridge-stdio";
    char* argv[] = {exe.data(), flag.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends; while out[1] stayed open here, read would never see end
    // of file after the child exits.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }

  // Closes stdin first, then kills and reaps any child that waitFor has not already reaped, so no
  // process outlives the test.
  ~Child() {
    closeInput();
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Loops over partial writes; a failed or zero-length write ends the loop without reporting
  // anything.
  void send(const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
      const auto n = write(input_, text.data() + written, text.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }

  void closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  /** The next reply line; empty once the output ends. */
  std::string readLine() {
    // Returns a complete buffered line if there is one, and reads more otherwise. At the end of
    // output the unterminated rest comes back, and after that an empty string, so an empty return
    // marks the end and an empty reply line would look the same.
    for (;;) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        auto line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      char buffer[4096];
      const auto n = read(output_, buffer, sizeof buffer);
      // std::exchange hands back the partial line and leaves the buffer empty for the next call.
      if (n <= 0) return std::exchange(pending_, {});
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  void signal(int number) { kill(pid_, number); }

  /** The exit status, or nothing when the process is still running after `limit`. */
  std::optional<int> waitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      // Polls every 20 ms with WNOHANG. A death by signal becomes 128 plus the signal number, so a
      // process killed by SIGTERM gives 143 and can never be mistaken for a clean 0.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Clearing pid_ stops the destructor from killing or waiting on an id that has already
        // been reaped.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
};

// Each test gets a temporary home with a Documents folder, an outside folder and a scratch folder
// for stderr and stub files.
class StdioBridge : public ::testing::Test {
 protected:
  StdioBridge() { stdfs::create_directories(home_ / "Documents"); }

  std::unique_ptr<Child> start(const std::vector<std::string>& extraEnv = {}) {
    // The child sees only this environment: HOME and the XDG data and config folders inside the
    // temporary home, then sanitiser options and PATH copied from the test's own environment, then
    // any extras.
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
    return std::make_unique<Child>(env, scratch_ / "stderr.txt");
  }

  // Feeds every request, closes stdin and reads replies until the bridge exits.
  Session run(const std::vector<std::string>& requests,
              const std::vector<std::string>& extraEnv = {}) {
    auto child = start(extraEnv);
    std::string input;
    // All requests go in one write, and stdin is closed right after, so the child meets end of
    // input after the last line and must exit on its own.
    for (const auto& request : requests) input += request + "\n";
    child->send(input);
    child->closeInput();
    Session session;
    // Replies are read until the output ends. They may arrive in any order, which is why they are
    // also stored by id.
    for (std::string line; !(line = child->readLine()).empty();) {
      session.lines.push_back(line);
      auto reply = json::parse(line).as_object();
      // A later reply with the same id replaces the earlier one, so a doubled answer shows only in
      // lines.size().
      session.replies[boost::json::serialize(reply.at("id"))] = reply;
    }
    // Gives -1 when the child is still running after 60 s; the destructor then kills it.
    session.exitStatus = child->waitFor(std::chrono::seconds(60)).value_or(-1);
    return session;
  }

  /** Sends one request and reads its reply (the only call in flight). */
  static boost::json::object call(Child& child, const std::string& cmd,
                                  const boost::json::object& args) {
    child.send(request(0, cmd, args) + "\n");
    const auto line = child.readLine();
    EXPECT_FALSE(line.empty()) << cmd;
    // On end of output an empty object comes back, so the caller's contains checks fail instead of
    // at() throwing.
    return line.empty() ? boost::json::object{} : json::parse(line).as_object();
  }

  static std::string request(int id, const std::string& cmd, const boost::json::object& args) {
    // Builds one request line with the keys id, cmd and args.
    return boost::json::serialize(boost::json::object{{"id", id}, {"cmd", cmd}, {"args", args}});
  }

  TempFolder home_;
  TempFolder outside_;
  TempFolder scratch_;
};

// Three sessions, each with a fresh child but the same temporary home, so later sessions see what
// earlier ones wrote. appData is the folder that request 2 must resolve "appData" to.
TEST_F(StdioBridge, AnswersGreetAndFileOperationsLikeTheWindowBridge) {
  const auto file = (home_ / "Documents/note.txt").native();
  const auto appData = (home_ / "data/com.brask.vantelo").native();
  // Requests of one session run concurrently, so the folder is made first.
  const auto setup = run({request(3, "fs.mkdir", {{"path", appData}, {"recursive", true}})});
  // fs.mkdir answers success with a null value and nothing else in the reply.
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
  // Request 4's relative path is written under this folder through baseDir; request 7 in the next
  // session confirms the file is there.
  EXPECT_EQ(session.replies.at("2").at("ok"), boost::json::value(appData));
  EXPECT_EQ(session.replies.at("5"), (boost::json::object{{"id", 5}, {"ok", nullptr}}));

  // The non-ASCII text must come back unchanged, and readDir entries carry a name and three type
  // flags.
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

// Each bad input gets an error reply and the process still exits with 0. The inputs are reads and
// writes outside the scope, two commands the main window may not use, a line that is not JSON, an
// object with no command and a path with an embedded NUL. The non-JSON line has no id, so its
// reply is keyed "null".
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
  // Exactly seven lines: one reply for each input line, none doubled or dropped.
  ASSERT_EQ(session.lines.size(), 7u);
  for (const char* id : {"1", "2", "3", "4", "5", "6", "null"}) {
    ASSERT_TRUE(session.replies.contains(id)) << id;
    EXPECT_TRUE(session.replies.at(id).contains("error")) << id;
  }
  // The error text names both the command and the window it was refused for.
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

// Sixty writes to distinct files in one session: each id is answered once with ok, and each file
// holds its own number, so concurrent handling does not mix requests up.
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

// The stub file sets answers for ask and save. confirm and open have no entry in it and answer
// false and null. Without VANTELO_DIALOG_STUB, ask fails with an error reply.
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

// A logout or `kill` closes the headless bridge like the end of its input:
// changes the engine deferred are written before the process ends.
TEST_F(StdioBridge, SigtermAndSighupFlushDeferredChangesThenExit) {
  // Each signal gets its own vault and child: create the vault, create a page, move it to trash,
  // then signal at once. Exit status 0 means the signal was handled, not fatal, since a fatal
  // signal shows as 128 plus its number. The manifest must then list the trashed page.
  for (const int number : {SIGTERM, SIGHUP}) {
    const auto vault = home_ / ("Vault" + std::to_string(number));
    stdfs::create_directories(vault);
    auto child = start();
    // at holds the shared vaultPath, and args is reset from it before each call so keys from the
    // previous call are not sent again.
    const boost::json::object at{{"vaultPath", vault.native()}};
    auto args = at;
    args["name"] = "Notes";
    ASSERT_TRUE(call(*child, "vault.createVault", args).contains("ok"));
    args = at;
    args["title"] = "Draft";
    args["options"] = {{"content", {{"element", "div"}, {"id", "root"}}}};
    const auto page = call(*child, "page.createPage", args);
    ASSERT_TRUE(page.contains("ok")) << boost::json::serialize(page);
    args = at;
    // The page id comes from the createPage reply's pageRef.
    args["pageId"] = page.at("ok").at("pageRef").at("id");
    ASSERT_TRUE(call(*child, "vault.movePageToTrash", args).contains("ok"));

    child->signal(number);  // before the deferred write's own delay has passed
    const auto status = child->waitFor(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "still running 20 s after signal " << number;
    EXPECT_EQ(*status, 0) << "signal " << number;
    const auto manifest = json::parse(testing::readFile(vault / ".vantelo/vault.json"));
    EXPECT_EQ(manifest.at("trash").as_array().size(), 1u) << "signal " << number;
  }
}

// Stderr goes to the system journal and each line also reaches the web
// console in the reply's logs: what a page says never appears there.
TEST_F(StdioBridge, NoPageTextReachesTheLog) {
  // The secret goes into the page's props, an input's data, a paragraph's children and the save's
  // title option. Saves go to the created page and to a second fixed id, and neither reply may
  // echo the text. stderr must hold the save message and "Page file not found", never the text.
  const std::string secret = "SECRET: my bank PIN is 4321";
  const auto vault = home_ / "Documents" / "Private";
  stdfs::create_directories(vault);
  auto child = start();
  const boost::json::object at{{"vaultPath", vault.native()}};
  auto args = at;
  args["name"] = "Notes";
  ASSERT_TRUE(call(*child, "vault.createVault", args).contains("ok"));
  const boost::json::object content{
      {"element", "div"},
      {"id", "root"},
      {"props", {{"title", secret}}},
      {"children",
       {{{"element", "input"}, {"id", "t"}, {"data", {{"content", secret}}}},
        {{"element", "p"}, {"id", "p"}, {"props", {{"children", secret}}}}}}};
  args = at;
  args["title"] = "Draft";
  args["options"] = {{"content", content}};
  const auto page = call(*child, "page.createPage", args);
  ASSERT_TRUE(page.contains("ok")) << boost::json::serialize(page);
  const auto id = page.at("ok").at("pageRef").at("id");
  for (const auto& pageId : {id, boost::json::value("00000000-0000-4000-8000-000000000000")}) {
    args = at;
    args["pageId"] = pageId;
    args["content"] = content;
    args["options"] = {{"title", secret}};
    const auto saved = call(*child, "page.savePage", args);
    EXPECT_EQ(boost::json::serialize(saved).find("bank PIN"), std::string::npos);
  }
  args = at;
  args["pageId"] = id;
  // The loaded page contains the secret, so its absence from the log does not come from the text
  // never being stored.
  EXPECT_NE(boost::json::serialize(call(*child, "page.loadPage", args)).find(secret),
            std::string::npos);
  // Closing stdin ends the session, and waiting for the exit makes sure stderr is complete before
  // it is read.
  child->closeInput();
  ASSERT_EQ(child->waitFor(std::chrono::seconds(20)), 0);

  const auto log = testing::readFile(scratch_ / "stderr.txt");
  EXPECT_NE(log.find("savePage() writing to file"), std::string::npos) << log;
  EXPECT_NE(log.find("Page file not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("bank PIN"), std::string::npos) << log;
}

// Without user-dirs settings the usual folder names still count as the
// user's folders, so they are protected like any other root.
TEST_F(StdioBridge, UsualUserFoldersAreRootsWithoutUserDirsSettings) {
  // XDG_CONFIG_HOME points inside the temporary home, where no user-dirs file is written. For each
  // usual folder, resolveDirectory must return its path under the temporary home, while a
  // recursive remove must fail and leave the folder in place.
  const std::pair<const char*, const char*> folders[] = {
      {"document", "Documents"}, {"desktop", "Desktop"}, {"download", "Downloads"}};
  std::vector<std::string> requests;
  int id = 0;
  for (const auto& [name, folder] : folders) {
    stdfs::create_directories(home_ / folder);
    // Odd ids resolve and even ids remove; the loop below repeats the same increments to read the
    // replies back.
    requests.push_back(request(++id, "path.resolveDirectory", {{"directory", name}}));
    requests.push_back(
        request(++id, "fs.remove", {{"path", (home_ / folder).native()}, {"recursive", true}}));
  }
  const auto session = run(requests);
  id = 0;
  for (const auto& [name, folder] : folders) {
    EXPECT_EQ(session.replies.at(std::to_string(++id)).at("ok"),
              boost::json::value((home_ / folder).native()))
        << name;
    EXPECT_TRUE(session.replies.at(std::to_string(++id)).contains("error")) << folder;
    EXPECT_TRUE(stdfs::is_directory(home_ / folder)) << folder;
  }
}

}  // namespace
}  // namespace vantelo::bridge
