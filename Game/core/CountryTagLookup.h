#pragma once
// Script files name countries by their three-letter tags ("GER"). The tag table belongs to
// the country code, which installs these two lookups at start-up. Without them a tag reads
// as 0 (no country) and a country's id is written in the number form of any other id, so
// nothing is lost.
#include <cstdint>

struct CountryTagLookup {
  // The country index of a tag, case ignored; 0 for a tag no record holds.
  uint32_t (*indexOfTag)(const char* tag) = nullptr;
  // The tag of a country index; "MIN" for an index no record holds.
  const char* (*tagOfIndex)(uint32_t countryIndex) = nullptr;
};

// Installs the lookups; an empty CountryTagLookup removes them.
void InstallCountryTagLookup(const CountryTagLookup& lookup);

// 0 without an installed lookup.
uint32_t CountryIndexOfTag(const char* tag);
// nullptr without an installed lookup.
const char* CountryTagOfIndex(uint32_t countryIndex);
