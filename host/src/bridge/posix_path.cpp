/*
 * Lexical POSIX path helpers that split, fold and rebuild text without touching the disk.
 * normalize is the shared step: join and resolve build one string from their parts and pass it to
 * normalize. basename and dirname trim trailing slashes first, so "a/b/" behaves like "a/b".
 */
#include "posix_path.hpp"

namespace vantelo::bridge::posix_path {

namespace {

// Stops at one character, so "/" and "///" both end as "/", never as empty.
std::string_view withoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
  const bool absolute = isAbsolute(path);
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto part = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    // Empty parts come from repeated or leading slashes, so "a//b" folds to "a/b".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." cancels the name before it unless that name is itself a kept ".."; above the root
      // of an absolute path it is dropped, so "/../a" gives "/a" while "../../a" keeps both.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  // An input that folds away completely, such as "a/..", yields "." instead of an empty string;
  // "/" stays "/".
  return result.empty() ? "." : result;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) {
    // Skipping empty parts keeps "//" from forming before normalize sees the text.
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view cwd) {
  std::string resolved;
  // Walks from the last part backwards, prepending each, and stops once the text starts with "/":
  // {"/a","b","/c","d"} stops at "/c" with "/c/d".
  for (auto it = parts.rbegin(); it != parts.rend() && !isAbsolute(resolved); ++it) {
    if (it->empty()) continue;
    resolved = resolved.empty() ? *it : *it + "/" + resolved;
  }
  // Only when no part was absolute is cwd put in front; with no usable parts this gives "cwd/",
  // which normalize turns back into cwd.
  if (!isAbsolute(resolved)) resolved = std::string(cwd) + "/" + resolved;
  return normalize(resolved);
}

std::string basename(std::string_view path) {
  path = withoutTrailingSlashes(path);
  // The root has no last name.
  if (path == "/") return "";
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string dirname(std::string_view path) {
  path = withoutTrailingSlashes(path);
  const auto slash = path.rfind('/');
  // A name without any slash lives in the current folder.
  if (slash == std::string_view::npos) return ".";
  const auto parent = withoutTrailingSlashes(path.substr(0, slash));
  // For "/a" the text before the slash is empty, so the parent is the root; for "a//b" the extra
  // slash is trimmed and the parent is "a".
  return parent.empty() ? "/" : std::string(parent);
}

std::string extname(std::string_view path) {
  const auto base = basename(path);
  const auto dot = base.rfind('.');
  // A dot at position 0 marks a hidden name, not an extension: ".bashrc" gives "", "a.tar.gz"
  // gives ".gz".
  if (dot == std::string::npos || dot == 0) return "";
  return base.substr(dot);
}

}  // namespace vantelo::bridge::posix_path
