// The technologies the countries of 1936 start with: the majors hold the infantry kit of 1933,
// the rifle and the land doctrine of 1936, whose lasting effects the game posts as it loads
// the scenario; nothing they know builds on that doctrine yet. Every country may build the plain
// buildings of its day, industry to naval bases; radar stations, reactors and rocket sites wait
// for their technologies, but for the American reactor.
#include "Scenario1936Internal.h"
#include "country/Country.h"
#include "country/CountryTag.h"

namespace sample {

void AddStartingTechnologies1936() {
  static constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};
  static constexpr uint32_t kTechnologies[] = {1010, 1050, 7010};  // in the order the editor keeps them
  for (const char* tag : kMajors) {
    Country* c = CountryTable[FindCountryByTag(tag)];
    if (!c) continue;
    for (uint32_t id : kTechnologies) c->known_techs.AddTail(TypedId(17, id));
  }
  // Czechoslovakia's arms works know the first two, which it may share with its allies.
  if (Country* czechoslovakia = CountryTable[FindCountryByTag("CZE")])
    for (uint32_t id : {1010u, 1050u}) czechoslovakia->known_techs.AddTail(TypedId(17, id));
  // Germany holds the plans of the light mortar, which speed its research.
  CountryTable[FindCountryByTag("GER")]->blueprints.AddTail(TypedId(17, 1030));
  constexpr int32_t kLastPlainBuilding = 7;  // the naval base; radar (8) and later need research
  for (Country* c : CountryTable)
    if (c)
      for (int32_t kind = 1; kind <= kLastPlainBuilding; ++kind) c->allowed_buildings[kind] = 1;
  // The one country whose research has reached a reactor by 1936.
  constexpr int32_t kReactor = 9;
  if (Country* usa = CountryTable[FindCountryByTag("USA")]) usa->allowed_buildings[kReactor] = 1;
}

}  // namespace sample
