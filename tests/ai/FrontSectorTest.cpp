// A front's province record: the defence strength with attacking directions, pockets and
// over-full commands, and the attack strength from where each attacker comes.
#include "ai/plans/FrontSector.h"

#include "ai/plans/FrontProvince.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "country/Country.h"
#include "country/CountrySeams.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/ProvinceBuilding.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// Province 1 (country 4) is the sector; 2, 3, 4 and 5 around it belong to country 5, and
// 5 lies across a river, 6 beyond an impassable link. 8 is an island of country 4 off 1 across the sea 9; 6 has no link to it.
class FrontSectorTest : public ::testing::Test {
 protected:
  // Links are first gathered in the graph and then handed to each province in one go, because
  // SetNeighbours takes a province's whole list with its count.
  void SetUp() override {
    CreateProvinceArray();
    us = new Country(4);
    CountryTable[4] = us;
    them = new Country(5);
    CountryTable[5] = them;
    Land(1, us);
    Land(8, us);
    for (uint32_t id : {2u, 3u, 4u, 5u, 6u}) Land(id, them);
    // The sea gets no holder and no infrastructure, so it does not go through Land.
    GetProvince(9)->terrain = kTerrainOcean;
    for (uint32_t id : {2u, 3u, 4u}) Connect(1, id, 0);
    Connect(1, 5, 1);
    Connect(1, 9, 0);
    Connect(1, 6, kNeighbourImpassable);
    Connect(9, 8, 0);
    for (auto& [id, entries] : graph)
      GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                     static_cast<int32_t>(entries.size()));
    // These two make the bonuses easy to tell apart: 1.1 or 1.2 for three or four directions, 1.5
    // for a pocket.
    globals.combatValues[16] = 0.1f;
    globals.combatValues[17] = 0.5f;
    globals.combatValues[29] = 4.0f;  // a land leader of the lowest rank leads 4
    globals.combatValues[38] = 2.0f;
    sector.province = 1;
  }
  void TearDown() override {
    // The sector's lists point at the armies, so they are emptied before the armies are deleted,
    // and the armies go before the countries that own them.
    sector.Reset();
    for (Unit* u : units) delete u;
    if (ControlAreasBuilt()) DestroyControlAreas();
    for (uint32_t i : {4u, 5u}) {
      delete CountryTable[i];
      CountryTable[i] = nullptr;
    }
    DestroyProvinceArray();
  }
  // Sets the province's owner and controller together with the holder's two lists, so that both
  // sides agree. The infrastructure of 1 is needed for the province to count in a front line.
  static void Land(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    p->terrain = 0;
    p->owner = p->controller = holder;
    holder->owned_provinces.AddTail(id);
    holder->controlled_provinces.AddTail(id);
    Infrastructure(id, 1.0f);
  }
  static void Infrastructure(uint32_t id, float level) { qortest::SetBuilding(id, kInfrastructure, level); }
  // Records the link in both directions with the same kind: 0 is an open border, 1 a river.
  void Connect(uint32_t a, uint32_t b, int32_t kind) {
    graph[a].push_back(NeighbourEntry{static_cast<int32_t>(b), kind, 0});
    graph[b].push_back(NeighbourEntry{static_cast<int32_t>(a), kind, 0});
  }
  // Builds an army of identical divisions, so strengths differ only through the number of
  // divisions and the rule under test. The fixture keeps it in units and deletes it in TearDown;
  // the sector's lists only borrow it.
  LandUnit* Army(Country* owner, uint32_t province, int divisions) {
    auto* army = new LandUnit(NewTypedId(), owner);
    for (int i = 0; i < divisions; ++i) {
      auto* d = new ArmyDivision(kNullId, owner);
      d->organisation = 30.0f;
      d->defensiveness = 6.0f;
      d->toughness = 4.0f;
      d->softattack = 3.0f;
      d->unit = army;
      army->divisions.AddTail(d);
    }
    army->location = province;
    units.push_back(army);
    return army;
  }
  // Strength of one unit defending province 1 with no river in play: the bare figure that the
  // expected values scale by a factor.
  float Held(const Unit& u) const { return u.GetCombatStrength(false, true, 1, false); }

  qortest::ScopedIdRegistries registries;
  ScopedSeams countrySeams{InstallCountrySeams, RemoveCountrySeams};
  Globals globals;
  // Declared after globals, so it is destroyed first and the service never points at a dead
  // object.
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  std::map<uint32_t, std::vector<NeighbourEntry>> graph;
  std::vector<Unit*> units;
  Country* us = nullptr;
  Country* them = nullptr;
  FrontSector sector;
};

