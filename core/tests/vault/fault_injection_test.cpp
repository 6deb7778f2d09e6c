// A write that fails in any way (cut short, rename refused, disk full,
// permission denied) leaves the previous file as it was, gives the neutral
// result, and leaves no stale state behind: the same call succeeds once the
// disk recovers.

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "vantelo/fs/posix_file_system.hpp"
#include "vault/engine_fixture.hpp"

namespace vantelo::testing {
namespace {

// Adds one lookup helper to the shared engine fixture.
class FaultInjectionTest : public EngineTest {
 protected:
  // Collects the ids with idsOf and searches them in order. Every entry in the list must have a
  // string "id", or idsOf fails.
  bool findIn(const json::value& list, std::string_view id) {
    const auto ids = idsOf(list);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
};

// Runs every fault against every operation, 5 × 7 = 35 rows, each on a freshly created vault. A
// row injects the fault, expects the neutral result, clears the fault, and checks that the watched
// file is byte-identical. The same call must then give something other than the neutral result,
// which proves the failure left nothing stuck.
TEST_F(FaultInjectionTest, FailedWritesKeepThePreviousFileAndTheNeutralResult) {
  using Faulty = fs::testing::FaultyFileSystem;
  using Path = std::filesystem::path;
  struct Fault {
    const char* name;
    // Gets the file system and the operation's fault scope. The disk-full fault ignores the path
    // and limits the whole file system.
    std::function<void(Faulty&, const Path&)> inject;
  };
  const std::vector<Fault> faults = {
      {"write fails after 16 bytes", [](Faulty& f, const Path& p) { f.failWritesAfter(16, p); }},
      {"write fails at once", [](Faulty& f, const Path& p) { f.failWritesAfter(0, p); }},
      {"rename fails", [](Faulty& f, const Path& p) { f.failRenames(p); }},
      {"disk full", [](Faulty& f, const Path&) { f.fillDisk(8); }},
      {"permission denied", [](Faulty& f, const Path& p) { f.denyAccess(p); }},
  };
  struct Operation {
    const char* name;
    // For page.createPage the fault is placed on the vault folder, where the new page file is
    // written. The manifest is the file watched.
    std::function<Path()> faultScope;  // where the fault applies
    std::function<Path()> watched;     // the file that must survive
    std::function<json::object()> args;
    // False for commands that report success as a boolean, null for those that return a record.
    // The second call must give a value that differs from this one.
    json::value neutral;
  };
  // Filled in again for each row. The args lambdas and pageFile capture these by reference and
  // read them only when called, so they must be called after the row's set-up.
  std::string pageId;
  std::string folderId;
  // at() turns a path fixed now into a getter. pageFile, by contrast, must be a lambda because it
  // depends on the pageId of the current row.
  const auto at = [](Path path) { return [path] { return path; }; };
  const auto pageFile = [&] { return vault / (pageId + ".json"); };
  // Every vault command needs vaultPath. registerVault takes its path inside the vault record
  // instead, so it does not use this helper.
  const auto withVault = [this](json::object args) {
    args["vaultPath"] = vaultPath;
    return args;
  };
  const std::vector<Operation> operations = {
      {"vault.savePageReference", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"page", {{"id", pageId}, {"title", "Renamed"}}}});
       },
       false},
      {"vault.movePageToTrash", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"pageId", pageId}});
       },
       nullptr},
      {"vault.moveFolderToTrash", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"folderId", folderId}});
       },
       nullptr},
      {"page.createFolder", at(manifestPath), at(manifestPath),
       [&] {
         return withVault({{"name", "G"}});
       },
       nullptr},
      {"page.createPage", at(vault), at(manifestPath),
       [&] {
         return withVault({{"title", "New"}, {"options", {{"content", titleContent()}}}});
       },
       nullptr},
      {"page.savePage", pageFile, pageFile,
       [&] {
         return withVault({{"pageId", pageId}, {"content", titleContent("changed")}});
       },
       false},
      {"vault.registerVault", at(registryPath), at(registryPath),
       [&] {
         // The registry lives under appData, not in the vault, so this row watches registryPath.
         return json::object{{"vault", {{"id", "v2"}, {"name", "Other"}, {"path", "/other"}}}};
       },
       false},
  };
  for (const auto& fault : faults) {
    for (const auto& operation : operations) {
      SCOPED_TRACE(std::string(fault.name) + " during " + operation.name);
      // Cleared before set-up so that creating the vault, page and folder runs without any fault.
      files->clearFaults();
      // Both folders are removed because the row's second call succeeded and changed them.
      // Examples are a renamed page, a trashed folder or an added registry entry.
      std::filesystem::remove_all(vault);
      std::filesystem::remove_all(appData);
      createVault();
      pageId = std::string(createPage("P").at("id").as_string());
      folderId = std::string(createFolder("F").at("id").as_string());
      const auto scope = operation.faultScope();
      const auto watched = operation.watched();
      // Taken after set-up and before the fault, so it holds the file as the operation found it.
      const auto before = readFile(watched);

      fault.inject(*files, scope);
      // A runtime failure gives the neutral result rather than throwing CommandError, which is
      // reserved for malformed calls.
      EXPECT_EQ(call(operation.name, operation.args()), operation.neutral);
      files->clearFaults();

      EXPECT_EQ(readFile(watched), before);
      // The same arguments, now without a fault, must succeed. For example, the page the failed
      // movePageToTrash left listed can now be trashed.
      EXPECT_NE(call(operation.name, operation.args()), operation.neutral) << "works again";
    }
  }
}

