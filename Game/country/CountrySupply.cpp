// Where a country's units get their supplies and fuel: the hour's share of a daily draw comes
// from home, from an ally's capital or from the pool of the province that supplies them.
#include <algorithm>

#include "country/Country.h"
#include "events/SessionState.h"
#include "rules/Convoy.h"
#include "world/Area.h"
#include "world/Province.h"

// The country's supply network reaches the province.
bool Country::IsProvinceSupplied(uint32_t province) const {
  const Province* p = GetProvince(province);
  return p && p->CanBeSupplied(this);
}

namespace {

// What differs between a supply draw and a fuel draw.
struct Good {
  float Province::*pool;
  float Province::*tally;
  int32_t kind;  // the stockpile a capital pays from
  bool supplyRoutes;
};

constexpr Good kSupplies{&Province::supplypool, &Province::supply_delivered_today, 5, true};
constexpr Good kFuel{&Province::oilpool, &Province::fuel_delivered_today, 0, false};

void Take(Province& p, const Good& good, float amount) {
  if (good.kind == 5)
    p.AddSupplyPool(-amount);
  else
    p.AddOilPool(-amount, false);
}

// A supply convoy of the country joins the capital's area with S's across the sea, P lying in
// one of the two: S is served from home.
bool RouteJoinsHome(const Country& c, const Area* capitalArea, const Province& s, const Province& p) {
  for (const ListNode<const void*>* n = c.tracked_objects2.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && TrackedConvoy(n->value)->JoinsAreas(capitalArea, s.area_object, p.area_object))
      return true;
  return false;
}

// The session's tally flag lets the tallies count at any hour, not only at the day's first.
bool TalliesCount() {
  if (GetGameDate().GetHour() == 0) return true;
  const GameFacts* facts = GetGameFacts();
  return facts && facts->tally != 0;
}

}  // namespace

namespace {

// The draw of a per day through p; statistics is what the tallies record.
bool Draw(Country& c, const Good& good, float a, float statistics, Province& p, bool commit) {
  const bool tally = commit && TalliesCount();
  const float h = std::max(a, 0.0f) / 24.0f;
  Province* capital = GetProvince(c.GetSupplyCapital());
  const Area* capitalArea = capital ? capital->area_object : nullptr;
  // The source beyond the sea that a supply convoy serves from home.
  Province* shipped = nullptr;
  if (p.IsLand() && p.area_object) {
    const int32_t source = p.FindSupplySource(&c);
    Province* s = source > 0 ? GetProvince(static_cast<uint32_t>(source)) : nullptr;
    if (!s || !s->controller) return false;
    if (s->area_object != capitalArea && good.supplyRoutes && capitalArea && RouteJoinsHome(c, capitalArea, *s, p))
      shipped = s;
    if (s->area_object != capitalArea && !shipped) {
      Province* link = GetProvince(static_cast<uint32_t>(std::max(p.supply_link, 0)));
      Country* holder = s->controller;
      if (holder != &c && holder->GetSupplyCapital() == s->GetId()) {
        // An ally's capital pays from its own stockpile.
        if (tally) {
          s->*good.tally += statistics;
          if (link && p.controller == &c) link->*good.tally += statistics;
        }
        if (commit) holder->AddToStockpile(good.kind, -h);
        return true;
      }
      if (tally) {
        s->*good.tally += statistics;
        if (link) link->*good.tally += statistics;
      }
      if (s->*good.pool <= h) {
        Take(*s, good, s->*good.pool);
        return false;
      }
      if (commit) Take(*s, good, h);
      return true;
    }
  }
  const bool enough = c.GetStockpile(good.kind) >= h;
  if (good.kind == 0 && !enough) return false;
  if (commit) {
    if (tally && capital) capital->*good.tally += statistics;
    // What a convoy brings is drawn through its landing too: the convoy planner sees it needed.
    if (tally && shipped) shipped->*good.tally += statistics;
    if (good.kind == 5) c.supplies_consumed += h;
    c.AddToStockpile(good.kind, -h);
  }
  return enough;
}

}  // namespace

bool Country::DrawSupplies(float perDay, uint32_t province, uint8_t commit) {
  Province* p = province ? GetProvince(province) : nullptr;
  return !p || Draw(*this, kSupplies, perDay, perDay, *p, commit != 0);
}

bool Country::DrawFuel(float perDay, float statistics, uint32_t province, uint8_t commit) {
  Province* p = province ? GetProvince(province) : nullptr;
  return !p || Draw(*this, kFuel, perDay, std::max(statistics, perDay), *p, commit != 0);
}
