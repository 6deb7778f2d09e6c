/*
 * Builds a CSS :root rule of font-stack custom properties from a JSON object that maps stack names
 * to family lists, keeping only the families the web view can draw. narrowedFontStacks parses and
 * filters, and the draws callback decides for each family. webViewDrawsFamily answers that through
 * fontconfig: it matches the name and checks whether the match is that family or one the
 * configuration bound to it. Kept names are written bare when CSS reads them as identifiers and
 * quoted with escapes otherwise.
 */
#include "font_stacks.hpp"

#include <fontconfig/fontconfig.h>

#include <array>
#include <boost/json.hpp>
#include <memory>

namespace vantelo::platform {

namespace {

constexpr std::array<std::string_view, 5> kGenericFamilies = {"serif", "sans-serif", "monospace",
                                                              "cursive", "fantasy"};

// Exact, case-sensitive comparison with the five CSS generic keywords.
bool isGeneric(std::string_view family) {
  for (const auto generic : kGenericFamilies) {
    if (family == generic) return true;
  }
  return false;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A name CSS reads as one identifier needs no quotes (and `-apple-system`
// keeps meaning what it means to engines that know it).
bool isCssIdentifier(std::string_view name) {
  // One leading dash is allowed; after it the name must start with a letter or underscore and hold
  // only letters, digits, underscores and dashes: "Noto-Sans" passes, "Noto Sans", "3D" and "--x"
  // do not.
  if (!name.empty() && name.front() == '-') name.remove_prefix(1);
  if (name.empty() || !(isAsciiLetter(name.front()) || name.front() == '_')) return false;
  for (const char c : name) {
    if (!(isAsciiLetter(c) || isDigit(c) || c == '_' || c == '-')) return false;
  }
  return true;
}

// Stack names become part of a property name: lower-case words and dashes.
bool isStackName(std::string_view name) {
  // Names such as "Body" or "mono_space" fail, and their stack is skipped.
  if (name.empty() || !(name.front() >= 'a' && name.front() <= 'z')) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || isDigit(c) || c == '-')) return false;
  }
  return true;
}

std::string cssString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Quotes and backslashes get a backslash before them.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      quoted += '\\';
      if (byte >= 0x10) quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xf];
      quoted += ' ';
    } else {
      // All other bytes, including those above 0x7f, pass through unchanged.
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string cssFamily(std::string_view family) {
  // Generic keywords must stay bare, since quoting one would make CSS read it as a family name.
  return isGeneric(family) || isCssIdentifier(family) ? std::string(family) : cssString(family);
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool sameName(const FcChar8* a, const FcChar8* b) { return FcStrCmpIgnoreCase(a, b) == 0; }

// The families the configuration put into the request with a strong or
// "same" binding: the requested name and its metric-compatible aliases.
bool stronglyNamedIn(FcPattern* configured, const FcChar8* family) {
  FcValue value;
  FcValueBinding binding;
  for (int i = 0;
       FcPatternGetWithBinding(configured, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (value.type == FcTypeString && binding != FcValueBindingWeak &&
        sameName(value.u.s, family)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool webViewDrawsFamily(std::string_view family) {
  const std::string name(family);
  Pattern request(FcPatternCreate());
  // A failed allocation or add counts as not drawable.
  if (!request ||
      !FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str())))
    return false;
  // Applies the configuration and default substitutions before matching, so aliases and defaults
  // are in the request.
  FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, request.get(), &result));
  FcChar8* matched = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch) {
    return false;
  }
  // Drawn when the best match has the requested name, compared ignoring case, or when the
  // configuration put the matched family into the request with a non-weak binding; a weakly bound
  // fallback does not count.
  return sameName(reinterpret_cast<const FcChar8*>(name.c_str()), matched) ||
         stronglyNamedIn(request.get(), matched);
}

std::string narrowedFontStacks(std::string_view stacksJson, const FamilyCheck& draws) {
  boost::system::error_code error;
  const boost::json::value parsed = boost::json::parse(stacksJson, error);
  // Unparsable text or a non-object gives an empty string, so no rule is added.
  if (error || !parsed.is_object()) return {};
  std::string properties;
  for (const auto& [key, value] : parsed.get_object()) {
    // Entries with bad names or non-array values are skipped silently.
    if (!isStackName(key) || !value.is_array()) continue;
    std::string stack;
    for (const auto& entry : value.get_array()) {
      if (!entry.is_string()) continue;
      const std::string_view family = entry.get_string();
      // Empty names are dropped, and generic keywords are kept without calling draws.
      if (family.empty() || !(isGeneric(family) || draws(family))) continue;
      if (!stack.empty()) stack += ", ";
      stack += cssFamily(family);
    }
    // A stack that loses all its families gets no property at all.
    if (stack.empty()) continue;
    // Example: {"body":["Inter","sans-serif"]} with Inter drawable gives
    // ":root{--vantelo-font-body: Inter, sans-serif;}".
    properties += "--vantelo-font-" + std::string(key) + ": " + stack + ";";
  }
  return properties.empty() ? std::string() : ":root{" + properties + "}";
}

}  // namespace vantelo::platform
