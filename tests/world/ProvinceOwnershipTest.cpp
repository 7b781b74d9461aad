// Changes of owner and controller, the rule for the new controller, revolt and the clock's
// control rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AreaWorld.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "data/DomesticPolicy.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "support/ScopedService.h"

using worldtest::AreaWorld;

namespace {

// Each test builds a small world with MakeCountry, Land and Connect; the helpers here add
// buildings, alliances and national claims. A test that makes its countries inside the case loop
// calls Restart at the end of each pass, so no reference from one pass is used in the next.
class ProvinceOwnershipTest : public AreaWorld {
 protected:
  // Sets the levels after SetKind, because SetKind can give a building a level of its own (a
  // reactor starts at 0.001). The tests do not delete the building once it is in the province's
  // slot.
  static void Build(Province* p, int32_t kind, float level) {
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = level;
    p->SetImprovement(kind, building);
  }
  // Links both ways: the group lists the country by index, and the country is told its group. The
  // group is a local of the test, so it has to stay in scope while its countries are in use.
  static void Join(CountryGroup& group, Country& c) {
    group.GetMembers().AddTail(c.GetIndex());
    c.SetAlliance(&group);
  }
  // National status needs two entries that agree: the province's table_id and the country's list.
  // With table_id at 0 the province stops counting as national although the list still names it.
  static void National(Country& c, uint32_t id) {
    GetProvince(id)->table_id = static_cast<int32_t>(id);
    c.national_provinces.AddTail(id);
  }
};

TEST_F(ProvinceOwnershipTest, CaptureMovesBelligerenceAndCostsTheProvince) {
  struct Case {
    bool national;
    float loserBefore, captorAfter, loserAfter;
  };
  // For a province of 10 points the captor gains 0.7 and the loser gives up 0.525. A national
  // province of the captor counts a third: 0.7 / 3 = 0.233 gained and 0.525 / 3 = 0.175 lost,
  // leaving 0.825. In the last case 0.1 - 0.525 would be negative and stops at 0.
  const Case cases[] = {
      {true, 1.0f, 0.7f * 0.33333334f, 1.0f - 0.525f * 0.33333334f},
      {false, 1.0f, 0.7f, 1.0f - 0.525f},
      {false, 0.1f, 0.7f, 0.0f},  // never below 0
  };
  for (const Case& c : cases) {
    Country& a = MakeCountry(1);
    Country& b = MakeCountry(2);
    Province* p = Land(1, &a);
    p->points = 10;
    if (c.national) National(b, 1);
    a.belligerence = c.loserBefore;
    p->oil = p->metal = p->energy = p->rare_materials = 3.0f;
    Build(p, kIndustry, 8.0f);
    Build(p, kInfrastructure, 0.6f);
    // The second argument 1 means taken by force. It empties the four resource outputs, leaves a
    // tenth of the industry (8 to 0.8) and halves the infrastructure (0.6 to 0.3).
    p->SetController(&b, 1);
    EXPECT_FLOAT_EQ(b.belligerence, c.captorAfter);
    EXPECT_FLOAT_EQ(a.belligerence, c.loserAfter);
    EXPECT_FLOAT_EQ(p->oil + p->metal + p->energy + p->rare_materials, 0.0f);
    EXPECT_FLOAT_EQ(p->GetIndustry(), 0.8f);
    EXPECT_FLOAT_EQ(p->GetInfrastructure(), 0.3f);
    EXPECT_EQ(p->controller, &b);
    // The controlled lists of both countries must change together with the province's own pointer,
    // or the two views of who holds it disagree.
    EXPECT_TRUE(b.controlled_provinces.Contains(1u));
    EXPECT_FALSE(a.controlled_provinces.Contains(1u));
    Restart();
  }
}

TEST_F(ProvinceOwnershipTest, ReactorIsLostEvenWithoutCapture) {
  // With 0 the handover is peaceful: industry stays at 8 and oil at 3. The reactor and the rocket
  // test site go either way.
  for (uint8_t captured : {0, 1}) {
    Country& a = MakeCountry(1);
    Country& b = MakeCountry(2);
    Province* p = Land(1, &a);
    p->oil = 3.0f;
    Build(p, kIndustry, 8.0f);
    Build(p, kNuclearReactor, 2.0f);
    Build(p, kRocketTest, 1.0f);
    p->SetController(&b, captured);
    // A lost building leaves the shared empty building in its slot, not null, so the slot can
    // still be asked for its kind and levels.
    EXPECT_EQ(p->GetImprovement(kNuclearReactor), ProvinceImprovement::GetEmpty()) << int(captured);
    EXPECT_EQ(p->GetImprovement(kRocketTest), ProvinceImprovement::GetEmpty()) << int(captured);
    EXPECT_FLOAT_EQ(p->GetIndustry(), captured ? 0.8f : 8.0f);
    EXPECT_FLOAT_EQ(p->oil, captured ? 0.0f : 3.0f);
    Restart();
  }
}

TEST_F(ProvinceOwnershipTest, ChangeOfControlEventCapturesAndChecksTheProvince) {
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Province* p = Land(1, &a);
  p->oil = 3.0f;
  // Record 0 is not a province in play, 2612 is one past the last id, and 99999 is far outside the
  // array. Each must be turned away before a record is touched.
  for (uint32_t id : {0u, 2612u, 99999u}) {
    ProvinceEvent bad(124, *b.GetTypedId());
    bad.Record().provinceId = id;
    EXPECT_EQ(b.HandleEvent(&bad), 3);
  }
  EXPECT_TRUE(b.controlled_provinces.IsEmpty());
  // The event is addressed to the new controller and names the province in its record. The answer
  // 3 is the same as for a bad id, so success has to be read from the province.
  ProvinceEvent change(124, *b.GetTypedId());
  change.Record().provinceId = 1;
  EXPECT_EQ(b.HandleEvent(&change), 3);
  EXPECT_EQ(p->controller, &b);
  EXPECT_FLOAT_EQ(p->oil, 0.0f) << "taken by force";
}

TEST_F(ProvinceOwnershipTest, SupplyCapitalHandsOverAQuarterOfFiveStockpiles) {
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Land(1, &a);
  a.capital = a.current_capital = 1;
  a.supplies = 100.0f;
  a.oil = 40.0f;
  a.rare_materials = 20.0f;
  a.metal = 8.0f;
  a.energy = 4.0f;
  b.supplies = 10.0f;
  // A quarter leaves the old holder and the same amount reaches the captor: of 100 supplies 25
  // move, so 10 becomes 35 and 75 stay behind.
  GetProvince(1)->SetController(&b, 1);
  EXPECT_FLOAT_EQ(b.supplies, 35.0f);
  EXPECT_FLOAT_EQ(b.oil, 10.0f);
  EXPECT_FLOAT_EQ(b.rare_materials, 5.0f);
  EXPECT_FLOAT_EQ(b.metal, 2.0f);
  EXPECT_FLOAT_EQ(b.energy, 1.0f);
  EXPECT_FLOAT_EQ(a.supplies, 75.0f);
  EXPECT_FLOAT_EQ(a.oil, 30.0f);
  EXPECT_FLOAT_EQ(a.rare_materials, 15.0f);
  EXPECT_FLOAT_EQ(a.metal, 6.0f);
  EXPECT_FLOAT_EQ(a.energy, 3.0f);
}

TEST_F(ProvinceOwnershipTest, NewControllerByAllianceAndPuppet) {
  struct Case {
    const char* name;
    bool allied, puppet;
    uint32_t expected;
  };
  // 1 owned by A; 2 beside it. Allied: A's province is held by E, B (A's ally) comes in.
  // Puppet: M comes into A's own province next to 2, held by P, M's ally.
  const Case cases[] = {
      {"ally of the owner", true, false, 1},
      {"master of the neighbour", false, true, 4},
      {"plain ally of the occupier", false, false, 5},
  };
  for (const Case& c : cases) {
    Country& a = MakeCountry(1);
    Country& b = MakeCountry(2);
    Country& e = MakeCountry(3);
    Country& m = MakeCountry(4);
    Country& p = MakeCountry(5);
    CountryGroup ab{TypedId(6, 901), CountryGroup::kAlliance};
    CountryGroup mp{TypedId(6, 902), CountryGroup::kAlliance};
    Join(ab, a);
    Join(ab, b);
    Join(mp, m);
    Join(mp, p);
    Land(1, &a);
    Land(2, c.allied ? &e : &p);
    Connect(1, 2);
    // Called once all provinces and links of the case are in place, since the answer depends on
    // who holds the neighbour.
    FinishGraph();
    Country* occupier = &m;
    if (c.allied) {
      // A keeps ownership while E becomes the holder. The 0 makes it a peaceful change, so no
      // capture losses come into the case.
      GetProvince(1)->SetController(&e, 0);
      SetWar(a, e);
      SetWar(b, e);
      occupier = &b;
    } else {
      SetWar(m, a);
      SetWar(p, a);
      // The one difference between the last two cases. With M as its master, P's claim through
      // province 2 passes to M (4); without it P gets the province (5), although M's troops came
      // in.
      if (c.puppet) p.relations.master = 4;
    }
    Country* got = GetProvince(1)->DetermineNewController(occupier);
    ASSERT_NE(got, nullptr) << c.name;
    EXPECT_EQ(got->GetIndex(), c.expected) << c.name;
    Restart();
  }
}

TEST_F(ProvinceOwnershipTest, RevoltRiskOfANationalProvince) {
  struct Case {
    int32_t base, risk;
  };
  // At these slider settings a base of 40 comes out as 10. The result is held within 0 and 100,
  // which the bases 25 and 200 show.
  const Case cases[] = {{25, 0}, {40, 10}, {200, 100}};
  Country& a = MakeCountry(1);
  a.policy->sliders[0] = a.policy->sliders[2] = 5;
  Province* p = Land(1, &a);
  National(a, 1);
  for (const Case& c : cases) {
    p->province_revoltrisk = c.base;
    EXPECT_EQ(p->UpdateRevoltRisk(), c.risk) << c.base;
    EXPECT_EQ(p->revolt_risk, c.risk) << c.base;
  }
  // Without an owner the method returns 0 before it writes, so the 7 put in beforehand must
  // survive.
  p->owner = nullptr;
  p->effective_revolt_risk = 7;
  EXPECT_EQ(p->UpdateRevoltRisk(), 0);
  EXPECT_EQ(p->effective_revolt_risk, 7) << "without owner nothing changes";
}

TEST_F(ProvinceOwnershipTest, PartisanTextTakesOnlyAFormatThatFitsTwoIntegers) {
  struct Case {
    const char* format;
    const char* text;
  };
  // The first format gets the risk 10 (from base 40) and 0 for the empty province. The second
  // would read two integers as string pointers, so it must come back unformatted.
  const Case cases[] = {{"Risk %d, held down by %d", "Risk 10, held down by 0"}, {"Risk %s%s", "Risk %s%s"}};
  Country& a = MakeCountry(1);
  a.policy->sliders[0] = a.policy->sliders[2] = 5;
  Province* p = Land(1, &a);
  National(a, 1);
  p->province_revoltrisk = 40;
  for (const Case& c : cases) {
    // The database is handed a buffer from new[], which the test does not delete itself.
    char* text = new char[std::strlen(c.format) + 1];
    std::strcpy(text, c.format);
    TheTextDatabase.Insert("PARTISAN_EXPL", text);
    EXPECT_STREQ(p->GetPartisanText(), c.text);
    // Both cases use the same key, so the first text has to be gone before the second is inserted.
    TheTextDatabase.ClearAll();
  }
}

TEST_F(ProvinceOwnershipTest, WorthNeverBelowOne) {
  struct Case {
    bool national, port;
    int32_t points;
    float worth, value;
  };
  // A foreign province with a port is worth its points plus 3.5, so 10 points give 13.5; its value
  // for the country is a third of that, 4.5.
  const Case cases[] = {
      {true, false, 0, 5.0f, 5.0f * 0.33333334f},
      {false, true, 0, 3.5f, 1.1666667f},  // the port counts before the halving
      {false, true, 10, 13.5f, 13.5f * 0.33333334f},  // the port stays
  };
  Country& a = MakeCountry(1);
  Province* p = Land(1, &a);
  National(a, 1);
  for (const Case& c : cases) {
    p->table_id = c.national ? 1 : 0;
    p->points = c.points;
    // All cases share one province. The last one calls CreatePort again on a province that has a
    // port, and the port still counts once.
    if (c.port) p->CreatePort();
    EXPECT_FLOAT_EQ(p->GetWorth(&a), c.worth);
    EXPECT_FLOAT_EQ(p->GetValueFor(&a), std::max(c.value, 1.0f));
  }
  EXPECT_FLOAT_EQ(p->GetWorth(nullptr), 0.0f);
}

// 1: A's province without infrastructure or units; 2: B's (at war with A) with infrastructure;
// in the access cases also 3, held by D, who may pass through A.
TEST_F(ProvinceOwnershipTest, EmptyProvinceIsLostHourlyAndDailyUnlessANeighbourHasAccess) {
  struct Case {
    bool daily, access;
    uint32_t controller, owner;
  };
  // The hourly check moves control alone, so A still owns the province; the daily check moves the
  // ownership to B as well. A neighbour with access stops both.
  const Case cases[] = {{false, false, 2, 1}, {false, true, 1, 1}, {true, false, 2, 2}, {true, true, 1, 1}};
  for (const Case& c : cases) {
    Country& a = MakeCountry(1);
    Country& b = MakeCountry(2);
    Country& d = MakeCountry(4);
    SetWar(a, b);
    Land(1, &a);
    Build(Land(2, &b), kInfrastructure, 0.5f);
    Connect(1, 2);
    if (c.access) {
      Build(Land(3, &d), kInfrastructure, 0.5f);
      // This is what lets D pass through A. D has country index 4, while its province is number 3.
      d.relations.Get(1).coBelligerent = 1;
      Connect(1, 3);
    }
    FinishGraph();
    Province* p = GetProvince(1);
    if (c.daily)
      p->CheckEmptyProvinceDaily();
    else
      p->CheckControlHourly();
    EXPECT_EQ(p->controller->GetIndex(), c.controller) << c.daily << c.access;
    EXPECT_EQ(p->owner->GetIndex(), c.owner) << c.daily << c.access;
    Restart();
  }
}

TEST_F(ProvinceOwnershipTest, ChangeOwnerDisbandsTheOldOwnersUnitsAndSetsTheBaseRisk) {
  Globals globals;
  // Entry 27 becomes the province's base revolt risk when the owner changes.
  globals.economyValues[27] = 40.0f;
  ScopedService g(TheGlobals, &globals);
  Country& a = MakeCountry(1);
  Country& b = MakeCountry(2);
  Province* p = Land(1, &a);
  Land(2, &a);
  Unit* here1 = new LandUnit(kNullId, &a);
  Unit* here2 = new LandUnit(kNullId, &a);
  Unit* away = new LandUnit(kNullId, &a);
  for (Unit* u : {here1, here2, away}) a.units.AddTail(u);
  here1->divisions.AddTail(new ArmyDivision(kNullId, &a));
  here1->divisions.AddTail(new ArmyDivision(kNullId, &a));
  here1->location = here2->location = 1;
  away->location = 2;
  p->AddUnit(here1);
  p->AddUnit(here2);
  GetProvince(2)->AddUnit(away);
  p->ChangeOwner(&b, 0);
  EXPECT_EQ(a.units.GetCount(), 1u);
  // Units are taken out of the list during the change, and the list must not be left locked
  // afterwards.
  EXPECT_FALSE(a.units.IsLocked());
  EXPECT_EQ(a.units.GetHead()->value, away);
  EXPECT_FALSE(p->HasUnits());
  EXPECT_EQ(p->owner, &b);
  EXPECT_EQ(p->controller, &b) << "the old owner held it";
  EXPECT_EQ(p->province_revoltrisk, 40);
  // The daily step is subtracted and the result cut to a whole number: 40 - 15.5 = 24.5 becomes
  // 24, then 8.5 becomes 8, and the third step stops at 0.
  globals.economyValues[28] = 15.5f;
  p->DecayRevoltRisk();
  EXPECT_EQ(p->province_revoltrisk, 24);
  p->DecayRevoltRisk();
  p->DecayRevoltRisk();
  EXPECT_EQ(p->province_revoltrisk, 0);
  // The one unit that survived the change, because it stood in province 2. The other two must not
  // be deleted here.
  delete away;
}

}  // namespace
