#pragma once
// Log lines of one service, each led by its bracketed prefix ("[vaultService]")
// and followed by the details of the event (a path, an id, an error text),
// separated by spaces the way the interface's console prints its arguments.

#include <initializer_list>
#include <string_view>

#include "vantelo/core/engine_commands.hpp"

namespace vantelo::core {

class ServiceLog {
 public:
  ServiceLog(const LogSink& sink, std::string_view prefix) : sink_(sink), prefix_(prefix) {}

  void operator()(std::string_view message,
                  std::initializer_list<std::string_view> details = {}) const;
  const LogSink& sink() const { return sink_; }

 private:
  const LogSink& sink_;
  std::string_view prefix_;
};

inline constexpr std::string_view kVaultService = "vaultService";
inline constexpr std::string_view kPageService = "pageService";

}  // namespace vantelo::core
