// When vanishing pages stop the engine from writing the manifest.

#include "watch/mass_deletion.hpp"

#include <gtest/gtest.h>

namespace vantelo::core::watch {
namespace {

using namespace std::chrono_literals;

TEST(MassDeletionTest, TwentyFilesOrTenPercentWithAtLeastFive) {
  struct Row {
    std::size_t vanished;
    std::size_t listed;
    bool held;
  };
  const Row rows[] = {
      {19, 100000, false}, {20, 100000, true},  // the file count alone
      {4, 4, false},       {5, 5, true},        // every page, but fewer than five
      {4, 40, false},      {5, 50, true},       // ten percent exactly
      {5, 51, false},      {6, 60, true},      {6, 61, false}, {0, 0, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(isMassDeletion(row.vanished, row.listed), row.held)
        << row.vanished << " of " << row.listed;
  }
}

TEST(MassDeletionTest, OnlyTheLastThirtySecondsCount) {
  struct Row {
    std::chrono::milliseconds sinceFirst;
    std::size_t counted;
  };
  const Row rows[] = {{0ms, 15}, {29999ms, 15}, {30000ms, 15}, {30001ms, 5}};
  for (const auto& row : rows) {
    VanishedWindow window;
    const auto start = VanishedWindow::Clock::now();
    window.add(start, 10);
    window.add(start + row.sinceFirst, 5);
    EXPECT_EQ(window.countAt(start + row.sinceFirst), row.counted) << row.sinceFirst.count();
  }
}

}  // namespace
}  // namespace vantelo::core::watch
