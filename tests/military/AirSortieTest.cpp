// An air group after a fight: the next sortie or the flight home, spent flying bombs taken
// off, the strike that found nothing to fight; and the messages of ended missions and loans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "support/ScopedLocalPlayerSide.h"
#include "support/ScopedService.h"
#include "world/Province.h"

namespace {

// Reached through a plain function because the session lookup is a function pointer; SetUp resets
// it, as it outlives each test.
GameFacts g_game{};
GameFacts* Game() { return &g_game; }

// One notification to the local side, kept so that a test can check its number, the country it
// names and its texts.
struct Told {
  int32_t type;
  uint32_t country;
  std::vector<std::string> texts;
};

class AirSortieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitIdRegistries(kNullId, 0);
    CreateProvinceArray(8);
    timer.date = GameDate(12, 10, 5, 1936);
    g_game = GameFacts{};
    g_game.running = g_game.started = true;
    // War is set from both sides, since each country holds its own relation to the other.
    us.relations.Get(6).war = 1;
    them.relations.Get(5).war = 1;
    for (uint32_t id = 1; id <= 4; ++id) GetProvince(id)->owner = GetProvince(id)->controller = &them;
    // Takes the place of the real notification and drops its last two arguments. It captures the
    // fixture, so it must not be called once the fixture is gone.
    side.notifyTexts = [this](int32_t type, uint32_t country, const std::vector<std::string>& texts, const char*,
                              uint32_t) { told.push_back({type, country, texts}); };
  }
  void TearDown() override {
    // Queued events go first, while the provinces and id registries still exist; the rest is taken
    // down in the reverse order of SetUp.
    scheduler.Clear();
    DestroyProvinceArray();
    DestroyIdRegistries();
  }

  // Links each wing both ways, the wing to its unit and the unit's list to the wing, and starts it
  // at its full default organisation so that weakness plays no part in the outcome.
  static void AddWings(Unit& unit, int32_t type, int count) {
    for (int i = 0; i < count; ++i) {
      auto* wing = new AirWing(kNullId, unit.owner);
      wing->type = type;
      wing->defaultorganisation = wing->organisation = 50.0f;
      wing->unit = &unit;
      unit.divisions.AddTail(wing);
    }
  }
  // A bombing mission that ran out yesterday, its task over `over`: the step flies home from
  // elsewhere and ends the mission at the base.
  static void RanOut(Unit& unit, uint32_t over) {
    GameDate end = GetGameDate();
    end.AddDays(-1);
    unit.mission.Set(11, 3, 0.0f, true, true, GameDate(0, 1, 0, 1936), end);
    // The task location starts at `over`, so a later value of 1 shows that the flight home was
    // ordered, unless the group was over province 1 already.
    unit.mission.SetTask(1, over);
  }
  // Counts the deletions asked for without running them, so the unit stays there to be examined.
  int Deletions() {
    int n = 0;
    scheduler.ForEach([&](CKQEvent* e) { n += e->GetType() == CKQEVT_UNITDELETE ? 1 : 0; });
    return n;
  }

  // Declaration order matters: the timer, scheduler and globals outlive the services that install
  // them, and the countries are built after those services and destroyed before they are removed.
  GameTimer timer;
  Scheduler scheduler;
  Globals globals;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &Game};
  Country us{5};
  Country them{6};
  ScopedService<Country> s1{CountryTable[5], &us};
  ScopedService<Country> s2{CountryTable[6], &them};
  ScopedValue<uint32_t> player{CountryControllerTable[5], 1u};
  qortest::ScopedLocalPlayerSide side;
  std::vector<Told> told;
};