TEST_F(FrontSectorTest, NoDefendersHoldNothing) {
  sector.attackers.AddTail(Army(them, 2, 3));
  // Three attacking divisions do not matter here: without a holder the defence is 0, while the
  // attack is still counted.
  EXPECT_EQ(sector.GetDefenceStrength(0), 0.0f);
  EXPECT_EQ(sector.GetAttackStrength(0) > 0.0f, true);
}

// Attacks from more than two provinces raise the defence by misc combat 16 per extra one.
TEST_F(FrontSectorTest, AttackingDirections) {
  struct Case {
    std::vector<uint32_t> from;
    float factor;
  };
  const Case cases[] = {
      {{2}, 1.0f},
      {{2, 3}, 1.0f},
      {{2, 2, 3}, 1.0f},
      {{2, 3, 4}, 1.1f},
      {{2, 3, 4, 5}, 1.2f},  // 1 + 2 x misc combat 16
      {{3, 3, 3, 3}, 1.0f},
      {{2, 3, 2, 4, 3}, 1.1f},  // a province met again further down counts once
      {{5, 2, 4, 2, 3, 5}, 1.2f},
  };
  const Unit* holder = Army(us, 1, 2);
  for (const Case& c : cases) {
    // One holder serves all the cases. Reset empties the lists without deleting the armies in
    // them, and province 1 stays set.
    sector.Reset();
    sector.defenders.AddTail(const_cast<Unit*>(holder));
    for (uint32_t from : c.from) sector.attackers.AddTail(Army(them, from, 1));
    // No control areas are built in this test, so the pocket bonus stays out and the factor comes
    // from directions alone.
    EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), Held(*holder) * c.factor) << c.from.size() << " attackers";
  }
}

TEST_F(FrontSectorTest, AnIslandGetsNeitherDirectionsNorPocket) {
  BuildControlAreas();
  sector.province = 8;
  Unit* holder = Army(us, 8, 2);
  sector.defenders.AddTail(holder);
  // Three different origins would give 1.1 if they were merely counted. Province 8 has the sea as
  // its one neighbour, and the defence keeps its bare strength.
  for (uint32_t from : {6u, 9u, 1u}) sector.attackers.AddTail(Army(them, from, 1));
  // Held is fixed to province 1, so the strength for province 8 is asked for directly.
  EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), holder->GetCombatStrength(false, true, 8, false));
}

// A one-province area with no friendly area beside it holds out harder: misc combat 17.
TEST_F(FrontSectorTest, APocketWithoutFriendsAround) {
  BuildControlAreas();
  ASSERT_NE(GetProvince(1)->area_object, nullptr);
  // All land around province 1 belongs to country 5, so its area is that single province. The
  // check for null comes first because this line reads through the pointer.
  ASSERT_EQ(GetProvince(1)->area_object->provinces.GetCount(), 1);
  Unit* holder = Army(us, 1, 2);
  sector.defenders.AddTail(holder);
  EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), Held(*holder) * 1.5f);
  // Access granted by country 5 makes the area next door a friendly one, and the 1.5 falls back to
  // 1. The areas need no rebuilding, as the relation is looked up when the strength is asked for.
  us->relations.Get(5).access = 1;
  EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), Held(*holder)) << "access through a neighbour's area";
}

// 12 divisions under leaders for 8 lose three quarters of the excess share: 0.75 r. A
// retreating holder adds nothing but still brings headquarters range.
TEST_F(FrontSectorTest, MoreDivisionsThanLeadersCanCommand) {
  Unit* a = Army(us, 1, 6);
  Unit* b = Army(us, 1, 6);
  sector.defenders.AddTail(a);
  sector.defenders.AddTail(b);
  const float r = Held(*a) + Held(*b);
  // With a strength of 0 the comparison below would hold whatever the rule did.
  ASSERT_GT(r, 0.0f);
  // Two leaders of 4 command 8 of the 12 divisions. The excess is 4 / 12, a third; three quarters
  // of that is a quarter, which leaves 0.75 r.
  EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), 0.75f * r);

  Unit* c = Army(us, 1, 4);
  // Its leader must not raise the limit either: 12 divisions under leaders for 12 would bring back
  // the full r.
  c->retreat = 1;
  sector.defenders.AddTail(c);
  EXPECT_FLOAT_EQ(sector.GetDefenceStrength(0), 0.75f * r) << "a retreating holder counts for nothing";
}

