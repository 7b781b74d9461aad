/*
 * Checks that a console line reaches the installed hook formatted and cut to length, by collecting
 * each line the hook receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConsoleLines.h"

namespace {

TEST(ConsoleLines, FormattedCheckedAndCutForTheInstalledHook) {
  PrintConsoleLine("nobody listens %d", {1});  // no hook: nothing happens
  std::vector<std::string> lines;
  InstallConsoleLineHook([&](const char* line) { lines.emplace_back(line); });
  PrintConsoleLine("Country %s does not exist.", {"---"});
  PrintConsoleLine("Event %d has not occurred.", {"text where a number belongs"});
  PrintConsoleLine("%s", {std::string(400, 'x').c_str()});
  PrintConsoleLine("Invalid arguments in owned.");
  InstallConsoleLineHook({});
  PrintConsoleLine("after %d", {2});
  // Only the four prints between the two hook calls are collected; an empty hook switches delivery
  // off again, so "after %d" never arrives.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Country --- does not exist.");
  EXPECT_EQ(lines[1], "Event %d has not occurred.") << "a format that does not fit stands as it is";
  EXPECT_EQ(lines[2], std::string(kConsoleLineLength, 'x'));
  EXPECT_EQ(lines[3], "Invalid arguments in owned.");
}

}  // namespace
