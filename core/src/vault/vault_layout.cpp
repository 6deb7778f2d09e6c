/*
 * Maps a vault folder to the paths of its metadata folder, manifest and page files, and keeps ids
 * and symbolic links from leading reads outside the vault. Every comparison goes through
 * normalFolder first, so "v", "v/" and "v/." give one path before resolvedFolder, linkBetween or
 * isSameOrAbove look at them. readVaultFile asks linkBetween about the whole way from the vault
 * folder to the file and refuses the read when a link lies on it.
 */
#include "vault/vault_layout.hpp"

#include <algorithm>
#include <vector>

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

bool isEngineId(std::string_view id) {
  constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
  // Checking the length first keeps kShape[i] in range; upper-case hex fails the test below.
  if (id.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool fits =
        kShape[i] == '-' ? c == '-' : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (!fits) return false;
  }
  return true;
}

std::filesystem::path pageFilePath(std::string_view vaultPath, std::string_view pageId) {
  return std::filesystem::path(vaultPath) / (std::string(pageId) + ".json");
}

std::filesystem::path resolvedFolder(fs::FileSystem& files, const std::filesystem::path& folder) {
  const std::filesystem::path normal = normalFolder(folder);
  // The longest part that exists is resolved by the system; what follows does
  // not exist yet, so it holds no link and stays as written.
  std::vector<std::filesystem::path> parts(normal.begin(), normal.end());
  // Tries the longest prefix first, and realPath throws for one that does not exist; if no prefix
  // resolves, the unresolved normal form is returned.
  for (std::size_t kept = parts.size(); kept > 0; --kept) {
    std::filesystem::path prefix;
    for (std::size_t i = 0; i < kept; ++i) prefix /= parts[i];
    try {
      std::filesystem::path resolved = files.realPath(prefix);
      for (std::size_t i = kept; i < parts.size(); ++i) resolved /= parts[i];
      return normalFolder(resolved);
    } catch (const fs::FsError&) {
    }
  }
  return normal;
}

std::optional<std::filesystem::path> linkBetween(fs::FileSystem& files,
                                                 const std::filesystem::path& folder,
                                                 const std::filesystem::path& file) {
  if (folder.empty()) return std::nullopt;
  const auto relative = file.lexically_normal().lexically_relative(normalFolder(folder));
  // A leading ".." means the file lies outside the folder; a file equal to the folder gives ".",
  // which the loop skips, so the folder itself is never checked.
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::filesystem::path walked = normalFolder(folder);
  for (const auto& part : relative) {
    if (part == ".") continue;
    walked /= part;
    if (files.isSymlink(walked)) return walked;
  }
  return std::nullopt;
}

std::string readVaultFile(fs::FileSystem& files, std::string_view vaultPath,
                          const std::filesystem::path& file, std::size_t maxBytes) {
  if (const auto link = linkBetween(files, vaultPath, file)) {
    throw fs::FsError("refusing to read " + file.string() + " through the link " + link->string());
  }
  return files.readFile(file, maxBytes);
}

std::string displayPath(const std::filesystem::path& path) { return normalFolder(path).string(); }

bool isSameOrAbove(const std::filesystem::path& path, const std::filesystem::path& root) {
  const auto folder = normalFolder(path);
  const auto below = normalFolder(root);
  const auto mismatch =
      std::mismatch(folder.begin(), folder.end(), below.begin(), below.end()).first;
  // Compares whole parts, so "/a" is above "/a/b" but "/a/b" is not above "/a", and "/ab" is not
  // above "/a/b".
  return mismatch == folder.end();
}

}  // namespace vantelo::core
