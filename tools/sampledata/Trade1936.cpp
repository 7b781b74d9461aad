// The trade agreements of the 1936 scenario.
#include "Scenario1936Internal.h"

#include "core/GameDate.h"
#include "core/Identity.h"
#include "country/CountryTag.h"
#include "rules/Treaty.h"

namespace sample {

namespace {

struct Flow {
  float oil = 0.0f, energy = 0.0f, metal = 0.0f, rareMaterials = 0.0f, money = 0.0f;
};

// A trade agreement of a hundred years from the start month; the pacts' id type, pact 1 is
// the first.
void AddAgreement(List<Treaty*>& treaties, uint32_t id, const char* first, const char* second, const Flow& flow,
                  int month, int year, bool active) {
  constexpr uint32_t kTreatyType = 4953;
  auto* t = new Treaty(TypedId(kTreatyType, id));
  t->Init(Treaty::kTrade);
  t->first = FindCountryByTag(first);
  t->second = FindCountryByTag(second);
  t->oil = flow.oil;
  t->energy = flow.energy;
  t->metal = flow.metal;
  t->rareMaterials = flow.rareMaterials;
  t->money = flow.money;
  t->active = active ? 1 : 0;
  t->startDate = GameDate(0, 0, month, year);
  t->expiryDate = GameDate(0, 0, month, year + 100);
  treaties.AddTail(t);
}

}  // namespace

void AddTradeAgreements1936(List<Treaty*>& treaties) {
  // German metal for Swedish money, since the spring of 1935: Germany's agreement flowing out.
  // A positive amount runs from the second country to the first, a negative one from the first
  // to the second.
  AddAgreement(treaties, 2, "SWE", "GER", {.metal = 6.0f, .money = -3.0f}, 3, 1935, true);
  // A second Swedish agreement, not in force: Sweden (the first country, the giver of the
  // negative amounts) cannot hand over the rare materials it promised for German energy.
  AddAgreement(treaties, 3, "SWE", "GER", {.energy = 2.0f, .rareMaterials = -400.0f}, 9, 1935, false);
  // Romanian oil for German money, Germany's own proposal: Germany is the first country, so
  // the oil Romania (the second) delivers is positive.
  AddAgreement(treaties, 4, "GER", "ROM", {.oil = 10.0f, .money = -4.0f}, 1, 1936, true);
}

}  // namespace sample
