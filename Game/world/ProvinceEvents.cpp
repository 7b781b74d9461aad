// The events a province takes: the clock's broadcasts (offered by the map view) and the events
// addressed to (4, id), some of which arrive from the other machines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/UnitStack.h"
#include "rules/Construction.h"
#include "world/Province.h"
#include "world/ProvinceMarkers.h"
#include "world/Weather.h"

namespace {

// The f32 at a payload offset; false when the payload is too short or the value no number.
bool ReadFloat(const CKQEvent& event, size_t offset, float& out) {
  if (event.GetPayloadCapacity() < offset + sizeof(float)) return false;
  std::memcpy(&out, reinterpret_cast<const uint8_t*>(event.GetPayload()) + offset, sizeof out);
  return std::isfinite(out);
}

// Truncation toward zero of value + x, within lo..hi (the cast never sees a value out of range).
int32_t AddTruncated(int32_t value, float x, int32_t lo, int32_t hi) {
  const double sum = std::trunc(static_cast<double>(value) + static_cast<double>(x));
  return static_cast<int32_t>(std::clamp(sum, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

// Every type HandleEvent, HandleBattleEvent, HandleDamageEvent and HandleWeatherEvent look at.
bool Province::TakesEventType(uint16_t type) {
  switch (type) {
    case CKQEVT_COMBAT_CREATE:
    case CKQEVT_COMBAT_DELETE:
    case CKQEVT_FORTRESS_DAMAGE:
    case CKQEVT_BOMBARD_DAMAGE:
    case CKQEVT_TIMER_HOUR:
    case CKQEVT_TIMER_DAY:
    case CKQEVT_TIMER_MONTH:
    case CKQEVT_TIMER_TICK_LOOP:
    case CKQEVT_TICK_ANIMATIONS:
    case CKQEVT_GAME_STARTED:
    case CKQEVT_EXPIRE_CONSTRUCTION:
    case CKQEVT_CHANGE_MANPOWER_PROVINCE:
    case CKQEVT_CHANGE_PROVINCE_RRISK:
    case CKQEVT_SET_CAPITAL:
    case CKQEVT_SET_GROUND:
    case CKQEVT_START_PATTERN:
    case CKQEVT_ADD_TO_PATTERN:
    case CKQEVT_END_PATTERN:
      return true;
    default:
      return false;
  }
}

void Province::OnTickLoop(CKQEvent* event) {
  const GameDate now = GetGameDate();
  // The bound covers the records the map walks: at or below today none of them has a control
  // date to pull back, and the line holding it is not read.
  const auto at = reinterpret_cast<uintptr_t>(this);
  const auto first = reinterpret_cast<uintptr_t>(ProvinceArray);
  const bool bounded = ProvinceArray && at >= first && at < first + sizeof(Province) * kProvinceCount;
  if ((!bounded || controlDateBound > now.ToHours()) && control.ToHours() > now.ToHours()) control = now;
  // No site here or anywhere: the list is not read at all.
  if (hasSites && Construction::GetLiveCount() != 0) constructions.ForwardEvent(event);
}

int Province::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  // The map hands every province the clock's events: the type is read once.
  switch (event->GetType()) {
    // The battles' events (creation, deletion), then bombing and fortress damage.
    case CKQEVT_COMBAT_CREATE:
    case CKQEVT_COMBAT_DELETE: return HandleBattleEvent(event);
    case CKQEVT_FORTRESS_DAMAGE:
    case CKQEVT_BOMBARD_DAMAGE: return HandleDamageEvent(event);
    case CKQEVT_TIMER_HOUR: OnHour(); return 0;
    case CKQEVT_TIMER_DAY: OnDay(); return 0;
    case CKQEVT_TIMER_MONTH: OnMonth(); return 0;
    case CKQEVT_TIMER_TICK_LOOP:
      OnTickLoop(event);
      return 0;
    case CKQEVT_TICK_ANIMATIONS:
      units->TickAll(event);
      constructions.ForwardEvent(event);
      // Markers not made yet (the province never drawn) take the weather's phase when made.
      if (markers)
        for (Sprite* weather : {&markers->storm, &markers->snow, &markers->blizzard, &markers->rain})
          weather->HandleEvent(event);
      return 0;
    case CKQEVT_GAME_STARTED: OnGameStarted(); return 0;
    case CKQEVT_EXPIRE_CONSTRUCTION: {
      if (event->GetPayloadCapacity() < 14 + sizeof(TypedId)) return 3;
      TypedId id;
      std::memcpy(&id, reinterpret_cast<const uint8_t*>(event->GetPayload()) + 14, sizeof id);
      // Only a construction of this province's own list is deleted, never another object.
      constructions.RemoveAndDelete(dynamic_cast<const Construction*>(FindObject(id)));
      SetHasSites(constructions.GetHead() != nullptr);
      return 3;
    }
    case CKQEVT_CHANGE_MANPOWER_PROVINCE: {
      float x = 0.0f;
      // Kept within 0..100: a saved game refuses a province above 100.
      if (ReadFloat(*event, 14, x)) {
        manpower = AddTruncated(manpower, x, 0, 100);
        max_manpower = AddTruncated(max_manpower, x, 0, 100);
      }
      return 3;
    }
    case CKQEVT_CHANGE_PROVINCE_RRISK: {
      float x = 0.0f;
      if (ReadFloat(*event, 14, x)) province_revoltrisk = AddTruncated(province_revoltrisk, x, 0, INT32_MAX);
      return 3;
    }
    case CKQEVT_SET_CAPITAL:
      if (owner) owner->capital = owner->current_capital = GetId();
      return 3;
    case CKQEVT_SET_GROUND: {
      float x = 0.0f;
      if (ReadFloat(*event, 18, x) && x >= 0.0f && x < static_cast<float>(kWeatherCount))
        weather = static_cast<int32_t>(x);
      return 3;
    }
    default: break;
  }
  return HandleWeatherEvent(event);
}