// Counts .json entries directly in the folder, without going into subfolders. The manifest inside
// the metadata folder is therefore not counted, only the page files. A missing folder gives 0.
std::size_t pageFilesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  if (!std::filesystem::exists(folder)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") ++count;
  }
  return count;
}

// A page is created whole or not at all: a file whose entry could not be
// recorded is removed again, and a vault that cannot take the change is
// refused before anything is written.
TEST_F(FaultInjectionTest, CreatePageFailsWholeWhenItsEntryCannotBeRecorded) {
  // arrange breaks the vault after the baseline is taken. options is merged with page content
  // before the call. vaultRemains says whether the vault folder should still exist afterwards.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    json::object options;
    bool vaultRemains;
  };
  // Six ways a vault can refuse a new page: a failed manifest rename, a manifest cut off
  // mid-document, the vault folder removed, access denied to the folder, a manifest with mode
  // 0444, and a parentId naming no folder. Each must give null.
  const std::vector<Case> cases{
      {"manifest write fails", [&] { files->failRenames(manifestPath); }, {}, true},
      {"manifest torn",
       [&] { writeText(manifestPath, R"({"version":"1.0.0","vault":{)"); },
       {},
       true},
      {"vault folder deleted while open", [&] { std::filesystem::remove_all(vault); }, {}, false},
      {"vault denied", [&] { files->denyAccess(vault); }, {}, true},
      {"manifest read-only", [&] { ::chmod(manifestPath.c_str(), 0444); }, {}, true},
      {"parent folder missing",
       [] {},
       {{"parentId", "0b9d6a3e-5f1c-4e2a-9d7b-3c8f1a2b4c5d"}},
       true},
  };
  // The mode of 0444 set by one row is reset to 0644 at the end of that row. The chmod result is
  // ignored, which also covers the row where the vault folder is gone.
  for (const auto& [name, arrange, options, vaultRemains] : cases) {
    SCOPED_TRACE(name);
    files->clearFaults();
    std::filesystem::remove_all(vault);
    createVault();
    // Gives the vault one page file and one manifest entry, so the count and the manifest bytes
    // have something to keep.
    createPage("Existing");
    // Read before arrange(). This is why the "manifest torn" row skips the byte comparison:
    // arrange() itself rewrote the file.
    const auto before = readFile(manifestPath);
    const auto pageFiles = pageFilesIn(vault);
    arrange();

    auto withContent = options;
    withContent["content"] = titleContent();
    EXPECT_TRUE(call("page.createPage",
                     {{"vaultPath", vaultPath}, {"title", "New"}, {"options", withContent}})
                    .is_null());

    // Cleared before the checks, so the checks and the next row's set-up run without faults.
    files->clearFaults();
    EXPECT_EQ(std::filesystem::exists(vault), vaultRemains) << "never recreated";
    if (vaultRemains) {
      // Equal counts mean the new page file was either never written or removed again after its
      // entry could not be recorded.
      EXPECT_EQ(pageFilesIn(vault), pageFiles) << "the page file went again";
      if (std::string(name) != "manifest torn") {
        EXPECT_EQ(readFile(manifestPath), before);
      }
    }
    ::chmod(manifestPath.c_str(), 0644);
  }
}

// Adds a second engine over the same appData and fault-injecting file system, built with a
// one-hour duration in its config. The tests below rely on this engine keeping its changes in
// memory until flush() is called.
class DeferredFaultTest : public FaultInjectionTest {
 protected:
  // The vault and both pages are made through the fixture's engine, so they are on disk before the
  // deferring engine starts.
  void SetUp() override {
    createVault();
    pageId = std::string(createPage("Trashed").at("id").as_string());
    sourceId = std::string(createPage("Source").at("id").as_string());
    // Held in std::optional so it is built only after the vault and pages exist.
    deferring.emplace(core::EngineConfig{appData, {home}, std::chrono::hours(1)}, files);
  }

