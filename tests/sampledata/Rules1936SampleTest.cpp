// Rules a player of the 1936 sample game meets at once: where Germany may build, armies that
// are supplied and march at their slowest division's pace, and the sun over the time zone
// reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Scenario1936Fixture.h"
#include "data/UnitModelFiles.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "scenario/ScenarioReader.h"
#include "world/Area.h"
#include "world/Map.h"
#include "world/PathSearch.h"

namespace {

using sampletest::Scenario1936;

// Tags as Tagged() takes them, in no order the tests depend on.
constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};

class Rules1936 : public sampletest::StartedScenario1936 {};

TEST_F(Rules1936, GermanyMayBuildThePlainBuildingsAtHomeAndTheResearchedOnesNotYet) {
  Start();
  const Country* ger = Tagged("GER");
  ASSERT_NE(ger, nullptr);
  const uint32_t capital = ger->GetCapital();
  const Province* berlin = GetProvince(capital);
  // The table below expects industry to be allowed in the capital, which needs supply and an
  // infrastructure of at least 0.33. A change in the sample data shows here first, not as a
  // puzzling wrong answer further down.
  ASSERT_TRUE(berlin->CanBeSupplied(ger));
  ASSERT_GE(berlin->GetInfrastructure(), 0.33f);
  // A coastal German province for the coastal fort and the naval base.
  uint32_t coast = 0;
  // Zero means none found yet and ends the search once it is replaced, so the first supplied
  // coastal province in the list is taken.
  for (const ListNode<uint32_t>* n = ger->controlled_provinces.GetHead(); n && !coast; n = n->next)
    if (GetProvince(n->value)->coastal && GetProvince(n->value)->CanBeSupplied(ger)) coast = n->value;
  ASSERT_GT(coast, 0u);
  struct Case {
    // The building's number, followed by the answer expected for province 0 (no particular
    // province), for the capital and for the coastal province.
    int32_t kind;
    bool anywhere, atCapital, onTheCoast;
  } cases[] = {
      {1, true, true, GetProvince(coast)->GetInfrastructure() >= 0.33f},  // industry
      {2, true, berlin->coastal != 0, true},                              // coastal fort
      {3, true, true, true},                                              // land fort
      {4, true, true, true},                                              // anti-aircraft
      {5, true, true, true},                                              // infrastructure
      {6, true, true, true},                                              // air base
      {7, true, berlin->coastal != 0, true},                              // naval base
      {8, false, false, false},                                           // radar: a technology away
      {9, false, false, false},                                           // reactor
      {10, false, false, false},                                          // rocket test site
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, 0), c.anywhere);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, capital), c.atCapital);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, coast), c.onTheCoast);
  }
}

TEST_F(Rules1936, TheMajorsArmiesAreSuppliedAndMarchAtTheirSlowestDivisionsPace) {
  Start();
  // Counts the armies with divisions of unequal speed. Were there none, the comparison with the
  // fastest division would be skipped throughout and the test would prove little.
  int mixed = 0;
  for (const char* tag : kMajors) {
    Country* c = Tagged(tag);
    ASSERT_NE(c, nullptr) << tag;
    for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
      // A list node can be marked deleted while it is still linked, so its value is taken only
      // after that mark is checked.
      Unit* unit = n->deleted ? nullptr : n->value;
      if (!unit || !unit->IsLand() || unit->location == 0 || unit->divisions.IsEmpty()) continue;
      SCOPED_TRACE(std::string(tag) + " " + unit->GetName());
      EXPECT_TRUE(unit->IsInSupply());
      EXPECT_FALSE(unit->HasUnsuppliedDivision());
      const Province* here = unit->GetProvince();
      ASSERT_NE(here, nullptr);
      // The first neighbouring land province the unit may enter serves as the step to measure, and
      // 0 means there is none. Such a unit has had its supply checked but is left out of the pace
      // comparison.
      uint32_t next = 0;
      for (int32_t i = 0; i < here->neighbour_count && !next; ++i) {
        const Province* p = GetProvince(static_cast<uint32_t>(here->neighbours[i].id));
        if (p && p->IsLand() && unit->CanEnterProvince(p)) next = p->GetId();
      }
      if (!next) continue;
      // The step's hours of the whole unit are those of its slowest division alone.
      std::vector<Division*> all;
      for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) all.push_back(d->value);
      // When all speeds are equal, min_element and max_element both return the first division, and
      // the strict comparison further down is then skipped.
      Division* slowest = *std::min_element(all.begin(), all.end(), [](const Division* a, const Division* b) {
        return a->GetMaxSpeed() < b->GetMaxSpeed();
      });
      Division* fastest = *std::max_element(all.begin(), all.end(), [](const Division* a, const Division* b) {
        return a->GetMaxSpeed() < b->GetMaxSpeed();
      });
      // Measured before the lambda below takes divisions out of the unit.
      const int32_t whole = GetUnitStepHours(unit, unit->location, next);
      // Leaves only one division in the unit, measures the step and puts the others back. It walks
      // the copy in all, since the unit's own list changes meanwhile. The members are the same
      // afterwards but the order may not be: A, B, C with B kept becomes B, A, C.
      auto alone = [&](Division* kept) {
        for (Division* d : all)
          if (d != kept) unit->divisions.Remove(d);
        const int32_t hours = GetUnitStepHours(unit, unit->location, next);
        for (Division* d : all)
          if (d != kept) unit->divisions.AddTail(d);
        return hours;
      };
      EXPECT_EQ(whole, alone(slowest));
      if (slowest->GetMaxSpeed() < fastest->GetMaxSpeed()) {
        ++mixed;
        EXPECT_GT(whole, alone(fastest)) << "the faster division alone is quicker";
      }
    }
  }
  EXPECT_GT(mixed, 0) << "some army mixes divisions of different speeds";
}

