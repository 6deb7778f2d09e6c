#pragma once
// Where a vault keeps its files, and the rule that keeps ids from becoming
// paths outside the vault folder.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vantelo/core/file_limits.hpp"
#include "vantelo/fs/file_system.hpp"

namespace vantelo::core {

inline constexpr std::string_view kFormatVersion = "1.0.0";
inline constexpr std::string_view kMetaDirName = ".vantelo";
inline constexpr std::string_view kManifestName = "vault.json";
inline constexpr std::string_view kRegistryName = "vaults.json";

std::filesystem::path vaultMetaDir(std::string_view vaultPath);
std::filesystem::path vaultManifestPath(std::string_view vaultPath);

/**
 * True for an id of the shape the engine gives pages and folders: lower-case
 * hexadecimal in groups of 8-4-4-4-12. Only such ids become file names, so a
 * hand-edited or synced manifest cannot make the engine touch `package.json`,
 * a path outside the vault, or any other file it did not write.
 */
bool isEngineId(std::string_view id);

/** `<vault>/<pageId>.json`; the id must pass isEngineId. */
std::filesystem::path pageFilePath(std::string_view vaultPath, std::string_view pageId);

/**
 * The folder as the system sees it: every symbolic link of its existing part
 * resolved, the rest (not yet created) appended normalised, no trailing "/".
 * The spellings `v`, `v/`, `//v`, `v/.` of one folder give one path.
 */
std::filesystem::path resolvedFolder(fs::FileSystem& files, const std::filesystem::path& folder);

/**
 * The first symbolic link among `file` and the folders between `folder` and
 * it (`folder` itself not included), or nothing. Nothing as well for an
 * empty `folder`, or a file that does not lie beneath it.
 */
std::optional<std::filesystem::path> linkBetween(fs::FileSystem& files,
                                                 const std::filesystem::path& folder,
                                                 const std::filesystem::path& file);

/**
 * The text of a file of the vault at `vaultPath`, read only when neither the
 * file nor a folder on its way from the vault folder is a symbolic link: a
 * synced or hand-made link could lead anywhere. Throws fs::FsError naming the
 * link, like every other failed read.
 */
std::string readVaultFile(fs::FileSystem& files, std::string_view vaultPath,
                          const std::filesystem::path& file, std::size_t maxBytes);

/** The path as the host's path join writes it: normalised, "." and ".." folded. */
std::string displayPath(const std::filesystem::path& path);

/** True when `path` is `root` or a folder above it (compared lexically; resolve both first). */
bool isSameOrAbove(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace vantelo::core
