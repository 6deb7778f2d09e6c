/*
 * Makes a uniquely named scratch directory in the system temp folder and deletes it recursively on
 * destruction, with two helpers to write and read whole files in binary mode.
 */
#pragma once
// A fresh directory under /tmp, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vantelo::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the XXXXXX in place, so the pattern must live in a writable string buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantelo-host-XXXXXX").native();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Canonicalising resolves any symbolic link in the temp path, so paths built from `path()`
    // match resolved paths reported elsewhere.
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    // Errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is forbidden so that two objects never remove the same directory.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vantelo::testing
