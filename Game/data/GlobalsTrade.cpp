// The daily bookkeeping of the trade agreements: the day's trade arrays and the deliveries.
#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "data/Globals.h"
#include "rules/Relation.h"
#include "rules/Treaty.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// In resource kind order: oil, energy, metal, rare materials, money, supplies. An amount
// that is no finite number (a damaged file) moves nothing.
void DailyAmounts(const Treaty& t, float (&a)[kResourceKinds]) {
  const float amounts[kResourceKinds] = {t.oil, t.energy, t.metal, t.rareMaterials, t.money, t.supplies};
  for (int32_t r = 0; r < kResourceKinds; ++r) a[r] = std::isfinite(amounts[r]) ? amounts[r] : 0.0f;
}

bool CanDeliver(const Country& f, const Country& s, const float (&a)[kResourceKinds]) {
  for (int32_t r = 0; r < kResourceKinds; ++r) {
    if (a[r] == 0.0f) continue;
    const Country& giver = a[r] < 0.0f ? f : s;
    if (giver.GetStockpile(r) < std::fabs(std::trunc(a[r]))) return false;
  }
  return true;
}

}  // namespace

void ClearDailyTradeArrays() {
  for (int32_t i = 0; i < kCountryCount; ++i) {
    Country* c = GetCountryByIndex(i);
    if (!c) continue;
    std::fill(std::begin(c->res_trade_out), std::end(c->res_trade_out), 0.0f);
    std::fill(std::begin(c->res_trade_in), std::end(c->res_trade_in), 0.0f);
    std::fill(std::begin(c->res_trade_handed), std::end(c->res_trade_handed), 0.0f);
  }
}

void ApplyTradeAgreements() {
  if (!TheGlobals) return;
  for (ListNode<Treaty*>* n = TheGlobals->treaties.GetHead(); n; n = n->next) {
    Treaty* t = n->deleted ? nullptr : n->value;
    if (!t || t->type != Treaty::kTrade) continue;
    Country* f = CountryAt(t->first);
    Country* s = CountryAt(t->second);
    if (!f || !s) continue;
    f->relations.Get(t->second).trade = 1;
    s->relations.Get(t->first).trade = 1;

    float a[kResourceKinds];
    DailyAmounts(*t, a);
    if (!CanDeliver(*f, *s, a)) {
      t->active = 0;
      continue;
    }
    t->active = 1;
    const float e = 0.5f * (s->per_country_factor[t->first] + f->per_country_factor[t->second]);
    t->efficiency = e;
    for (int32_t r = 0; r < kResourceKinds; ++r) {
      if (a[r] == 0.0f) continue;
      Country& giver = a[r] < 0.0f ? *f : *s;
      Country& taker = a[r] < 0.0f ? *s : *f;
      // The check above asks only for the whole units: the giver hands over at most what it
      // holds, so no stockpile goes below zero, and the taker gets its share of that.
      const float taken = std::min(std::fabs(a[r]), std::max(giver.GetStockpile(r), 0.0f));
      const float received = std::max(e * taken, 0.0f);
      giver.AddToStockpile(r, -taken);
      giver.res_trade_out[r] += taken;
      taker.AddToStockpile(r, received);
      taker.res_trade_in[r] += received;
      // The first party counts whole units handed over, the second the full amount.
      giver.res_trade_handed[r] += a[r] < 0.0f ? std::min(std::fabs(std::trunc(a[r])), taken) : taken;
    }
  }
}
