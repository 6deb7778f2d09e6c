#pragma once
// Every JSON file of the engine is read and written through this store.
//
// A session gives one caller exclusive access to one file; sessions on the
// same file are served in the order they were opened, so read-modify-write
// sequences never interleave and writes apply in call order. Files opened with
// Caching::keep (manifests, the registry) stay parsed in memory between
// sessions; each load compares the file's stamp (size, mtime, inode) with the
// cached one and re-reads only when the file changed on disk. A cached
// document is changed in place and written whole; if a change is not written
// successfully the cached copy is dropped, so memory never drifts from disk.

#include <boost/json/value.hpp>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "vantelo/fs/file_system.hpp"
#include "vault/fifo_mutex.hpp"
#include "vault/service_log.hpp"

namespace vantelo::core {

enum class ReadStatus { ok, missing, unreadable, notJson };

/** Working data computed from a cached document; dropped whenever the document is re-read or lost.
 */
struct DerivedData {
  virtual ~DerivedData() = default;
};

class JsonFileStore {
 public:
  enum class Caching { keep, none };
  class Session;

  explicit JsonFileStore(std::shared_ptr<fs::FileSystem> fileSystem);
  ~JsonFileStore();
  JsonFileStore(const JsonFileStore&) = delete;
  JsonFileStore& operator=(const JsonFileStore&) = delete;

  /** Waits for earlier sessions on the same file, then grants access until the session ends. */
  Session open(const std::filesystem::path& path, Caching caching, const ServiceLog& log);

  fs::FileSystem& fileSystem() const { return *fileSystem_; }

 private:
  struct Entry;
  void release(std::shared_ptr<Entry>& entry, const std::string& key);

  std::shared_ptr<fs::FileSystem> fileSystem_;
  std::mutex tableMutex_;
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

class JsonFileStore::Session {
 public:
  Session(Session&& other) noexcept;
  Session& operator=(Session&&) = delete;
  ~Session();

  const std::filesystem::path& path() const { return path_; }

  /**
   * The file's document, or null when it is missing, unreadable or not JSON
   * (status() tells which); a failure logs "Failed to read JSON file:".
   */
  const boost::json::value* load();
  ReadStatus status() const { return status_; }

  /**
   * The loaded document for a change in place. Unless save() then succeeds,
   * the cached copy is dropped when the session ends. Drops derived data.
   */
  boost::json::value& edit();
  /** Like edit(), for the owner of the derived data, who keeps it in step itself. */
  boost::json::value& editKeepingDerived();

  /** Writes the edited document. False (logged "Failed to write JSON file:") leaves the old file.
   */
  bool save();
  /** Writes a whole new document, which becomes the cached one. */
  bool write(boost::json::value document);

  /** Renames the file aside as "<name>.damaged-<time>"; the new path, or nothing (logged) on
   * failure. */
  std::optional<std::filesystem::path> moveAside();

  DerivedData* derived() const;
  void setDerived(std::unique_ptr<DerivedData> data);

 private:
  friend class JsonFileStore;
  Session(JsonFileStore& store, std::shared_ptr<Entry> entry, std::string key,
          std::filesystem::path path, Caching caching, const ServiceLog& log);
  const boost::json::value* readFromDisk();
  bool writeText(const boost::json::value& document);

  JsonFileStore* store_;
  std::shared_ptr<Entry> entry_;
  std::string key_;
  std::filesystem::path path_;
  Caching caching_;
  const ServiceLog* log_;
  ReadStatus status_ = ReadStatus::missing;
  bool editPending_ = false;
};

}  // namespace vantelo::core
