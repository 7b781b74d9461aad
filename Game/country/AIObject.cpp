#include "country/AIObject.h"

#include <type_traits>
#include <typeinfo>

#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "military/Unit.h"

int AIObject::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_AI_TICK) return 0;
  // Only the tick's own class carries the parameter; anything else of the type wakes with 0.
  // The class has no subclasses, so its exact type answers what a cast would, without a
  // search of the class tree on each of the computer's thousands of wakes a day.
  static_assert(std::is_final_v<IntValueEvent>);
  if (IsActive())
    NotifyTick(typeid(*event) == typeid(IntValueEvent)
                   ? static_cast<int>(static_cast<const IntValueEvent*>(event)->Record().value)
                   : 0);
  return 3;
}

bool AIObject::ReceiveUnit(Unit* unit) {
  if (!unit) return false;
  if (unit->IsLand()) return ReceiveArmy(static_cast<LandUnit*>(unit));
  if (AirUnit* air = unit->AsAirUnit()) return ReceiveAir(air);
  if (NavalUnit* fleet = unit->AsNavalUnit()) return ReceiveFleet(fleet);
  return false;
}

void AIObject::ReleaseUnit(Unit* unit) {
  if (!unit) return;
  if (unit->IsLand())
    ReleaseArmy(static_cast<LandUnit*>(unit));
  else if (AirUnit* air = unit->AsAirUnit())
    ReleaseAir(air);
  else if (NavalUnit* fleet = unit->AsNavalUnit())
    ReleaseFleet(fleet);
}
