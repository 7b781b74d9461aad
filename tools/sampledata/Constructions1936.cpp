// A building site under way in 1936: Germany's fort works near its capital.
#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "rules/Construction.h"
#include "world/Province.h"

namespace sample {

void AddConstructionSites1936() {
  const uint32_t germany = FindCountryByTag("GER");
  Country* c = germany ? CountryTable[germany] : nullptr;
  Province* p = c ? GetProvince(c->capital) : nullptr;
  if (!p) return;
  constexpr uint32_t kBuildingsLayer = 0x1;
  Construction* site = p->constructions.Add(0, p->army_point.x + 24, p->army_point.y + 18, kBuildingsLayer,
                                            GameDate(0, 0, 2, 1937), p->GetId(), germany, 0, 0);
  site->startdate = GameDate(0, 0, 0, 1936);
  // An id of the country's own block, as the editor gives out, rather than a running one.
  site->SetId(TypedId(CountryIdType(germany, 7), 990));
}

}  // namespace sample
