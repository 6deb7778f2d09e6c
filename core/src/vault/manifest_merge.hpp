#pragma once
// When a manifest changed on disk while this process held changes to it (a
// second process, a sync tool), the write must not drop what the other side
// added, nor set its whole version aside. The changes this process made since
// it last saw the disk (`base`) are applied again on top of the version now on
// disk, entry by entry: an entry is whole, so one side's page and the other
// side's folder both survive. The link index is never merged: it is derived
// from the page files, so it is built again from them.

#include <boost/json.hpp>
#include <functional>
#include <string_view>

namespace vantelo::core {

/** The link index for the given page entries, from the pages' files. */
using LinkIndexBuilder = std::function<boost::json::object(
    const boost::json::array& pages, const boost::json::object& earlierIndex)>;

/**
 * `theirs` with the per-entry differences between `base` and `ours` applied:
 * entries of `pages`, `folders` and `trash` by id (added, changed, removed),
 * fields of the `vault` record one by one, other keys as a whole. Where both
 * sides changed one entry, ours wins; an entry the other side removed but
 * this side changed is kept, so no edit is lost. `linkIndex` comes from
 * `buildIndex` over the merged pages.
 */
boost::json::object mergeManifest(const boost::json::object& base, const boost::json::object& ours,
                                  const boost::json::object& theirs,
                                  const LinkIndexBuilder& buildIndex);

}  // namespace vantelo::core
