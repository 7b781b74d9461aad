// The sample 1936 game on two machines with every other country run by the computer, which
// decides on the host only: its draws come from the host's own generator, so at the end of
// every hour the game's shared generator stands on the host where it stands on the client.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "country/CountryTag.h"
#include "platform/GameRandom.h"
#include "support/TestDir.h"
#include "support/TwoMachines.h"

namespace {

class SharedGeneratorTwoProcesses : public SampleFolderTest {};

TEST_F(SharedGeneratorTwoProcesses, TheComputersDrawsOnTheHostLeaveTheSharedSequenceWhereTheClientsIs) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const std::filesystem::path base = qortest::FreshDir();
  constexpr int kDays = 4;
  const TwoProcesses::Outcome outcome = TwoProcesses::Run(
      [&](TwoProcesses& machine) {
        EnterMachineFolder(machine, base);
        StartSampleGame(machine, FindCountryByTag("GER"), FindCountryByTag("FRA"));
        const uint32_t authorityAtStart = platform::AuthorityRandom().State();
        machine.RunHours(kDays * 24, [&](const GameDate& now) {
          char line[64];
          std::snprintf(line, sizeof line, "%d-%02d-%02d %02d: %08x", now.year, now.month + 1, now.day + 1, now.hour,
                        platform::GameRandom().State());
          machine.Report(line);
        });
        // The computer decided on the host: its own generator moved there.
        if (machine.IsHost() && platform::AuthorityRandom().State() == authorityAtStart)
          TwoProcesses::Fail("the computer drew nothing on the host");
      },
      std::chrono::seconds(900));
  ExpectSameReports(outcome, 1, "hour");
  EXPECT_EQ(outcome.lines[0].size(), static_cast<size_t>(kDays * 24));
}

}  // namespace
