// Bombardments on two machines: province 1 is B's land with its buildings and stocks, where
// A's air units strike; the host runs the phases, both machines end up with the same damage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/UIElement.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitServer.h"
#include "support/RecordingSink.h"
#include "support/SampleGameScope.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"
#include "world/NukeBlast.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;
constexpr uint32_t kTarget = 1;
constexpr int32_t kBomberType = 14;
const GameDate kNoon(12, 10, 5, 1938);

// Sets up the same small world on both machines and drives a strike hour by hour. Much of what the
// helpers touch belongs to the machine in use, so MiscBoth, Battle, Hour and Look finish with the
// host in use. A test that loops over the machines itself must choose one again afterwards.
class BombardmentTest : public ::testing::Test {
 protected:
  // A skip here still runs TearDown, which then finds no blasts to delete.
  void SetUp() override {
    // The blast's picture comes from the sample folder.
    if (!SampleGameScope::Available()) GTEST_SKIP() << "no sample data";
    game = std::make_unique<SampleGameScope>();
    world.StartTwoCountries(kNoon, kA, kB, 4, [&](int i) {
      for (uint32_t id = 1; id <= 4; ++id) {
        Province* p = GetProvince(id);
        p->army_point = {0, 5760};
        // Province 3 is A's; 1, 2 and 4 are B's, the target among them.
        p->owner = p->controller = CountryTable[id == 3 ? kA : kB];
      }
      Province* p = GetProvince(kTarget);
      Build(*p, kIndustry, 5.0f);
      Build(*p, kInfrastructure, 0.5f);
      Build(*p, kLandFort, 3.0f);
      p->oil = 5.4f;
      p->rare_materials = 10.0f;
      p->metal = 7.0f;
      p->energy = 9.0f;
      p->manpower = 6;
      p->points = 5;
      // War is kept per direction, so both countries' relations are set.
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
      TheGameReceiver->SetServer(2, &combatServer[i]);
      TheGameReceiver->SetServer(3, &unitServer[i]);
    });
  }
  // The blasts are deleted here, while the sample game and the worlds they were made in still
  // exist; both go later, with the fixture's members.
  void TearDown() override {
    for (UIElement* blast : blasts) delete blast;
    DeleteAllPalettes();
  }
  // Base and current level start out equal; the checks read the current one. The province is
  // handed the new building, and nothing in the fixture deletes it.
  static void Build(Province& p, int32_t kind, float level) {
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = level;
    p.SetImprovement(kind, building);
  }
  // The host comes last in the loop so that it is the machine left in use.
  void MiscBoth(int index, float value) {
    for (int i : {TwoMachines::kClient, TwoMachines::kHost}) {
      world.Use(i);
      TheGlobals->combatValues[index] = value;
    }
  }
  // Two wings placed in the target province itself, so no flight has to be waited for. A weapon
  // goes to the first wing alone: with nuke = 1 the wings hold 1 and 0, which is why the tests
  // look at the head wing to see whether it was spent.
  TypedId Bombers(uint32_t owner, uint32_t mission, float strategic, uint8_t nuke = 0) {
    return world.AddUnit(owner, kTarget, TwoMachines::kAirGroup, 2, kBomberType, [=](Unit& u) {
      u.SetOwner(u.owner);
      u.mission.type = mission;
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        auto* w = static_cast<AirWing*>(n->value);
        w->strategicattack = strategic;
        w->softattack = 1.0f;
        w->organisation = w->defaultorganisation = 30.0f;
        w->nuke = n == u.divisions.GetHead() ? nuke : 0;
      }
    });
  }
  TypedId Army(uint32_t owner) {
    return world.AddUnit(owner, kTarget, TwoMachines::kArmy, 2, kInfantry, [](Unit& u) {
      u.SetOwner(u.owner);
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        auto* d = static_cast<ArmyDivision*>(n->value);
        d->organisation = d->defaultorganisation = 30.0f;
        d->defensiveness = 50.0f;
        d->softness = 100.0f;
      }
    });
  }
  // The battle is created on the host alone, and settling lets the client learn of it. Both then
  // know it by battleId, which Look uses as well. The pointer returned is the host's and may be
  // null; after an Hour the battle should be found again by its id, as it may be gone.
  Combat* Battle(uint32_t kind, const TypedId& attacker, const TypedId& defender) {
    world.Use(TwoMachines::kHost);
    battleId = NewTypedId();
    CreateBattle(*GetProvince(kTarget), kind, battleId, TwoMachines::UnitOf(attacker),
                 defender.IsNull() ? nullptr : TwoMachines::UnitOf(defender));
    world.Settle();
    world.Use(TwoMachines::kHost);
    return FindCombat(battleId);
  }
  // Moves the shared clock on by one hour and lets both machines finish what follows from it, a
  // phase of the battle included. The date is kept in the fixture, so calls add up.
  void Hour() {
    now.AddHours(1);
    world.SetDate(now);
    world.Settle();
    world.Use(TwoMachines::kHost);
  }
  // What both machines must agree on.
  struct Seen {
    // The comparison is the default one, so floats must be equal to the last bit: the client has
    // to end up with the host's very values, not close ones.
    bool battle;
    uint32_t phase;
    std::vector<float> levels;
    float oil, rare, metal, energy;
    int32_t manpower;
    std::vector<float> strength, organisation;
    bool operator==(const Seen&) const = default;
  };
  // A battle that is gone and one marked as ended both count as no battle, though the ended one
  // still shows its phase. Strength and organisation are strung together in the order of the units
  // given, so with {bombers, army} the last entry is the army's last division. A unit missing on
  // one machine shortens its lists and makes the two differ.
  Seen Look(int machine, const std::vector<TypedId>& units) {
    world.Use(machine);
    Seen s{};
    const Combat* battle = FindCombat(battleId);
    s.battle = battle && !battle->ended;
    s.phase = battle ? battle->phase : 0;
    const Province* p = GetProvince(kTarget);
    // Reads every kind without a null check, so the province needs an improvement of each kind,
    // not just the three built in SetUp.
    for (int32_t k = 0; k < kImprovementKindCount; ++k) s.levels.push_back(p->GetImprovement(k)->currentLevel);
    s.oil = p->oil;
    s.rare = p->rare_materials;
    s.metal = p->metal;
    s.energy = p->energy;
    s.manpower = p->manpower;
    for (const TypedId& id : units)
      if (const Unit* u = TwoMachines::UnitOf(id))
        for (auto* n = u->divisions.GetHead(); n; n = n->next) {
          s.strength.push_back(n->value->strength);
          s.organisation.push_back(n->value->organisation);
        }
    world.Use(TwoMachines::kHost);
    return s;
  }

  std::unique_ptr<SampleGameScope> game;  // made first, gone last
  TwoMachines world;
  UnitServer unitServer[2];
  CombatServer combatServer[2];
  GameDate now = kNoon;
  TypedId battleId;
  // Catches what is put on the animation list during a test. It must be declared before drawing,
  // which points at it: members are destroyed in reverse order.
  PriorityList drawn;
  ScopedService<PriorityList> drawing{AnimationList, &drawn};
  std::vector<UIElement*> blasts;
};

