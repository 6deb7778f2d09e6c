/*
 * Provides a test file system that behaves like the POSIX one but can be made to fail. The real
 * POSIX implementation is built over a FaultySystemCalls object, and every file operation is
 * forwarded to it unchanged. Faults are injected below it, at the system call layer, so the
 * production code paths themselves meet short writes, failed renames, a full disk, denied access
 * or a simulated crash. Each fault setter copies the current settings, changes its own fields and
 * stores them back, so faults set one after another stay in force together until clearFaults
 * resets them.
 */
#include "support/faulty_file_system.hpp"

#include "support/faulty_system_calls.hpp"

namespace vantelo::fs::testing {

// inner_ is built from calls_, so calls_ must stay declared before inner_; members initialize in
// declaration order, not in initializer-list order.
FaultyFileSystem::FaultyFileSystem()
    : calls_(std::make_shared<FaultySystemCalls>()), inner_(makePosixFileSystem(calls_)) {}

FaultyFileSystem::~FaultyFileSystem() = default;

bool FaultyFileSystem::exists(const std::filesystem::path& path) { return inner_->exists(path); }

std::string FaultyFileSystem::readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  return inner_->readFile(path, maxBytes);
}

FileStamp FaultyFileSystem::stamp(const std::filesystem::path& path) { return inner_->stamp(path); }

void FaultyFileSystem::writeFileAtomic(const std::filesystem::path& path,
                                       std::string_view contents) {
  inner_->writeFileAtomic(path, contents);
}

void FaultyFileSystem::appendFileSynced(const std::filesystem::path& path,
                                        std::string_view contents) {
  inner_->appendFileSynced(path, contents);
}

bool FaultyFileSystem::isWritable(const std::filesystem::path& path) {
  return inner_->isWritable(path);
}

std::filesystem::path FaultyFileSystem::realPath(const std::filesystem::path& path) {
  return inner_->realPath(path);
}

void FaultyFileSystem::createDirectories(const std::filesystem::path& path) {
  inner_->createDirectories(path);
}

std::vector<DirEntry> FaultyFileSystem::listDirectory(const std::filesystem::path& path) {
  return inner_->listDirectory(path);
}

void FaultyFileSystem::remove(const std::filesystem::path& path) { inner_->remove(path); }

void FaultyFileSystem::removeAll(const std::filesystem::path& path) { inner_->removeAll(path); }

bool FaultyFileSystem::removeOwnedEntries(const std::filesystem::path& folder,
                                          const std::filesystem::path& marker,
                                          const std::vector<std::string>& owned) {
  return inner_->removeOwnedEntries(folder, marker, owned);
}

bool FaultyFileSystem::isSymlink(const std::filesystem::path& path) {
  return inner_->isSymlink(path);
}

void FaultyFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  inner_->rename(from, to);
}

void FaultyFileSystem::failWritesAfter(std::size_t bytes, const std::filesystem::path& only) {
  // Starts from the current settings so faults set earlier, such as a crash point, are kept.
  auto faults = calls_->faults();
  faults.writeFailsAfter = bytes;
  faults.writeFailsOnly = only;
  calls_->setFaults(faults);
}

void FaultyFileSystem::failRenames(const std::filesystem::path& only) {
  auto faults = calls_->faults();
  faults.renameFails = true;
  faults.renameFailsOnly = only;
  calls_->setFaults(faults);
}

void FaultyFileSystem::fillDisk(std::size_t bytesLeft) {
  auto faults = calls_->faults();
  faults.diskBytesLeft = bytesLeft;
  calls_->setFaults(faults);
}

void FaultyFileSystem::denyAccess(const std::filesystem::path& only) {
  auto faults = calls_->faults();
  faults.accessDenied = true;
  faults.accessDeniedOnly = only;
  calls_->setFaults(faults);
}

// Sets how many steps the system call layer takes before the simulated crash; stepsTaken reports
// the count so far.
void FaultyFileSystem::crashAfter(std::size_t steps) {
  auto faults = calls_->faults();
  faults.stepsBeforeCrash = steps;
  calls_->setFaults(faults);
}

void FaultyFileSystem::restartAfterCrash() { calls_->restartAfterCrash(); }

// A default-constructed fault set replaces all settings at once.
void FaultyFileSystem::clearFaults() { calls_->setFaults({}); }

std::size_t FaultyFileSystem::stepsTaken() const { return calls_->stepsTaken(); }

// Reports how many renames onto `path` calls_ has recorded; it does not count write calls.
std::size_t FaultyFileSystem::writeCount(const std::filesystem::path& path) const {
  return calls_->renamesOnto(path);
}

}  // namespace vantelo::fs::testing
