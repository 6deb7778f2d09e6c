/*
 * Builds one log line as "[prefix] message detail detail" and passes it to the sink. When the sink
 * is empty, nothing is built or sent.
 */
#include "vault/service_log.hpp"

#include <string>

namespace vantelo::core {

void ServiceLog::operator()(std::string_view message,
                            std::initializer_list<std::string_view> details) const {
  if (!sink_) return;
  std::string line;
  line.reserve(prefix_.size() + message.size() + 64);
  line.append("[").append(prefix_).append("] ").append(message);
  for (const std::string_view detail : details) line.append(" ").append(detail);
  sink_(line);
}

}  // namespace vantelo::core
