#include "reply_text.hpp"

#include "vantelo/json/json.hpp"

namespace vantelo::bridge {

std::string replyText(const Reply& reply) {
  // Written piece by piece so a large result is serialised once, never
  // copied into an enclosing record first.
  std::string text = reply.ok ? "{\"ok\":" : "{\"error\":";
  if (reply.ok && reply.valueText) {
    // One allocation for the whole record: a page list is tens of megabytes.
    std::size_t logBytes = 0;
    for (const auto& line : reply.logs) logBytes += line.size() + 8;
    text.reserve(text.size() + reply.valueText->size() + logBytes + 16);
    text += *reply.valueText;
  } else {
    text += reply.ok ? json::stringify(reply.value, 0)
                     : json::stringify(boost::json::value(reply.error), 0);
  }
  text += ",\"logs\":";
  text += json::stringify(boost::json::array(reply.logs.begin(), reply.logs.end()), 0);
  text += '}';
  return text;
}

}  // namespace vantelo::bridge
