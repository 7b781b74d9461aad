// The technologies the countries of 1936 start with: the majors hold the infantry kit of 1933,
// the rifle and the land doctrine of 1936, whose lasting effects the game posts as it loads
// the scenario.
#include "Scenario1936Internal.h"
#include "country/Country.h"
#include "country/CountryTag.h"

namespace sample {

void AddStartingTechnologies1936() {
  static constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};
  static constexpr uint32_t kTechnologies[] = {1050, 1010, 7010};
  for (const char* tag : kMajors) {
    Country* c = CountryTable[FindCountryByTag(tag)];
    if (!c) continue;
    for (uint32_t id : kTechnologies) c->known_techs.AddTail(TypedId(17, id));
  }
}

}  // namespace sample
