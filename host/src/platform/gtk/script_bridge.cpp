// Names this file's debug messages, so G_MESSAGES_DEBUG can pick them out.
#define G_LOG_DOMAIN "vantelo-bridge"

#include "script_bridge.hpp"

#include <memory>
#include <string>

#include "bridge/reply_text.hpp"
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

  // The reply goes over as one string the page parses itself (see replyText).
  // The timings show with G_MESSAGES_DEBUG=vantelo-bridge: `received` is when
  // the message arrived, `answered` when the command's result was ready (its
  // run plus any wait for earlier calls on the same files), `serialised`
  // when its text was.
  void send(const std::string& cmd, const std::string& text, gint64 received, gint64 answered,
            gint64 serialised) {
    const gint64 start = g_get_monotonic_time();
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    g_debug("%s: answered in %" G_GINT64_FORMAT " ms, %zu bytes, serialised in %" G_GINT64_FORMAT
            " ms, waited %" G_GINT64_FORMAT
            " ms for the main loop, handed over in %" G_GINT64_FORMAT " ms",
            cmd.c_str(), (answered - received) / 1000, text.size(), (serialised - answered) / 1000,
            (start - serialised) / 1000, (g_get_monotonic_time() - start) / 1000);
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
  std::string name(cmd->get_string());
  const gint64 received = g_get_monotonic_time();
  state->dispatcher->dispatch(
      std::move(window), name, std::move(args), [pending, name, received](bridge::Reply result) {
        // Serialised here, on the worker for disk commands, so a large reply
        // never holds up the main loop; shared so the main-loop task copies
        // nothing.
        const gint64 answered = g_get_monotonic_time();
        auto replyJson = std::make_shared<const std::string>(bridge::replyText(result));
        const gint64 serialised = g_get_monotonic_time();
        runOnMainLoop([pending, name, replyJson, received, answered, serialised] {
          pending->send(name, *replyJson, received, answered, serialised);
        });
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
