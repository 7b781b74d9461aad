// Naval battles on two machines in a small world: province 1 is sea on the equator (day at
// noon, night at midnight). The host moves the distance and the positionings; the client
// takes them from the host's statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/UnitServer.h"
#include "support/TwoMachines.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;
constexpr uint32_t kSea = 1;
const GameDate kNoon(12, 10, 5, 1938);
const GameDate kMidnight(0, 10, 5, 1938);

// A ship's reach and its guns.
struct ShipSpec {
  // Written over the destroyer type that Fleet first gives each ship it adds.
  int32_t type;
  // Becomes the ship's distance field, in the same units as the battle's distance. The tests
  // expect a side to prefer 0.9 of it, so a reach of 2.0 leads to 1.8.
  float reach;
};

// The fixture runs one battle on two machines within one process. World.Use picks the machine
// whose objects the lookups then return, so a test has to know which machine is current before it
// reads or changes a unit or a battle.
class NavalCombatTest : public ::testing::Test {
 protected:
  // The callback gets a machine's index and gives that machine its own combat and unit server. War
  // is set in both directions, since each country keeps its own relation to the other.
  void SetUp() override {
    world.StartTwoCountries(kNoon, kA, kB, 4, [&](int i) {
      for (uint32_t id = 1; id <= 4; ++id) {
        Province* p = GetProvince(id);
        p->army_point = {0, 5760};
        p->terrain = id == kSea ? kTerrainOcean : 0;
      }
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }

  // A fleet of the ships; every ship may fight but carries no guns unless asked.
  TypedId Fleet(uint32_t owner, const std::vector<ShipSpec>& ships, const std::function<void(Unit&)>& more = {}) {
    // The count handed over is the number of specs, so the callback can walk the ship list and
    // index the specs side by side. A different count would break that pairing.
    const TypedId id = world.AddUnit(owner, kSea, TwoMachines::kFleet, static_cast<uint32_t>(ships.size()), kDestroyer,
                                     [&](Unit& u) {
                                       u.SetOwner(u.owner);
                                       size_t i = 0;
                                       for (auto* n = u.divisions.GetHead(); n; n = n->next, ++i) {
                                         auto* s = static_cast<Ship*>(n->value);
                                         s->type = ships[i].type;
                                         s->distance = ships[i].reach;
                                         s->organisation = 30.0f;
                                         s->defaultorganisation = 30.0f;
                                         s->maxspeed = 20.0f;
                                       }
                                       // The caller's changes come last, so they can override the
                                       // values set above, such as the guns or the leader's skill.
                                       if (more) more(u);
                                     });
    return id;
  }
  // Opens the battle on the host and settles the events before looking it up. Keeps the id for On
  // and leaves the host current. The result is the host's object, or null if no naval battle has
  // that id, which is why callers assert on it first.
  Navalcombat* Battle(const TypedId& attacker, const TypedId& defender) {
    world.Use(TwoMachines::kHost);
    const TypedId id = NewTypedId();
    CreateBattle(*GetProvince(kSea), kNavalCombat, id, TwoMachines::UnitOf(attacker), TwoMachines::UnitOf(defender));
    world.Settle();
    world.Use(TwoMachines::kHost);
    battleId = id;
    return dynamic_cast<Navalcombat*>(FindCombat(id));
  }
  // Switches the current machine as a side effect and leaves it switched. Code that goes on to
  // work on the host after reading the client has to switch back.
  Navalcombat* On(int machine) {
    world.Use(machine);
    return dynamic_cast<Navalcombat*>(FindCombat(battleId));
  }
  // Advances the fixture's own clock, which starts at noon, and not whatever date the test last
  // gave the world. One call gives the battle one phase on the date reached, and the host is
  // current afterwards.
  void Hour() {
    now.AddHours(1);
    world.SetDate(now);
    world.Settle();
    world.Use(TwoMachines::kHost);
  }

  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  GameDate now = kNoon;
  TypedId battleId;
};

// The step is cut where it would pass the target, so 1.0 toward 0.8 by 0.5 ends at 0.8. The result
// also stays between 0.01 and 2.0: 0.02 toward 0 ends at 0.01, and 1.9 toward 3.0 by 0.5 ends at
// 2.0.
TEST(NavalDistance, MovesTowardTheTargetWithoutPassingIt) {
  struct Case {
    float distance, target, step, expected;
  } cases[] = {
      {1.0f, 0.8f, 0.05f, 0.95f}, {1.0f, 0.8f, 0.5f, 0.8f},    {0.5f, 0.8f, 0.1f, 0.6f},
      {0.5f, 0.8f, 1.0f, 0.8f},   {0.02f, 0.0f, 0.05f, 0.01f}, {1.9f, 3.0f, 0.5f, 2.0f},
      {0.7f, 0.7f, 0.3f, 0.7f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Navalcombat::MoveDistance(c.distance, c.target, c.step), c.expected, 1e-6f)
        << c.distance << " toward " << c.target << " by " << c.step;
}

TEST(NavalQueries, ScreenRatioCarrierFleetsAndSubmarineFleets) {
  TwoMachines world;
  world.StartTwoCountries(kNoon, kA, kB, 2, [](int) {});
  auto fleet = [&](std::vector<int32_t> types) {
    const TypedId id = world.AddUnit(kA, 1, TwoMachines::kFleet, static_cast<uint32_t>(types.size()), kDestroyer,
                                     [&](Unit& u) {
                                       size_t i = 0;
                                       for (auto* n = u.divisions.GetHead(); n; n = n->next) n->value->type = types[i++];
                                     });
    return TwoMachines::UnitOf(id);
  };
  // The ratio is screens over capital ships, capped at 1: one destroyer for two battleships gives
  // 0.5, two screens for one battleship give 1. Transports and submarines do not count as screens.
  // With no capital ship the ratio is 1, as for two submarines. A single transport is enough to
  // stop a fleet from being a submarine fleet.
  struct Case {
    std::vector<int32_t> types;
    float ratio;
    bool carrier, submarines;
  } cases[] = {
      {{kBattleship, kBattleship, kDestroyer}, 0.5f, false, false},
      {{kBattleship, kTransport, kTransport}, 0.0f, false, false},
      {{kLightCruiser, kDestroyer, kBattleship}, 1.0f, false, false},
      {{kEscortCarrier, kDestroyer}, 1.0f, true, false},
      // A nuclear submarine counts as a capital ship.
      {{kSubmarine, kNuclearSubmarine}, 0.0f, false, true},
      {{kSubmarine, kSubmarine}, 1.0f, false, true},
      {{kSubmarine, kTransport}, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    UnitList list;
    list.AddTail(fleet(c.types));
    EXPECT_FLOAT_EQ(list.GetScreenRatio(), c.ratio);
    EXPECT_EQ(list.HasCarrierFleet(), c.carrier);
    EXPECT_EQ(list.AreAllSubmarineFleets(), c.submarines);
  }
  EXPECT_FALSE(UnitList().AreAllSubmarineFleets()) << "an empty list holds no submarine fleet";
}

TEST_F(NavalCombatTest, EqualLeadersAndSpeedsMoveByTheDateAndTheBattleId) {
  std::vector<int> seen;
  // Each run opens a new battle with a new id. Five hours from noon stay within one day, so the id
  // alone changes the draw between runs.
  for (int run = 0; run < 5; ++run) {
    const TypedId a = Fleet(kA, {{kDestroyer, 2.0f}, {kDestroyer, 2.0f}});
    const TypedId b = Fleet(kB, {{kDestroyer, 2.0f}, {kDestroyer, 2.0f}});
    Navalcombat* battle = Battle(a, b);
    ASSERT_NE(battle, nullptr);
    EXPECT_NEAR(battle->distance, 1.8f, 1e-5f) << "both prefer 0.9 of their reach";
    EXPECT_NEAR(On(TwoMachines::kClient)->distance, 1.8f, 1e-5f) << "the host's start reached the client";
    // Changes the host's copy alone; the client still holds 1.8. The two can agree after the hour
    // only if the client takes over the host's result.
    On(TwoMachines::kHost)->distance = 1.0f;
    Hour();
    const GameDate at = now;
    const int64_t days = (static_cast<int64_t>(at.year) * 12 + at.month) * 30 + at.day + battleId.id;
    const int k = static_cast<int>(days % 5);
    seen.push_back(k);
    // The draw k runs from 0 to 4 and the step is 0.02 for each point it lies away from 2. So k =
    // 2 leaves the distance at 1.0, while k = 0 or 4 moves it to 1.04, toward the preferred 1.8.
    const float expected = 1.0f + 0.02f * static_cast<float>(std::abs(k - 2));
    EXPECT_NEAR(On(TwoMachines::kHost)->distance, expected, 1e-5f) << "k " << k;
    EXPECT_EQ(On(TwoMachines::kClient)->distance, On(TwoMachines::kHost)->distance);
    EXPECT_EQ(On(TwoMachines::kClient)->NavalSide(true).position, On(TwoMachines::kHost)->NavalSide(true).position);
    world.Use(TwoMachines::kHost);
  }
  EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 1u) << "the battle id moves the draw";
}

TEST_F(NavalCombatTest, CarrierFleetsCloseOnTheShorterReachWhateverTheLeaders) {
  const TypedId a = Fleet(kA, {{kCarrier, 1.0f}, {kDestroyer, 1.0f}}, [](Unit& u) { u.defaultLeader.skill = 5; });
  const TypedId b = Fleet(kB, {{kCarrier, 0.5f}, {kDestroyer, 0.5f}});
  Navalcombat* battle = Battle(a, b);
  ASSERT_NE(battle, nullptr);
  battle->distance = 1.0f;
  Hour();
  // One hour closes the distance by 0.04 toward the shorter reach, that of the defender at 0.5,
  // although the attacker has the better leader and the longer reach.
  EXPECT_NEAR(On(TwoMachines::kHost)->distance, 0.96f, 1e-5f);
  EXPECT_EQ(On(TwoMachines::kClient)->distance, On(TwoMachines::kHost)->distance);
}

TEST_F(NavalCombatTest, TheBetterLeaderPullsTowardHisDistanceAndAGapSpeedsItUp) {
  // The attacker's skill 2 gives a step of 0.04 toward his 0.45; both preferences lie below
  // 0.9 of the distance, the smaller gap (0.9 - 0.72) adding 0.2 of itself.
  const TypedId a = Fleet(kA, {{kDestroyer, 0.5f}}, [](Unit& u) { u.defaultLeader.skill = 2; });
  const TypedId b = Fleet(kB, {{kDestroyer, 0.8f}});
  Navalcombat* battle = Battle(a, b);
  ASSERT_NE(battle, nullptr);
  battle->distance = 1.0f;
  Hour();
  // The defender prefers 0.9 x 0.8 = 0.72, which is 0.18 below 0.9. The gap adds 0.2 x 0.18 =
  // 0.036 to the step of 0.04, so the distance ends at 0.924.
  EXPECT_NEAR(On(TwoMachines::kHost)->distance, 1.0f - (0.04f + 0.2f * (0.9f - 0.72f)), 1e-5f);
}

TEST_F(NavalCombatTest, AShipOutOfReachNeverFiresAndLosesItsTarget) {
  // The guns are needed for the test to mean anything: without them the enemy's strength would
  // stay at 100 even if the ship did fire.
  const TypedId a = Fleet(kA, {{kBattleship, 0.5f}}, [](Unit& u) {
    static_cast<Ship*>(u.divisions.GetHead()->value)->seaattack = 50.0f;
  });
  const TypedId b = Fleet(kB, {{kBattleship, 3.0f}});
  Navalcombat* battle = Battle(a, b);
  ASSERT_NE(battle, nullptr);
  const TypedId enemy = *TwoMachines::UnitOf(b)->divisions.GetHead()->value->GetTypedId();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    // The target is planted on both machines, so finding it null later shows that each of them
    // cleared it.
    TwoMachines::UnitOf(a)->divisions.GetHead()->value->target = enemy;
  }
  world.Use(TwoMachines::kHost);
  // The defender holds the range wide open: the distance stays above the attacker's guns.
  for (int hour = 0; hour < 3; ++hour) {
    // Set again before each hour because the phase itself moves the distance. It starts at the
    // upper limit of 2.0, four times the attacker's reach of 0.5.
    On(TwoMachines::kHost)->distance = 2.0f;
    Hour();
    for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(i);
      EXPECT_TRUE(TwoMachines::UnitOf(a)->divisions.GetHead()->value->target.IsNull()) << "machine " << i;
      EXPECT_EQ(TwoMachines::UnitOf(b)->divisions.GetHead()->value->strength, 100.0f) << "machine " << i;
    }
  }
}

TEST_F(NavalCombatTest, AFriendlyTargetIsKeptAtNightSevenTimesInTen) {
  world.SetDate(kMidnight);
  const TypedId a = Fleet(kA, {{kDestroyer, 2.0f}, {kDestroyer, 2.0f}});
  const TypedId b = Fleet(kB, {{kDestroyer, 2.0f}});
  Navalcombat* battle = Battle(a, b);
  ASSERT_NE(battle, nullptr);
  NavalCombatSide& side = battle->NavalSide(true);
  side.position = 0.5f;
  Unit* own = TwoMachines::UnitOf(a);
  Division* firer = own->divisions.GetHead()->value;
  Division* friendly = own->divisions.GetHead()->next->value;
  // Calls Fire directly, without passing an hour, so date, distance and positioning stay fixed
  // over the trials. The target is planted anew each time, because a shot may have replaced it.
  auto keptOf = [&](int trials) {
    int kept = 0;
    for (int t = 0; t < trials; ++t) {
      firer->target = *friendly->GetTypedId();
      side.Fire(battle->NavalSide(false));
      kept += firer->target == *friendly->GetTypedId() ? 1 : 0;
      // Clears the losses that the shots have piled up on the two friendly ships, so that one
      // trial does not influence the next.
      for (Division* d : {firer, friendly}) d->pendingStrengthLoss = d->pendingOrganisationLoss = 0.0f;
    }
    return static_cast<double>(kept) / trials;
  };
  const double night = keptOf(4000);
  // With 4000 trials at 0.7 the standard deviation is about 0.007, so the margin of 0.03 is some
  // four times that and a chance failure is rare.
  EXPECT_NEAR(night, 0.7, 0.03);
  world.SetDate(kNoon);
  EXPECT_LT(keptOf(2000), 0.03) << "by day a friend is dropped, but for the rare shot at one";
}

TEST_F(NavalCombatTest, StatisticsFromAPeerAreDroppedAndTheHostsAreKeptInRange) {
  const TypedId a = Fleet(kA, {{kDestroyer, 1.0f}});
  const TypedId b = Fleet(kB, {{kDestroyer, 1.0f}});
  ASSERT_NE(Battle(a, b), nullptr);
  auto send = [&](int from, float distance, float pa, float pd) {
    world.Use(from);
    auto* stat = new NavalCombatStatEvent(CKQEVT_NAVAL_COMBAT_STAT, battleId);
    stat->Record().distance = PayloadBits(distance);
    stat->Record().attackerPositioning = PayloadBits(pa);
    stat->Record().defenderPositioning = PayloadBits(pd);
    PostEventNetLocal(stat);
    world.Settle();
  };
  const float before = On(TwoMachines::kHost)->distance;
  // These values lie within the allowed ranges, so it is the sender that gets them dropped and not
  // their size.
  send(TwoMachines::kClient, 0.3f, 0.9f, 0.9f);
  EXPECT_EQ(On(TwoMachines::kHost)->distance, before) << "a peer's statistics do not count";
  // Each value lies outside its range and is pulled to the nearest bound: 7.0 to 2.0, 1.5 to 1.0
  // and -0.25 to 0.
  send(TwoMachines::kHost, 7.0f, 1.5f, -0.25f);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    Navalcombat* battle = On(i);
    EXPECT_EQ(battle->distance, 2.0f);
    EXPECT_EQ(battle->NavalSide(true).position, 1.0f);
    EXPECT_EQ(battle->NavalSide(false).position, 0.0f);
  }
  // Ordinary comparisons with NaN are false, so a plain range check can let it through. It has to
  // be recognised by itself.
  send(TwoMachines::kHost, std::nanf(""), 0.5f, 0.5f);
  EXPECT_EQ(On(TwoMachines::kClient)->distance, 2.0f) << "what is no number is dropped";
}

