/*
 * Registers two commands: opener.openUrl checks inline that the link has an allowed scheme before
 * handing it to the context's openUri hook, and opener.revealItemInDir runs on the worker pool and
 * passes the scope-checked path to the reveal hook.
 */
#include "opener_commands.hpp"

#include <algorithm>
#include <cctype>

namespace vantelo::bridge {

bool isExternalLink(std::string_view url) {
  std::string lowered(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string_view scheme : {"http:", "https:", "mailto:", "tel:"}) {
    if (std::string_view(lowered).starts_with(scheme)) return true;
  }
  return false;
}

void registerOpenerCommands(Dispatcher& dispatcher, std::shared_ptr<const HostContext> context) {
  dispatcher.add("opener.openUrl",
                 Command{Execution::Inline,
                         [context](Call& call) -> boost::json::value {
                           const auto url = textArg(call, "url");
                           if (!isExternalLink(url)) {
                             throw CommandError("Opening " + url +
                                                " is not allowed: only http, https, mailto and "
                                                "tel links go to the system handler");
                           }
                           context->openUri(url);
                           return nullptr;
                         },
                         {},
                         {},
                         {}});
  dispatcher.add("opener.revealItemInDir",
                 Command{Execution::Worker,
                         [context](Call& call) -> boost::json::value {
                           // It names no order keys, and a path outside the scope throws from
                           // check before reveal runs.
                           context->reveal(context->scope->check(textArg(call, "path")));
                           return nullptr;
                         },
                         {},
                         {},
                         {}});
}

}  // namespace vantelo::bridge
