#pragma once
// Lends the country tag table to the script reader and writer below (core/CountryTagLookup.h).

// Installs the tag lookups; called from InstallSeams.
void InstallCountryTagSeams();
// Removes them again; called from RemoveSeams.
void RemoveCountryTagSeams();
