#include "vault/vault_layout.hpp"

#include <algorithm>

namespace vantelo::core {

namespace {

std::filesystem::path normalFolder(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  // "/a/b/" and "/a/b" name the same folder.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::filesystem::path vaultMetaDir(std::string_view vaultPath) {
  return std::filesystem::path(vaultPath) / kMetaDirName;
}

std::filesystem::path vaultManifestPath(std::string_view vaultPath) {
  return vaultMetaDir(vaultPath) / kManifestName;
}

bool isPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos;
}

std::filesystem::path pageFilePath(std::string_view vaultPath, std::string_view pageId) {
  return std::filesystem::path(vaultPath) / (std::string(pageId) + ".json");
}

std::string displayPath(const std::filesystem::path& path) { return normalFolder(path).string(); }

bool isSameOrAbove(const std::filesystem::path& path, const std::filesystem::path& root) {
  const auto folder = normalFolder(path);
  const auto below = normalFolder(root);
  const auto mismatch =
      std::mismatch(folder.begin(), folder.end(), below.begin(), below.end()).first;
  return mismatch == folder.end();
}

}  // namespace vantelo::core