  // Adds vaultPath to every call and appends each log line to `lines`, so tests can search the log
  // text.
  json::value callDeferring(std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    return deferring->run(name, args,
                          [this](std::string_view line) { lines += std::string(line) + "\n"; });
  }

  std::string pageId;
  std::string sourceId;
  std::string lines;
  std::optional<core::EngineCommands> deferring;
};

// Changes that wait in memory share one document: an edit that failed
// halfway would take the others with it. Each is checked before it changes
// anything, so a failing one drops only itself.
TEST_F(DeferredFaultTest, AFailingDeferredEditDropsOnlyItself) {
  // The link target. The manifest's link index is given a broken entry under this id.
  const std::string target = "2d3e4f5a-6b7c-4d8e-9f0a-1b2c3d4e5f6a";
  // None of the four is a list: a string, a number, an empty object and a boolean.
  for (const auto& bad :
       {json::value("oops"), json::value(1), json::value(json::object{}), json::value(true)}) {
    SCOPED_TRACE(vantelo::json::stringify(bad));
    // Edits the manifest directly on disk, which is why the previous row's changes must already be
    // flushed.
    auto edited = manifest();
    edited["linkIndex"] = json::object{{target, bad}};
    writeText(manifestPath, vantelo::json::stringify(edited, 2));
    // The trash move is accepted (non-null) but only waits in memory at this point.
    ASSERT_FALSE(callDeferring("vault.movePageToTrash", {{"pageId", pageId}}).is_null());

    const json::object link{{"element", "link"}, {"id", "l"}, {"data", {{"targetPageId", target}}}};
    // Saving a page that links to the target makes the engine edit the target's broken link-index
    // entry. That edit is the one that must fail and be dropped.
    callDeferring("page.savePage",
                  {{"pageId", sourceId},
                   {"content", {{"element", "div"}, {"id", "r"}, {"children", {link}}}}});
    // The flush still succeeds, because the failing edit removed only itself from the shared
    // document.
    ASSERT_TRUE(deferring->flush());

    const auto disk = manifest();
    // Exactly one trash item, and it is the trashed page. The acknowledged move survived next to
    // the failed edit.
    EXPECT_EQ(idsOf(disk.at("trash")).size(), 1u);
    EXPECT_EQ(disk.at("trash").at(0).at("originalData").at("id"), json::value(pageId));
    EXPECT_FALSE(findIn(disk.at("pages"), pageId)) << "the acknowledged trash move held";
    EXPECT_EQ(disk.at("linkIndex").at(target), bad) << "nothing repaired behind the user's back";
    // The log names the target id and the reason, so the dropped edit is reported even though the
    // call returned normally.
    EXPECT_NE(lines.find("the entry for " + target + " is not a list"), std::string::npos);
    // Back for the next row.
    ASSERT_EQ(
        callDeferring("vault.restoreFromTrash", {{"itemId", disk.at("trash").at(0).at("id")}}),
        json::value(true));
    // On disk before the next row edits the file, which would otherwise merge.
    ASSERT_TRUE(deferring->flush());
  }
}

// Covers two paths. A deferred change the manifest could never take is refused when called. A
// change that was accepted but whose background write fails is reported on the next call and
// written on a later flush.
TEST_F(DeferredFaultTest, DeferredChangesThatCannotBeWrittenAreRefusedOrReported) {
  // Refused up front: a read-only manifest cannot take a change later either.
  ::chmod(manifestPath.c_str(), 0444);
  // Null at once, with a read-only log line. Nothing is queued that would fail only later.
  EXPECT_TRUE(callDeferring("vault.movePageToTrash", {{"pageId", pageId}}).is_null());
  EXPECT_NE(lines.find("the file or its folder is read-only"), std::string::npos);
  ::chmod(manifestPath.c_str(), 0644);

  // Accepted, then its background write fails: the next call on the vault says so.
  ASSERT_FALSE(callDeferring("vault.movePageToTrash", {{"pageId", pageId}}).is_null());
  // Renames of the manifest now fail, so the pending trash move cannot reach disk and flush()
  // returns false.
  files->failRenames(manifestPath);
  EXPECT_FALSE(deferring->flush());
  // Cleared so the next search sees only what the loadVaultTrash call logged.
  lines.clear();
  // Any later call on the same vault reports that earlier changes are still waiting.
  callDeferring("vault.loadVaultTrash", {});
  EXPECT_NE(lines.find("changes waiting from earlier calls are not on disk yet"), std::string::npos)
      << lines;
  files->clearFaults();
  // The failed flush kept the change in memory, so once faults are cleared it is written, and
  // exactly one trash item is on disk.
  EXPECT_TRUE(deferring->flush());
  EXPECT_EQ(manifest().at("trash").as_array().size(), 1u);
}

