#pragma once
// The country, province, interface and eyr sections of a scenario or saved game. Each
// reader starts after the section's opening brace and consumes its closing one.
#include <cstdint>

class ScenarioReader;
class ScriptBlockNode;
class ScriptFile;
class Country;

int32_t ReadCountryBlock(ScenarioReader& reader);
int32_t ReadProvinceBlock(ScenarioReader& reader);
int32_t ReadInterfaceBlock(ScenarioReader& reader);
int32_t ReadEyrBlock(ScenarioReader& reader);
// The interface section's block; the caller holds it.
ScriptBlockNode* WriteInterfaceBlock();

// The local player's country; none outside a game.
Country* GetLocalPlayerCountry();
