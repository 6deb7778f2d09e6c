#include "stdio_server.hpp"

#include <condition_variable>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "vantelo/json/json.hpp"

namespace vantelo::bridge {

namespace {

class ReplyWriter {
 public:
  explicit ReplyWriter(std::ostream& out) : out_(out) {}

  void started() {
    std::lock_guard lock(mutex_);
    ++pending_;
  }

  void write(const boost::json::value& id, const Reply& reply) {
    boost::json::object line{{"id", id}};
    if (reply.ok) {
      line["ok"] = reply.value;
    } else {
      line["error"] = reply.error;
    }
    std::lock_guard lock(mutex_);
    out_ << json::stringify(line, 0) << '\n' << std::flush;
  }

  void finished() {
    std::lock_guard lock(mutex_);
    if (--pending_ == 0) drained_.notify_all();
  }

  void waitDrained() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  std::ostream& out_;
  std::mutex mutex_;
  std::condition_variable drained_;
  std::size_t pending_ = 0;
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

int serveJsonLines(Dispatcher& dispatcher, std::istream& in, std::ostream& out) {
  ReplyWriter writer(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    boost::json::value id;
    Request request;
    try {
      request = parseRequest(line, id);
    } catch (const CommandError& error) {
      writer.write(id, Reply::failure(error.what()));
      continue;
    }
    writer.started();
    dispatcher.dispatch(std::move(request.window), std::move(request.cmd), std::move(request.args),
                        [&writer, id = request.id](Reply reply) {
                          writer.write(id, reply);
                          writer.finished();
                        });
  }
  writer.waitDrained();
  return 0;
}

}  // namespace vantelo::bridge
