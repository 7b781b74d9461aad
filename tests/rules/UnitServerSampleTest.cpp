// The unit server on the sample world: what the mission window shows as a unit's arrival is
// the date of the last step the server schedules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SampleDataRoot.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kA = 1, kB = 2;
const GameDate kStart(0, 1, 0, 1936);

class UnitServerSample : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "db" / "province.csv")) GTEST_SKIP() << "no sample data";
    // Read only: nothing here writes into the data folder.
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    // Answering Ignore lets the run go on, and the kept texts let the test fail on them at its
    // end.
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    // The callback runs for each machine's index and gives that machine its own unit server; only
    // the host loads the provinces. A failed assertion in it leaves just the callback, not SetUp.
    world.StartTwoCountries(kStart, kA, kB, 0, [&](int i) {
      TheGameReceiver->SetServer(3, &unitServer[i]);
      if (i == TwoMachines::kHost) {
        ASSERT_TRUE(map.ReloadProvinces());
      }
    });
  }
  void TearDown() override {
    ClearGeographyLists();
    // The handler holds a pointer to this fixture and must be gone before it is.
    platform::SetPromptHandler(nullptr);
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  // The first land province of the area.
  static Province* First(int32_t area) {
    // Ids start at 1 and the lowest match wins; an area without land gives null.
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id); p->area == area && p->IsLand()) return p;
    return nullptr;
  }

  TwoMachines world{kProvinceRecordCount};
  UnitServer unitServer[2];
  Map map;
  std::vector<std::string> prompts;
};

TEST_F(UnitServerSample, TheShownArrivalIsTheLastScheduledStep) {
  world.Use(TwoMachines::kHost);
  Province* from = First(290);
  Province* to = First(233);
  ASSERT_TRUE(from && to);
  const TypedId id = world.AddUnit(kA, from->GetId(), TwoMachines::kArmy, 2, kInfantry);
  Unit* unit = TwoMachines::UnitOf(id);
  auto* order = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  order->Record().unit = id;
  order->Record().destination = static_cast<uint16_t>(to->GetId());
  order->Record().replace = 1;
  PostEventByAuthority(order);
  // Runs the posted order, so that the path exists before it is looked at.
  TheScheduler->RunAll();
  // With a single step the first and the last date would be the same and prove nothing.
  ASSERT_GT(unit->movePath.GetCount(), 3u) << "a journey of several steps";
  GameDate shown;
  // Taken before the clock moves, so it is a forecast and not a record.
  unit->GetArrivalDate(shown);
  // The host's clock runs from step to step; the client is not needed here.
  GameDate lastStep;
  // The limit ends the loop if the unit never arrives; the check on IsMoving then fails.
  for (int steps = 0; unit->IsMoving() && steps < 400; ++steps) {
    ASSERT_NE(unit->pendingStep, nullptr);
    // Read before the scheduler runs the step, so after the loop it holds the date of the final
    // one.
    lastStep = unit->pendingStep->GetPayload()->stamp;
    world.SetDate(lastStep);
    TheScheduler->RunAll();
    TheScheduler->SendOutgoing();
  }
  EXPECT_FALSE(unit->IsMoving());
  EXPECT_EQ(unit->location, to->GetId());
  EXPECT_EQ(shown, lastStep);
  // The message is built only on failure, when there is a first prompt to show.
  EXPECT_TRUE(prompts.empty()) << prompts.front();
}

}  // namespace
