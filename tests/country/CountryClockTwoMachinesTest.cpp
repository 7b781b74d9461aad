// A game month on two machines: the host's clock sends the hours, each machine's countries
// run their hours, days and month, and at every day's end both machines hold the same
// countries (stocks, IC, dissent, relations, orders, research and units).
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "data/Research.h"
#include "military/Mission.h"
#include "military/UnitStack.h"
#include "rules/GameReceiver.h"
#include "rules/RuleRequests.h"
#include "rules/Treaty.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"
#include "world/Weather.h"

namespace {

using namespace countrytest;

// What one machine knows of a country, as text, so two machines compare in one line.
std::string Picture(const Country& c) {
  std::ostringstream out;
  out.precision(9);
  out << "oil " << c.oil << " metal " << c.metal << " energy " << c.energy << " rare " << c.rare_materials
      << " supplies " << c.supplies << " money " << c.money << " manpower " << c.manpower << " ic " << c.ic
      << " gross " << c.gross_ic << " dissent " << c.dissent << " belligerence " << c.belligerence;
  for (uint32_t other : {kA, kB}) out << " rel" << other << ' ' << c.relations.Get(other).value;
  for (const ListNode<Development*>* n = c.developments.GetHead(); n; n = n->next)
    if (!n->deleted)
      out << " order " << n->value->GetTypedId()->id << ':' << n->value->done << '/' << int(n->value->size) << ' '
          << n->value->total_progress << ' ' << n->value->progress << ' ' << int(n->value->halted) << ' '
          << n->value->days << ' ' << n->value->cost;
  out << " projects " << c.research_projects.GetCount() << " known " << c.known_techs.GetCount() << " units "
      << c.units.GetCount() << " pool " << c.division_pool.GetCount();
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (!n->deleted) out << " unit " << n->value->GetTypedId()->id << '@' << n->value->location << 'x'
                         << n->value->divisions.GetCount();
  return out.str();
}

// The controller of a country after the others in the list that notes, when the day reaches
// it, what country A holds: the state the rest of the day's delivery sees. The day and the
// hour stop there.
class DayWitness : public CountryController {
 public:
  using CountryController::CountryController;
  int Receive(CKQEvent* event) override {
    switch (event->GetType()) {
      case CKQEVT_TIMER_DAY: {
        const Country& a = *CountryTable[kA];
        seen.push_back("units " + std::to_string(a.units.GetCount()) + " pool " +
                       std::to_string(a.division_pool.GetCount()));
        return 0;
      }
      // Without provinces it would dissolve at the hour.
      case CKQEVT_TIMER_HOUR: return 0;
      default: return GetCountry().Dispatch(event);
    }
  }
  std::vector<std::string> seen;
};

class CountryClockTwoMachines : public ProductionWorld {
 protected:
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
};

TEST_F(CountryClockTwoMachines, OverAMonthBothMachinesHoldTheSameCountriesAtEachDaysEnd) {
  // The same game on both machines: industry, stocks, a trade treaty, orders in work.
  const TypedId infantry = NextId(), convoy = NextId(), second = NextId();
  // The economy server places what the orders finish.
  static RequestServer economy{&HandleEconomyRequest};
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    TheGameReceiver->SetServer(6, &economy);
    GameRules = GameRuleSwitches{};
    for (uint32_t id = 1; id <= 3; ++id) SetImprovement(id, kIndustry, 4.0f);
    for (uint32_t c : {kA, kB}) {
      Country& country = *CountryTable[c];
      for (uint32_t id : c == kA ? std::vector<uint32_t>{1, 2} : std::vector<uint32_t>{3}) {
        if (!country.owned_provinces.Contains(id)) country.owned_provinces.AddTail(id);
        if (!country.controlled_provinces.Contains(id)) country.controlled_provinces.AddTail(id);
        if (!country.national_provinces.Contains(id)) country.national_provinces.AddTail(id);
      }
      country.capital = country.current_capital = c == kA ? 1 : 3;
      country.oil = country.metal = country.energy = country.rare_materials = 500.0f;
      country.supplies = 200.0f;
      country.money = 100.0f;
      country.manpower = 50.0f;
      country.production = 0.6f;
      country.consumer = 0.2f;
      country.supply = 0.2f;
      country.dissent = 3.0f;
    }
    auto* treaty = new Treaty(NewTypedId());
    treaty->Init(Treaty::kTrade);
    treaty->first = kA;
    treaty->second = kB;
    treaty->oil = 2.0f;
    treaty->metal = -3.0f;
    // The machine's treaty list keeps it; the day rebuilds the trade flags from that list.
    AddTreaty(treaty);
    ExecEvent(Start(kA, infantry, 0, kInfantry, 2, 0, 1.0f, 20));
    ExecEvent(Start(kA, convoy, 3, 0, 1, 0, 0.0f, 15));
    ExecEvent(Start(kB, second, 0, kInfantry, 1, 0, 1.0f, 10));
    for (const TypedId& id : {infantry, second}) {
      Order(id)->days_for_first = 6;
      Order(id)->cost = 1.0f;
    }
    Order(convoy)->days_for_first = 8;
    Order(convoy)->cost = 1.0f;
    TwoMachines::ListCountries();
  }
  std::map<int, std::vector<std::string>> days;
  world.RunHours(30 * 24, [&](int m, const GameDate& now) {
    if (now.hour != 23) return;
    std::string both;
    for (uint32_t c : {kA, kB}) both += std::string(c == kA ? "A: " : " | B: ") + Picture(*CountryTable[c]);
    days[m].push_back(both);
  });
  ASSERT_EQ(days[0].size(), 30u);
  ASSERT_EQ(days[1].size(), 30u);
  for (size_t d = 0; d < days[0].size(); ++d) EXPECT_EQ(days[0][d], days[1][d]) << "day " << d;
  // The month moved the game on: the orders delivered divisions and transports.
  // The weather the hours drew is the process's own, not a machine's.
  ClearWeatherPatterns();
  world.Use(TwoMachines::kHost);
  EXPECT_EQ(Order(infantry), nullptr) << days[0].back();
  EXPECT_EQ(Order(convoy), nullptr);
  EXPECT_GT(CountryTable[kA]->transports, 0.0f);
  EXPECT_GE(CountryTable[kA]->division_pool.GetCount() + CountryTable[kA]->units.GetCount(), 2u);
  EXPECT_GT(CountryTable[kA]->relations.Get(kB).value, 0.0f);
}

