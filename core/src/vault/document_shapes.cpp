/*
 * Checks that a parsed JSON document is a record whose listed members have the expected kind,
 * returning a sentence about the first problem or nothing when it fits. Each public check names
 * its document and lists its fields in order. Only record versus list is tested: unlisted members
 * and the contents of listed ones are not examined.
 */
#include "vault/document_shapes.hpp"

#include <initializer_list>
#include <string_view>

namespace vantelo::core {

namespace {

enum class Kind { record, list };

struct Field {
  std::string_view key;
  Kind kind;
  bool required;
};

std::optional<std::string> shapeProblem(const boost::json::value& document, std::string_view what,
                                        std::initializer_list<Field> fields) {
  if (!document.is_object()) return std::string(what) + " is not a JSON object";
  const auto& record = document.get_object();
  for (const Field& field : fields) {
    const auto* value = record.if_contains(field.key);
    if (value == nullptr) {
      // A missing optional field is skipped, but a present one must still fit; a manifest with
      // "trash": {} gives `manifest has a "trash" that is not a list`.
      if (field.required) return std::string(what) + " has no \"" + std::string(field.key) + "\"";
      continue;
    }
    // A present null fails as well, since it is neither a record nor a list.
    const bool fits = field.kind == Kind::record ? value->is_object() : value->is_array();
    if (!fits) {
      return std::string(what) + " has a \"" + std::string(field.key) + "\" that is not a " +
             (field.kind == Kind::record ? "record" : "list");
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> manifestProblem(const boost::json::value& manifest) {
  return shapeProblem(manifest, "manifest",
                      {{"vault", Kind::record, true},
                       {"pages", Kind::list, true},
                       {"folders", Kind::list, false},
                       {"trash", Kind::list, false},
                       {"linkIndex", Kind::record, false}});
}

std::optional<std::string> registryProblem(const boost::json::value& registry) {
  return shapeProblem(registry, "registry", {{"vaults", Kind::list, true}});
}

std::optional<std::string> pageFileProblem(const boost::json::value& pageFile) {
  return shapeProblem(pageFile, "page file", {{"page", Kind::record, true}});
}

}  // namespace vantelo::core
