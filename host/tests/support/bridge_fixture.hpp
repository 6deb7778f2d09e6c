/*
 * Gives tests a complete command dispatcher in one object: the constructor builds a host context
 * over a fresh temporary home, builds an engine sharing that context's scope roots and file
 * system, and registers the shared and stub dialog commands on a dispatcher backed by a two-thread
 * pool. Tests then drive it through `invoke` or `invokeWithin`, and read back paths, the context
 * or `openedUris`. The member order matters, since `dispatcher_` takes `pool_` in its initializer.
 */
#pragma once
// A complete headless bridge over a temporary home: the same command set the
// host registers, with a file-system seam the test may replace, and a
// synchronous `invoke` for readable tests. Its scope is the application's:
// the home folder, Documents and the application data, the home protected.

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "bridge/command_set.hpp"
#include "bridge/dialog_answers.hpp"
#include "bridge/dispatcher.hpp"
#include "support/temp_folder.hpp"
#include "vantelo/core/history_store.hpp"
#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::testing {

class BridgeFixture {
 public:
  explicit BridgeFixture(std::shared_ptr<fs::FileSystem> fileSystem = fs::makePosixFileSystem())
      : home_(), outside_(), pool_(2), dispatcher_(pool_) {
    // Only the application data folder is created up front; the history store later points inside
    // it, while Documents is left absent.
    std::filesystem::create_directories(appData());
    context_ = std::make_shared<bridge::HostContext>();
    context_->identity = {"Vantelo", "0.1.1", "com.brask.vantelo", "test shell"};
    context_->directories = {
        {"home", home_.path()}, {"document", documents()}, {"appData", appData()}};
    // The home folder appears in both lists: it is one of the three roots and also the only entry
    // of the second list.
    context_->scope = std::make_shared<bridge::Scope>(
        std::vector<std::filesystem::path>{home_.path(), documents(), appData()},
        std::vector<std::filesystem::path>{home_.path()});
    context_->fileSystem = std::move(fileSystem);
    // Each URI the commands ask to open is recorded in `openedUris` instead of being opened, so a
    // test can assert on it; `reveal` does nothing at all.
    context_->openUri = [this](const std::string& uri) { openedUris.push_back(uri); };
    context_->reveal = [](const std::filesystem::path&) {};
    core::HistoryStoreOptions history;
    history.folder = appData() / "history";
    // The engine receives the same root list as the scope and the same file-system object as the
    // context, so a replaced file system passed to the constructor is seen by both.
    engine_ = std::make_shared<core::EngineCommands>(
        core::EngineConfig{appData(),
                           context_->scope->roots(),
                           {},
                           std::make_shared<core::HistoryStore>(std::move(history))},
        context_->fileSystem);
    // Permissions are set only for the "main" window, which is also the default window of `invoke`
    // and the only window `invokeWithin` uses.
    dispatcher_.setPermissions("main", bridge::mainWindowPermissions());
    bridge::registerSharedCommands(dispatcher_, context_, std::make_shared<bridge::EventHub>(),
                                   engine_);
    bridge::registerStubDialogCommands(dispatcher_, context_);
  }

  bridge::Reply invoke(const std::string& cmd, boost::json::object args = {},
                       const std::string& window = "main") {
    // Capturing the promise by reference is sound here because `get` blocks until the callback has
    // set it; if no reply ever arrives, this call never returns.
    std::promise<bridge::Reply> reply;
    dispatcher_.dispatch(window, cmd, std::move(args),
                         [&reply](bridge::Reply result) { reply.set_value(std::move(result)); });
    return reply.get_future().get();
  }

  /** Like invoke, but gives up after `limit`: nothing when no reply came by then. */
  std::optional<bridge::Reply> invokeWithin(std::chrono::milliseconds limit, const std::string& cmd,
                                            boost::json::object args) {
    // The promise is shared with the callback because, after a timeout, this function returns
    // while the dispatch may still reply later and must not touch a dead stack frame.
    auto reply = std::make_shared<std::promise<bridge::Reply>>();
    auto answer = reply->get_future();
    dispatcher_.dispatch("main", cmd, std::move(args),
                         [reply](bridge::Reply result) { reply->set_value(std::move(result)); });
    if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  const std::filesystem::path& home() const { return home_.path(); }
  std::filesystem::path appData() const { return home_.path() / ".local/share/com.brask.vantelo"; }
  /** A scope root that need not exist. */
  std::filesystem::path documents() const { return home_.path() / "Documents"; }
  const std::filesystem::path& outside() const { return outside_.path(); }
  bridge::HostContext& context() { return *context_; }
  std::shared_ptr<const bridge::HostContext> sharedContext() const { return context_; }
  bridge::Dispatcher& dispatcher() { return dispatcher_; }

  std::vector<std::string> openedUris;

 private:
  TempFolder home_;
  TempFolder outside_;
  bridge::WorkerPool pool_;
  // Declared after `pool_` so the pool is built before the dispatcher takes it and is destroyed
  // after the dispatcher.
  bridge::Dispatcher dispatcher_;
  std::shared_ptr<bridge::HostContext> context_;
  std::shared_ptr<core::EngineCommands> engine_;
};

}  // namespace vantelo::testing
