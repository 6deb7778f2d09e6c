// The main frame stays on the interface's document once it has loaded.

#include "platform/gtk/navigation_rules.hpp"

#include <gtest/gtest.h>

namespace vantelo::platform {
namespace {

// mayNavigate takes the target, the current URL and whether the navigation is a reload. With
// nothing loaded, only the interface origin, with or without its trailing slash, may load. Once it
// is loaded, even a new load of the interface is refused; only a reload of it, a fragment change
// on the same document and about:blank pass. From about:blank the interface may load again.
TEST(NavigationRules, OnlyTheFirstLoadReloadsAndFragmentsKeepTheInterface) {
  constexpr std::string_view kLoaded = "vantelo://app/";
  struct Case {
    const char* name;
    std::string_view target;
    std::string_view current;
    bool isReload;
    bool allowed;
  };
  const Case cases[] = {
      {"the first load", "vantelo://app/", "", false, true},
      {"the first load, by the origin alone", "vantelo://app", "", false, true},
      {"another origin first", "https://example.com/", "", false, false},
      {"a dropped link to the interface", "vantelo://app/", kLoaded, false, false},
      {"a dropped link to another of its paths", "vantelo://app/index.html", kLoaded, false, false},
      {"a dropped file", "file:///home/u/notes.txt", kLoaded, false, false},
      {"a dropped web link", "https://example.com/", kLoaded, false, false},
      {"another origin as a reload", "https://example.com/", kLoaded, true, false},
      {"a reload of the interface", "vantelo://app/", kLoaded, true, true},
      {"another fragment of the same document", "vantelo://app/#top", kLoaded, false, true},
      {"a fragment of another document", "vantelo://app/x#top", kLoaded, false, false},
      {"a blank page for a WebDriver session", "about:blank", kLoaded, false, true},
      {"the interface again after a blank page", "vantelo://app/", "about:blank", false, true},
  };
  // name only labels a failing row.
  for (const auto& [name, target, current, isReload, allowed] : cases) {
    EXPECT_EQ(mayNavigate(target, current, isReload), allowed) << name;
  }
}

}  // namespace
}  // namespace vantelo::platform