// Whole units use up damage one for one, but the fraction left of a stock goes for free. In the
// first case 5 of 7.5 damage take five units of the 5.4, the odd 0.4 costs nothing, and the
// remaining 2.5 fall on the second stock. Damage beyond the stocks is lost, as the fourth case
// shows with 30 against 24.
TEST(StrategicHits, ResourcesAreSpentAWholeUnitOfAStockAtATime) {
  struct Case {
    float stocks[4];
    float damage;
    float sums[4];
  } cases[] = {
      {{5.4f, 10.0f, 3.0f, 3.0f}, 7.5f, {5.4f, 2.5f, 0.0f, 0.0f}},
      {{5.4f, 10.0f, 3.0f, 3.0f}, 3.0f, {3.0f, 0.0f, 0.0f, 0.0f}},
      {{0.5f, 10.0f, 0.0f, 0.0f}, 2.0f, {0.5f, 2.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 4.0f, 20.0f}, 30.0f, {0.0f, 0.0f, 4.0f, 20.0f}},
      {{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    float sums[4] = {};
    Bombardment::SpendOnStocks(c.stocks, sums, c.damage);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(sums[i], c.sums[i], 1e-5f) << "stock " << i << " of damage " << c.damage;
  }
}

// The raised value makes the first hour enough to take infrastructure from 0.5 down to its floor
// of 0.01; the later hours show that further phases do not go below it. Industry stays at 5
// throughout.
TEST_F(BombardmentTest, ALogisticalStrikeLeavesAHundredthOfInfrastructure) {
  MiscBoth(49, 100.0f);
  const TypedId bombers = Bombers(kA, 12, 20.0f);
  Combat* battle = Battle(kStrategicStrike, bombers, kNullId);
  ASSERT_NE(battle, nullptr);
  // The strike has no defender, so the kind given must be what picks the class.
  EXPECT_EQ(battle->GetClassName(), std::string("StratBombardment"));
  for (int hour = 0; hour < 4; ++hour) {
    Hour();
    const Seen host = Look(TwoMachines::kHost, {bombers});
    EXPECT_EQ(host, Look(TwoMachines::kClient, {bombers})) << "hour " << hour;
    EXPECT_NEAR(host.levels[kInfrastructure], 0.01f, 1e-6f) << "hour " << hour;
    EXPECT_EQ(host.levels[kIndustry], 5.0f);
  }
  EXPECT_FALSE(Look(TwoMachines::kHost, {}).battle) << "three phases at most";
}

TEST_F(BombardmentTest, ATacticalStrikeNeverTouchesInstallationsAndTheSixthPhaseDoesNotFire) {
  MiscBoth(50, 100.0f);
  const TypedId bombers = Bombers(kA, 11, 20.0f);
  const TypedId army = Army(kB);
  Combat* battle = Battle(kGroundStrike, bombers, army);
  ASSERT_NE(battle, nullptr);
  // Keeps the picture after the fifth phase to compare with the one after the battle ends. Left
  // empty its phase is 0, so the assertion below fails instead of comparing against nothing.
  Seen fifth{};
  // Eight hours are more than the six phases need; running out of them means the strike did not
  // end.
  for (int hour = 0; hour < 8; ++hour) {
    Hour();
    const Seen host = Look(TwoMachines::kHost, {bombers, army});
    ASSERT_EQ(host, Look(TwoMachines::kClient, {bombers, army})) << "hour " << hour;
    EXPECT_EQ(host.levels[kIndustry], 5.0f);
    EXPECT_EQ(host.oil, 5.4f);
    if (host.battle && host.phase == 5) fifth = host;
    if (!host.battle) {
      ASSERT_EQ(fifth.phase, 5u) << "five phases were fought";
      EXPECT_EQ(host.strength, fifth.strength) << "the sixth phase ends the battle without fire";
      // The last entry belongs to the army's last division, so this looks at a victim and not at
      // the bombers.
      EXPECT_EQ(host.organisation.back(), fifth.organisation.back());
      return;
    }
  }
  FAIL() << "the strike never ended";
}

// The strike names no defender, yet B's army and B's own air units in the province are both hit:
// their organisation falls to 0 while their strength stays at 100, as the damage is zero.
TEST_F(BombardmentTest, ANuclearStrikeWithoutNukeDamageStillSpendsTheWeaponAndTheOrganisation) {
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    CountryTable[kA]->nuke_damage = 0.0f;
  }
  const TypedId bombers = Bombers(kA, MISSION_NUKE, 20.0f, 1);
  const TypedId army = Army(kB);
  const TypedId defenders = Bombers(kB, 0, 1.0f);
  Combat* battle = Battle(kStrategicStrike, bombers, kNullId);
  ASSERT_NE(battle, nullptr);
  // Taken once the battle exists but before its first phase, so any difference later comes from
  // the strike.
  const Seen before = Look(TwoMachines::kHost, {bombers});
  Hour();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    // Looked up again on each machine, because a finished battle may already be removed or just be
    // marked as ended.
    const Combat* again = FindCombat(battleId);
    EXPECT_TRUE(!again || again->ended) << "ended in its first phase on machine " << i;
    EXPECT_FALSE(TwoMachines::UnitOf(bombers)->divisions.GetHead()->value->CarriesNuke()) << "machine " << i;
    for (const TypedId& victim : {army, defenders})
      for (auto* n = TwoMachines::UnitOf(victim)->divisions.GetHead(); n; n = n->next) {
        EXPECT_EQ(n->value->organisation, 0.0f) << "machine " << i;
        EXPECT_EQ(n->value->strength, 100.0f) << "machine " << i;
      }
  }
  const Seen after = Look(TwoMachines::kHost, {bombers});
  EXPECT_EQ(after.organisation, before.organisation) << "the attackers are never victims";
  EXPECT_EQ(after.levels, before.levels);
  EXPECT_EQ(Look(TwoMachines::kClient, {bombers}), after);
  // The blast went up over the province on both machines.
  int shown = 0;
  // Both machines run in this process and draw into the one list, so two blasts are expected, one
  // for each. They are collected for TearDown to delete.
  for (auto* n = drawn.GetHead(); n; n = n->next)
    if (auto* blast = dynamic_cast<NukeBlast*>(n->value->value)) {
      ++shown;
      EXPECT_EQ(blast->province, kTarget);
      blasts.push_back(blast);
    }
  EXPECT_EQ(shown, 2);
}

