/*
 * Dispatches named engine commands to their handlers. A table built once per EngineCommands maps
 * each name to a lambda that reads its arguments through CommandArgs and calls the registry,
 * lifecycle, entry, trash, page, link or history code with the shared EngineContext. run invokes
 * the handler and then tells any configured PageChanges listener what changed. Before a call, the
 * host can ask which arguments name folders and have them rewritten to resolved paths. When an
 * outside-change receiver is configured, each vault opened replaces the single folder watcher,
 * whose reports pass through reportOutsideChange.
 */
#include "vantelo/core/engine_commands.hpp"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "history/history_commands.hpp"
#include "vault/change_notices.hpp"
#include "vault/command_args.hpp"
#include "vault/engine_context.hpp"
#include "vault/entry_batch.hpp"
#include "vault/link_extraction.hpp"
#include "vault/link_index.hpp"
#include "vault/manifest_entries.hpp"
#include "vault/manifest_rebuild.hpp"
#include "vault/outside_files.hpp"
#include "vault/page_files.hpp"
#include "vault/registry.hpp"
#include "vault/trash.hpp"
#include "vault/vault_layout.hpp"
#include "vault/vault_lifecycle.hpp"
#include "watch/vault_watcher.hpp"

namespace vantelo::core {

namespace {

using Handler =
    std::function<boost::json::value(EngineContext&, const CommandArgs&, const LogSink&)>;

// The arguments that name folders on disk, on their own or as the `path` of a
// vault record; the host checks them against its file-system scope before the
// call runs.
struct PathArgument {
  std::string_view key;
  /** Empty for the argument itself. */
  std::string_view field;
};
// Both pathArguments and withResolvedPaths walk these in this order: args.vaultPath, args.path,
// then args.vault.path.
constexpr PathArgument kPathArguments[] = {{"vaultPath", {}}, {"path", {}}, {"vault", "path"}};

// A value that is absent, not a string, or under a key that is not a record gives null and is
// skipped, not rejected; the handler's own argument checks still apply afterwards.
const boost::json::value* pathValue(const boost::json::object& args, const PathArgument& at) {
  const auto* value = args.if_contains(at.key);
  if (value != nullptr && !at.field.empty()) {
    value = value->is_object() ? value->get_object().if_contains(at.field) : nullptr;
  }
  return value != nullptr && value->is_string() ? value : nullptr;
}

boost::json::value linksOf(const CommandArgs& args) {
  boost::json::array links;
  for (const auto& link : links::extractLinks(args.record("content"), args.text("pageId"))) {
    links.push_back(links::toJson(link));
  }
  return links;
}

struct ListCommand {
  std::string_view key;
  std::string_view failureMessage;
};

// The commands runText serves, and the manifest list each answers with.
const std::unordered_map<std::string_view, ListCommand>& listCommands() {
  // Only these three commands have a text result. The key names the manifest member whose list is
  // answered, and the message is passed along for a failed load.
  static const std::unordered_map<std::string_view, ListCommand> table{
      {"vault.loadVaultPages", {"pages", "Failed to load vault pages:"}},
      {"vault.loadVaultFolders", {"folders", "Failed to load vault folders:"}},
      {"vault.loadVaultTrash", {"trash", "Failed to load vault trash:"}},
  };
  return table;
}

// Each call builds a fresh map; Impl calls it once. Every handler returns a JSON value, and those
// with nothing to answer return null.
std::unordered_map<std::string, Handler> commandTable() {
  using E = EngineContext;
  using A = CommandArgs;
  using L = LogSink;
  return {
      // The vault registry and vault lifecycle.
      {"vault.loadVaultRegistry",
       [](E& e, const A&, const L& l) -> boost::json::value {
         return registry::loadVaultRegistry(e, l);
       }},
      {"vault.saveVaultRegistry",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return registry::saveVaultRegistry(e, l, a.record("registry"));
       }},
      {"vault.registerVault",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         // The vault record must carry text id, name and path; any other fields pass through
         // unchecked.
         return registry::registerVault(e, l, a.recordWithTexts("vault", {"id", "name", "path"}));
       }},
      {"vault.unregisterVault",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return registry::unregisterVault(e, l, a.text("id"));
       }},
      {"vault.markVaultOpened",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return registry::markVaultOpened(e, l, a.text("id"));
       }},
      {"vault.listVaults",
       [](E& e, const A&, const L& l) -> boost::json::value { return registry::listVaults(e, l); }},
      {"vault.deleteVaultData",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return lifecycle::deleteVaultData(e, l, a.vaultPath());
       }},
      {"vault.getVaultMetaDir",
       [](E&, const A& a, const L&) -> boost::json::value {
         // Handlers whose engine parameter is unnamed never touch the engine.
         return boost::json::string(lifecycle::getVaultMetaDir(a.vaultPath()));
       }},
      {"vault.getVaultManifestPath",
       [](E&, const A& a, const L&) -> boost::json::value {
         return boost::json::string(lifecycle::getVaultManifestPath(a.vaultPath()));
       }},
      {"vault.isValidVault",
       [](E& e, const A& a, const L&) -> boost::json::value {
         return lifecycle::isValidVault(e, a.vaultPath());
       }},
      {"vault.createVault",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         // description may be absent or null, which reaches createVault as nullopt.
         return lifecycle::createVault(e, l, a.vaultPath(), a.text("name"),
                                       a.optionalText("description"));
       }},
      {"vault.openVault",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return lifecycle::openVault(e, l, a.vaultPath());
       }},
      {"vault.isOpenElsewhere",
       [](E& e, const A& a, const L&) -> boost::json::value {
         return lifecycle::isOpenElsewhere(e, a.vaultPath());
       }},
      // What other programs left in the vault.
      {"vault.outsideFiles",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::outsideFiles(e, l, a.vaultPath());
       }},
      {"vault.adoptFoundPage",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::adoptFoundPage(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"vault.readConflictCopy",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::readConflictCopy(e, l, a.vaultPath(), a.text("name"));
       }},
      {"vault.mergeManifestCopy",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::mergeManifestCopy(e, l, a.vaultPath(), a.text("name"));
       }},
      {"vault.dismissConflictCopy",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::dismissConflictCopy(e, l, a.vaultPath(), a.text("name"));
       }},
      {"vault.restoreVanishedPages",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::restoreVanishedPages(e, l, a.vaultPath());
       }},
      {"vault.acceptVanishedPages",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return outside::acceptVanishedPages(e, l, a.vaultPath());
       }},
      {"vault.loadVaultInfo",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return lifecycle::loadVaultInfo(e, l, a.vaultPath());
       }},
      {"vault.rebuildManifest",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return rebuild::rebuildManifest(e, l, a.vaultPath());
       }},
      // Page and folder entries, and the trash.
      {"vault.loadVaultPages",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return entries::loadVaultPages(e, l, a.vaultPath());
       }},
      {"vault.savePageReference",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         // Only the page's id is checked to be text; the rest of the record is passed on as given.
         return entries::savePageReference(e, l, a.vaultPath(), a.recordWithTexts("page", {"id"}));
       }},
      {"vault.deletePageReference",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return entries::deletePageReference(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"vault.loadVaultFolders",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return entries::loadVaultFolders(e, l, a.vaultPath());
       }},
      {"vault.saveFolderReference",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return entries::saveFolderReference(e, l, a.vaultPath(),
                                             a.recordWithTexts("folder", {"id"}));
       }},
      {"vault.addEntries",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         // Both lists are fully checked before addEntries is called, so a bad entry in either
         // means the call is never made.
         return entries::addEntries(e, l, a.vaultPath(), a.recordsWithTexts("folders", {"id"}),
                                    a.recordsWithTexts("pages", {"id"}));
       }},
      {"vault.loadVaultTrash",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::loadVaultTrash(e, l, a.vaultPath());
       }},
      {"vault.movePageToTrash",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::movePageToTrash(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"vault.moveFolderToTrash",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::moveFolderToTrash(e, l, a.vaultPath(), a.text("folderId"));
       }},
      {"vault.restoreFromTrash",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::restoreFromTrash(e, l, a.vaultPath(), a.text("itemId"));
       }},
      {"vault.permanentlyDeleteTrashItem",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::permanentlyDeleteTrashItem(e, l, a.vaultPath(), a.text("itemId"));
       }},
      {"vault.emptyTrash",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return trash::emptyTrash(e, l, a.vaultPath());
       }},
      // Pages, folders created from the tree, and the link index.
      {"page.createPage",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         const auto& options = a.record("options");
         // given treats null as absent, so "options" must hold a content record even though the
         // other option fields may be missing.
         const auto content = A::given(options, "content");
         if (!content || !content->is_object()) {
           throw CommandError("page.createPage: argument \"options\" must carry a content tree");
         }
         // icon, iconType and parentId pass as raw optional values without type checks.
         return pages::createPage(e, l, a.vaultPath(), a.text("title"),
                                  {A::given(options, "icon"), A::given(options, "iconType"),
                                   A::given(options, "parentId"), *content});
       }},
      {"page.loadPage",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return pages::loadPage(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"page.savePage",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         const auto& options = a.optionalRecord("options");
         const auto title = A::given(options, "title");
         // A title that is present but not text is dropped rather than rejected.
         return pages::savePage(
             e, l, a.vaultPath(), a.text("pageId"), a.record("content"),
             {title && title->is_string() ? std::optional<std::string_view>(title->get_string())
                                          : std::nullopt,
              A::given(options, "icon"), A::given(options, "iconType")});
       }},
      {"page.deletePage",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return pages::deletePage(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"page.createFolder",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         const auto& options = a.optionalRecord("options");
         return entries::createFolder(e, l, a.vaultPath(), a.text("name"),
                                      {A::given(options, "icon"), A::given(options, "parentId")});
       }},
      {"page.extractLinks",
       [](E&, const A& a, const L&) -> boost::json::value { return linksOf(a); }},
      {"page.loadLinkIndex",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return links::loadLinkIndex(e, l, a.vaultPath());
       }},
      {"page.saveLinkIndex",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         links::saveLinkIndex(e, l, a.vaultPath(), a.record("linkIndex"));
         // Commands with nothing to answer return JSON null.
         return nullptr;
       }},
      {"page.updateLinkIndex",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         links::updateLinkIndex(e, l, a.vaultPath(), a.text("pageId"), a.text("title"),
                                a.record("content"));
         return nullptr;
       }},
      // Page history.
      {"history.list",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return history::listVersions(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"history.read",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         // versionId also accepts a whole-number double through CommandArgs::integer.
         return history::readVersion(e, l, a.vaultPath(), a.text("pageId"), a.integer("versionId"));
       }},
      {"history.restore",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return history::restoreVersion(e, l, a.vaultPath(), a.text("pageId"),
                                        a.integer("versionId"));
       }},
      {"history.deleted",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return history::listDeletedPages(e, l, a.vaultPath());
       }},
      {"history.restoreDeleted",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return history::restoreDeletedPage(e, l, a.vaultPath(), a.text("pageId"));
       }},
      {"history.clear",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         return history::clearHistory(e, l, a.vaultPath());
       }},
      {"history.setBudget",
       [](E& e, const A& a, const L&) -> boost::json::value {
         const auto bytes = a.integer("budgetBytes");
         // Zero and negatives are rejected before the cast, so the unsigned value cannot wrap
         // around.
         if (bytes <= 0) throw CommandError("history.setBudget: budgetBytes must be positive");
         history::setHistoryBudget(e, static_cast<std::uint64_t>(bytes));
         return true;
       }},
      {"page.removeFromLinkIndex",
       [](E& e, const A& a, const L& l) -> boost::json::value {
         links::removeFromLinkIndex(e, l, a.vaultPath(), a.text("pageId"));
         return nullptr;
       }},
  };
}

}  // namespace

