#pragma once
// What the diplomacy panel shows, as plain rules on the country table: the country a showing
// picks, the eight filters of its country list and the list's order.
#include <cstdint>
#include <vector>

class Country;

inline constexpr int32_t kCountryFilterCount = 8;

// The caption key of a filter tab ("CIF_ALL" ... "CIF_EUROPE").
const char* GetCountryFilterKey(int32_t tab);
// The tab's test: 0 all, 1 to 3 the Axis, the Allies, the Comintern, 4 to 7 the capital's
// continent (Africa, the Americas, Asia and Oceania, Europe).
bool PassesCountryFilter(int32_t tab, const Country& country);
// Names compared byte by byte as unsigned, only A to Z folded to lower case: below 0 when a
// sorts before b.
int CompareCountryNames(const char* a, const char* b);
// Every regular country in play that passes the tab, by name; equal names keep index order.
std::vector<uint32_t> ListCountries(int32_t tab);
// The country a showing of the panel picks from the map's selected province: its controller,
// or its owner when it is the owner's supply capital. None for no province or no controller.
Country* ChooseDiplomacySubject(int32_t selectedProvince);
