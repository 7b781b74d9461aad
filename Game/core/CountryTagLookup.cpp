/*
 * Answers tag and index queries through two function pointers, each tested on its own, so either
 * may be null.
 */
#include "core/CountryTagLookup.h"

namespace {
CountryTagLookup g_lookup;
}

void InstallCountryTagLookup(const CountryTagLookup& lookup) { g_lookup = lookup; }

uint32_t CountryIndexOfTag(const char* tag) { return g_lookup.indexOfTag ? g_lookup.indexOfTag(tag) : 0; }

const char* CountryTagOfIndex(uint32_t countryIndex) {
  return g_lookup.tagOfIndex ? g_lookup.tagOfIndex(countryIndex) : nullptr;
}
