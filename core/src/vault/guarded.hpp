#pragma once
// Storage operations never throw: an unexpected failure is logged with the
// operation's own message and the neutral result is returned.

#include <exception>
#include <string_view>
#include <utility>

#include "vault/service_log.hpp"

namespace vantelo::core {

template <class Result, class Operation>
Result guarded(const ServiceLog& log, std::string_view failureMessage, Result neutral,
               Operation&& operation) {
  try {
    return std::forward<Operation>(operation)();
  } catch (const std::exception& error) {
    log(failureMessage, {error.what()});
    return neutral;
  }
}

}  // namespace vantelo::core
