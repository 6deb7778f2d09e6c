#pragma once
// What the engine needs of each file it reads before it works on it. A file
// that parses but lacks this shape is treated like one that does not parse:
// nothing is written over it.

#include <boost/json/value.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantelo::core {

/** A file that parses but cannot be worked on; `what()` says why. */
class ShapeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/**
 * A manifest is a record with a `vault` record and a `pages` list, and, where
 * present, `folders` and `trash` lists and a `linkIndex` record.
 */
std::optional<std::string> manifestProblem(const boost::json::value& manifest);
/** A registry is a record with a `vaults` list. */
std::optional<std::string> registryProblem(const boost::json::value& registry);
/** A page file is a record with a `page` record. */
std::optional<std::string> pageFileProblem(const boost::json::value& pageFile);

}  // namespace vantelo::core
