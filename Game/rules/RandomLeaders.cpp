#include "rules/RandomLeaders.h"

#include "core/ExcelFile.h"
#include "country/CountryTag.h"
#include "platform/GameRandom.h"

std::vector<std::string> RandomLeaderNames[kRandomLeaderNameLists];

void LoadRandomLeaderNames() {
  ExcelFile table("db\\randomleaders.csv");
  if (!table.IsOpen()) return;
  char tag[64];
  char name[128];
  for (;;) {
    if (!table.ReadString(tag)) break;
    // A line cut after its tag ends the table rather than taking the next line's tag.
    if (table.AtLineStart()) continue;
    const bool more = table.ReadString(name);
    // Any further fields of the line are passed over.
    while (more && !table.AtLineStart())
      if (!table.SkipFields(1)) break;
    const uint32_t index = FindCountryByTag(tag);
    if (name[0] && index < kRandomLeaderNameLists) RandomLeaderNames[index].emplace_back(name);
    if (!more) break;
  }
}

std::string GetRandomLeaderName(uint32_t countryIndex, uint32_t r) {
  const uint32_t list = GetCountryTagRecord(countryIndex).leaderPoolCountry;
  if (list >= kRandomLeaderNameLists || RandomLeaderNames[list].empty()) return GetCountryName(countryIndex);
  if (r == 0) r = static_cast<uint32_t>(platform::AuthorityRand());
  return RandomLeaderNames[list][r % RandomLeaderNames[list].size()];
}
