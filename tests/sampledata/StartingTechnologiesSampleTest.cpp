// The 1936 scenario loaded on two machines: the majors' starting technologies change their
// unit values alike on both, each machine posting the same events to itself and sending none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "SampleFolderTest.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "data/Technology.h"
#include "data/UnitModelFiles.h"
#include "engine/Palette.h"
#include "events/EventTypes.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "scenario/ScenarioReader.h"
#include "support/RecordingSink.h"
#include "support/ScopedSeams.h"
#include "support/TwoMachines.h"
#include "world/Geography.h"

namespace {

// Installed as the parse error exit, it turns a parse error into an exception, which GoogleTest
// reports as a failure with the message; control never goes back to the parser.
[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class StartingTechnologiesSample : public SampleFolderTest {
 protected:
  void SetUp() override {
    SampleFolderTest::SetUp();
    // A skip returns from SetUp at once, so world is still null when TearDown runs.
    if (!Exists("db\\tech\\infantry_tech.txt") || !Exists("scenarios\\1936.kqg")) GTEST_SKIP() << "no sample data";
    SetParseErrorExit(Throw);
    world = std::make_unique<TwoMachines>(kProvinceRecordCount);
    world->SetDate(GameDate(0, 0, 0, 1936));
    ASSERT_TRUE(world->LoadSampleWorld());
    // The technology database is one for the process: read once, known on both machines.
    world->Use(TwoMachines::kHost);
    ReadTechnologyFiles();
    // The unit models, as the game reads them before a scenario: a country's models are
    // checked against them.
    LoadUnitModelFiles();
    world->Use(TwoMachines::kClient);
    // The files were read with the host current. Here the same application objects, not copies,
    // are entered in the client's registry, so both machines point at one set.
    for (int32_t a = 0; a < kTechAreaCount; ++a)
      for (auto* n = GetTechnologyArea(a)->applications.GetHead(); n; n = n->next) ReceiverRegistry->Insert(n->value);
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      world->Use(i);
      // Registered before the scenario is read, so units made by a load that fails an assertion
      // halfway are covered too.
      world->AtEnd(i, [] { DeleteAllUnits(); });
      ScriptFile file("scenarios\\1936.kqg", "r");
      ASSERT_TRUE(file.IsOpen());
      ScenarioReader reader(&file);
      ASSERT_EQ(ReadWholeScenarioFile(reader), 0);
      // The header is one global pointer for both passes, so it is freed and nulled before the
      // next machine reads the scenario.
      delete TheScenarioHeader;
      TheScenarioHeader = nullptr;
    }
    // The streamed prompt is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(prompts.empty()) << prompts.front();
  }
  // The technology database is cleared with the host current, while the world still exists; the
  // unit models go after it. The null check covers a test skipped before the world was made.
  void TearDown() override {
    if (world) {
      world->Use(TwoMachines::kHost);
      ClearTechnologyDatabase();
      world.reset();
      Globals::ClearUnitModels();
    }
    DeleteAllPalettes();
    ClearGeographyLists();
    SetParseErrorExit(nullptr);
    SampleFolderTest::TearDown();
  }
  static bool Exists(const char* path) { return ScriptFile(path, "r").IsOpen(); }
  struct Values {
    float softattack = 0.0f;
    float organisation = 0.0f;
  };
  // The unit values of a country's division type on machine i.
  Values ValuesOf(int i, const char* tag, int32_t type) {
    // Machine i stays current after the return, so a caller that needs another machine must switch
    // again.
    world->Use(i);
    const DivisionModel* m = CountryTable[FindCountryByTag(tag)]->division_values[type];
    EXPECT_NE(m, nullptr) << tag;
    // The expectation above does not stop the test, so a missing model gives zeros instead of a
    // null dereference.
    return m ? Values{m->softattack, m->defaultorganisation} : Values{};
  }

  // Members are destroyed in reverse order: the world goes before the sink, and the seams are
  // removed last.
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  RecordingSink sink;
  std::unique_ptr<TwoMachines> world;
};

TEST_F(StartingTechnologiesSample, MajorsUnitValuesChangeAlikeOnBothMachines) {
  // What the unit-value and model effects post; loading the forces posts events of its own.
  const auto effects = [](const std::vector<RecordedEvent>& all) {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : all)
      if (e.type == CKQEVT_UPDATE_DIVISION_VALUE || e.type == CKQEVT_UPDATE_EXTRA_VALUE || e.type == CKQEVT_NEW_UNIT_MODEL)
        out.push_back(e);
    return out;
  };
  // The events were recorded during SetUp; the authority flag separates the host's from the
  // client's.
  const auto host = effects(sink.OnAuthority(true));
  const auto client = effects(sink.OnAuthority(false));
  ASSERT_FALSE(host.empty());
  // Fatal, because the loop below indexes the client's list by the host's count. Events are
  // compared pairwise, so their order must agree as well.
  ASSERT_EQ(client.size(), host.size());
  for (size_t i = 0; i < host.size(); ++i) {
    EXPECT_EQ(client[i].type, host[i].type) << i;
    EXPECT_EQ(client[i].receiver, host[i].receiver) << i;
    EXPECT_EQ(client[i].bytes, host[i].bytes) << i;
    EXPECT_EQ(host[i].sendFlag, 0) << i;
  }
  const TypedId germany(3, FindCountryByTag("GER"));
  EXPECT_TRUE(std::any_of(host.begin(), host.end(), [&](const RecordedEvent& e) {
    return e.type == CKQEVT_UPDATE_DIVISION_VALUE && e.receiver == germany && e.I32(22) == kInfantry;
  }));
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world->Use(i);
    // 1 - i picks the other machine, which relies on the two indices being 0 and 1: what i sent
    // would lie in that inbox.
    EXPECT_TRUE(world->machine(1 - i).inbox.empty()) << "machine " << i << " sent nothing";
  }

  const Values hostGer = ValuesOf(TwoMachines::kHost, "GER", kInfantry);
  const Values clientGer = ValuesOf(TwoMachines::kClient, "GER", kInfantry);
  const Values hostSwe = ValuesOf(TwoMachines::kHost, "SWE", kInfantry);
  EXPECT_FLOAT_EQ(hostGer.softattack, clientGer.softattack);
  EXPECT_FLOAT_EQ(hostGer.organisation, clientGer.organisation);
  // Sweden on the same machine is the baseline, so the check holds the gain of 2 and not Germany's
  // absolute value. The client's gain follows from the equality above.
  EXPECT_FLOAT_EQ(hostGer.softattack, hostSwe.softattack + 2.0f) << "the rifle of 1936 and the doctrine";
  EXPECT_GT(hostGer.organisation, hostSwe.organisation) << "the kit and the doctrine";
}

}  // namespace
