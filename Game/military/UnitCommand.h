#pragma once
// Whether the local player may give a unit orders. The player's country lives in the
// interface above the model, which installs the query at start-up.
#include <optional>

class Unit;

// No answer when there is no local player country.
using UnitCommandQuery = std::optional<bool> (*)(const Unit* unit);

// nullptr removes the query; without one there is no local player country.
void InstallUnitCommandQuery(UnitCommandQuery query);
std::optional<bool> LocalPlayerMayCommand(const Unit* unit);