TEST_F(AirSortieTest, AfterTheFightABomberGoesOnWithItsMissionUnlessOverItsBaseOrTheGameIsOver) {
  struct Case {
    const char* what;
    bool bombardment;  // else a battle
    uint32_t over;
    bool gameOver;
    uint32_t taskLocation;  // 1: the flight home was ordered
    uint32_t kind;          // 0: the mission ended at the base
  };
  // A bombardment keeps the mission even over the base, where only the kind of 11 tells it apart
  // from the battle that ends there with 0. Once the game is over nothing is ordered: the task
  // stays at 3 and the mission keeps its kind.
  const Case cases[] = {
      {"bombardment away from base", true, 3, false, 1, 11},
      {"bombardment over the base", true, 1, false, 1, 11},
      {"battle away from base", false, 3, false, 1, 11},
      {"battle at the base", false, 1, false, 1, 0},
      {"battle after the game ended", false, 3, true, 3, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_game.gameOver = c.gameOver;
    AirUnit bomber(kNullId, &us);
    AddWings(bomber, kTacticalBomber, 2);
    bomber.base = 1;
    bomber.location = c.over;
    RanOut(bomber, c.over);
    const TypedId fight(40, 7);
    // The group must be in the fight it is told has ended: a bombardment is held in currentCombat,
    // a battle in the list of battles.
    if (c.bombardment) {
      bomber.currentCombat = fight;
      bomber.BombardEnded(fight);
    } else {
      bomber.battles.AddTail(fight);
      bomber.CombatEnded(fight);
    }
    EXPECT_EQ(bomber.mission.location, c.taskLocation);
    EXPECT_EQ(bomber.mission.type, c.kind);
  }
}

TEST_F(AirSortieTest, SpentFlyingBombsAreTakenOffAndAnEmptiedGroupAsksToGo) {
  struct Case {
    const char* what;
    int bombers, bombs;
    bool bombardment;
    size_t left;
    bool asks;
  };
  // Only flying bombs are used up. One bomber with two bombs leaves 1 wing and no request; three
  // bombs alone leave 0 and exactly one request to delete the group.
  const Case cases[] = {
      {"mixed, after a battle", 1, 2, false, 1, false},
      {"bombs only, after a battle", 0, 3, false, 0, true},
      {"bombs only, after a bombardment", 0, 1, true, 0, true},
      {"no bombs", 2, 0, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the requests of the row before, which would otherwise be counted again.
    scheduler.Clear();
    AirUnit group(kNullId, &us);
    group.base = group.location = 1;
    AddWings(group, kTacticalBomber, c.bombers);
    AddWings(group, kFlyingBomb, c.bombs);
    const TypedId fight(40, 8);
    if (c.bombardment) {
      group.currentCombat = fight;
      group.BombardEnded(fight);
    } else {
      group.battles.AddTail(fight);
      group.CombatEnded(fight);
    }
    EXPECT_EQ(group.divisions.GetCount(), c.left);
    EXPECT_EQ(Deletions(), c.asks ? 1 : 0);
    EXPECT_EQ(group.scrapped != 0, c.asks) << "spent, not beaten";
  }
}

TEST_F(AirSortieTest, AStrikeWithoutABattleGoesOnWithTheAirStepOnly) {
  AirUnit bomber(kNullId, &us);
  AddWings(bomber, kTacticalBomber, 1);
  bomber.base = 1;
  bomber.location = 3;
  RanOut(bomber, 3);
  Mission::Perform(&bomber);
  EXPECT_EQ(bomber.mission.location, 1u) << "flies home";
  LandUnit army(kNullId, &us);
  army.location = 3;
  // The army gets the same expired mission in the same place as the bomber, so its unchanged task
  // is due to the kind of unit.
  RanOut(army, 3);
  Mission::Perform(&army);
  EXPECT_EQ(army.mission.location, 3u);
  EXPECT_EQ(army.mission.type, 11u);
}

TEST_F(AirSortieTest, AnEndedMissionOfAnAirGroupOrFleetIsReportedWhenItGivesWayToNone) {
  struct Case {
    const char* what;
    bool fleet;
    bool expired;
    uint32_t next;
    int32_t message;  // -1: none
  };
  // A report needs both an expired mission and no successor: the third row lacks the first, the
  // last row the second. Air groups use message 104 and fleets 105.
  const Case cases[] = {
      {"air group, ran out", false, true, MISSION_NONE, 104},
      {"fleet, ran out", true, true, MISSION_NONE, 105},
      {"air group, still running", false, false, MISSION_NONE, -1},
      {"air group, ran out, a new kind", false, true, 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    std::unique_ptr<Unit> unit;
    if (c.fleet) unit = std::make_unique<NavalUnit>(kNullId, &us);
    else unit = std::make_unique<AirUnit>(kNullId, &us);
    unit->SetName("Wing One");
    unit->location = 1;
    GameDate end = GetGameDate();
    end.AddDays(c.expired ? -1 : 1);
    unit->mission.Set(c.fleet ? 21 : 11, 3, 0.0f, true, true, GameDate(0, 1, 0, 1936), end);
    // Handed straight to the unit below instead of being posted, so it can live on the stack and
    // takes effect at once.
    SetMissionEvent set(CKQEVT_SET_MISSION, *unit->GetTypedId());
    set.Record().mission = static_cast<uint16_t>(c.next);
    set.Record().target = 1;
    set.Record().unit = *unit->GetTypedId();
    unit->HandleEvent(&set);
    EXPECT_EQ(unit->mission.type, c.next);
    if (c.message < 0) {
      EXPECT_TRUE(told.empty());
      // Nothing was reported, so the checks below would index an empty list.
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, c.message);
    EXPECT_EQ(told[0].country, 5u);
    ASSERT_GE(told[0].texts.size(), 3u);
    EXPECT_EQ(told[0].texts[1], "Wing One");
    // The text names the mission that ended, although the unit's own mission is already the new
    // one by now.
    EXPECT_EQ(told[0].texts[2], GetMissionName(c.fleet ? 21 : 11));
  }
}

TEST_F(AirSortieTest, ALoanAndItsEndAreReportedToTheLocalSide) {
  // The unit server changed the owner already; the event names the owner before that.
  struct Case {
    const char* what;
    uint32_t localPlayer;  // the country the local player leads
    bool givingBack;
    int32_t message;
    uint32_t country;
  };
  // Each side gets its own message. For a loan the country named is the other party: 6 to the
  // lender, 5 to the borrower. On the return it is 6 for both, the owner named by the event.
  const Case cases[] = {
      {"we lend", 5, false, 57, 6},
      {"we borrow", 6, false, 59, 5},
      {"it comes back to us", 5, true, 60, 6},
      {"we give it back", 6, true, 62, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    // These override the fixture's entry for one pass, so that exactly one of the two countries is
    // led by the local player.
    ScopedValue<uint32_t> leadsUs(CountryControllerTable[5], c.localPlayer == 5 ? 1u : 0u);
    ScopedValue<uint32_t> leadsThem(CountryControllerTable[6], c.localPlayer == 6 ? 1u : 0u);
    // Ours first, lent to them; given back it is ours again and remembers the loan.
    LandUnit army(kNullId, c.givingBack ? &us : &them);
    army.SetName("First Army");
    army.location = 2;
    // The lender's number is what marks the army as having been on loan; without it the event
    // would look like a new loan.
    if (c.givingBack) army.control = 5;
    SetUnitControlEvent loan(CKQEVT_SET_UNIT_CONTROL, *army.GetTypedId());
    loan.Record().country = c.givingBack ? 6 : 5;
    army.HandleEvent(&loan);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].type, c.message);
    EXPECT_EQ(told[0].country, c.country);
    // While lent, the army remembers 5 as its lender; once it is returned that memory is wiped.
    EXPECT_EQ(army.control, c.givingBack ? Unit::kNoCountryIndex : 5u);
  }
}

}  // namespace
