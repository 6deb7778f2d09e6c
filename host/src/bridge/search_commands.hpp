#pragma once
// The search group: `search.query {vaultPath, query, limit, folderId?}` over the
// core's search service. The vault path is checked against the scope like
// every engine path. Each window's newest query wins: a query still running
// or waiting when a newer one arrives from the same window stops and answers
// `{cancelled: true}`, so typing never queues up stale work.

#include <memory>

#include "dispatcher.hpp"
#include "host_context.hpp"
#include "vantelo/core/search_service.hpp"
#include "worker_pool.hpp"

namespace vantelo::bridge {

void registerSearchCommands(Dispatcher& dispatcher, WorkerPool& pool,
                            std::shared_ptr<const HostContext> context,
                            std::shared_ptr<core::SearchService> search);

}  // namespace vantelo::bridge