TEST_F(BombardmentTest, AFullNuclearStrikeWipesTheProvinceButKeepsItsFloors) {
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(i);
    CountryTable[kA]->nuke_damage = 10.0f;
  }
  const TypedId bombers = Bombers(kA, MISSION_NUKE, 20.0f, 1);
  const TypedId army = Army(kB);
  Combat* battle = Battle(kStrategicStrike, bombers, kNullId);
  ASSERT_NE(battle, nullptr);
  // Made after the battle was created, so that the events looked at are those of the strike's
  // hour.
  RecordingSink sink;
  Hour();
  for (int i : {TwoMachines::kHost, TwoMachines::kClient}) {
    const Seen s = Look(i, {});
    EXPECT_EQ(s.oil, 0.0f);
    EXPECT_EQ(s.rare, 0.0f);
    EXPECT_EQ(s.manpower, 0);
    EXPECT_EQ(s.levels[kLandFort], 0.0f);
    // Look has just switched back to the host, so the machine is chosen again; without this the
    // client's turn would check the host's units.
    world.Use(i);
    const Unit* gone = TwoMachines::UnitOf(army);
    // A destroyed army may be gone, be waiting for deletion or stand in no province; any of these
    // will do.
    EXPECT_TRUE(!gone || gone->deleteRequested || gone->location == 0) << "the army was destroyed on machine " << i;
    EXPECT_NE(TwoMachines::UnitOf(bombers), nullptr);
  }
  world.Use(TwoMachines::kHost);
  // The flags prove that the two events were posted; without them the checks in the loop could
  // pass by never running.
  bool industry = false, keypoints = false;
  for (const RecordedEvent& e : sink.events) {
    if (!e.authority) continue;
    if (e.type == CKQEVT_ADD_BUILDING && e.U32(14) == static_cast<uint32_t>(kIndustry)) {
      industry = true;
      // The event carries a change, not the new level: 5.0 - 4.9 leaves 0.1. The key points below
      // work alike, 5 - 4 leaving 1.
      EXPECT_NEAR(e.F32(18), -4.9f, 1e-5f) << "industry keeps a tenth";
    }
    if (e.type == CKQEVT_PROVINCE_KEYPOINTS) {
      keypoints = true;
      EXPECT_EQ(e.I32(18), -4) << "the province keeps one point";
    }
  }
  EXPECT_TRUE(industry);
  EXPECT_TRUE(keypoints);
  // Whatever was drawn is handed to TearDown for deletion, without counting it here.
  for (auto* n = drawn.GetHead(); n; n = n->next) blasts.push_back(n->value->value);
}

}  // namespace
