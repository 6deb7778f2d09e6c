#pragma once
// One invocation travelling through the bridge: which window sent it, the
// command name, its named arguments, and the log lines it produced on the way.

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::bridge {

/** A refused or failed call; the text travels back to the interface unchanged. */
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/** Collects a call's log lines and echoes each to stderr as it arrives. */
class CallLog {
 public:
  void line(std::string_view text);
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

struct Call {
  std::string window;
  std::string name;
  boost::json::object args;
  CallLog log;
};

/** What goes back to the caller: a value or an error text, plus the call's logs. */
struct Reply {
  bool ok = true;
  boost::json::value value;
  std::string error;
  std::vector<std::string> logs;
  /** When set, the value already written as compact JSON text (then `value` is unused). */
  std::shared_ptr<const std::string> valueText;

  static Reply success(boost::json::value result, std::vector<std::string> logs = {});
  static Reply failure(std::string text, std::vector<std::string> logs = {});
};

using ReplyFn = std::function<void(Reply)>;

/** Text argument `key`; throws CommandError naming the command when missing or ill-typed. */
std::string textArg(const Call& call, std::string_view key);
/** Optional text argument; null and absent both give the fallback. */
std::string optionalTextArg(const Call& call, std::string_view key, std::string fallback = {});
bool boolArg(const Call& call, std::string_view key, bool fallback);
double numberArg(const Call& call, std::string_view key);
/** A list of texts (e.g. `parts`). */
std::vector<std::string> textListArg(const Call& call, std::string_view key);

}  // namespace vantelo::bridge
