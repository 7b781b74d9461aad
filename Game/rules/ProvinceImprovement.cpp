#include "rules/ProvinceImprovement.h"

void ProvinceImprovement::SetKind(int32_t newKind) {
  kind = newKind;
  if (kind == 9 || kind == 10) {
    if (baseLevel == 0.0f) baseLevel = 0.001f;
    if (currentLevel == 0.0f) currentLevel = 0.001f;
  }
}

ProvinceImprovement* ProvinceImprovement::GetEmpty() {
  static ProvinceImprovement empty;
  return &empty;
}

int32_t GetImprovementMaxLevel(int32_t kind) {
  if (kind == 1) return 100;
  if (kind == 5) return 1;
  return 10;
}
