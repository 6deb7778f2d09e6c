/*
 * Turns a finished engine command into a page-change notice. A fixed table says, for each command,
 * whether it changed the whole page list or one named page, and where that page's id sits.
 * tellPageChanges looks the command up, requires a text vaultPath argument, and then calls either
 * pageListChanged or pagesChanged with the single id. Commands not in the table, and named-page
 * commands whose id is not found as text, produce no notice.
 */
#include "vault/change_notices.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace vantelo::core {

namespace {

enum class Change { namedPage, pageList };

struct Notice {
  Change change;
  /** Where the page id is, for namedPage: an argument, or a field of an argument or result. */
  std::string_view key;
  std::string_view field;
  // Only page.createPage sets this, so its id is read from the result rather than the arguments.
  bool fromResult = false;
};

const std::unordered_map<std::string_view, Notice>& notices() {
  // An empty field means the key itself holds the id: page.savePage reads args.pageId, while
  // vault.savePageReference reads args.page.id and page.createPage reads result.pageRef.id.
  static const std::unordered_map<std::string_view, Notice> table{
      {"page.createPage", {Change::namedPage, "pageRef", "id", true}},
      {"page.savePage", {Change::namedPage, "pageId", {}}},
      {"page.deletePage", {Change::namedPage, "pageId", {}}},
      {"vault.savePageReference", {Change::namedPage, "page", "id"}},
      {"vault.deletePageReference", {Change::namedPage, "pageId", {}}},
      {"vault.movePageToTrash", {Change::namedPage, "pageId", {}}},
      {"vault.moveFolderToTrash", {Change::pageList, {}, {}}},
      {"vault.restoreFromTrash", {Change::pageList, {}, {}}},
      {"vault.permanentlyDeleteTrashItem", {Change::pageList, {}, {}}},
      {"vault.emptyTrash", {Change::pageList, {}, {}}},
      {"vault.openVault", {Change::pageList, {}, {}}},
      {"vault.createVault", {Change::pageList, {}, {}}},
      {"vault.adoptFoundPage", {Change::namedPage, "pageId", {}}},
      {"vault.restoreVanishedPages", {Change::pageList, {}, {}}},
      {"vault.acceptVanishedPages", {Change::pageList, {}, {}}},
      {"vault.addEntries", {Change::pageList, {}, {}}},
      {"vault.mergeManifestCopy", {Change::pageList, {}, {}}},
      {"vault.rebuildManifest", {Change::pageList, {}, {}}},
      {"history.restore", {Change::namedPage, "pageId", {}}},
      {"history.restoreDeleted", {Change::namedPage, "pageId", {}}},
  };
  return table;
}

const boost::json::string* textAt(const boost::json::object* holder, std::string_view key,
                                  std::string_view field) {
  // A null holder comes from a result that is not a record.
  if (holder == nullptr) return nullptr;
  const auto* value = holder->if_contains(key);
  if (value != nullptr && !field.empty()) {
    // A key whose value is not a record cannot hold the field, so the lookup ends with nothing.
    value = value->is_object() ? value->get_object().if_contains(field) : nullptr;
  }
  // Only a string counts as an id; a number or any other value gives null.
  return value != nullptr && value->is_string() ? &value->get_string() : nullptr;
}

}  // namespace

void tellPageChanges(PageChanges& listener, std::string_view command,
                     const boost::json::object& args, const boost::json::value& result) {
  const auto found = notices().find(command);
  // vaultPath is read for every command before the table hit is checked, and a missing one
  // suppresses the notice.
  const auto* vaultPath = textAt(&args, "vaultPath", {});
  if (found == notices().end() || vaultPath == nullptr) return;
  const Notice& notice = found->second;
  if (notice.change == Change::pageList) {
    listener.pageListChanged(*vaultPath);
    return;
  }
  // if_object gives null for a non-record result, which textAt turns into no notice.
  const auto* holder = notice.fromResult ? result.if_object() : &args;
  const auto* id = textAt(holder, notice.key, notice.field);
  if (id != nullptr) listener.pagesChanged(*vaultPath, {std::string(*id)});
}

}  // namespace vantelo::core
