// The trade agreements of the 1936 scenario.
#include "Scenario1936Internal.h"

#include "core/GameDate.h"
#include "core/Identity.h"
#include "country/CountryTag.h"
#include "rules/Treaty.h"

namespace sample {

void AddTradeAgreements1936(List<Treaty*>& treaties) {
  constexpr uint32_t kTreatyType = 4953;  // the pacts' id type: pact 1 is the first
  // Swedish iron ore for German money, since the spring of 1935. The amounts run from the
  // first country to the second; a negative one the other way.
  auto* ore = new Treaty(TypedId(kTreatyType, 2));
  ore->Init(Treaty::kTrade);
  ore->first = FindCountryByTag("SWE");
  ore->second = FindCountryByTag("GER");
  ore->metal = 6.0f;
  ore->money = -3.0f;
  ore->startDate = GameDate(0, 0, 3, 1935);
  ore->expiryDate = GameDate(0, 0, 3, 2035);
  treaties.AddTail(ore);
}

}  // namespace sample