/** The real file system, except that `exists` of one path waits until released. */
class GatedFileSystem final : public fs::FileSystem {
 public:
  // gated is the one path whose exists() blocks. Every other path goes straight to the real file
  // system.
  explicit GatedFileSystem(std::filesystem::path gated) : gated_(std::move(gated)) {}
  // Sets the flag under the mutex before notify_all. This wakes every exists() waiting on the
  // gated path, and later calls no longer wait once the flag is set.
  void release() {
    std::lock_guard guard(mutex_);
    released_ = true;
    open_.notify_all();
  }
  // Blocks only for the gated path, and only until release(). The answer itself still comes from
  // the real file system.
  bool exists(const std::filesystem::path& path) override {
    if (path == gated_) {
      std::unique_lock guard(mutex_);
      open_.wait(guard, [&] { return released_; });
    }
    return inner_->exists(path);
  }
  // Every call below delegates unchanged to the real POSIX file system.
  std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) override {
    return inner_->readFile(path, maxBytes);
  }
  fs::FileStamp stamp(const std::filesystem::path& path) override { return inner_->stamp(path); }
  void writeFileAtomic(const std::filesystem::path& path, std::string_view contents) override {
    inner_->writeFileAtomic(path, contents);
  }
  void appendFileSynced(const std::filesystem::path& path, std::string_view contents) override {
    inner_->appendFileSynced(path, contents);
  }
  bool isWritable(const std::filesystem::path& path) override { return inner_->isWritable(path); }
  std::filesystem::path realPath(const std::filesystem::path& path) override {
    return inner_->realPath(path);
  }
  void createDirectories(const std::filesystem::path& path) override {
    inner_->createDirectories(path);
  }
  std::vector<fs::DirEntry> listDirectory(const std::filesystem::path& path) override {
    return inner_->listDirectory(path);
  }
  void remove(const std::filesystem::path& path) override { inner_->remove(path); }
  void removeAll(const std::filesystem::path& path) override { inner_->removeAll(path); }
  bool removeOwnedEntries(const std::filesystem::path& folder, const std::filesystem::path& marker,
                          const std::vector<std::string>& owned) override {
    return inner_->removeOwnedEntries(folder, marker, owned);
  }
  bool isSymlink(const std::filesystem::path& path) override { return inner_->isSymlink(path); }
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    inner_->rename(from, to);
  }

 private:
  // A real POSIX file system, so the gated engine works on the actual temporary folder.
  std::shared_ptr<fs::FileSystem> inner_ = fs::makePosixFileSystem();
  std::filesystem::path gated_;
  std::mutex mutex_;
  std::condition_variable open_;
  bool released_ = false;
};

// A savePageReference is stopped inside its exists() check while it holds the manifest. A flush
// limited to 200 ms must return false within five seconds instead of waiting for it. After
// release, a flush with no limit writes the earlier trash move.
TEST_F(DeferredFaultTest, FlushGivesUpOnAFileAStuckCallHolds) {
  const std::string newId = "3e4f5a6b-7c8d-4e9f-8a1b-2c3d4e5f6a7b";
  auto gated = std::make_shared<GatedFileSystem>(vault / (newId + ".json"));
  core::EngineCommands gatedEngine{core::EngineConfig{appData, {home}, std::chrono::hours(1)},
                                   gated};
  const auto run = [&](std::string_view name, json::object args) {
    args["vaultPath"] = vaultPath;
    return gatedEngine.run(name, args, [](std::string_view) {});
  };
  // Queues a change for the manifest, so the flush has something it cannot write while the
  // manifest is held.
  ASSERT_FALSE(run("vault.movePageToTrash", {{"pageId", pageId}}).is_null());
  // This call stops inside its check of the new entry's file, holding the manifest.
  auto stuck = std::async(std::launch::async, [&] {
    // Checks for the file <newId>.json, which is the gated path, so this call blocks there.
    return run("vault.savePageReference", {{"page", {{"id", newId}, {"title", "N"}}}});
  });
  // Gives the stuck call time to reach the gate before the flush starts. The test depends on this
  // timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  auto flushed = std::async(std::launch::async,
                            [&] { return gatedEngine.flush(std::chrono::milliseconds(200)); });
  // If flush waited for the stuck call, it could not finish within five seconds, because release()
  // comes only afterwards.
  const bool returned = flushed.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "flush waited for the stuck call";
  // Released before get(), so a flush that did wait still ends and the test fails rather than
  // hanging.
  gated->release();
  EXPECT_FALSE(flushed.get()) << "the manifest held by the stuck call was left unwritten";
  // The check passes through to the real file system, finds no <newId>.json, and the reference is
  // refused.
  EXPECT_EQ(stuck.get(), json::value(false));
  EXPECT_TRUE(gatedEngine.flush());
  EXPECT_EQ(manifest().at("trash").as_array().size(), 1u);
}

}  // namespace
}  // namespace vantelo::testing
