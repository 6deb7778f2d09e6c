#include "vault/link_index.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vantelo/json/json.hpp"
#include "vault/backlink_sources.hpp"
#include "vault/document_shapes.hpp"
#include "vault/guarded.hpp"
#include "vault/json_access.hpp"
#include "vault/link_extraction.hpp"
#include "vault/manifest_session.hpp"
#include "vault/vault_layout.hpp"

namespace vantelo::core::links {

namespace {

/** The backlinks one page has in the list of one target. */
struct TargetBacklinks {
  std::string target;
  std::vector<const boost::json::object*> backlinks;
};

bool isFrom(const boost::json::value& backlink, std::string_view pageId) {
  return textAt(backlink, "sourcePageId") == pageId;
}

/** The backlinks from `pageId` in each of the lists that hold some. */
std::vector<TargetBacklinks> backlinksFrom(const boost::json::object& index,
                                           std::string_view pageId,
                                           const BacklinkSources& sources) {
  std::vector<TargetBacklinks> found;
  for (const auto& target : sources.targetsOf(pageId)) {
    const auto* list = index.if_contains(target);
    if (list == nullptr || !list->is_array()) continue;
    TargetBacklinks entry{target, {}};
    for (const auto& backlink : list->get_array()) {
      if (isFrom(backlink, pageId)) entry.backlinks.push_back(&backlink.get_object());
    }
    if (!entry.backlinks.empty()) found.push_back(std::move(entry));
  }
  return found;
}

/** The new backlinks of the page, by target, plus the order in which targets first occur. */
struct FreshBacklinks {
  std::vector<std::pair<std::string, boost::json::object>> inLinkOrder;
  std::unordered_map<std::string, boost::json::array> byTarget;
};

/**
 * A link whose node carries no creation time would get the time of this save,
 * so an unchanged page would change the index on every keystroke. It takes
 * the time of the page's matching backlink (same target, same source node)
 * instead, so an unchanged link keeps the time it was first indexed.
 */
std::string earlierCreationTime(const Link& link, const std::vector<TargetBacklinks>& existing,
                                std::unordered_set<const boost::json::object*>& used) {
  const auto list = std::find_if(existing.begin(), existing.end(), [&](const auto& entry) {
    return entry.target == link.targetPageId;
  });
  if (list == existing.end()) return link.createdAt;
  for (const auto* backlink : list->backlinks) {
    const auto createdAt = textAt(*backlink, "createdAt");
    if (createdAt && textAt(*backlink, "sourceBlockId") == link.sourceBlockId &&
        used.insert(backlink).second) {
      return std::string(*createdAt);
    }
  }
  return link.createdAt;
}

FreshBacklinks freshBacklinks(const std::vector<Link>& links, std::string_view pageId,
                              std::string_view title, const boost::json::value& content,
                              const std::vector<TargetBacklinks>& existing) {
  FreshBacklinks fresh;
  if (links.empty()) return fresh;
  const auto previews = blockPreviews(content);
  std::unordered_set<const boost::json::object*> used;
  for (const Link& link : links) {
    const auto preview = previews.find(link.sourceBlockId);
    boost::json::object backlink{
        {"sourcePageId", pageId},
        {"sourcePageTitle", title},
        {"sourceBlockId", link.sourceBlockId},
        {"sourceBlockPreview", preview == previews.end() ? std::string() : preview->second},
        {"createdAt",
         link.createdAtFromNode ? link.createdAt : earlierCreationTime(link, existing, used)}};
    fresh.byTarget[link.targetPageId].push_back(backlink);
    fresh.inLinkOrder.emplace_back(link.targetPageId, std::move(backlink));
  }
  return fresh;
}

/**
 * Whether the page's backlinks differ from the fresh ones in any list. Where
 * they are the same, the index stays as it is, with no write: the page's
 * backlinks are not moved behind other pages' ones, which would change the
 * file without changing what it records.
 */
bool changesIndex(const std::vector<TargetBacklinks>& existing, const FreshBacklinks& fresh) {
  std::size_t matched = 0;
  for (const auto& [target, backlinks] : existing) {
    const auto added = fresh.byTarget.find(target);
    if (added == fresh.byTarget.end() || added->second.size() != backlinks.size()) return true;
    for (std::size_t i = 0; i < backlinks.size(); ++i) {
      if (added->second[i] != *backlinks[i]) return true;
    }
    ++matched;
  }
  return matched != fresh.byTarget.size();
}

/** Removes the page's backlinks from the given targets' lists and drops lists left empty. */
void dropBacklinks(boost::json::object& index, std::string_view pageId,
                   const std::vector<std::string>& targets) {
  for (const auto& target : targets) {
    auto* list = index.if_contains(target);
    if (list == nullptr) continue;
    auto& backlinks = list->get_array();
    backlinks.erase(std::remove_if(backlinks.begin(), backlinks.end(),
                                   [&](const auto& backlink) { return isFrom(backlink, pageId); }),
                    backlinks.end());
    if (backlinks.empty()) removeKey(index, target);
  }
}

std::vector<std::string> targetsOf(const std::vector<TargetBacklinks>& existing) {
  std::vector<std::string> targets;
  for (const auto& entry : existing) targets.push_back(entry.target);
  return targets;
}

const boost::json::object& indexOf(const boost::json::object& manifest) {
  static const boost::json::object kEmpty;
  const auto* index = manifest.if_contains("linkIndex");
  return index == nullptr ? kEmpty : index->get_object();
}

}  // namespace

boost::json::object loadLinkIndex(EngineContext& engine, const LogSink& sink,
                                  std::string_view vaultPath) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to load link index:", boost::json::object(), [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    return loaded == nullptr ? boost::json::object() : replyCopy(indexOf(*loaded));
  });
}

void saveLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                   const boost::json::object& linkIndex) {
  const ServiceLog log(sink, kPageService);
  guarded(log, "Failed to save link index:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    if (manifest.load() == nullptr) return false;
    manifest.file().edit().get_object()["linkIndex"] = linkIndex;
    return manifest.save();
  });
}

bool updateLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                     std::string_view pageId, std::string_view title,
                     const boost::json::value& content) {
  const ServiceLog log(sink, kPageService);
  return guarded(log, "Failed to update link index:", false, [&] {
    const auto links = extractLinks(content, pageId);
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return true;  // nothing to bring up to date
    const auto& index = indexOf(*loaded);
    auto& sources = backlinkSources(manifest.file(), index);
    const auto existing = backlinksFrom(index, pageId, sources);
    auto fresh = freshBacklinks(links, pageId, title, content, existing);
    if (!changesIndex(existing, fresh)) return true;
    // Checked before anything changes: this edit waits in memory alongside
    // other acknowledged changes, and one that failed halfway would take
    // them all with it when the document is read again.
    for (const auto& [target, backlinks] : fresh.byTarget) {
      const auto* list = index.if_contains(target);
      if (list != nullptr && !list->is_array()) {
        log("Failed to update link index:",
            {"the entry for " + target + " is not a list", manifest.file().path().string()});
        return false;
      }
    }
    const auto targets = targetsOf(existing);
    auto& edited = manifest.editDeferred();
    if (!edited.contains("linkIndex")) edited["linkIndex"] = boost::json::object();
    auto& writable = edited["linkIndex"].get_object();
    dropBacklinks(writable, pageId, targets);
    std::vector<std::string> newTargets;
    for (auto& [target, backlink] : fresh.inLinkOrder) {
      listAt(writable, target).push_back(std::move(backlink));
      if (std::find(newTargets.begin(), newTargets.end(), target) == newTargets.end()) {
        newTargets.push_back(target);
      }
    }
    sources.setTargets(pageId, std::move(newTargets));
    return manifest.saveDeferred();
  });
}

void removeFromLinkIndex(EngineContext& engine, const LogSink& sink, std::string_view vaultPath,
                         std::string_view pageId) {
  const ServiceLog log(sink, kPageService);
  guarded(log, "Failed to remove from link index:", false, [&] {
    ManifestSession manifest(engine, vaultPath, log);
    const auto* loaded = manifest.load();
    if (loaded == nullptr) return false;
    const auto& index = indexOf(*loaded);
    auto& sources = backlinkSources(manifest.file(), index);
    const auto targets = targetsOf(backlinksFrom(index, pageId, sources));
    if (targets.empty() && !index.contains(pageId)) return true;
    // edit() first writes what waits and throws if that fails: the sources
    // change only after it, so they never run ahead of the document.
    auto& writable = manifest.edit()["linkIndex"].get_object();
    if (const auto* ownList = writable.if_contains(pageId)) sources.forgetTarget(pageId, *ownList);
    removeKey(writable, pageId);
    dropBacklinks(writable, pageId, targets);
    sources.setTargets(pageId, {});
    return manifest.save();
  });
}

boost::json::object builtLinkIndex(fs::FileSystem& files, std::string_view vaultPath,
                                   const boost::json::array& pages,
                                   const boost::json::object& earlierIndex) {
  boost::json::object index;
  const BacklinkSources sources(earlierIndex);
  for (const auto& entry : pages) {
    const auto pageId = textAt(entry, "id");
    if (!pageId || !isEngineId(*pageId)) continue;
    boost::json::value pageFile;
    try {
      pageFile = json::parse(
          readVaultFile(files, vaultPath, pageFilePath(vaultPath, *pageId), kMaxJsonFileBytes));
    } catch (const std::exception&) {
      continue;  // missing or damaged: it links nowhere
    }
    if (pageFileProblem(pageFile)) continue;
    const auto& page = pageFile.at("page");
    const auto* content = page.get_object().if_contains("content");
    if (content == nullptr) continue;
    const auto title = textAt(entry, "title").value_or(textAt(page, "title").value_or(""));
    const auto existing = backlinksFrom(earlierIndex, *pageId, sources);
    auto fresh =
        freshBacklinks(extractLinks(*content, *pageId), *pageId, title, *content, existing);
    for (auto& [target, backlink] : fresh.inLinkOrder) {
      listAt(index, target).push_back(std::move(backlink));
    }
  }
  return index;
}

}  // namespace vantelo::core::links