TEST_F(CountryClockTwoMachines, ARedeployedDivisionJoinsItsUnitAfterTheDaysDeliveryOnBothMachines) {
  // Two garrison divisions of one unit arrive in A's province 2 at midnight, a third of
  // another unit beside them; the day reaches the witness after A on both machines.
  const TypedId corps[] = {NextId(), NextId(), NextId()};
  const char* names[] = {"Corps", "Corps", "Guard"};
  std::array<DayWitness*, 2> witness{};
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    GameRules = GameRuleSwitches{};
    // A country owning nothing would dissolve at the hour.
    for (uint32_t id : {1u, 2u}) CountryTable[kA]->owned_provinces.AddTail(id);
    for (size_t i = 0; i < std::size(corps); ++i) {
      Division* d = new ArmyDivision(corps[i], CountryTable[kA]);
      d->type = kGarrison;
      d->strength = 100.0f;
      d->country = kA;
      d->redeployTarget = 2;
      d->SetRedeployUnitName(names[i]);
      d->date = GameDate(0, 2, 0, 1936);
      CountryTable[kA]->division_pool.AddTail(d);
    }
    CountryTable[3] = new Country(3);
    witness[static_cast<size_t>(m)] = &qortest::Lead<DayWitness>(*CountryTable[3]);
    TwoMachines::ListCountries();
    world.AtEnd(m, [] {
      if (!CountryTable[kA]) return;
      std::vector<Unit*> made;
      for (ListNode<Unit*>* n = CountryTable[kA]->units.GetHead(); n; n = n->next)
        if (!n->deleted) made.push_back(n->value);
      for (Unit* u : made) delete u;
    });
  }
  world.SetDate(GameDate(23, 1, 0, 1936));
  world.RunHours(2);
  ClearWeatherPatterns();
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    ASSERT_NE(CountryTable[kA], nullptr) << m;
  }
  const std::vector<std::string> before{"units 0 pool 3"};
  EXPECT_EQ(witness[0]->seen, before) << "the host";
  EXPECT_EQ(witness[1]->seen, before) << "the client";
  // Once the hour has run both machines hold the same two units, the garrison on duty.
  std::array<std::string, 2> units;
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    const Country& a = *CountryTable[kA];
    EXPECT_TRUE(a.division_pool.IsEmpty()) << m;
    for (const ListNode<Unit*>* n = a.units.GetHead(); n; n = n->next)
      if (!n->deleted)
        units[static_cast<size_t>(m)] += std::string(n->value->GetName()) + "@" + std::to_string(n->value->location) +
                                         "x" + std::to_string(n->value->divisions.GetCount()) + " mission " +
                                         std::to_string(n->value->mission.GetKind()) + "; ";
    for (const TypedId& id : corps) {
      const Division* d = DivisionOf(id);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->redeployTarget, 0) << m;
      EXPECT_NE(d->unit, nullptr) << m;
    }
  }
  EXPECT_EQ(units[0], "Corps@2x2 mission 7; Guard@2x1 mission 7; ");
  EXPECT_EQ(units[1], units[0]);
}

}  // namespace