struct EngineCommands::Impl {
  Impl(EngineConfig config, std::shared_ptr<fs::FileSystem> fileSystem)
      : engine(std::move(config), std::move(fileSystem)), handlers(commandTable()) {
    // Names are copied out and sorted, so the list does not depend on the map's hash order.
    for (const auto& [name, handler] : handlers) names.push_back(name);
    std::sort(names.begin(), names.end());
    // Without an outside-change receiver, no hook is set and no watcher is ever started. The
    // lambda captures `this`, which stays put because Impl lives behind a unique_ptr.
    if (engine.config.onOutsideChange) {
      engine.vaultOpened = [this](const std::string& folder) { watch(folder); };
    }
  }
  ~Impl() {
    // Before the engine goes: the watcher's thread calls into it.
    std::lock_guard guard(watcherMutex);
    watcher.reset();
  }

  /** Watches the vault opened last; the one before is no longer this window's. */
  void watch(const std::string& folder) {
    std::lock_guard guard(watcherMutex);
    // Opening the folder already watched keeps the running watcher.
    if (watcher && watcher->folder() == folder) return;
    // The old watcher is destroyed before the new one is built, so two never run at once.
    watcher.reset();
    watcher = std::make_unique<watch::VaultWatcher>(
        engine.files, folder,
        watch::VaultWatcher::Hooks{
            [this](const std::filesystem::path& path, const fs::FileStamp& stamp) {
              return engine.store.wroteStamp(path, stamp);
            },
            [this, folder] { return outside::listedPageIds(engine, folder); },
            [this](const OutsideChange& change) { reportOutsideChange(change); }},
        engine.config.watchSettle);
  }

