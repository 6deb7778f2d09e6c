#include "vault/json_file_store.hpp"

#include "vantelo/json/json.hpp"
#include "vault/timestamps.hpp"

namespace vantelo::core {

struct JsonFileStore::Entry {
  FifoMutex mutex;
  // Guarded by `mutex`.
  std::optional<boost::json::value> document;
  fs::FileStamp stamp;
  std::unique_ptr<DerivedData> derived;

  void forget() {
    document.reset();
    derived.reset();
  }
};

JsonFileStore::JsonFileStore(std::shared_ptr<fs::FileSystem> fileSystem)
    : fileSystem_(std::move(fileSystem)) {}

JsonFileStore::~JsonFileStore() = default;

JsonFileStore::Session JsonFileStore::open(const std::filesystem::path& path, Caching caching,
                                           const ServiceLog& log) {
  std::string key = path.lexically_normal().string();
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard guard(tableMutex_);
    auto& slot = entries_[key];
    if (!slot) slot = std::make_shared<Entry>();
    entry = slot;
  }
  entry->mutex.lock();
  return Session(*this, std::move(entry), std::move(key), path, caching, log);
}

void JsonFileStore::release(std::shared_ptr<Entry>& entry, const std::string& key) {
  std::lock_guard guard(tableMutex_);
  // Nobody else holds the entry, and nobody can fetch it while the table is
  // locked: an entry without a cached document can go.
  if (entry.use_count() == 2 && !entry->document) entries_.erase(key);
  entry.reset();
}

JsonFileStore::Session::Session(JsonFileStore& store, std::shared_ptr<Entry> entry, std::string key,
                                std::filesystem::path path, Caching caching, const ServiceLog& log)
    : store_(&store),
      entry_(std::move(entry)),
      key_(std::move(key)),
      path_(std::move(path)),
      caching_(caching),
      log_(&log) {}

JsonFileStore::Session::Session(Session&& other) noexcept
    : store_(other.store_),
      entry_(std::move(other.entry_)),
      key_(std::move(other.key_)),
      path_(std::move(other.path_)),
      caching_(other.caching_),
      log_(other.log_),
      status_(other.status_),
      editPending_(other.editPending_) {}

JsonFileStore::Session::~Session() {
  if (!entry_) return;
  if (editPending_ || caching_ == Caching::none) entry_->forget();
  entry_->mutex.unlock();
  store_->release(entry_, key_);
}

const boost::json::value* JsonFileStore::Session::load() {
  Entry& entry = *entry_;
  if (entry.document && caching_ == Caching::keep) {
    try {
      if (store_->fileSystem().stamp(path_) == entry.stamp) {
        status_ = ReadStatus::ok;
        return &*entry.document;
      }
    } catch (const fs::FsError&) {
      // Gone or unreadable now: the fresh read below says which.
    }
  }
  entry.forget();
  return readFromDisk();
}

const boost::json::value* JsonFileStore::Session::readFromDisk() {
  Entry& entry = *entry_;
  fs::FileSystem& files = store_->fileSystem();
  try {
    const fs::FileStamp stamp = files.stamp(path_);
    const std::string text = files.readFile(path_);
    entry.document = json::parse(text);
    entry.stamp = stamp;
    status_ = ReadStatus::ok;
    return &*entry.document;
  } catch (const fs::FsError& error) {
    status_ = files.exists(path_) ? ReadStatus::unreadable : ReadStatus::missing;
    (*log_)("Failed to read JSON file:", {path_.string(), error.what()});
  } catch (const json::ParseError& error) {
    status_ = ReadStatus::notJson;
    (*log_)("Failed to read JSON file:", {path_.string(), error.what()});
  }
  return nullptr;
}

boost::json::value& JsonFileStore::Session::edit() {
  entry_->derived.reset();
  return editKeepingDerived();
}

boost::json::value& JsonFileStore::Session::editKeepingDerived() {
  editPending_ = true;
  return entry_->document.value();
}

bool JsonFileStore::Session::save() {
  const bool written = writeText(entry_->document.value());
  if (written) editPending_ = false;
  return written;
}

bool JsonFileStore::Session::write(boost::json::value document) {
  entry_->forget();
  entry_->document = std::move(document);
  editPending_ = true;
  return save();
}

bool JsonFileStore::Session::writeText(const boost::json::value& document) {
  fs::FileSystem& files = store_->fileSystem();
  try {
    const std::filesystem::path folder = path_.parent_path();
    // Like the interface's writeJson: make the folder first; a failure here
    // shows up as the failed write below.
    try {
      if (!folder.empty() && !files.exists(folder)) files.createDirectories(folder);
    } catch (const fs::FsError&) {
    }
    files.writeFileAtomic(path_, json::stringify(document, 2));
  } catch (const fs::FsError& error) {
    (*log_)("Failed to write JSON file:", {path_.string(), error.what()});
    return false;
  }
  status_ = ReadStatus::ok;
  try {
    entry_->stamp = files.stamp(path_);
  } catch (const fs::FsError&) {
    entry_->forget();  // written, but its stamp is unknown: read it again next time
  }
  return true;
}

std::optional<std::filesystem::path> JsonFileStore::Session::moveAside() {
  std::filesystem::path aside = path_;
  aside += ".damaged-" + nowFileNameTimestamp();
  try {
    store_->fileSystem().rename(path_, aside);
    entry_->forget();
    return aside;
  } catch (const fs::FsError& error) {
    (*log_)("Failed to move damaged file aside:", {path_.string(), error.what()});
    return std::nullopt;
  }
}

DerivedData* JsonFileStore::Session::derived() const { return entry_->derived.get(); }

void JsonFileStore::Session::setDerived(std::unique_ptr<DerivedData> data) {
  entry_->derived = std::move(data);
}

}  // namespace vantelo::core
