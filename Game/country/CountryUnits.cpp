#include "core/UserSettings.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {
// Geographic areas above this one are seas.
constexpr int32_t kLastLandArea = 441;
}  // namespace

void Country::DeleteUnit(Unit* unit) {
  if (!unit) return;
  const bool counters = TheUserSettings && TheUserSettings->counters;
  if (!unit->deleteRequested && !counters && unit->GetFigure()) {
    const Province* p = unit->GetProvince();
    // A fleet sunk in port leaves no wreck on the map.
    if (!unit->IsNaval() || (p && p->area > kLastLandArea)) LeaveDeathMarker(*unit->GetFigure(), unit->location);
  }
  delete unit;
}
