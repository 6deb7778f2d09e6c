/*
 * Parses the text of a manifest, registry or page file and checks its shape. The result holds
 * either the document with no problem text, or no document with a problem text. A parse error
 * becomes that problem text instead of escaping as an exception.
 */
#include "vantelo/core/readers.hpp"

#include "vantelo/json/json.hpp"
#include "vault/document_shapes.hpp"

namespace vantelo::core {

namespace {

template <class ShapeCheck>
ReadResult readAs(std::string_view text, ShapeCheck problemOf) {
  try {
    auto document = json::parse(text);
    // A document of the wrong shape is dropped whole, so a caller never gets a document that
    // failed its check.
    if (auto problem = problemOf(document)) return {std::nullopt, *problem};
    return {std::move(document), {}};
  } catch (const json::ParseError& error) {
    return {std::nullopt, error.what()};
  }
}

}  // namespace

ReadResult readManifest(std::string_view text) { return readAs(text, manifestProblem); }
ReadResult readRegistry(std::string_view text) { return readAs(text, registryProblem); }
ReadResult readPageFile(std::string_view text) { return readAs(text, pageFileProblem); }

}  // namespace vantelo::core
