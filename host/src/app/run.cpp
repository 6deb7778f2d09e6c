#include "run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app_config.hpp"
#include "bridge/close_down.hpp"
#include "bridge/command_set.hpp"
#include "bridge/dialog_answers.hpp"
#include "bridge/launch_preload.hpp"
#include "bridge/outside_change_event.hpp"
#include "bridge/search_commands.hpp"
#include "bridge/stdio_server.hpp"
#include "close_signals.hpp"
#include "command_line.hpp"
#include "host_directories.hpp"
#include "identity.hpp"
#include "platform/gtk/main_window.hpp"
#include "platform/gtk/system_opener.hpp"
#include "vantelo/core/history_store.hpp"
#include "vantelo/fs/posix_file_system.hpp"

namespace vantelo::app {

namespace {

constexpr unsigned kWorkerThreads = 4;

std::shared_ptr<bridge::HostContext> makeContext(Mode mode) {
  auto context = std::make_shared<bridge::HostContext>();
  context->identity = {std::string(kProductName), std::string(kVersion), std::string(kIdentifier),
                       platform::shellVersion()};
  context->directories = resolveBaseDirectories();
  context->scope = std::make_shared<bridge::Scope>(scopeRoots(context->directories),
                                                   std::vector{context->directories.at("home")});
  context->fileSystem = fs::makePosixFileSystem();
  context->openUri = platform::openWithSystemHandler;
  context->reveal = platform::revealInFileManager;
  // Only the test-facing modes may take dialog answers from a file: a normal
  // run always asks the person at the screen.
  if (const char* stub = std::getenv("VANTELO_DIALOG_STUB"); stub && mode != Mode::Window) {
    context->dialogStub = std::filesystem::path(stub);
  }
  return context;
}

void reportCloseSignal(CloseSignals& signals) {
  if (const auto name = signals.take(); !name.empty()) {
    std::fprintf(stderr, "[host] Closing on %s\n", name.c_str());
  }
}

// The common end of every run mode. When calls are still stuck the worker
// threads cannot be joined: the process ends here, its changes written.
int endProcess(int status, bridge::WorkerPool& pool, core::EngineCommands& engine) {
  if (bridge::finishWork(pool, engine)) return status;
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

int serve(Mode mode, AppConfig config) {
  // Before any thread starts, so a signal finds the handler wherever it lands.
  CloseSignals signals;
  auto context = makeContext(mode);
  context->launchPath = config.launchPath;
  auto events = std::make_shared<bridge::EventHub>();
  const auto& appData = context->directories.at("appData");
  // Page history lives beside the registry, never in a vault a sync tool copies.
  core::HistoryStoreOptions history;
  history.folder = std::filesystem::path(appData) / "history";
  // The search index lives in the user's cache, never in a vault.
  auto search = std::make_shared<core::SearchService>(
      context->directories.at("appCache") / "search", context->fileSystem,
      [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
      });
  core::EngineConfig engineConfig;
  engineConfig.appDataDir = appData;
  engineConfig.protectedRoots = context->scope->roots();
  engineConfig.deferredWriteDelay = core::kApplicationWriteDelay;
  engineConfig.history = std::make_shared<core::HistoryStore>(std::move(history));
  engineConfig.pageChanges = core::pageChangesFor(search);
  engineConfig.lockFolder = std::filesystem::path(appData) / "locks";
  // Only a window can be brought forward; the headless bridge listens for nobody.
  if (mode != Mode::BridgeStdio) engineConfig.onShowRequest = [] { platform::presentMainWindow(); };
  engineConfig.onOutsideChange = [events](const core::OutsideChange& change) {
    events->emit(std::string(bridge::kOutsideChangeEvent), bridge::outsideChangePayload(change));
  };
  auto engine =
      std::make_shared<core::EngineCommands>(std::move(engineConfig), context->fileSystem);
  search->attach(engine);
  bridge::WorkerPool pool(kWorkerThreads);
  bridge::Dispatcher dispatcher(pool);
  dispatcher.setPermissions(config.window.label, std::move(config.permissions));
  bridge::registerSharedCommands(dispatcher, context, events, engine);
  bridge::registerSearchCommands(dispatcher, pool, context, search);

  if (mode == Mode::BridgeStdio) {
    bridge::registerStubDialogCommands(dispatcher, context);
    const int status = bridge::serveJsonLines(dispatcher, STDIN_FILENO, std::cout, signals.fd());
    reportCloseSignal(signals);
    return endProcess(status, pool, *engine);
  }
  // Started before the window, so the read overlaps the interface's start-up.
  bridge::preloadLaunchVault(dispatcher, *context, config.window.label);
  const int status = platform::runMainWindow(
      platform::WindowSetup{config.window, config.assets, mode == Mode::Automation, signals.fd(),
                            [&signals] { reportCloseSignal(signals); }},
      dispatcher, context, *events);
  return endProcess(status, pool, *engine);
}

}  // namespace

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  std::error_code noWorkingDir;
  const CommandLine line = parseCommandLine(args, std::filesystem::current_path(noWorkingDir));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("%s %s\n", std::string(kProductName).c_str(), std::string(kVersion).c_str());
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "vantelo: %s\nTry 'vantelo --help' for more information.\n",
                   line.error.c_str());
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  AppConfig config = buildAppConfig();
  config.launchPath = line.launchPath;
  try {
    return serve(line.mode, std::move(config));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "error while running the application: %s\n", error.what());
    return 1;
  }
}

}  // namespace vantelo::app
