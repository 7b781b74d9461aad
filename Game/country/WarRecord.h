#pragma once
// Country::IsAtWarWith's answer, inline: the walks over the whole country table ask it of
// every pair of countries, and a call each time costs more than the test.
#include <cstdint>

#include "country/Country.h"

inline bool IsAtWarRecord(const Country& c, uint32_t country) {
  if (country == c.GetIndex()) return false;
  if (country == kRebelCountry || c.GetIndex() == kRebelCountry) return true;
  if (country >= static_cast<uint32_t>(kCountryCount)) return false;
  const Relation& r = c.relations.Get(country);
  if (r.warOverride) return false;
  return r.war != 0;
}
