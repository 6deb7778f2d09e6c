/*
 * Builds the window's configuration record on a separate thread with an 8 MiB stack and hands it
 * back to the caller. buildAppConfig starts the thread, buildOnThread fills a BuildJob with either
 * the record or an exception's message, and the caller joins before reading the job, so the job
 * needs no lock. Any failure ends the process with exit status 1.
 */
#include "app_config.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "identity.hpp"
#include "platform/gtk/page_origin.hpp"

namespace vantelo::app {

namespace {

constexpr std::size_t kConfigStackSize = 8 * 1024 * 1024;

struct BuildJob {
  std::optional<AppConfig> config;
  std::string failure;
};

AppConfig makeConfig() {
  WindowConfig window;
  window.title = std::string(kProductName);
  window.url = std::string(platform::kPageOrigin) + "/index.html";
  // The launch path comes from the command line, read on the main thread.
  return AppConfig{window, bridge::mainWindowPermissions(),
                   assets::AssetTable(assets::embeddedAssets()), std::nullopt};
}

void* buildOnThread(void* raw) {
  auto* job = static_cast<BuildJob*>(raw);
  // An exception must not escape the thread function, so its message is carried back in the job
  // instead.
  try {
    job->config.emplace(makeConfig());
  } catch (const std::exception& error) {
    job->failure = error.what();
  }
  return nullptr;
}

[[noreturn]] void stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace

AppConfig buildAppConfig() {
  BuildJob job;
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, kConfigStackSize) != 0 ||
      pthread_create(&thread, &attributes, buildOnThread, &job) != 0) {
    stop("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attributes);
  pthread_join(thread, nullptr);
  if (!job.config) stop("failed to build the generated configuration: " + job.failure);
  return std::move(*job.config);
}

}  // namespace vantelo::app
