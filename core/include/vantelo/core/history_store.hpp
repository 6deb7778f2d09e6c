#pragma once
// The page history of every vault, one SQLite file per vault id in a folder
// of the application's data (never inside a vault, which a sync tool would
// copy). Recording costs the caller a copy of the text: compression and
// storage run on the store's own thread, and every read first waits for what
// was recorded before it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "vantelo/core/page_history.hpp"

namespace vantelo::core {

struct HistoryStoreOptions {
  /** The folder of the history files (`<app data>/history`), created 0700. */
  std::filesystem::path folder;
  /** Now, in milliseconds since the Unix epoch; the system clock when empty. */
  std::function<std::int64_t()> clock;
  /** Where failures are logged; stderr when empty. */
  std::function<void(std::string_view line)> log;
  /** The most bytes one vault's history may take. */
  std::uint64_t budgetBytes = std::uint64_t{1} << 30;
  /** The least time between two kept saves of one page. */
  std::chrono::milliseconds saveGap{60'000};
  /** A version is stored whole at least every this many versions of a page. */
  int snapshotEvery = 32;
};

class HistoryStore final : public PageHistory {
 public:
  explicit HistoryStore(HistoryStoreOptions options);
  /** Keeps what is still waiting, like flush(). */
  ~HistoryStore() override;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  void record(std::string_view vaultId, std::string_view pageId, std::string_view pageText,
              std::string_view reason) override;
  std::optional<std::string> latest(std::string_view vaultId, std::string_view pageId) override;
  std::vector<PageVersion> versions(std::string_view vaultId, std::string_view pageId) override;
  std::optional<std::string> read(std::string_view vaultId, std::string_view pageId,
                                  std::int64_t versionId) override;
  std::vector<DeletedPage> deletedPages(std::string_view vaultId) override;
  bool clear(std::string_view vaultId) override;
  void setBudget(std::uint64_t bytes) override;
  void flush() override;

  /** The history file of a vault id; empty for an id that cannot name a file. */
  std::filesystem::path fileOf(std::string_view vaultId) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantelo::core
