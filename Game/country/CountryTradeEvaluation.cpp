// How likely a country is to accept a trade deal, and what each resource is worth to it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/Deal.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "events/EventPayloads.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/TradeRecord.h"
#include "world/Province.h"

using namespace country_eval;

namespace country_eval {

// The bound is tested before the table is read, so an index out of range counts as not
// computer-run.
bool IsComputerKind(uint32_t index) { return index < kCountryCount && CountryControllerTable[index] == 0; }

bool FoldsTo(const Country* proposer) { return IsAcceptAll() && proposer && !proposer->IsComputerControlled(); }

// Counts in months of 30 days and years of 12 months, not by calendar: from day 28 to day 2 of the
// next month is -26 + 30 = 4. The result is negative when the second date is earlier.
int32_t DaysBetween(const GameDate& from, const GameDate& to) {
  return (to.day - from.day) + 30 * ((to.month - from.month) + 12 * (to.year - from.year));
}

}  // namespace country_eval

// The payload carries the floats as raw bits, so they are copied rather than cast; a cast would
// turn the bits of 1.0 into a huge number. Province, technology and division slots keep the
// constructor's -1.
Deal DealOfProposal(const DiplomaticPayload& d) {
  const auto asFloat = [](uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  Deal deal;
  deal.supplies = asFloat(d.supplies);
  deal.oil = asFloat(d.oil);
  deal.energy = asFloat(d.energy);
  deal.rareMaterials = asFloat(d.rareMaterials);
  deal.metal = asFloat(d.metal);
  deal.money = asFloat(d.money);
  deal.tradeAgreement = d.proposerRecurring;
  return deal;
}

// -1 marks an empty slot; EvaluateDeal takes up a slot only when its id is above 0.
Deal::Deal() {
  for (int32_t* slots : {provincesGiven, provincesAsked, techsGiven, techsAsked, divisionsGiven, divisionTypesGiven,
                         divisionsAsked, divisionTypesAsked})
    std::fill(slots, slots + kSlots, -1);
}

// The reverse packing of DealOfProposal for the amounts, whose bits are copied unchanged. An empty
// slot's -1 becomes the largest uint32_t.
TradeRecord Deal::ToTradeRecord(uint32_t action) const {
  TradeRecord record;
  record.action = action;
  const int32_t* groups[8] = {provincesGiven, provincesAsked, techsGiven,     techsAsked,
                              divisionsGiven, divisionTypesGiven, divisionsAsked, divisionTypesAsked};
  for (int g = 0; g < 8; ++g)
    for (int k = 0; k < kSlots; ++k) record.amounts[g][k] = static_cast<uint32_t>(groups[g][k]);
  const float amounts[6] = {supplies, oil, energy, rareMaterials, metal, money};
  for (int i = 0; i < 6; ++i) std::memcpy(&record.values[i], &amounts[i], sizeof(float));
  record.flag = tradeAgreement;
  return record;
}

float Country::GetTradeResourceValue(int32_t kind) const {
  // A negative preference means none is set and falls through to the global value; 0 is a valid
  // worth of its own.
  if (IsComputerKind(GetIndex()) && ai_preferences && kind >= 0 && kind < kResourceKinds &&
      ai_preferences->trade.values[kind] >= 0.0f)
    return ai_preferences->trade.values[kind];
  return TheGlobals ? TheGlobals->GetResourceValue(kind) : 0.0f;
}

namespace {

// What one unit's kind of balance is: the day's income less the oil or supplies demand or
// the planned expense.
float DailyBalance(const Country& c, int32_t i) {
  const float expense = i == 0 ? c.GetOilDemand() : i == 5 ? c.GetSuppliesDemand() : c.GetPlannedResourceExpense(i);
  return c.GetResourceIncome(i) - expense;
}

// A province's worth to the evaluating country before the border and coast rules.
float ProvinceWorth(const Province& p, const float value[kResourceKinds]) {
  // Each value enters squared, so dear resources dominate. Oil of 10 at value 2 alone gives res
  // 40; with industry 4, raised to the floor of 10, the worth is 5000 + 20000 = 25000.
  const float res = value[0] * value[0] * p.oil + value[3] * value[3] * p.rare_materials +
                    value[2] * value[2] * p.metal + value[1] * value[1] * p.energy;
  return std::max(10.0f, p.GetBaseIndustry()) * 500.0f + 500.0f * res;
}

bool IsNationalTo(const Country& c, uint32_t province) { return c.HasNationalProvince(province); }

// The division of the country's units matching an id and a type: calls fn for each.
template <class Fn>
void ForEachMatchingDivision(const Country& c, int32_t id, int32_t type, Fn&& fn) {
  ForEachLive(c.units, [&](Unit* unit) {
    if (!unit) return;
    ForEachLive(unit->divisions, [&](Division* d) {
      if (d && d->GetTypedId()->id == static_cast<uint32_t>(id) && d->GetTypedId()->type == type) fn(*d);
    });
  });
}

}  // namespace

// This country proposes and the evaluating one decides. Positive amounts go to the evaluator and
// add to gain, negative ones are asked of it and add to cost; relations then scale the cost, and
// the ratio of the two becomes a chance from 0 to 100.
int32_t Country::EvaluateDeal(const Country* evaluating, Deal deal) const {
  const Country* e = evaluating;
  if (!e) return 0;
  if (FoldsTo(this)) return 100;
  const bool bothComputer = IsComputerKind(GetIndex()) && IsComputerKind(e->GetIndex());
  // The factor is 1/150: industry plus oil income of 150 or more gives technologies their full
  // weight, 75 gives half.
  const float techFactor = std::min(1.0f, (static_cast<float>(e->ic) + e->GetResourceIncome(0)) * 0.006666667f);
  float value[kResourceKinds], balance[kResourceKinds];
  for (int32_t i = 0; i < kResourceKinds; ++i) {
    value[i] = e->GetTradeResourceValue(i);
    balance[i] = DailyBalance(*e, i);
  }
  float gain = 0.0f, cost = 0.0f;
  bool asks = false;
  for (int32_t i = 0; i < kResourceKinds; ++i) {
    float a = deal.GetAmount(i);
    if (deal.tradeAgreement) {
      if (a > 0.0f) {
        float f = 0.0f;
        // What fills a daily deficit counts in full, the rest at 60%. With a deficit of 3.7 and 10
        // offered, f is 3 and the gain is 7.2 times the value.
        if (balance[i] < 0.0f) f = std::min(std::trunc(std::fabs(balance[i])), a);
        gain += ((a - f) * 0.6f + f) * value[i];
      } else if (a < 0.0f) {
        a = -a;
        float f = 0.0f;
        // What the daily surplus covers costs its plain value, the rest four times that: 10 asked
        // from a surplus of 4 costs 28 times the value.
        if (balance[i] > 0.0f) f = std::min(balance[i], a);
        cost += ((a - f) * 4.0f + f) * value[i];
      }
    } else {
      const bool warGood = e->IsAtWar() && (i == 0 || i == 5);
      if (a > 0.0f) {
        if (warGood) a *= 1.5f;
        gain += balance[i] >= 0.0f ? a * value[i] * 0.6666667f : a * value[i];
      } else if (a < 0.0f) {
        a = -a;
        // The stock test weighs the amount before the war factor.
        if (a > e->GetStockpile(i) * 0.5f) return 0;
        if (warGood) a *= 3.0f;
        // The price rises 1% per full ten units: 250 asked gives n = 25 and a cost of 312.5 times
        // the value, doubled when the daily balance is not positive.
        const int32_t n = static_cast<int32_t>(std::lround(a)) / 10;
        float c = (static_cast<float>(n) * 0.01f + 1.0f) * a * value[i];
        if (balance[i] <= 0.0f) c *= 2.0f;
        cost += c;
      }
    }
  }
  const AIPreferences* prefs = e->ai_preferences;
  const bool eIsComputer = IsComputerKind(e->GetIndex());
  float divValue = 0.0f, divTransport = 0.0f, divSupply = 0.0f;
  for (int k = 0; k < Deal::kSlots; ++k) {
    if (const int32_t t = deal.techsGiven[k]; t > 0) {
      float w = 1.0f;
      if (eIsComputer && prefs) w = 1.0f + static_cast<float>(prefs->tech_sharing.GetPrioritized(t)) * 0.01f;
      if (e->port_count == 0 || e->naval_base_count == 0) {
        // An unknown technology is weighed as an ordinary one.
        const TechApplication* tech = FindTechApplication(TypedId{17, static_cast<uint32_t>(t)});
        if (tech && (tech->category == 2 || tech->category == 7)) w = 0.0f;
      }
      gain += w * techFactor * 2500.0f;
    }
    if (const int32_t t = deal.techsAsked[k]; t > 0) {
      // A master asking its own puppet is spared both penalties. For others, each is large enough
      // to outweigh ordinary gains.
      if (e->GetMasterIndex() != GetIndex() && prefs) {
        if (prefs->tech_sharing.IsEmbargoed(GetIndex())) cost += 10000000.0f;
        if (prefs->tech_sharing.IsNeverShared(t)) cost += 10000000.0f;
      }
      asks = true;
      cost += 5000.0f;
    }
    if (deal.divisionsGiven[k] > 0)
      ForEachMatchingDivision(*this, deal.divisionsGiven[k], deal.divisionTypesGiven[k], [&](const Division& d) {
        // Offered divisions are summed apart, because their worth depends on the transport and
        // supply checks after the loop.
        divValue += 2.0f * d.cachedBuildCost * d.cachedBuildDays;
        divTransport += GetMiscEconomy(8);
        divSupply += d.GetSupplyUse();
      });
    if (deal.divisionsAsked[k] > 0)
      ForEachMatchingDivision(*e, deal.divisionsAsked[k], deal.divisionTypesAsked[k], [&](const Division& d) {
        asks = true;
        cost += d.cachedBuildCost * d.cachedBuildDays * 100.0f;
      });
    if (const int32_t id = deal.provincesGiven[k]; id > 0) {
      if (const Province* p = GetProvince(static_cast<uint32_t>(id))) {
        float pv = ProvinceWorth(*p, value);
        // The 25000 province above doubles to 50000 if national, then is capped at 10000 beside
        // the evaluator's land. A coastal one elsewhere keeps a quarter, or half on an island,
        // under the same cap; an inland one is worth 0.
        if (IsNationalTo(*e, static_cast<uint32_t>(id))) pv *= 2.0f;
        if (p->BordersOwnedBy(e))
          pv = std::min(pv, 10000.0f);
        else if (p->coastal)
          pv = std::min(pv * (p->IsIsland() ? 0.5f : 0.25f), 10000.0f);
        else
          pv = 0.0f;
        gain += pv;
      }
    }
    if (const int32_t id = deal.provincesAsked[k]; id > 0) {
      if (const Province* p = GetProvince(static_cast<uint32_t>(id))) {
        float pv = ProvinceWorth(*p, value) * 33.0f;
        if (IsNationalTo(*e, static_cast<uint32_t>(id))) pv *= 3.0f;
        const Province* capital = GetProvince(e->GetCapital());
        // An evaluator without a capital province is treated as if the asked province lay in
        // another area.
        if (!capital || p->area != capital->area) pv *= 0.75f;
        asks = true;
        cost += pv;
      }
    }
  }
  if (e->tc > 0) {
    if (e->GetSuppliesProduction(0.5f) - (e->GetSuppliesDemand() + divSupply) > 0.0f) {
      const float tc = static_cast<float>(e->tc);
      // With capacity 100, 90 used and 30 more needed, room is -0.2 and the divisions count for
      // 80% of their value.
      const float room = (tc - (static_cast<float>(e->tc_used) + divTransport)) / tc;
      gain += room > 0.0f ? divValue : (room + 1.0f) * divValue;
    }
  }
  float r = relations.Get(e->GetIndex()).GetValue() * 0.01f;
  if (!bothComputer) {
    // Each mismatch weighs as much as 100 points of relations.
    if (IsLeftAuthoritarian() && !e->IsLeftAuthoritarian()) r -= 1.0f;
    if (IsRightAuthoritarian() && !e->IsRightAuthoritarian()) r -= 1.0f;
    if (IsDemocratic() && !e->IsDemocratic()) r -= 1.0f;
  }
  // A favored value of -100 would divide by zero: such a divisor counts as the least 0.01.
  if (prefs) {
    // A favored value of 50 gives a divisor of 1.5, so a cost of 300 falls to 200.
    float divisor = 1.0f + static_cast<float>(prefs->trade.GetFavored(GetIndex())) * 0.01f;
    if (divisor < 0.01f) divisor = 0.01f;
    cost /= divisor;
  }
  if (deal.tradeAgreement)
    r *= bothComputer ? 0.2f : 0.4f;
  else if (e->IsAlliedWith(GetIndex()))
    r += 0.5f;
  if (prefs && prefs->tech_sharing.IsEmbargoed(GetIndex())) cost *= 20.0f;
  // Belligerence takes away at most 2, reached at 100.
  const float d = r - std::min(belligerence * 0.02f, 2.0f);
  // Goodwill lowers the cost by at most a third, reached at d = 2. Ill will raises it: at d = -1
  // the cost becomes five times as high if the deal asks for technologies, divisions or provinces,
  // otherwise one and a half times.
  float adj;
  if (d > 2.0f)
    adj = cost * 2.0f / 6.0f;
  else if (d > 0.0f)
    adj = d * cost / 6.0f;
  else
    adj = asks ? d * cost * 4.0f : d * cost * 0.5f;
  const float effective = cost - adj;
  // Tested before the cost, so an offer that brings nothing is refused even when it costs nothing.
  // The next test keeps the division below from meeting a zero.
  if (gain <= 0.0f) return 0;
  if (effective <= 0.0f) return 100;
  // A gain of half the cost gives 0, three quarters gives 50 and an equal gain gives 100.
  int32_t chance = RoundToInt(((gain / effective) - 0.5f) * 2.0f * 100.0f);
  if (deal.tradeAgreement && bothComputer) {
    if (e->GetMasterIndex() == GetIndex()) chance = 100;
    if (GetMasterIndex() == e->GetIndex()) return 100;
  }
  return std::clamp(chance, 0, 100);
}
