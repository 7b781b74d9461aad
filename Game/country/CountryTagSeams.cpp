#include "country/CountryTagSeams.h"

#include "core/CountryTagLookup.h"
#include "country/CountryTag.h"

namespace {
// The records live as long as the program, so their tags may be handed out.
const char* TagOfIndex(uint32_t countryIndex) { return GetCountryTagRecord(countryIndex).tag; }
}  // namespace

void InstallCountryTagSeams() { InstallCountryTagLookup({FindCountryByTag, TagOfIndex}); }

void RemoveCountryTagSeams() { InstallCountryTagLookup({}); }
