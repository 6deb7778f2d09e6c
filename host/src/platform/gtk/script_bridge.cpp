#include "script_bridge.hpp"

#include <memory>
#include <string>

#include "main_loop.hpp"
#include "page_origin.hpp"
#include "vantelo/json/json.hpp"

namespace vantelo::platform {

namespace {

constexpr const char* kHandlerName = "vantelo";

struct BridgeState {
  WebKitWebView* view;
  bridge::Dispatcher* dispatcher;
};

std::string replyJson(const bridge::Reply& reply) {
  boost::json::object record;
  if (reply.ok) {
    record["ok"] = reply.value;
  } else {
    record["error"] = reply.error;
  }
  boost::json::array logs;
  for (const auto& line : reply.logs) logs.emplace_back(line);
  record["logs"] = std::move(logs);
  return json::stringify(record, 0);
}

// Owns the references a pending reply needs until it is sent on the main loop.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;

  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void send(const bridge::Reply& result) {
    const auto json = replyJson(result);
    JSCValue* value = jsc_value_new_from_json(context, json.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
};

void refuse(WebKitScriptMessageReply* reply, const std::string& text) {
  webkit_script_message_reply_return_error_message(reply, text.c_str());
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
  auto* state = static_cast<BridgeState*>(data);
  const char* uri = webkit_web_view_get_uri(state->view);
  if (uri == nullptr || !isOwnPage(uri)) {
    refuse(reply, "The bridge only answers pages of " + std::string(kPageOrigin));
    return TRUE;
  }
  std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_json(message, 0), &g_free);
  // The core parser, unlike boost's, accepts the lone surrogates a JavaScript
  // string may hold, so such text reaches the engine instead of being refused.
  boost::json::value parsed;
  try {
    parsed = json::parse(text ? text.get() : "");
  } catch (const json::ParseError&) {
  }
  const auto* record = parsed.if_object();
  const auto* cmd = record ? record->if_contains("cmd") : nullptr;
  if (cmd == nullptr || !cmd->is_string()) {
    refuse(reply, "Malformed bridge message: expected {window, cmd, args}");
    return TRUE;
  }
  std::string window = "main";
  if (const auto* w = record->if_contains("window"); w && w->is_string()) window = w->get_string();
  boost::json::object args;
  if (const auto* a = record->if_contains("args"); a && a->is_object()) args = a->get_object();

  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  state->dispatcher->dispatch(
      std::move(window), std::string(cmd->get_string()), std::move(args),
      [pending](bridge::Reply result) {
        runOnMainLoop([pending, result = std::move(result)] { pending->send(result); });
      });
  return TRUE;
}

}  // namespace

void installScriptBridge(WebKitUserContentManager* manager, WebKitWebView* view,
                         bridge::Dispatcher& dispatcher) {
  auto* state = new BridgeState{view, &dispatcher};
  // The signal must be connected before the handler is registered.
  g_signal_connect_data(
      manager, "script-message-with-reply-received::vantelo", G_CALLBACK(onMessage), state,
      [](gpointer data, GClosure*) { delete static_cast<BridgeState*>(data); }, GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         nullptr);
}

}  // namespace vantelo::platform