TEST_F(Rules1936, AnArmyFarFromItsSupplySourceIsReinforcedMoreSlowly) {
  Start();
  Country* ger = Tagged("GER");
  ASSERT_NE(ger, nullptr);
  // Every German division whole but one of an army away from its supply source.
  Unit* army = nullptr;
  // Stays -1 until an army is chosen. Only results above 0 count as a source below.
  int32_t source = -1;
  for (ListNode<Unit*>* n = ger->units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u) continue;
    // Runs for the units after the chosen army too, so the loop has no early exit. A damaged
    // division elsewhere would add to the country's total need and spoil the ratio.
    for (ListNode<Division*>* d = u->divisions.GetHead(); d; d = d->next)
      if (d->value) d->value->SetStrength(d->value->max_strength);
    const Province* here = u->GetProvince();
    const int32_t from = here ? here->FindSupplySource(ger) : -1;
    if (!army && u->IsLand() && u->IsInSupply() && from > 0 && static_cast<uint32_t>(from) != u->location) {
      army = u;
      source = from;
    }
  }
  // Divisions waiting in the pool are made whole for the same reason.
  for (ListNode<Division*>* d = ger->division_pool.GetHead(); d; d = d->next)
    if (d->value) d->value->SetStrength(d->value->max_strength);
  ASSERT_NE(army, nullptr) << "no German army stands away from its supply source";
  Division* worn = army->divisions.GetHead()->value;
  // Half strength gives the one division in the country that needs reinforcement.
  worn->SetStrength(worn->max_strength * 0.5f);
  // Plenty of industry, men and transport: only the distance limits the rate.
  ger->ic = 1000;
  ger->reinforcement = 1.0f;
  ger->manpower = 1.0e6f;
  ger->tc = 1000;
  ger->tc_used = 1;
  const uint32_t away = army->location;
  const float distance = GetProvinceDistance(away, static_cast<uint32_t>(source));
  ASSERT_GT(distance, 0.0f);
  ger->ApplyReinforcementAndUpgrades(false);
  // Read at once, because the second run below gives the same field a new value.
  const float needAway = ger->reinforcement_need;
  // Standing on the source itself, the army has no distance to pay for. Nothing else is changed
  // between the two runs, so their ratio shows the effect of distance alone.
  army->location = static_cast<uint32_t>(source);
  ger->ApplyReinforcementAndUpgrades(false);
  const float needAtSource = ger->reinforcement_need;
  army->location = away;
  ASSERT_GT(needAtSource, 0.0f);
  // A distance of 20, for example, should leave (100 - 20) * 0.01 = 0.8 of the need met at the
  // source.
  EXPECT_NEAR(needAway / needAtSource, (100.0f - distance) * 0.01f, 1e-4f) << "distance " << distance;
}

TEST_F(Rules1936, TheTimeZoneReferenceHasNoonAtTheGamesNoon) {
  // Province 19 is zone 0: its daylight on the equinox and at midsummer lies around 12:00.
  const Province* reference = GetProvince(19);
  EXPECT_EQ(reference->GetTimeZone(), 0);
  // The equinox of March, midsummer and midwinter.
  for (const GameDate day : {GameDate(0, 19, 2, 1936), GameDate(0, 19, 5, 1936), GameDate(0, 19, 11, 1936)}) {
    SCOPED_TRACE(day.month);
    // Filled in rising order, so front and back are the first and last hours of daylight.
    std::vector<int> lit;
    for (int hour = 0; hour < 24; ++hour) {
      GameDate at = day;
      at.hour = static_cast<int8_t>(hour);
      if (reference->IsDaylight(at)) lit.push_back(hour);
    }
    ASSERT_FALSE(lit.empty());
    ASSERT_LT(lit.size(), 24u);
    // One unbroken span, not across midnight, centred on noon within an hour.
    EXPECT_EQ(lit.back() - lit.front() + 1, static_cast<int>(lit.size())) << "daylight across midnight";
    EXPECT_TRUE(std::find(lit.begin(), lit.end(), 12) != lit.end());
    // First and last hour add up to 24 when noon is the middle. The sum moves by twice the shift:
    // 7 to 19 gives 26, a centre of 13:00, which is the most allowed.
    EXPECT_LE(std::abs(lit.front() + lit.back() - 24), 2) << lit.front() << " to " << lit.back();
  }
}

}  // namespace