TEST_F(FrontSectorTest, AttackersCountFromWhereTheyCame) {
  Unit* overRiver = Army(them, 1, 2);
  // This army already stands in province 1, so its origin is the province it came from, 5, and the
  // river link applies.
  overRiver->prevprov = 5;
  // Still in province 2, so its own location is the origin, and that link has no river.
  Unit* overLand = Army(them, 2, 2);
  Unit* retreating = Army(them, 3, 2);
  retreating->retreat = 1;
  sector.attackers.AddTail(overRiver);
  sector.attackers.AddTail(overLand);
  sector.attackers.AddTail(retreating);
  // The last argument is the river flag, true for the first army alone. The retreating army is
  // missing from the sum because it adds nothing.
  const float expected =
      overRiver->GetCombatStrength(false, false, 1, true) + overLand->GetCombatStrength(false, false, 1, false);
  EXPECT_FLOAT_EQ(sector.GetAttackStrength(0), expected);
}

TEST_F(FrontSectorTest, ResetKeepsTheProvinceAndTheKeptFlag) {
  FrontSector other;
  sector.keptFlag = 1;
  sector.values[13] = 7;
  sector.flags[1] = 1;
  sector.defenders.AddTail(Army(us, 1, 1));
  sector.AddNeighbour(&other);
  // Added a second time on purpose; the list must still hold one entry.
  sector.AddNeighbour(&other);
  EXPECT_EQ(sector.neighbours.GetCount(), 1) << "each neighbour once";
  sector.Reset();
  EXPECT_EQ(sector.province, 1u);
  // The province and this flag outlast Reset, while the values, the other flags and the lists go
  // back to empty.
  EXPECT_EQ(sector.keptFlag, 1);
  EXPECT_EQ(sector.values[13], 0);
  EXPECT_EQ(sector.flags[1], 0);
  EXPECT_TRUE(sector.defenders.IsEmpty());
  EXPECT_TRUE(sector.neighbours.IsEmpty());
}

// A record used again for another province is a new record of it: every pass value, list and
// flag as a fresh one has them.
TEST_F(FrontSectorTest, ARecordUsedAgainIsAsNew) {
  FrontProvince used(3), other(2);
  // Every field compared below is first given a value a new record should not have, so one that
  // Reuse forgets shows up. A field added to the record needs a line here and a comparison below.
  used.keptFlag = 1;
  used.values[5] = 9;
  used.flags[0] = used.flags[1] = 1;
  used.defenders.AddTail(Army(us, 1, 1));
  used.attackers.AddTail(Army(them, 2, 1));
  used.AddNeighbour(&other);
  used.value = used.first = used.second = 4;
  used.mark = used.markA = used.markB = 1;
  used.divisions = used.supportDivisions = used.friendlyNeighbours = used.adjacentEnemyDivisions = 3;
  used.defenceStrength = used.threat = used.defenceBonus = used.effectiveThreat = used.worth =
      used.oddsBonus = 2.5f;
  used.exposed = used.flankThreat = used.noEnemyInfrastructure = used.strongEnough = used.sharedTarget = 1;
  used.donorDepth = used.sortKey = 6;
  // Unlike Reset, this also clears keptFlag and moves the record to another province, here from 3
  // to 5.
  used.Reuse(5);
  // Comparing with a new record instead of fixed numbers keeps the test right when a starting
  // value changes.
  const FrontProvince fresh(5);
  EXPECT_EQ(used.GetProvinceId(), fresh.GetProvinceId());
  EXPECT_EQ(used.keptFlag, fresh.keptFlag);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(used.values[i], fresh.values[i]) << i;
  EXPECT_EQ(used.flags[0], fresh.flags[0]);
  EXPECT_EQ(used.flags[1], fresh.flags[1]);
  EXPECT_TRUE(used.defenders.IsEmpty());
  EXPECT_TRUE(used.attackers.IsEmpty());
  EXPECT_TRUE(used.neighbours.IsEmpty());
  EXPECT_EQ(used.value, fresh.value);
  EXPECT_EQ(used.first, fresh.first);
  EXPECT_EQ(used.second, fresh.second);
  EXPECT_EQ(used.mark, fresh.mark);
  EXPECT_EQ(used.markA, fresh.markA);
  EXPECT_EQ(used.markB, fresh.markB);
  // A braced list in a range loop must deduce to one type of member pointer, so the fields are
  // grouped by type into separate loops.
  for (auto field :
       {&FrontProvince::divisions, &FrontProvince::supportDivisions, &FrontProvince::friendlyNeighbours,
        &FrontProvince::adjacentEnemyDivisions, &FrontProvince::donorDepth, &FrontProvince::sortKey})
    EXPECT_EQ(used.*field, fresh.*field);
  for (auto field : {&FrontProvince::defenceStrength, &FrontProvince::threat, &FrontProvince::defenceBonus,
                     &FrontProvince::effectiveThreat, &FrontProvince::worth, &FrontProvince::oddsBonus})
    EXPECT_EQ(used.*field, fresh.*field);
  for (auto field :
       {&FrontProvince::exposed, &FrontProvince::flankThreat, &FrontProvince::noEnemyInfrastructure,
        &FrontProvince::strongEnough, &FrontProvince::sharedTarget})
    EXPECT_EQ(used.*field, fresh.*field);
}

