// The bridge as the page reaches it: request lines through the headless
// server's parser, the window's permission check, the dispatcher, and the
// argument checking of every command group and of the engine's commands.
//
// Two input forms. Text is a list of request lines `{id, window, cmd, args}`,
// served exactly as `--bridge-stdio` serves them. A first byte of 0 instead
// picks a command with the second byte and an argument shape with the third,
// and the rest (parsed as JSON) becomes the arguments: the whole record,
// merged over a well-formed record, or the value of every argument name the
// commands know.
//
// The host's scope is rooted in /vantelo-fuzz, a folder that does not exist
// on the disk: the scope resolves paths against the real disk (that is what
// it is for), finds nothing below the root, and every file operation then
// lands in a file system held in memory. Nothing here writes to the disk but
// the dialog answers, written once into a fresh temporary folder.
//
// After each input: every request line got exactly one reply, and each reply
// is a JSON record; the file system was never handed a path outside the scope
// but to resolve it, and holds nothing outside it; the home folder and the roots are still
// folders; only web and mail links reached the system opener, and only paths
// in the scope reached the file manager.

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_set.hpp"
#include "bridge/dialog_answers.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/stdio_server.hpp"
#include "hostile_arguments.hpp"
#include "memory_file_system.hpp"
#include "vantelo/json/json.hpp"

namespace {

namespace stdfs = std::filesystem;
using boost::json::object;

const std::string kRoot = "/vantelo-fuzz";
const std::string kHome = kRoot + "/home";
const std::string kDocuments = kHome + "/Documents";
const std::string kAppData = kHome + "/.local/share/com.brask.vantelo";
const std::string kVault = kDocuments + "/vault";

// The commands the headless host registers besides the engine's, and a few
// it must refuse: one it has no window for, one of an unsupported group, and
// one the window's permission set leaves out.
constexpr std::array kBridgeCommands = {
    // file system
    "fs.exists", "fs.mkdir", "fs.readDir", "fs.readFile", "fs.readTextFile", "fs.readTextFileLines",
    "fs.remove", "fs.rename", "fs.writeTextFile",
    // link opener
    "opener.openUrl", "opener.revealItemInDir",
    // path
    "path.resolveDirectory", "path.join", "path.normalize", "path.resolve", "path.basename",
    "path.dirname", "path.extname", "path.isAbsolute",
    // events and application
    "event.listen", "event.unlisten", "event.emit", "event.emitTo", "app.name", "app.version",
    "app.identifier", "app.bundleType", "app.shellVersion", "app.launchPath",
    "app.registerListener", "app.removeListener", "greet",
    // dialogs answered from the stub
    "dialog.open", "dialog.save", "dialog.ask", "dialog.confirm", "dialog.message",
    // refused
    "window.close", "menu.new", "allow_path"};

constexpr std::array kArgumentNames = {
    "path",        "baseDir", "recursive", "contents", "from",     "to",       "url",
    "directory",   "parts",   "ext",       "event",    "eventId",  "id",       "payload",
    "target",      "name",    "vaultPath", "pageId",   "folderId", "itemId",   "title",
    "content",     "options", "page",      "folder",   "vault",    "registry", "linkIndex",
    "description", "pages",   "folders"};

// A record every command can read: the parts each one needs are all there.
object wellFormed() {
  object args = vantelo::fuzz::engineArguments(kVault, kDocuments + "/two");
  for (auto& [key, field] : object{{"path", kDocuments + "/notes.txt"},
                                   {"recursive", false},
                                   {"contents", "text"},
                                   {"from", kDocuments + "/notes.txt"},
                                   {"to", kDocuments + "/moved.txt"},
                                   {"url", "https://example.org/"},
                                   {"directory", "document"},
                                   {"parts", {"a", "b"}},
                                   {"ext", ".txt"},
                                   {"event", "vantelo:fuzz"},
                                   {"eventId", 1},
                                   {"payload", {{"x", 1}}},
                                   {"target", "main"}}) {
    args[key] = std::move(field);
  }
  return args;
}

object argumentsFrom(int shape, const boost::json::value& value) {
  return vantelo::fuzz::hostileArguments(static_cast<vantelo::fuzz::ArgumentShape>(shape), value,
                                         wellFormed(), kArgumentNames);
}

bool isWithin(std::string_view path, std::string_view folder) {
  return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

bool isWebOrMailLink(std::string uri) {
  const auto colon = uri.find(':');
  if (colon == std::string::npos) return false;
  uri.resize(colon);
  for (auto& c : uri) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return uri == "http" || uri == "https" || uri == "mailto" || uri == "tel";
}

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "bridge fault: %s\n", what.c_str());
  std::abort();
}