  /**
   * The one place changes from outside pass through: writes are held when
   * pages vanished en masse, history keeps each changed page's new text, then
   * the configured receiver hears of it.
   */
  void reportOutsideChange(const OutsideChange& change) {
    // Writes to the vault's manifest are held before anyone is told of the change.
    if (change.writesHeld) engine.store.holdWrites(vaultManifestPath(change.vaultPath), true);
    // Only changed pages are recorded in history; removed ones are not.
    if (engine.config.history && !change.changed.empty()) {
      // When no vault id is found for the folder, nothing is recorded.
      if (const auto id = outside::vaultId(engine, change.vaultPath)) {
        for (const auto& pageId : change.changed) {
          try {
            engine.config.history->record(
                *id, pageId,
                readVaultFile(engine.files, change.vaultPath,
                              pageFilePath(change.vaultPath, pageId), kMaxJsonFileBytes),
                "outside");
          } catch (const fs::FsError&) {
            // Gone again meanwhile: the next batch reports that.
          }
        }
      }
    }
    if (const auto& listener = engine.config.pageChanges) {
      // Changed and removed ids go out in one call, with changed ones first.
      std::vector<std::string> pages = change.changed;
      pages.insert(pages.end(), change.removed.begin(), change.removed.end());
      if (!pages.empty()) listener->pagesChanged(change.vaultPath, std::move(pages));
      if (change.manifestChanged) listener->pageListChanged(change.vaultPath);
    }
    // This is called last. It is always set here because watchers, and so these reports, exist
    // only when the receiver was configured.
    engine.config.onOutsideChange(change);
  }