// Which of our provinces hold a front line: a hostile neighbour over a passable link, both
// with infrastructure.
TEST_F(FrontSectorTest, FrontLineProvinces) {
  struct Case {
    const char* what;
    uint32_t hostile;  // the one neighbour of 1 left to them; the others are ours
    float infrastructure;  // of that neighbour
    float ours;            // of province 1
    bool war;
    bool allied;
    bool front;
  };
  const Case cases[] = {
      {"at war over a border", 2, 1.0f, 1.0f, true, false, true},
      {"at war over a river", 5, 1.0f, 1.0f, true, false, true},
      {"at peace", 2, 1.0f, 1.0f, false, false, false},
      {"at war and allied", 2, 1.0f, 1.0f, true, true, false},
      {"facing a province with infrastructure 0", 2, 0.0f, 1.0f, true, false, false},
      {"without infrastructure of its own", 2, 1.0f, 0.0f, true, false, false},
      {"only over an impassable link", 6, 1.0f, 1.0f, true, false, false},
  };
  for (const Case& c : cases) {
    // Just the controller changes here; the owner stays country 5. The provinces given to us
    // therefore show that control, not ownership, makes a neighbour hostile.
    for (uint32_t id : {2u, 3u, 4u, 5u, 6u}) GetProvince(id)->controller = id == c.hostile ? them : us;
    Infrastructure(c.hostile, c.infrastructure);
    // Infrastructure and both relations are written afresh for each case, since what the case
    // before left behind would otherwise carry over.
    Infrastructure(1, c.ours);
    us->relations.Get(5).war = c.war ? 1 : 0;
    // An alliance outweighs the war: with both flags set the province is no front line.
    us->relations.Get(5).allied = c.allied ? 1 : 0;
    EXPECT_EQ(FrontProvince::IsFrontLine(*GetProvince(1), *us), c.front) << c.what;
  }
}

TEST_F(FrontSectorTest, ARecordsCommandLimitAndReset) {
  FrontProvince record(1);
  record.defenders.AddTail(Army(us, 1, 2));
  // One leader of the lowest rank, so the limit is the 4 set in SetUp; the army's two divisions do
  // not enter into it.
  EXPECT_EQ(record.GetCommandLimit(), 4);
  record.divisions = 3;
  record.oddsBonus = 0.5f;
  record.sharedTarget = 1;
  record.Reset();
  EXPECT_EQ(record.GetProvinceId(), 1u);
  EXPECT_EQ(record.divisions, 0);
  EXPECT_EQ(record.oddsBonus, 0.0f);
  EXPECT_EQ(record.sharedTarget, 0);
  EXPECT_TRUE(record.defenders.IsEmpty());
  // The limit is worked out from the defenders, so it falls to 0 once Reset has emptied their
  // list.
  EXPECT_EQ(record.GetCommandLimit(), 0);
}

}  // namespace
