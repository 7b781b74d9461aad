#pragma once
// The sample 1936 world at war for the computer opponent's benches: every computer-run country's
// King started, Germany at war with Poland and France, each King's fronts drawn.
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "country/CountryTag.h"
#include "world/Area.h"
#include "world/Province.h"

inline void DeclareWar1936(uint32_t a, uint32_t b) {
  Country* first = a < static_cast<uint32_t>(kCountryCount) ? CountryTable[a] : nullptr;
  Country* second = b < static_cast<uint32_t>(kCountryCount) ? CountryTable[b] : nullptr;
  if (!first || !second) return;
  first->BeginWarWith(b);
  second->BeginWarWith(a);
  AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, a, b);
}

// The running Kings, in country order, their fronts rebuilt.
inline std::vector<King*> StartKingsAtWar() {
  // The fronts stand in the countries' control areas, as a started game has them.
  if (!ControlAreasBuilt()) {
    BuildControlAreas();
    for (uint32_t id = 1; id < kProvinceCount; ++id) GetProvince(id)->UpdateSupplyLink();
  }
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (auto* computer = ComputerLeader::Of(CountryTable[i]); computer && CountryControllerTable[i] == 0)
      if (!computer->GetKing() || !computer->GetKing()->IsActive()) computer->Start();
  const uint32_t germany = FindCountryByTag("GER");
  DeclareWar1936(germany, FindCountryByTag("POL"));
  DeclareWar1936(germany, FindCountryByTag("FRA"));
  std::vector<King*> out;
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (auto* computer = ComputerLeader::Of(CountryTable[i]))
      if (King* king = computer->GetKing(); king && king->IsActive()) {
        king->RebuildFronts();
        out.push_back(king);
      }
  return out;
}
