#pragma once
// Pre-order walk over a content tree, with an explicit stack so that a deeply
// nested tree read from a file cannot exhaust the thread's stack.

#include <boost/json.hpp>
#include <vector>

namespace vantelo::core::links {

/** Calls `visit` with each node record in pre-order: a node, then its children; texts are skipped.
 */
template <class Visit>
void walkNodes(const boost::json::value& root, Visit&& visit) {
  std::vector<const boost::json::value*> pending{&root};
  while (!pending.empty()) {
    const auto* node = pending.back();
    pending.pop_back();
    if (!node->is_object()) continue;
    const auto& record = node->get_object();
    visit(record);
    const auto* children = record.if_contains("children");
    if (children == nullptr || !children->is_array()) continue;
    const auto& list = children->get_array();
    for (auto child = list.rbegin(); child != list.rend(); ++child) pending.push_back(&*child);
  }
}

}  // namespace vantelo::core::links
