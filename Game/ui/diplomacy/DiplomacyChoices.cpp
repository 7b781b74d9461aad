/*
 * Answers the panel's questions without keeping state of its own: which countries a filter tab
 * lets through, in what order they are listed, and which country the selected province stands for.
 * ListCountries runs each country in play through PassesCountryFilter and finds its place with
 * CompareCountryNames.
 */
#include "ui/diplomacy/DiplomacyChoices.h"

#include <initializer_list>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "world/Province.h"

namespace {

constexpr const char* kFilterKeys[kCountryFilterCount] = {"CIF_ALL",    "CIF_AXIS",    "CIF_ALLIES", "CIF_COMMIES",
                                                          "CIF_AFRICA", "CIF_AMERICA", "CIF_ASIA",   "CIF_EUROPE"};

enum Continent { kNorthAmerica = 1, kSouthAmerica = 2, kEurope = 3, kAsia = 4, kOceania = 5, kAfrica = 6 };

unsigned char Folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

// Compares the country's alliance pointer with the group held in TheGlobals. A missing group
// matches nobody, not even a country without an alliance.
bool InGroup(const Country& country, CountryGroup* Globals::*which) {
  const CountryGroup* group = TheGlobals ? TheGlobals->*which : nullptr;
  return group && country.alliance == group;
}

// A country with no capital province passes none of the continent tabs.
bool CapitalOn(const Country& country, std::initializer_list<int32_t> continents) {
  const Province* capital = country.GetCapitalProvince();
  if (!capital) return false;
  for (int32_t c : continents)
    if (capital->continent == c) return true;
  return false;
}

}  // namespace

const char* GetCountryFilterKey(int32_t tab) {
  return tab >= 0 && tab < kCountryFilterCount ? kFilterKeys[tab] : kFilterKeys[0];
}

// A tab number outside 1 to 7 passes every country, just as GetCountryFilterKey falls back to the
// first caption.
bool PassesCountryFilter(int32_t tab, const Country& country) {
  switch (tab) {
    case 1: return InGroup(country, &Globals::axis);
    case 2: return InGroup(country, &Globals::allies);
    case 3: return InGroup(country, &Globals::comintern);
    case 4: return CapitalOn(country, {kAfrica});
    case 5: return CapitalOn(country, {kNorthAmerica, kSouthAmerica});
    case 6: return CapitalOn(country, {kAsia, kOceania});
    case 7: return CapitalOn(country, {kEurope});
    default: return true;
  }
}

// Null counts as an empty name. "Niger" sorts before "Nigeria", since its ending 0 is below any
// letter, and bytes above 127 sort after z.
int CompareCountryNames(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++p, ++q) {
    const unsigned char x = Folded(*p), y = Folded(*q);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

std::vector<uint32_t> ListCountries(int32_t tab) {
  std::vector<uint32_t> list;
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    const Country* country = GetCountryByIndex(static_cast<int32_t>(i));
    if (!country || !Country::IsRegularCountryIndex(i) || !PassesCountryFilter(tab, *country)) continue;
    // Before the first name that sorts after it: equal names stay in index order.
    auto at = list.begin();
    while (at != list.end() && CompareCountryNames(GetCountryName(*at), GetCountryName(i)) <= 0) ++at;
    list.insert(at, i);
  }
  return list;
}

Country* ChooseDiplomacySubject(int32_t selectedProvince) {
  const Province* p = selectedProvince > 0 ? GetProvince(static_cast<uint32_t>(selectedProvince)) : nullptr;
  if (!p) return nullptr;
  // Province 120, A's supply capital but held by B, gives A; any other province of A held by B
  // gives B.
  if (p->owner && p->owner->GetSupplyCapital() == static_cast<uint32_t>(selectedProvince)) return p->owner;
  return p->controller;
}