// The dialog answers live on the real disk (the stub is read from a file),
// in a folder made at start-up; the paths they pick lie in the scope already,
// so a pick never widens it. A plain array: it outlives the exit handlers.
char stubFolder[] = "/tmp/vantelo-fuzz-bridge-XXXXXX";

stdfs::path dialogStub() { return stdfs::path(stubFolder) / "dialogs.json"; }

void removeStubFolder() {
  std::error_code ignored;
  stdfs::remove_all(stubFolder, ignored);
}

// One host per input, as `--bridge-stdio` builds it, over a fresh memory.
class FuzzHost {
 public:
  FuzzHost() : files_(std::make_shared<vantelo::fuzz::MemoryFileSystem>()), dispatcher_(pool()) {
    for (const auto& folder : {kAppData, kDocuments + "/sub"}) files_->createDirectories(folder);
    files_->writeFileAtomic(kDocuments + "/notes.txt", "first line\r\nsecond\n");

    auto context = std::make_shared<vantelo::bridge::HostContext>();
    context->identity = {"Vantelo", "0.1.1", "com.brask.vantelo", "fuzz shell"};
    context->directories = {{"home", kHome}, {"document", kDocuments}, {"appData", kAppData}};
    context->scope = std::make_shared<vantelo::bridge::Scope>(
        std::vector<stdfs::path>{kHome, kDocuments, kAppData}, std::vector<stdfs::path>{kHome});
    context->fileSystem = files_;
    context->openUri = [this](const std::string& uri) { record(openedUris_, uri); };
    context->reveal = [this](const stdfs::path& path) { record(revealed_, path.native()); };
    context->dialogStub = dialogStub();
    context->launchPath = stdfs::path(kVault);
    engine_ = std::make_shared<vantelo::core::EngineCommands>(
        vantelo::core::EngineConfig{kAppData, context->scope->roots()}, files_);
    const vantelo::core::LogSink quiet = [](std::string_view) {};
    engine_->run("vault.createVault", {{"vaultPath", kVault}, {"name", "Fuzz"}}, quiet);

    auto events = std::make_shared<vantelo::bridge::EventHub>();
    // Delivery writes the payload out, as the window does for the page.
    events->setDeliver([](const std::string&, const boost::json::value& payload) {
      (void)vantelo::json::stringify(payload, 0);
    });
    dispatcher_.setPermissions("main", vantelo::bridge::mainWindowPermissions());
    vantelo::bridge::registerSharedCommands(dispatcher_, context, events, engine_);
    vantelo::bridge::registerStubDialogCommands(dispatcher_, context);

    // Resolving a spelling may look anywhere: the scope does that on the disk,
    // and the engine resolves the folders a registry lists to match them.
    files_->watchPaths([this](std::string_view operation, const std::string& path) {
      if (watching_ && operation != "realPath" && !isWithin(path, kHome)) {
        fault(std::string(operation) + " was handed " + path);
      }
    });
    watching_ = true;
  }

  ~FuzzHost() {
    pool().waitIdle();
    engine_->flush();
  }

  vantelo::bridge::Dispatcher& dispatcher() { return dispatcher_; }
  const std::vector<std::string>& engineNames() const { return engine_->names(); }

  /** Waits for every call, then checks what the calls left behind. */
  void checkAfterCalls() {
    pool().waitIdle();
    engine_->flush();
    watching_ = false;
    for (const auto& uri : openedUris_) {
      if (!isWebOrMailLink(uri)) fault("the system opener got " + uri);
    }
    for (const auto& path : revealed_) {
      if (!isWithin(path, kHome)) fault("the file manager was shown " + path);
    }
    checkFolder("/");
    for (const auto& folder : {kHome, kDocuments, kAppData}) {
      if (!isFolder(folder)) fault(folder + " was removed or replaced");
    }
  }