TEST_F(NavalCombatTest, PositioningStartsFromTheMinimumAndStaysWithinTheBounds) {
  // The limits are set on both machines and before the battle opens, because the starting
  // positions are worked out from them.
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    for (uint32_t c : {kA, kB}) {
      CountryTable[c]->min_positioning[kDestroyer] = 0.1f;
      CountryTable[c]->max_positioning[kDestroyer] = 0.6f;
      CountryTable[c]->min_positioning[kBattleship] = 0.3f;
      CountryTable[c]->max_positioning[kBattleship] = 0.8f;
    }
  }
  // By day: min 0.2 + 0.4 - 0.02 - 0.5 x (1 - 1) = 0.58 for the mixed fleet; the lone
  // battleship has no screen: 0.3 + 0.4 - 0.02 - 0.5 = 0.18, raised to its minimum 0.3.
  const TypedId a = Fleet(kA, {{kDestroyer, 1.0f}, {kBattleship, 1.0f}});
  const TypedId b = Fleet(kB, {{kBattleship, 1.0f}});
  Navalcombat* battle = Battle(a, b);
  ASSERT_NE(battle, nullptr);
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    EXPECT_NEAR(On(i)->NavalSide(true).position, 0.58f, 1e-5f);
    EXPECT_NEAR(On(i)->NavalSide(false).position, 0.3f, 1e-5f);
  }
  // Each phase by day adds 0.005 for a leader of skill 0, up to the mean maximum.
  for (int hour = 0; hour < 4; ++hour) Hour();
  // Four phases add 4 x 0.005 = 0.02 to 0.58. That is still below the mean maximum of 0.7, so the
  // bound does not come into play here.
  EXPECT_NEAR(On(TwoMachines::kHost)->NavalSide(true).position, 0.60f, 1e-4f);
  // Read on the client, whose positionings come from the host: 0.3 + 0.02 = 0.32.
  EXPECT_NEAR(On(TwoMachines::kClient)->NavalSide(false).position, 0.32f, 1e-4f);
  // The mean of the two ships' maxima, (0.6 + 0.8) / 2.
  EXPECT_NEAR(battle->NavalSide(true).GetAverageMaxPositioning(), 0.7f, 1e-6f);
}

}  // namespace
