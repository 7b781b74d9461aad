// A game month on two machines: the host's clock sends the hours, each machine's countries
// run their hours, days and month, and at every day's end both machines hold the same
// countries (stocks, IC, dissent, relations, orders, research and units).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProductionWorld.h"
#include "data/Research.h"
#include "military/UnitStack.h"
#include "rules/GameReceiver.h"
#include "rules/RuleRequests.h"
#include "rules/Treaty.h"
#include "support/ScopedService.h"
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

}  // namespace
