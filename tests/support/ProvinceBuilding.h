#pragma once
// Gives a test province a building of the kind at the level (current and base alike).
#include <cstdint>

#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace qortest {

inline void SetBuilding(uint32_t id, int32_t kind, float level) {
  auto* building = new ProvinceImprovement();
  building->SetKind(kind);
  building->currentLevel = building->baseLevel = level;
  GetProvince(id)->SetImprovement(kind, building);
}

}  // namespace qortest
