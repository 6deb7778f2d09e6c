/*
 * The holder listens on a Unix stream socket on a background thread and runs the callback for each
 * connection from the same user that sends the request text, then answers with a short
 * acknowledgement. askToShow is the asking side. The constructor binds, listens and starts the
 * thread last. The destructor wakes the thread through a pipe and joins it, then closes and
 * unlinks the socket. Connections are served one at a time, each with bounded send and receive
 * waits.
 */
#include "vault/show_requests.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace vantelo::core {

namespace {

// The request fits in the 16-byte receive buffer, so a single recv can hold it whole.
constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "ok\n";
// Neither side waits longer for the other: a stuck peer never holds a start-up.
constexpr int kTimeoutMs = 1000;

std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // sun_path must hold the path plus its terminating NUL. A path as long as the field or longer is
  // refused rather than truncated, and so is an empty path.
  if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void limitWaits(int fd) {
  // 1000 ms becomes {1 s, 0 µs}; 1500 would become {1, 500000}.
  const timeval limit{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool sameUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // A failed credential query counts as a different user, so that connection is ignored.
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

/** The message on `fd`, at most as long as a request; empty when none came in time. */
std::string received(int fd) {
  char buffer[16];
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  // A timeout, a closed peer or an error (got <= 0) gives the empty string, which never equals the
  // request or the answer.
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

bool sendAll(int fd, std::string_view text) {
  // MSG_NOSIGNAL keeps a peer that has hung up from raising SIGPIPE in this process. A short send
  // counts as a failure.
  return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

}  // namespace

ShowRequests::ShowRequests(std::filesystem::path socketPath, std::function<void()> onRequest)
    : path_(std::move(socketPath)), onRequest_(std::move(onRequest)) {
  const auto address = addressOf(path_);
  // On any early return socket_ stays -1 and no thread starts, so the object listens nowhere and
  // the destructor still runs cleanly.
  if (!address || ::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  // The lock beside it is ours, so a socket left there is one a killed holder left.
  ::unlink(path_.c_str());
  // A umask of 0177 creates the socket file owner-only (rw-------) from the start, with no moment
  // when others could connect. The old mask is restored right after bind.
  const mode_t before = ::umask(0177);
  const bool bound =
      ::bind(socket_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::umask(before);
  if (!bound || ::listen(socket_, 4) != 0) {
    ::close(socket_);
    socket_ = -1;
    return;
  }
  // The thread starts only after socket_ is listening, because run() uses socket_ and stopPipe_
  // without checking them.
  thread_ = std::thread([this] { run(); });
}

ShowRequests::~ShowRequests() {
  if (thread_.joinable()) {
    const char stop = 1;
    // One byte on the pipe wakes poll in run(), which then returns. Only after the join is it safe
    // to close the socket the thread watches.
    [[maybe_unused]] const auto written = ::write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  if (socket_ >= 0) {
    ::close(socket_);
    ::unlink(path_.c_str());
  }
  // Pipe ends stay -1 when pipe2 failed, so only ends that were opened get closed.
  for (const int fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void ShowRequests::run() {
  for (;;) {
    pollfd watched[2] = {{socket_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // The timeout of -1 blocks until a connection or the stop byte arrives.
    if (::poll(watched, 2, -1) < 0) continue;
    // Stop wins over a pending connection, so shutdown never waits on one last client.
    if (watched[1].revents != 0) return;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    limitWaits(connection);
    // "ok" is sent only after the callback has returned, so an asker that receives it knows the
    // request was handled.
    if (sameUser(connection) && received(connection) == kRequest) {
      onRequest_();
      sendAll(connection, kAnswer);
    }
    ::close(connection);
  }
}

bool askToShow(const std::filesystem::path& socketPath) {
  const auto address = addressOf(socketPath);
  // lstat does not follow a symlink, so a link at this path fails the S_ISSOCK check.
  struct stat info {};
  // Only a socket of this user: anything else there is not the holder.
  if (!address || ::lstat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
      info.st_uid != ::geteuid()) {
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  limitWaits(fd);
  // connect, send and receive are each bounded by the 1000 ms limits. The result is true only for
  // the exact answer text.
  const bool answered =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      sendAll(fd, kRequest) && received(fd) == kAnswer;
  ::close(fd);
  return answered;
}

}  // namespace vantelo::core
