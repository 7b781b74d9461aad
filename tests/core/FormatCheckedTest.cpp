/*
 * Checks that a text is formatted only when its conversions suit the single argument given, and
 * otherwise comes back as written.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TextHelpers.h"

namespace {

TEST(FormatCheckedTest, FormatsOnlyWhatFits) {
  EXPECT_EQ(FormatChecked("Skill %d\n", 4L), "Skill 4\n");
  EXPECT_EQ(FormatChecked("%.1f%%", 62.5), "62.5%");
  EXPECT_EQ(FormatChecked("Target: %s", "Area"), "Target: Area");
  EXPECT_EQ(FormatChecked("no conversion", 1L), "no conversion");
  // A mod's wrong conversion shows as text.
  EXPECT_EQ(FormatChecked("Skill %s", 4L), "Skill %s");
  // One argument cannot serve two conversions, so even the first %d stays unfilled.
  EXPECT_EQ(FormatChecked("%d of %d", 4L), "%d of %d");
  EXPECT_EQ(FormatChecked("%*d", 4L), "%*d");
  EXPECT_EQ(FormatChecked("%n", 4L), "%n");
  EXPECT_EQ(FormatChecked("%d", 2.0), "%d");
  EXPECT_EQ(FormatChecked("cut %", 2.0), "cut %");
  EXPECT_EQ(FormatChecked(nullptr, 2.0), "");
}

}  // namespace