  const Handler& handler(std::string_view name) const {
    // The key is copied into a std::string because the map is looked up by std::string.
    const auto found = handlers.find(std::string(name));
    if (found == handlers.end()) throw CommandError("Unknown engine command: " + std::string(name));
    return found->second;
  }

  EngineContext engine;
  std::unordered_map<std::string, Handler> handlers;
  std::vector<std::string> names;
  std::mutex watcherMutex;
  std::unique_ptr<watch::VaultWatcher> watcher;  // guarded by `watcherMutex`
};

EngineCommands::EngineCommands(EngineConfig config, std::shared_ptr<fs::FileSystem> fileSystem)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(fileSystem))) {}

EngineCommands::~EngineCommands() = default;

const std::vector<std::string>& EngineCommands::names() const { return impl_->names; }

std::vector<std::string> EngineCommands::pathArguments(std::string_view name,
                                                       const boost::json::object& args) const {
  // Called only for its throw, so an unknown command is rejected before any path is reported.
  impl_->handler(name);
  std::vector<std::string> paths;
  for (const auto& at : kPathArguments) {
    // For example, {"vaultPath": "/a", "vault": {"path": "/b"}} gives ["/a", "/b"].
    if (const auto* value = pathValue(args, at)) paths.emplace_back(value->get_string());
  }
  return paths;
}

boost::json::object EngineCommands::withResolvedPaths(
    std::string_view name, boost::json::object args,
    const std::function<std::string(const std::string& path)>& resolve) const {
  // Rejects an unknown command before `resolve` is ever called.
  impl_->handler(name);
  for (const auto& at : kPathArguments) {
    const auto* value = pathValue(args, at);
    if (value == nullptr) continue;
    boost::json::string resolved(resolve(std::string(value->get_string())));
    // operator[] never inserts here: pathValue found the key, and for a field it showed the key
    // holds a record.
    auto& slot = at.field.empty() ? args[at.key] : args[at.key].get_object()[at.field];
    slot = std::move(resolved);
  }
  // args was taken by value, so the caller's record keeps the unresolved paths.
  return args;
}

boost::json::value EngineCommands::run(std::string_view name, const boost::json::object& args,
                                       const LogSink& log) {
  // The listener hears of a command only after its handler returns; a throwing command sends no
  // notice.
  auto result = impl_->handler(name)(impl_->engine, CommandArgs(name, args), log);
  if (const auto& listener = impl_->engine.config.pageChanges) {
    tellPageChanges(*listener, name, args, result);
  }
  return result;
}

bool EngineCommands::hasTextResult(std::string_view name) const {
  return listCommands().contains(name);
}

std::shared_ptr<const std::string> EngineCommands::runText(std::string_view name,
                                                           const boost::json::object& args,
                                                           const LogSink& log) {
  const auto found = listCommands().find(name);
  // Null means the command has no text form; hasTextResult answers the same question up front.
  if (found == listCommands().end()) return nullptr;
  // Parsing here makes a missing or relative vaultPath throw CommandError before the manifest is
  // touched.
  const CommandArgs parsed(name, args);
  return entries::loadManifestListText(impl_->engine, ServiceLog(log, kVaultService),
                                       parsed.vaultPath(), found->second.key,
                                       found->second.failureMessage);
}

bool EngineCommands::flush(std::chrono::milliseconds limit) {
  // Only the store's result is returned. The history flush runs afterwards whatever that result
  // was.
  const bool written = impl_->engine.store.flush(limit);
  // Held saves and versions still being compressed reach the history file too.
  if (impl_->engine.config.history) impl_->engine.config.history->flush();
  return written;
}

}  // namespace vantelo::core
