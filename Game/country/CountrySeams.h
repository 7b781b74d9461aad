#pragma once
// The countries' seams below them: a country found by its type-3 id, the country list in the
// broadcast, and the tag table lent to the script reader and writer (core/CountryTagLookup.h).
void InstallCountrySeams();
void RemoveCountrySeams();
