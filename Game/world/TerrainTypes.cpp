/*
 * Fills one factor per terrain code, the row's place giving the code, and reads or sets it with
 * codes outside the table ignored.
 */
#include "world/TerrainTypes.h"

#include "core/ExcelFile.h"

namespace {
float Factors[kTerrainTypeCount] = {};
}

bool LoadTerrainTypes() {
  ExcelFile table("map\\terrain types.csv");
  if (!table.IsOpen()) return false;
  table.SkipLines(1);
  char name[64];
  for (int32_t t = 0; t < kTerrainTypeCount; ++t) {
    float factor = 0.0f;
    if (!table.SkipFields(1) || !table.ReadString(name) || !table.ReadFloat(factor)) break;
    Factors[t] = factor;
    // Reading the factor may already have ended the line; another skip would lose the next row.
    if (!table.AtLineStart()) table.SkipLines(1);
  }
  return true;
}

float GetTerrainFactor(int32_t terrain) {
  return terrain >= 0 && terrain < kTerrainTypeCount ? Factors[terrain] : 0.0f;
}

void SetTerrainFactor(int32_t terrain, float factor) {
  if (terrain >= 0 && terrain < kTerrainTypeCount) Factors[terrain] = factor;
}
