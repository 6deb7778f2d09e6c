#pragma once
// Lexical path functions with POSIX rules ("/" separator), shaped after
// Node's `path.posix` so the interface gets the behaviour it knows. None of
// them touches the disk. Unlike Node, normalised paths carry no trailing "/".

#include <string>
#include <string_view>
#include <vector>

namespace vantelo::bridge::posix_path {

std::string normalize(std::string_view path);
std::string join(const std::vector<std::string>& parts);
/** Resolves right to left until a part is absolute, starting from `cwd`. */
std::string resolve(const std::vector<std::string>& parts, std::string_view cwd);
std::string basename(std::string_view path);
std::string dirname(std::string_view path);
/** The extension with its dot ("notes.json" -> ".json"); empty when there is none. */
std::string extname(std::string_view path);
bool isAbsolute(std::string_view path);

}  // namespace vantelo::bridge::posix_path
