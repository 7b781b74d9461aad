/*
 * Two independent yes-or-no checks: one weighs a technology against the receiver's blueprints and
 * research state, the other compares a province's area with the capital areas of the country asked
 * about and of the province's owner.
 */
#include "country/TradeGoods.h"

#include "country/Country.h"
#include "data/Technology.h"
#include "world/Province.h"

namespace {

// The area of the country's capital while it controls it, else of its replacement.
int32_t CapitalAreaOf(const Country& c) {
  const uint32_t id = c.GetSupplyCapital();
  const Province* capital = id > 0 ? GetProvince(id) : nullptr;
  return capital ? capital->area : -1;
}

}  // namespace

bool CanReceiveTechnology(Country& receiver, const TechApplication& technology) {
  if (receiver.GetBlueprints()->Contains(*technology.GetTypedId())) return false;
  const uint32_t state = technology.CheckResearchable(&receiver);
  return state == kResearchable || state == kTechBeingResearched;
}

bool IsInHomeArea(const Country& country, uint32_t province) {
  const Province* p = province > 0 ? GetProvince(province) : nullptr;
  if (!p) return false;
  if (p->area == CapitalAreaOf(country)) return true;
  // The country's own provinces stop here: its capital area was already compared above.
  return p->owner && p->owner != &country && p->area == CapitalAreaOf(*p->owner);
}
