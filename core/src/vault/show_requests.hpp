#pragma once
// A second process that finds a vault open elsewhere asks the process that
// holds it to bring its window forward: one short message over a Unix socket
// beside the vault's lock file, in the application's data folder (never in
// the vault, where a sync tool would copy it). The holder answers only
// processes of its own user, and the asker talks only to a socket its own
// user made.

#include <filesystem>
#include <functional>
#include <thread>

namespace vantelo::core {

class ShowRequests {
 public:
  /**
   * Listens at `socketPath` and calls `onRequest` (on its own thread) for each
   * request of the same user. Listens nowhere when the socket cannot be made
   * (a path too long for a socket address, for instance).
   */
  ShowRequests(std::filesystem::path socketPath, std::function<void()> onRequest);
  /** Stops listening and removes the socket. */
  ~ShowRequests();
  ShowRequests(const ShowRequests&) = delete;
  ShowRequests& operator=(const ShowRequests&) = delete;

 private:
  void run();

  const std::filesystem::path path_;
  const std::function<void()> onRequest_;
  int socket_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

/** Asks the process listening at `socketPath` to show its window; true when it said it would. */
bool askToShow(const std::filesystem::path& socketPath);

}  // namespace vantelo::core
