#pragma once
// The reasons a case may give GTEST_SKIP(), all of them: the test programs' main
// (tests/support/TestMain.cpp) fails a run whose case skips for a reason not listed here.
//
//   Machine     this machine or build lacks what the case needs; a skip anywhere, CI included.
//   SampleData  the sample data folder lacks what the case needs. A build that generates the data
//               (QOR_REQUIRE_SAMPLEDATA, on wherever it is generated or given) fails such a skip:
//               a fault of the generator must not turn a suite green with nothing run.
//   Role        the case is one side of a test that starts this program again (a role, a run);
//               it runs only in that child and is no skip of the parent's run.
#include <cstring>
#include <string_view>

namespace qortest {

enum class SkipKind { Machine, SampleData, Role };

struct SkipReason {
  std::string_view text;
  SkipKind kind;
};

inline constexpr SkipReason kSkipReasons[] = {
    {"Xvfb is not available", SkipKind::Machine},
    {"no audio driver", SkipKind::Machine},
    {"no bzip2 library", SkipKind::Machine},
    {"no compression library", SkipKind::Machine},
    {"the program is not part of this build", SkipKind::Machine},
    {"not run by CTest", SkipKind::Machine},
    {"this system answers a full backlog", SkipKind::Machine},
    {"the video driver is already chosen in this process", SkipKind::Machine},
    {"three game months play when QOR_THREE_MONTHS is set", SkipKind::Machine},

    {"no sample data", SkipKind::SampleData},
    {"no sample data folder", SkipKind::SampleData},
    {"no sample trees", SkipKind::SampleData},
    {"the sample data has no 1936 scenario", SkipKind::SampleData},
    {"the sample data has no saved game yet", SkipKind::SampleData},
    {"the sample data has no tutorial chapters", SkipKind::SampleData},
    {"the sample data has no intro film", SkipKind::SampleData},
    {"the sample data has no Poland or no minor preferences", SkipKind::SampleData},
    {"the sample has no Luxembourg", SkipKind::SampleData},
    {"the map has no minimap", SkipKind::SampleData},
    {"province 2607 is not under its army point", SkipKind::SampleData},

    {"run by its test as one of the two programs", SkipKind::Role},
    {"run by its test as one of the two games", SkipKind::Role},
    {"a role's own run", SkipKind::Role},
    {"a run's own process", SkipKind::Role},
};

// The listed reason a skip's message gives, or none.
inline const SkipReason* FindSkipReason(std::string_view message) {
  for (const SkipReason& reason : kSkipReasons)
    if (message == reason.text) return &reason;
  return nullptr;
}

}  // namespace qortest
