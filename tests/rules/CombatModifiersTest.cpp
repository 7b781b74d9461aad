// The land and air battle modifiers on a small world: province 1 is fought over; 2 borders
// it, 3 lies across a river, 4 across a strait, 5 is the sea off its coast, 6 and 7 are more
// land. Each case sets up one situation and reads the first division's multipliers and
// modifier list after the phase preparation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "support/TwoMachines.h"
#include "world/Area.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

// A battle over province 1 is prepared by ResetPhaseFlags, and the tests then read the outcome in
// three places: the two multipliers of a division, its list of recorded modifiers and the battle's
// flag for each modifier. These can differ, since a term may change a multiplier without being
// recorded or flagged. The table tests start each row from the plain world, add the units, apply
// the row's set-up and only then prepare the battle. Afterwards they destroy the battle, move the
// units off the map and restore the plain world, so that no row sees the changes of another.
constexpr uint32_t kA = 1, kB = 2, kC = 3;  // A attacks, B defends, C stands aside
constexpr uint32_t kP = 1;
// Noon on 10 June 1938. Together with the provinces on the equator it gives daylight, so no night
// term applies unless a case changes the date.
const GameDate kNoon(12, 10, 5, 1938);
constexpr int32_t kMechanizedType = 3, kMarineType = 7, kInterceptorType = 13, kBomberType = 14;
// These are second indexes into unit_values, after the division type. The entries are whole
// percentages, so -50 stands for a term of -0.5.
constexpr int32_t kRiverAttack = 14, kDesertDefense = 24, kForestDefense = 27, kUrbanAttack = 13;
constexpr int32_t kRainDefense = 20, kSnowDefense = 18, kNightDefense = 23, kRainAttack = 3;
constexpr int32_t kMultiRoleType = 12, kFlyingBombType = 19;
// Serves both as the mission type given to the wings and as the index of that mission's
// efficiency.
constexpr uint32_t kAirSuperiority = 8;

// An empty result means that the modifier was not recorded, which differs from one recorded with
// the value 0. Several cases depend on this difference.
std::optional<float> Recorded(const Division& d, uint32_t modifier) {
  for (auto* n = d.battleModifiers.GetHead(); n; n = n->next)
    if (n->value.id == modifier) return n->value.value;
  return std::nullopt;
}

std::set<uint32_t> RecordedIds(const Division& d) {
  std::set<uint32_t> ids;
  for (auto* n = d.battleModifiers.GetHead(); n; n = n->next) ids.insert(n->value.id);
  return ids;
}