 private:
  static vantelo::bridge::WorkerPool& pool() {
    static vantelo::bridge::WorkerPool workers(2);
    return workers;
  }

  void record(std::vector<std::string>& list, std::string value) {
    std::lock_guard lock(mutex_);
    list.push_back(std::move(value));
  }

  bool isFolder(const std::string& path) {
    const auto parent = stdfs::path(path).parent_path();
    for (const auto& entry : files_->listDirectory(parent)) {
      if (entry.name == stdfs::path(path).filename()) return entry.isDirectory;
    }
    return false;
  }

  // Everything in the memory lies in the scope, or is a folder above it.
  void checkFolder(const std::string& folder) {
    for (const auto& entry : files_->listDirectory(folder)) {
      const auto path = (stdfs::path(folder) / entry.name).native();
      if (isWithin(path, kHome)) continue;
      if (!entry.isDirectory || !isWithin(kHome, path)) fault("created outside the scope: " + path);
      checkFolder(path);
    }
  }

  std::shared_ptr<vantelo::fuzz::MemoryFileSystem> files_;
  vantelo::bridge::Dispatcher dispatcher_;
  std::shared_ptr<vantelo::core::EngineCommands> engine_;
  // Off while the checks below look around the memory themselves.
  std::atomic<bool> watching_ = false;
  std::mutex mutex_;
  std::vector<std::string> openedUris_;
  std::vector<std::string> revealed_;
};

std::size_t requestLines(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++count;
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return count;
}

void serveLines(FuzzHost& host, std::string_view text) {
  const int input = ::memfd_create("requests", 0);
  if (input < 0) fault("memfd_create failed");
  for (std::size_t written = 0; written < text.size();) {
    const auto got = ::write(input, text.data() + written, text.size() - written);
    if (got <= 0) fault("cannot write the requests");
    written += static_cast<std::size_t>(got);
  }
  ::lseek(input, 0, SEEK_SET);
  std::ostringstream out;
  vantelo::bridge::serveJsonLines(host.dispatcher(), input, out);
  ::close(input);
  host.checkAfterCalls();

  std::size_t replies = 0;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line); ++replies) {
    boost::json::value reply;
    try {
      reply = vantelo::json::parse(line);
    } catch (const vantelo::json::ParseError&) {
      fault("a reply is not JSON: " + line);
    }
    const auto* record = reply.if_object();
    if (record == nullptr || !record->contains("id") ||
        record->contains("ok") == record->contains("error")) {
      fault("a reply is not {id, ok} or {id, error}: " + line);
    }
  }
  if (replies != requestLines(text)) {
    fault(std::to_string(requestLines(text)) + " requests got " + std::to_string(replies) +
          " replies");
  }
}

void callShaped(FuzzHost& host, const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  boost::json::value value;
  try {
    value =
        vantelo::json::parse(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
  } catch (const vantelo::json::ParseError&) {
    return;
  }
  std::vector<std::string> names(kBridgeCommands.begin(), kBridgeCommands.end());
  names.insert(names.end(), host.engineNames().begin(), host.engineNames().end());
  std::mutex mutex;
  int replies = 0;
  host.dispatcher().dispatch("main", names[data[1] % names.size()],
                             argumentsFrom(data[2] % 3, value), [&](vantelo::bridge::Reply) {
                               std::lock_guard lock(mutex);
                               ++replies;
                             });
  host.checkAfterCalls();
  if (replies != 1) fault("a call got " + std::to_string(replies) + " replies");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The scope's root must be missing from the disk, or the scope would resolve
  // through whatever is there.
  std::error_code error;
  if (stdfs::exists(kRoot, error) || error) fault(kRoot + " exists on this disk");
  if (::mkdtemp(stubFolder) == nullptr) fault("cannot make a temporary folder");
  std::atexit(removeStubFolder);
  std::ofstream(dialogStub()) << vantelo::json::stringify(
      object{{"open", kDocuments + "/picked"},
             {"save", kDocuments + "/saved.txt"},
             {"ask", true},
             {"confirm", false}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost host;
  if (size > 0 && data[0] == 0) {
    callShaped(host, data, size);
  } else {
    serveLines(host, std::string_view(reinterpret_cast<const char*>(data), size));
  }
  return 0;
}
