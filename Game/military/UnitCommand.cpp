/*
 * Keeps one installed query and passes every command question to it, answering nothing while none
 * is installed.
 */
#include "military/UnitCommand.h"

namespace {
UnitCommandQuery installedQuery = nullptr;
}  // namespace

void InstallUnitCommandQuery(UnitCommandQuery query) { installedQuery = query; }

std::optional<bool> LocalPlayerMayCommand(const Unit* unit) {
  if (!installedQuery) return std::nullopt;
  return installedQuery(unit);
}
