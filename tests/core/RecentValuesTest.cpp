/*
 * Adds 1, 2, 3 and so on to one four-value buffer and checks contents, count and mean at chosen
 * totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/RecentValues.h"

TEST(RecentValuesTest, KeepsTheLastValuesOldestFirst) {
  RecentValues<4> recent;
  EXPECT_EQ(recent.GetCount(), 0u);
  EXPECT_EQ(recent.Mean(), 0.0f);
  struct Case {
    int added;
    std::vector<float> kept;
  };
  const Case cases[] = {{1, {1}},          {3, {1, 2, 3}},    {4, {1, 2, 3, 4}},
                        {5, {2, 3, 4, 5}}, {9, {6, 7, 8, 9}}, {10, {7, 8, 9, 10}}};
  // Carries over between cases, so their totals must ascend: going from 5 to 9 adds 6 to 9.
  int added = 0;
  for (const Case& c : cases) {
    while (added < c.added) recent.Add(static_cast<float>(++added));
    std::vector<float> kept;
    recent.ForEach([&](float v) { kept.push_back(v); });
    EXPECT_EQ(kept, c.kept) << "after " << c.added;
    EXPECT_EQ(recent.GetCount(), c.kept.size());
    float sum = 0.0f;
    for (float v : c.kept) sum += v;
    // Exact equality works because such small whole numbers sum without float rounding.
    EXPECT_EQ(recent.Mean(), sum / static_cast<float>(c.kept.size()));
  }
}
