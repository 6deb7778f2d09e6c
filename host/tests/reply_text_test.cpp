/*
 * Checks replyText, which turns a bridge Reply into the one-line JSON record the page parses: "ok"
 * on success or "error" on failure, in both cases followed by a "logs" array. Each expected text
 * is also parsed back to show the output is valid JSON.
 */
#include "bridge/reply_text.hpp"

#include <gtest/gtest.h>

#include "vantelo/json/json.hpp"

namespace vantelo::bridge {
namespace {

// A success whose value is null but whose valueText holds ready-made JSON, so the writer must emit
// that text in place of the null.
Reply textReply(std::string text) {
  auto reply = Reply::success(nullptr);
  reply.valueText = std::make_shared<const std::string>(std::move(text));
  return reply;
}

TEST(ReplyText, WritesTheRecordThePageParses) {
  struct Case {
    const char* name;
    Reply reply;
    const char* text;
  };
  const Case cases[] = {
      {"result and logs",
       Reply::success(boost::json::array{boost::json::object{{"id", "a"}, {"sortIndex", 1.5}}},
                      {"[Vault] opened", "second"}),
       R"({"ok":[{"id":"a","sortIndex":1.5}],"logs":["[Vault] opened","second"]})"},
      {"a null result stays a present ok", Reply::success(nullptr), R"({"ok":null,"logs":[]})"},
      {"failure", Reply::failure("No vault is open", {"[bridge] x"}),
       R"({"error":"No vault is open","logs":["[bridge] x"]})"},
      {"quotes and a lone surrogate are escaped",
       Reply::success(boost::json::string("say \"hi\" \xED\xA0\x80")),
       R"({"ok":"say \"hi\" \ud800","logs":[]})"},
      {"a result given as text is written as it is", textReply("[{\"id\":\"a\"}]"),
       R"({"ok":[{"id":"a"}],"logs":[]})"},
  };
  for (const auto& c : cases) {
    const auto text = replyText(c.reply);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_NO_THROW(json::parse(text)) << c.name;
  }
}

}  // namespace
}  // namespace vantelo::bridge
