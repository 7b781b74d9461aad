/*
 * Compares a fresh reading of a country's inputs with those last taken; before the first Take,
 * valid_ keeps the answer false even if the inputs equal the defaults.
 */
#include "country/BorderStatisticsStamp.h"

#include "country/Country.h"
#include "world/Province.h"

BorderStatisticsStamp::Inputs BorderStatisticsStamp::Of(const Country& country) {
  return {Province::GetBorderEpoch(), country.owned_provinces.GetVersion(), country.national_provinces.GetVersion(),
          country.GetSupplyCapital()};
}

bool BorderStatisticsStamp::IsCurrent(const Country& country) const { return valid_ && taken_ == Of(country); }

void BorderStatisticsStamp::Take(const Country& country) {
  taken_ = Of(country);
  valid_ = true;
}
