// Germany's force pool in 1936 as the force pool panel shows it: a division ready to deploy,
// one due in a month, a loose artillery brigade for the infantry of the 1st Army Corps, a
// dormant division never listed, and a land fort finished and waiting for its province.
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "rules/Development.h"
#include "world/Province.h"

namespace sample {

namespace {

// The country's id block of orders and pool divisions; these numbers are the pool's own.
constexpr uint32_t kOtherSlot = 7;
TypedId PoolId(uint32_t country, uint32_t number) { return TypedId(CountryIdType(country, kOtherSlot), number); }

ArmyDivision* PoolDivision(Country* c, uint32_t number, const char* name) {
  auto* d = new ArmyDivision(PoolId(c->GetIndex(), number), c);
  d->type = kInfantry;
  d->SetName(name);
  d->country = c->GetIndex();
  d->organisation = 20.0f;
  c->division_pool.AddTail(d);
  return d;
}

}  // namespace

void AddForcePool1936() {
  const uint32_t index = FindCountryByTag("GER");
  Country* c = CountryTable[index];
  if (!c) throw std::runtime_error("no Germany for the force pool");
  const GameDate start(0, 0, 0, 1936);

  PoolDivision(c, 60, "Pool Infantry Division");
  ArmyDivision* due = PoolDivision(c, 61, "Spring Levy Division");
  due->date = start;
  due->date.AddMonths(1);
  auto* brigade = new ArmyDivision(PoolId(index, 62), c);
  brigade->type = kNoDivisionType;  // a loose brigade
  brigade->brigadeType = kArtilleryBrigade;
  brigade->SetName("Pool Artillery Brigade");
  brigade->country = index;
  c->division_pool.AddTail(brigade);
  PoolDivision(c, 63, "Dormant Guard Division")->dormant = 1;

  auto* fort = new ProvinceDevelopment();
  fort->SetId(PoolId(index, 64));
  fort->type = kLandFort;
  fort->kind = kLandFort;
  std::snprintf(fort->name, sizeof fort->name, "%s", "1 Land fort");
  fort->SetName(fort->name);
  fort->size = 1;
  fort->done = 1;
  fort->state = 1;  // built, waiting for the player to place it
  fort->days = fort->days_for_first = 120;
  fort->cost = 1.0f;
  fort->manpower = 0.5f;
  fort->date = start;
  fort->owner = c;
  c->developments.AddTail(fort);
}

}  // namespace sample
