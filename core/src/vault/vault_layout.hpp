#pragma once
// Where a vault keeps its files, and the rule that keeps ids from becoming
// paths outside the vault folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantelo::core {

inline constexpr std::string_view kFormatVersion = "1.0.0";
inline constexpr std::string_view kMetaDirName = ".vantelo";
inline constexpr std::string_view kManifestName = "vault.json";
inline constexpr std::string_view kRegistryName = "vaults.json";

std::filesystem::path vaultMetaDir(std::string_view vaultPath);
std::filesystem::path vaultManifestPath(std::string_view vaultPath);

/**
 * True for a name that, joined to a folder, stays directly inside it: not
 * empty and free of "/", "\\", ".." and NUL. Page ids and manifest file names
 * must pass before they become paths.
 */
bool isPlainName(std::string_view name);

/** `<vault>/<pageId>.json`; the id must be a plain name. */
std::filesystem::path pageFilePath(std::string_view vaultPath, std::string_view pageId);

/** The path as the host's path join writes it: normalised, "." and ".." folded. */
std::string displayPath(const std::filesystem::path& path);

/** True when `path` is `root` or a folder above it (compared lexically). */
bool isSameOrAbove(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace vantelo::core
