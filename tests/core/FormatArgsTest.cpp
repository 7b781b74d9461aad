#include "core/FormatArgs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatArgsTest, EachConversionMustFitItsArgument) {
  struct Case {
    const char* format;
    std::string expected;
  };
  // A sign text and a value, as the policy and minister texts take them.
  const Case cases[] = {
      {"Cost: %s%.1f\n", "Cost: +2.5\n"},
      {"%s%.0f%%", "+2%"},
      {"no conversion 100%%", "no conversion 100%"},
      {"only the sign %s", "only the sign +"},
      {"%.1f%s", "%.1f%s"},       // the kinds swapped
      {"%s%f%d", "%s%f%d"},       // more conversions than arguments
      {"%s%*f", "%s%*f"},         // a '*' width reads memory
      {"%s%n", "%s%n"},
      {"cut %", "cut %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCheckedArgs(c.format, {"+", 2.5}), c.expected) << c.format;
  EXPECT_EQ(FormatCheckedArgs("%s:  %d (%d)\n", {"Coup", -45L, -50}), "Coup:  -45 (-50)\n");
  EXPECT_EQ(FormatCheckedArgs("[%5s|%-3s]", {"ab", "c"}), "[   ab|c  ]");
  EXPECT_EQ(FormatCheckedArgs(nullptr, {1}), "");
  // Long texts are never cut.
  const std::string longText(3000, 'x');
  EXPECT_EQ(FormatCheckedArgs("<%s>", {longText.c_str()}), "<" + longText + ">");
}

}  // namespace
