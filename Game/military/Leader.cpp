#include "military/Leader.h"

#include "country/Country.h"

void Leader::SetCountry(Country* newCountry) {
  country = newCountry;
  if (newCountry) countryIndex = newCountry->GetIndex();
}

void Leader::HandOver(const Country* from, Country* to) {
  if (!from || !to) return;
  if (country == from) country = to;
  if (countryIndex == from->GetIndex()) countryIndex = to->GetIndex();
}