// Public throughout: the cases' set-up functions reach into it.
class CombatModifiersTest : public ::testing::Test {
 public:
  void SetUp() override {
    world.StartTwoCountries(kNoon, kA, kB, 8, [&](int) {
      // StartTwoCountries sets up only the two opponents, so the bystander is created here on each
      // machine.
      CountryTable[kC] = new Country(kC);
      for (uint32_t id = 1; id <= 8; ++id) {
        Province* p = GetProvince(id);
        p->army_point = {0, 5760};  // on the equator: day at noon, night at midnight
        auto* infra = new ProvinceImprovement();
        infra->SetKind(kInfrastructure);
        // A new building starts with base and current level set alike, here and in Build.
        infra->baseLevel = infra->currentLevel = 1.0f;
        p->SetImprovement(kInfrastructure, infra);
      }
      // In each entry the second number is the kind of border: 0 for a plain one, 1 for a river
      // and 2 for a strait.
      const NeighbourEntry around[] = {{2, 0, 0}, {3, 1, 0}, {4, 2, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
      GetProvince(kP)->SetNeighbours(around, 6, 6);
      for (const NeighbourEntry& e : around) {
        // Each border is entered from the other side too, with the same kind, so that a river
        // counts as one in both directions.
        const NeighbourEntry back[] = {{static_cast<int32_t>(kP), e.kind, 0}};
        GetProvince(static_cast<uint32_t>(e.id))->SetNeighbours(back, 1, 1);
      }
      CountryTable[kA]->relations.Get(kB).war = 1;
      CountryTable[kB]->relations.Get(kA).war = 1;
    });
    world.Use(TwoMachines::kHost);
    // Runs after the switch, so the plain world is laid out on the host, where the battles of
    // these tests are prepared.
    Plain();
  }
  void TearDown() override {
    world.Use(TwoMachines::kHost);
    // The province may still point to one of the areas in this fixture, which are destroyed before
    // the world is. The pointer is cleared while both still exist.
    GetProvince(kP)->area_object = nullptr;
  }

  // The plain world every case starts from, on the host where the modifiers are computed.
  void Plain() {
    world.SetDate(kNoon);
    for (uint32_t id = 1; id <= 8; ++id) {
      Province* p = GetProvince(id);
      p->terrain = id == 5 ? kTerrainOcean : 0;
      p->weather = kWeatherClear;
      p->owner = p->controller = CountryTable[kB];
      p->area_object = nullptr;
      // Forts and radar stations are what Build adds in these cases. The infrastructure from SetUp
      // stays in place.
      p->SetImprovement(kLandFort, nullptr);
      p->SetImprovement(kRadarStation, nullptr);
    }
    for (uint32_t c : {kA, kB, kC}) {
      Country& country = *CountryTable[c];
      country.tc = 100;  // supplies reach everyone: no supply-efficiency term
      country.army_detection = 0.0f;
      country.enemy_army_detection = 0.0f;
      country.dissent = 0.0f;
      std::memset(country.unit_values, 0, sizeof country.unit_values);
      // Only access is reset; the war between A and B has to last through the cases.
      for (uint32_t o : {kA, kB, kC}) country.relations.Get(o).access = 0;
    }
    // The areas belong to the fixture and are used again, so the links and provinces given to them
    // by one case are removed before the next.
    lone.FreeLinks();
    lone.provinces.RemoveAll();
    friendly.provinces.RemoveAll();
    // With the values at 0 a term has no effect until a case sets its own. This has to come before
    // the capacities below, which would otherwise be wiped as well.
    std::fill(std::begin(TheGlobals->combatValues), std::end(TheGlobals->combatValues), 0.0f);
    // Land leaders of ranks 0 and 1 command 6 and 9 divisions, air leaders 4.
    Misc(26, 6.0f);
    Misc(27, 9.0f);
    for (int i = 30; i <= 33; ++i) Misc(i, 4.0f);
    // An air battle's mission counts at its plain worth.
    for (uint32_t c : {kA, kB}) CountryTable[c]->task_efficiency[kAirSuperiority] = 0.5f;
  }
  static void Misc(int index, float value) { TheGlobals->combatValues[index] = value; }
  // A building of the kind and level in the battle's province.
  static void Build(int32_t kind, float level) {
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = level;
    GetProvince(kP)->SetImprovement(kind, building);
  }
  static Country& Of(uint32_t c) { return *CountryTable[c]; }

  // Returns the unit on the current machine, which is the host in these tests, and remembers its
  // id so that Clear can find it later.
  Unit* Add(uint32_t owner, uint32_t province, int kind, uint32_t count, int32_t type, int32_t rank = 0) {
    const TypedId id = world.AddUnit(owner, province, kind, count, type, [rank](Unit& u) {
      u.SetOwner(u.owner);
      u.defaultLeader.rank = rank;
      for (auto* n = u.divisions.GetHead(); n; n = n->next) {
        n->value->organisation = 30.0f;
        // Softness belongs to army divisions, so wings and ships fall through this cast. At 100 an
        // army division is fully soft, and the town case lowers it to 10 to get a hard one.
        if (auto* a = dynamic_cast<ArmyDivision*>(n->value)) a->softness = 100.0f;
      }
    });
    added.push_back(id);
    return TwoMachines::UnitOf(id);
  }
  // Units of earlier cases leave the map.
  void Clear() {
    // Units are looked up again by id, and those no longer found are passed over. The list is not
    // emptied, so units of earlier rows go through this again.
    for (const TypedId& id : added)
      if (Unit* u = TwoMachines::UnitOf(id)) {
        // A unit on board is taken out of its carrier before it is placed, so that the fleet does
        // not keep a passenger that has left the map. Province 0 stands for off the map.
        if (u->aboard) u->aboard->Remove(u);
        u->aboard = nullptr;
        u->PlaceIn(0);
      }
  }
  // A battle of the kind in province 1 with the units, prepared for a phase.
  std::unique_ptr<Combat> Prepare(uint32_t kind, const std::vector<Unit*>& attackers,
                                  const std::vector<Unit*>& defenders) {
    std::unique_ptr<Combat> battle(NewCombat(kind, NewTypedId(), kP, GetGameDate()));
    for (Unit* u : attackers) battle->OnAddUnit(u, true);
    for (Unit* u : defenders) battle->OnAddUnit(u, false);
    // The multipliers, lists and flags are worked out here from the state at this moment, so
    // changes to leaders, terrain or weather have to be made beforehand.
    battle->ResetPhaseFlags();
    return battle;
  }
  // The unit must have at least one division.
  static Division& First(Unit* u) { return *u->divisions.GetHead()->value; }

  TwoMachines world;
  std::vector<TypedId> added;
  Area lone, friendly;
};

// A set-up function may replace the attacker or the defender here. The test takes both from the
// scene afterwards, so it reads the units that really fight.
struct Scene {
  Unit* attacker;
  Unit* defender;
  std::vector<Unit*> moreAttackers;
};

struct LandCase {
  const char* what;
  std::function<void(CombatModifiersTest&, Scene&)> setup;
  bool readAttacker;
  float attack, defence;
  uint32_t modifier;  // kBattleModifierCount: the list must be empty
  float value;
  // The flag belongs to the battle and not to the division, and it can stay 0 even when the
  // division records the term, as in the desert case.
  int flag;             // -1 not checked
  bool absent = false;  // the modifier must not be recorded
};

using LandModifiers = CombatModifiersTest;
using T = CombatModifiersTest;

TEST_F(LandModifiers, EachTermAsATableOfCases) {
  const LandCase cases[] = {
      // A leader of skill 0 within his limit adds a term of 0 and nothing else applies.
      {"defending on plains by day in clear weather", nullptr, false, 1.0f, 1.0f, kBattleModifierCount, 0, -1},
      {"attacking from a neighbour likewise", nullptr, true, 1.0f, 1.0f, kBattleModifierCount, 0, -1},
      {"a skill 3 leader within his limit",
       [](T&, Scene& s) { s.defender->defaultLeader.skill = 3; }, false, 1.15f, 1.15f, BM_LEADER_BONUS, 0.15f, 1},
      {"no leader bonus beyond his limit",
       [](T& t, Scene& s) {
         // The standard defender leaves the map and a stack of seven takes its place, one more
         // than the six that a leader of rank 0 can command. The skill bonus is then not recorded
         // at all.
         s.defender->PlaceIn(0);
         s.defender = t.Add(kB, kP, TwoMachines::kArmy, 7, kInfantry);
         s.defender->defaultLeader.skill = 3;
       },
       false, 1.0f, 1.0f, BM_LEADER_BONUS, 0, -1, true},
      {"a river of -50 % with both engineer bonuses",
       [](T& t, Scene& s) {
         // The river costs 0.5, and the leader's trait and the engineer brigade together give back
         // 0.4, which leaves -0.1 and a multiplier of 0.9.
         t.Of(kA).unit_values[kInfantry][kRiverAttack] = -50;
         s.attacker->PlaceIn(3);
         s.attacker->defaultLeader.AddTrait(5);
         First(s.attacker).brigadeType = kEngineerBrigade;
       },
       true, 0.9f, 0.9f, BM_RIVER_PENALTY, -0.1f, 1},
      {"a river bonus that would be positive is held at 0",
       [](T& t, Scene& s) {
         // Here the same bonuses turn -0.1 into 0.3. The sum is cut to 0 but still recorded and
         // flagged, so the list must hold the value 0.
         t.Of(kA).unit_values[kInfantry][kRiverAttack] = -10;
         s.attacker->PlaceIn(3);
         s.attacker->defaultLeader.AddTrait(5);
         First(s.attacker).brigadeType = kEngineerBrigade;
       },
       true, 1.0f, 1.0f, BM_RIVER_PENALTY, 0.0f, 1},
      {"five landing divisions against a limit of three",
       [](T& t, Scene& s) {
         // Two divisions above the limit at -0.5 each would make -1. The record is held at -0.999
         // and the multiplier at its floor of 0.01.
         t.Misc(8, -0.5f);
         s.attacker->PlaceIn(0);
         Unit* fleet = t.Add(kA, 5, TwoMachines::kFleet, 1, kTransport);
         s.attacker = t.Add(kA, 2, TwoMachines::kArmy, 5, kInfantry);
         // Boarding a transport in the sea province is what makes the attack a landing. The army
         // that stood in province 2 has been moved away, so it does not count.
         t.world.Board(*s.attacker->GetTypedId(), *fleet->GetTypedId());
       },
       true, 0.01f, 0.01f, BM_STACKING_PENALTY, -0.999f, 0},
      {"desert records its term but leaves the battle's flag clear",
       [](T& t, Scene&) {
         GetProvince(kP)->terrain = 3;
         t.Of(kB).unit_values[kInfantry][kDesertDefense] = -10;
       },
       false, 0.9f, 0.9f, BM_DESERT, -0.1f, 0},
      {"forest with a forest fighter: the record holds the entry alone",
       [](T& t, Scene& s) {
         // The trait adds 0.25 to the multiplier, giving 1 + 0.2 + 0.25 = 1.45, but the list shows
         // only the 0.2 from the unit table.
         GetProvince(kP)->terrain = 1;
         t.Misc(57, 0.25f);
         t.Of(kB).unit_values[kInfantry][kForestDefense] = 20;
         s.defender->defaultLeader.AddTrait(21);
       },
       false, 1.45f, 1.45f, BM_FOREST, 0.2f, 1},
      {"a hard division attacking a town",
       [](T& t, Scene& s) {
         // The table gives -0.2 and the low softness a further -0.5, so -0.7 is recorded. The next
         // row has the same table entry with a soft division and stays at -0.2.
         GetProvince(kP)->terrain = 7;
         t.Of(kA).unit_values[kInfantry][kUrbanAttack] = -20;
         static_cast<ArmyDivision&>(First(s.attacker)).softness = 10.0f;
       },
       true, 0.3f, 0.3f, BM_URBAN, -0.7f, 1},
      {"a soft division attacking a town",
       [](T& t, Scene&) {
         GetProvince(kP)->terrain = 7;
         t.Of(kA).unit_values[kInfantry][kUrbanAttack] = -20;
       },
       true, 0.8f, 0.8f, BM_URBAN, -0.2f, 1},
      {"rain changes only the attack multiplier",
       [](T& t, Scene&) {
         GetProvince(kP)->weather = kWeatherRaining;
         t.Of(kB).unit_values[kInfantry][kRainDefense] = -20;
       },
       false, 0.8f, 1.0f, BM_RAIN, -0.2f, 1},
      {"snow with a winter specialist",
       [](T& t, Scene& s) {
         // The trait adds 0.25 to the -0.2 of the table. Unlike the forest trait, it is part of
         // the recorded value, which becomes 0.05.
         GetProvince(kP)->weather = kWeatherSnowing;
         t.Of(kB).unit_values[kInfantry][kSnowDefense] = -20;
         s.defender->defaultLeader.AddTrait(3);
       },
       false, 1.05f, 1.0f, BM_SNOW, 0.05f, 1},
      {"night changes only the attack multiplier",
       [](T& t, Scene&) {
         t.world.SetDate(GameDate(0, 10, 5, 1938));
         t.Of(kB).unit_values[kInfantry][kNightDefense] = -30;
       },
       false, 0.7f, 1.0f, BM_NIGHT_MODIFIER, -0.3f, 1},
      {"three attacking provinces envelop",
       [](T& t, Scene& s) {
         // With the standard attacker from province 2 the attack comes from three provinces: 2, 6
         // and 7. The next row leaves out province 7 and must record no term.
         t.Misc(16, -0.1f);
         s.moreAttackers = {t.Add(kA, 6, TwoMachines::kArmy, 1, kInfantry), t.Add(kA, 7, TwoMachines::kArmy, 1, kInfantry)};
       },
       false, 0.9f, 0.9f, BM_ENVELOPMENT_PENALTY, -0.1f, 1},
      {"two do not",
       [](T& t, Scene& s) {
         t.Misc(16, -0.1f);
         s.moreAttackers = {t.Add(kA, 6, TwoMachines::kArmy, 1, kInfantry)};
       },
       false, 1.0f, 1.0f, BM_ENVELOPMENT_PENALTY, 0, -1, true},
      {"a province alone in its area is encircled",
       [](T& t, Scene&) {
         t.Misc(17, -0.3f);
         // Province 1 is the only one in its area and the area has no links, so the defender has
         // nowhere to go.
         t.lone.provinces.AddTail(GetProvince(kP));
         GetProvince(kP)->area_object = &t.lone;
       },
       false, 0.7f, 0.7f, BM_ENCIRCLEMENT_PENALTY, -0.3f, 1},
      {"a neighbouring area of a country granting access breaks the encirclement",
       [](T& t, Scene&) {
         t.Misc(17, -0.3f);
         t.lone.provinces.AddTail(GetProvince(kP));
         t.friendly.provinces.AddTail(GetProvince(6));
         GetProvince(6)->controller = CountryTable[kC];
         // The link leads to an area controlled by neither opponent. It opens a way out because
         // B's relation to C has access set.
         t.lone.AdjustLink(&t.friendly, 1);
         t.Of(kB).relations.Get(kC).access = 1;
         GetProvince(kP)->area_object = &t.lone;
       },
       false, 1.0f, 1.0f, BM_ENCIRCLEMENT_PENALTY, 0, -1, true},
      {"entrenchment", [](T&, Scene& s) { static_cast<LandUnit*>(s.defender)->digIn = 10.0f; }, false, 1.1f,
       1.1f, BM_DUGIN_MODIFIER, 0.1f, 1},
      {"a land fort of two levels",
       [](T& t, Scene&) {
         t.Misc(18, -0.1f);
         Build(kLandFort, 2.0f);
       },
       true, 0.8f, 0.8f, BM_FORT_MODIFIER, -0.2f, 1},
      {"a fortress buster", [](T& t, Scene& s) {
         // The fort costs the attacker 0.1 for each of its two levels. The trait reduces the
         // resulting -0.2 to -0.15.
         t.Misc(18, -0.1f);
         Build(kLandFort, 2.0f);
         s.attacker->defaultLeader.AddTrait(6);
       },
       true, 0.85f, 0.85f, BM_FORT_MODIFIER, -0.15f, 1},
      {"a fort below -0.99 is held there",
       [](T& t, Scene&) {
         // Nine levels at -0.5 would make -4.5. The term stops at -0.99, so a multiplier of 0.01
         // remains.
         t.Misc(18, -0.5f);
         Build(kLandFort, 9.0f);
       },
       true, 0.01f, 0.01f, BM_FORT_MODIFIER, -0.99f, 1},
      {"dissent", [](T& t, Scene&) { t.Misc(20, -0.01f); t.Of(kB).dissent = 10.0f; }, false, 0.9f, 0.9f,
       BM_DISSENT, -0.1f, 1},
      {"out of supply", [](T& t, Scene& s) { t.Misc(21, -0.3f); First(s.defender).outOfSupply = 1; },
       false, 0.7f, 0.7f, BM_LACK_OF_SUPPLIES, -0.3f, 1},
      {"intelligence", [](T& t, Scene&) { t.Of(kB).army_detection = 200.0f; t.Of(kA).enemy_army_detection = 40.0f; },
       false, 1.4f, 1.4f, BM_INTEL_ADVANTAGE, 0.4f, 1},
      {"experience", [](T& t, Scene& s) { t.Misc(42, 0.5f); First(s.defender).experience = 50.0f; }, false,
       1.25f, 1.25f, BM_EXPERIENCE, 0.25f, 1},
      {"a unit in two battles", [](T& t, Scene& s) { t.Misc(9, -0.2f); s.defender->battles.AddTail(TypedId(99, 1)); },
       false, 0.8f, 0.8f, BM_MULTIPLE, -0.2f, 0},
      {"a commando leader's infantry", [](T&, Scene& s) { s.defender->defaultLeader.AddTrait(8); }, false, 0.95f,
       0.95f, BM_COMMANDO, -0.05f, 0},
      {"a commando leader's marines",
       [](T&, Scene& s) {
         // The same trait costs infantry 0.05 and gives marines 0.1, so the division type is
         // changed after the unit has been created.
         s.defender->defaultLeader.AddTrait(8);
         First(s.defender).type = kMarineType;
       },
       false, 1.1f, 1.1f, BM_COMMANDO, 0.1f, 0},
      {"a panzer leader's mechanized division",
       [](T&, Scene& s) {
         s.attacker->defaultLeader.AddTrait(7);
         First(s.attacker).type = kMechanizedType;
       },
       true, 1.1f, 1.1f, BM_PANZER_LEADER, 0.1f, 0},
  };
  for (const LandCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The units are new for each row, because leaders, traits and division types changed by one
    // row would otherwise carry over.
    Scene s{Add(kA, 2, TwoMachines::kArmy, 1, kInfantry), Add(kB, kP, TwoMachines::kArmy, 1, kInfantry), {}};
    if (c.setup) c.setup(*this, s);
    std::vector<Unit*> attackers{s.attacker};
    attackers.insert(attackers.end(), s.moreAttackers.begin(), s.moreAttackers.end());
    auto battle = Prepare(kLandCombat, attackers, {s.defender});
    const Division& d = First(c.readAttacker ? s.attacker : s.defender);
    // The expected values are decimal sums that floats cannot hold exactly, hence the small
    // tolerance.
    EXPECT_NEAR(d.attackMultiplier, c.attack, 1e-5f);
    EXPECT_NEAR(d.defenceMultiplier, c.defence, 1e-5f);
    if (c.modifier < kBattleModifierCount) {
      const auto v = Recorded(d, c.modifier);
      if (c.absent) {
        EXPECT_FALSE(v.has_value());
      } else {
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(*v, c.value, 1e-5f);
      }
      if (c.flag >= 0) {
        EXPECT_EQ(battle->modifierFlags[c.modifier], c.flag);
      }
    } else {
      // Even in the plain rows the list is not empty: a leader of skill 0 within his limit still
      // records his bonus, with the value 0. Any other id here means that a term applied unasked.
      EXPECT_EQ(RecordedIds(d), std::set<uint32_t>{BM_LEADER_BONUS});
      EXPECT_EQ(Recorded(d, BM_LEADER_BONUS), 0.0f);
    }
    // The battle goes first, so that it no longer holds the units when Clear moves them off the
    // map.
    battle.reset();
    Clear();
    Plain();
  }
}

TEST_F(CombatModifiersTest, AttackersFromOneProvinceTakeTheLargerCapacityDefendersTheSum) {
  Unit* a6 = Add(kA, 2, TwoMachines::kArmy, 1, kInfantry, 0);
  Unit* a9 = Add(kA, 2, TwoMachines::kArmy, 1, kInfantry, 1);
  Unit* d6 = Add(kB, kP, TwoMachines::kArmy, 1, kInfantry, 0);
  Unit* d9 = Add(kB, kP, TwoMachines::kArmy, 1, kInfantry, 1);
  auto battle = Prepare(kLandCombat, {a6, a9}, {d6, d9});
  // The attackers share province 2, so the larger of 6 and 9 counts. The defenders' capacities are
  // added, 6 + 9 = 15.
  EXPECT_EQ(battle->attacker->divisionLimit, 9u);
  EXPECT_EQ(battle->defender->divisionLimit, 15u);
  EXPECT_EQ(battle->attacker->divisionCount, 2u);
  EXPECT_EQ(battle->modifierFlags[BM_DIVISION_PENALTY], 0);
}

TEST_F(CombatModifiersTest, TheDivisionBeyondItsOriginsCapacityIsPenalised) {
  Misc(28, 2.0f);  // rank 2 commands two
  // The penalty for a division beyond the capacity. Plain leaves it at 0, so it has to be set for
  // the term to show.
  Misc(13, -0.5f);
  Unit* a = Add(kA, 2, TwoMachines::kArmy, 3, kInfantry, 2);
  Unit* d = Add(kB, kP, TwoMachines::kArmy, 1, kInfantry);
  auto battle = Prepare(kLandCombat, {a}, {d});
  std::vector<std::optional<float>> penalties;
  for (auto* n = a->divisions.GetHead(); n; n = n->next) penalties.push_back(Recorded(*n->value, BM_DIVISION_PENALTY));
  // The penalty falls on single divisions in list order: the first two fit the capacity and have
  // no entry, and the third records -0.5.
  EXPECT_EQ(penalties, (std::vector<std::optional<float>>{std::nullopt, std::nullopt, -0.5f}));
  EXPECT_EQ(battle->modifierFlags[BM_DIVISION_PENALTY], 1) << "three divisions against a capacity of two";
  EXPECT_NEAR(a->divisions.GetTail()->value->defenceMultiplier, 0.5f, 1e-6f);
}

struct AirCase {
  const char* what;
  int32_t attackerType, defenderType;
  std::function<void(CombatModifiersTest&, Unit& attacker, Unit& defender)> setup;
  bool readAttacker;
  float attack, defence;
  uint32_t modifier;
  float value;
  bool absent = false;
};

TEST_F(CombatModifiersTest, AirTerms) {
  const AirCase cases[] = {
      {"the leader bonus is added after the night flyer's factor", kMultiRoleType, kInterceptorType,
       [](T& t, Unit&, Unit& d) {
         // At night the trait multiplies by 1.2, and the skill then adds 3 x 0.02, which gives
         // 1.26. Adding the skill first would give 1.06 x 1.2 = 1.272.
         t.world.SetDate(GameDate(0, 10, 5, 1938));
         d.defaultLeader.skill = 3;
         d.defaultLeader.AddTrait(16);
       },
       false, 1.26f, 1.26f, BM_LEADER_BONUS, 0.06f},
      {"an interceptor facing bombers", kBomberType, kInterceptorType, [](T& t, Unit&, Unit&) { t.Misc(23, 0.3f); },
       false, 1.3f, 1.3f, BM_INTERCEPT, 0.3f},
      {"an interceptor facing fighters", kMultiRoleType, kInterceptorType, [](T& t, Unit&, Unit&) { t.Misc(23, 0.3f); },
       false, 1.0f, 1.0f, BM_INTERCEPT, 0, true},
      {"a fighter facing bombers", kBomberType, kMultiRoleType, [](T& t, Unit&, Unit&) { t.Misc(23, 0.3f); }, false,
       1.0f, 1.0f, BM_INTERCEPT, 0, true},
      {"the base next door", kMultiRoleType, kInterceptorType,
       [](T& t, Unit&, Unit& d) {
         t.Misc(6, 0.1f);
         // The wing's base is in province 2, which borders the battle's province.
         d.base = 2;
       },
       false, 1.1f, 1.1f, BM_BASE_PROXIMITY, 0.1f},
      {"a radar of the enemy's", kMultiRoleType, kInterceptorType,
       [](T& t, Unit&, Unit&) {
         t.Misc(22, 0.1f);
         // Two levels at 0.1 give 0.2. The station stands in B's province, and the term is read
         // from A's wing.
         Build(kRadarStation, 2.0f);
       },
       true, 1.2f, 1.2f, BM_RADAR_STATION, 0.2f},
      {"three wings on a side", kMultiRoleType, kInterceptorType, [](T& t, Unit&, Unit&) { t.Misc(24, -0.1f); }, true,
       0.9f, 0.9f, BM_STACKING_PENALTY, -0.1f},
      {"frozen weather scales but records nothing", kMultiRoleType, kInterceptorType,
       [](T& t, Unit&, Unit&) {
         GetProvince(kP)->weather = kWeatherFrozen;
         // The weather lowers both multipliers to 0.8 although the list has no entry, so a reader
         // of the list alone would miss it.
         t.Of(kB).unit_values[kInterceptorType][19] = -20;  // frozen_defense
       },
       false, 0.8f, 0.8f, BM_FROZEN, 0, true},
  };
  for (const AirCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The stacking row needs three wings on the attacking side and is recognised by its modifier,
    // since the table has no column for a count.
    const bool three = c.modifier == BM_STACKING_PENALTY;
    Unit* a = Add(kA, 2, TwoMachines::kAirGroup, three ? 3 : 1, c.attackerType);
    Unit* d = Add(kB, kP, TwoMachines::kAirGroup, 1, c.defenderType);
    // Both sides fly the mission whose efficiency Plain sets to 0.5, so the mission does not shift
    // the expected multipliers.
    for (Unit* u : {a, d}) u->mission.type = kAirSuperiority;
    if (c.setup) c.setup(*this, *a, *d);
    auto battle = Prepare(kAirCombat, {a}, {d});
    const Division& div = First(c.readAttacker ? a : d);
    EXPECT_NEAR(div.attackMultiplier, c.attack, 1e-5f);
    EXPECT_NEAR(div.defenceMultiplier, c.defence, 1e-5f);
    if (c.modifier < kBattleModifierCount) {
      const auto v = Recorded(div, c.modifier);
      if (c.absent) {
        EXPECT_FALSE(v.has_value());
      } else {
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(*v, c.value, 1e-5f);
      }
    }
    // Checked for each row, including the frozen one: the battle's flag stays clear there as well.
    EXPECT_EQ(battle->modifierFlags[BM_FROZEN], 0);
    battle.reset();
    Clear();
    Plain();
  }
}

TEST_F(CombatModifiersTest, RocketsTakeOnlyWeatherLimitMissionStackingSupplyAndDifficulty) {
  world.SetDate(GameDate(0, 10, 5, 1938));  // night
  GetProvince(kP)->weather = kWeatherRaining;
  Of(kA).unit_values[kFlyingBombType][kRainAttack] = -10;
  // Experience, dissent, base proximity and radar get values that would change an ordinary wing,
  // and the leader has both skill and traits. If one of these terms reached the rocket, its id
  // would appear in the list.
  Misc(42, 0.5f);
  Misc(20, -0.01f);
  Misc(6, 0.1f);
  Misc(22, 0.1f);
  Misc(21, -0.2f);
  Of(kA).dissent = 10.0f;
  Build(kRadarStation, 2.0f);
  Unit* a = Add(kA, 2, TwoMachines::kAirGroup, 1, kFlyingBombType);
  Unit* d = Add(kB, kP, TwoMachines::kAirGroup, 1, kInterceptorType);
  a->base = kP;
  a->defaultLeader.skill = 5;
  a->defaultLeader.AddTrait(16);
  a->defaultLeader.AddTrait(2);
  First(a).experience = 50.0f;
  First(a).outOfSupply = 1;
  auto battle = Prepare(kAirCombat, {a}, {d});
  const Division& rocket = First(a);
  // These are the terms that may appear, not the ones that must. Rain and lack of supplies are
  // required separately below.
  const std::set<uint32_t> allowed{BM_RAIN, BM_DIVISION_PENALTY, BM_MISSION_EFFICIENCY, BM_STACKING_PENALTY,
                                   BM_LACK_OF_SUPPLIES, BM_DIFFICULTY};
  for (uint32_t id : RecordedIds(rocket)) EXPECT_TRUE(allowed.count(id)) << GetBattleModifierName(id);
  ASSERT_TRUE(Recorded(rocket, BM_RAIN).has_value());
  EXPECT_NEAR(*Recorded(rocket, BM_RAIN), -0.1f, 1e-6f);
  EXPECT_EQ(Recorded(rocket, BM_LACK_OF_SUPPLIES), -0.2f);
  // (1 - 0.1) x 1.1 for a mission of no fitting kind x (1 - 0.2) out of supply; no night term.
  EXPECT_NEAR(rocket.defenceMultiplier, 0.9f * 1.1f * 0.8f, 1e-5f);
  // Rain lowers attack and defence alike here, whereas in the land battle it changed only the
  // attack. The terms multiply, 0.9 x 1.1 x 0.8 = 0.792, where adding them up would give 0.8.
  EXPECT_EQ(rocket.attackMultiplier, rocket.defenceMultiplier);
}

}  // namespace
