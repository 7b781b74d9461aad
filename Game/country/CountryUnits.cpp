#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/UnitWreck.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {
// Geographic areas above this one are seas.
constexpr int32_t kLastLandArea = 441;
}  // namespace

void LeaveWreckOf(const Unit& unit) {
  const bool counters = TheUserSettings && TheUserSettings->counters;
  if (unit.deleteRequested || counters || !unit.GetFigure()) return;
  const Province* p = unit.GetProvince();
  if (!unit.IsNaval() || (p && p->area > kLastLandArea)) LeaveDeathMarker(*unit.GetFigure(), unit.location);
}

void Country::DeleteUnit(Unit* unit) {
  if (!unit) return;
  LeaveWreckOf(*unit);
  delete unit;
}
