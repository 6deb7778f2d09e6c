#include "stdio_server.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "vantelo/json/json.hpp"

namespace vantelo::bridge {

namespace {

class ReplyWriter {
 public:
  explicit ReplyWriter(std::ostream& out) : out_(out) {}

  void write(const boost::json::value& id, const Reply& reply) {
    std::string text;
    if (reply.ok && reply.valueText) {
      // The value is text already: written around it, never parsed back.
      text = "{\"id\":" + json::stringify(id, 0) + ",\"ok\":" + *reply.valueText + '}';
    } else {
      boost::json::object line{{"id", id}};
      if (reply.ok) {
        line["ok"] = reply.value;
      } else {
        line["error"] = reply.error;
      }
      text = json::stringify(line, 0);
    }
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
  }

 private:
  std::ostream& out_;
  std::mutex mutex_;
};

// Lines from a descriptor, given up as soon as `stop` is readable: a close
// signal must not wait for the next request line.
class LineSource {
 public:
  LineSource(int input, int stop) : input_(input), stop_(stop) {}

  /** The next line without its "\n"; false at the end of the input or on a stop. */
  bool next(std::string& line) {
    for (;;) {
      if (const auto end = buffer_.find('\n', scanned_); end != std::string::npos) {
        line.assign(buffer_, 0, end);
        buffer_.erase(0, end + 1);
        scanned_ = 0;
        return true;
      }
      scanned_ = buffer_.size();
      if (ended_) {
        if (buffer_.empty()) return false;
        line = std::move(buffer_);
        buffer_.clear();
        return true;
      }
      if (!fill()) return false;
    }
  }

 private:
  // Reads what is available; false when asked to stop.
  bool fill() {
    pollfd fds[2] = {{input_, POLLIN, 0}, {stop_, POLLIN, 0}};
    const nfds_t count = stop_ >= 0 ? 2 : 1;
    if (::poll(fds, count, -1) < 0) {
      if (errno != EINTR) ended_ = true;
      return true;
    }
    if (count == 2 && fds[1].revents != 0) return false;
    char chunk[64 * 1024];
    const ssize_t got = ::read(input_, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ended_ = true;
    }
    return true;
  }

  int input_;
  int stop_;
  std::string buffer_;
  std::size_t scanned_ = 0;
  bool ended_ = false;
};

struct Request {
  boost::json::value id;
  std::string window = "main";
  std::string cmd;
  boost::json::object args;
};

// Parses one line; throws CommandError with a readable reason for bad ones.
Request parseRequest(const std::string& line, boost::json::value& idOut) {
  boost::json::value parsed;
  try {
    parsed = json::parse(line);
  } catch (const json::ParseError& error) {
    throw CommandError(std::string("Malformed request: ") + error.what());
  }
  if (!parsed.is_object()) throw CommandError("Malformed request: expected a JSON object");
  auto& object = parsed.get_object();
  Request request;
  if (const auto* id = object.if_contains("id")) request.id = *id;
  idOut = request.id;
  const auto* cmd = object.if_contains("cmd");
  if (cmd == nullptr || !cmd->is_string()) throw CommandError("Malformed request: missing 'cmd'");
  request.cmd = cmd->get_string();
  if (const auto* window = object.if_contains("window"); window && window->is_string()) {
    request.window = window->get_string();
  }
  if (const auto* args = object.if_contains("args"); args && !args->is_null()) {
    if (!args->is_object()) throw CommandError("Malformed request: 'args' must be an object");
    request.args = args->get_object();
  }
  return request;
}

}  // namespace

int serveJsonLines(Dispatcher& dispatcher, int input, std::ostream& out, int stop) {
  // Replies may arrive after this returns, so the writer lives with them.
  auto writer = std::make_shared<ReplyWriter>(out);
  LineSource source(input, stop);
  std::string line;
  while (source.next(line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    boost::json::value id;
    Request request;
    try {
      request = parseRequest(line, id);
    } catch (const CommandError& error) {
      writer->write(id, Reply::failure(error.what()));
      continue;
    }
    dispatcher.dispatch(std::move(request.window), std::move(request.cmd), std::move(request.args),
                        [writer, id = request.id](Reply reply) { writer->write(id, reply); });
  }
  return 0;
}

}  // namespace vantelo::bridge
