#pragma once
// The 1936 German corps the unit panel shows over its leader's limit: five divisions under a
// general of the table who commands four.
#include <cstdint>
#include <string>

#include "Scenario1936Internal.h"

class ScriptBlockNode;

namespace sample {

inline constexpr const char* kOverLimitCorps = "Guard Corps";
// The general's id in Germany's leader table (after its fifteen).
inline constexpr int kOverLimitGeneral = 16;

// The corps, at the tail of Germany's units, on German soil away from the other corps.
void AddOverLimitCorps1936(const World1936& world);
// The corps' block in Germany's section names its general (the table's leaders are read
// before the countries).
void LeadOverLimitCorps1936(uint32_t country, ScriptBlockNode* section);
// The general's row of db\leaders\leaders_ger.csv; empty for other tags.
std::string OverLimitGeneralRow(const std::string& tag);

}  // namespace sample
