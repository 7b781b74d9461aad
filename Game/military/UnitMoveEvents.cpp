// The unit's side of movement: what the unit server's answers change on every machine. Steps,
// paths and cancels go on to the move hook (UnitMovement.cpp) through the common tail.
#include "core/Log.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "world/Province.h"

void Unit::DisarmPendingStep() {
  if (!pendingStep || !TheScheduler) return;
  // Only an event the scheduler still holds is touched: a cleared queue leaves the pointer
  // behind.
  CKQEvent* step = pendingStep;
  pendingStep = nullptr;
  TheScheduler->ForEach([step](CKQEvent* queued) {
    if (queued == step) queued->GetPayload()->receiver = kNullId;
  });
}

int Unit::HandleEvent(CKQEvent* event) {
  if (!TakesEvent(*event)) return 0;
  switch (event->GetType()) {
    case CKQEVT_UNITMOVEPATH: {
      auto* path = dynamic_cast<UnitmovepathEvent*>(event);
      if (!path) return 3;
      // A path whose count claims more ids than were received, or that names no province,
      // is refused whole: half a path would walk the unit elsewhere than on other machines.
      const uint16_t count = path->Record().provinceCount;
      bool valid = UnitmovepathEvent::SizeFor(count) <= path->GetPayloadCapacity();
      for (uint16_t i = 0; valid && i < count; ++i) {
        const uint16_t id = path->GetProvince(i);
        valid = id != 0 && id < kProvinceCount;
      }
      if (!valid) {
        SaveDebugLog("Path for unit %u refused: %u ids claimed in %u bytes, or one out of range\n", GetTypedId()->id,
                     static_cast<uint32_t>(count), path->GetPayloadCapacity());
        return 3;
      }
      // A sound path goes to the move hook with the other movement events.
      return HandleStateEvent(event);
    }
    case CKQEVT_UNITMOVEDATE:
      if (const auto* dates = RecordOf<UnitmovedatePayload>(event)) {
        departureDate = dates->departure;
        movetime = dates->arrival;
      }
      return 3;
    case CKQEVT_UNIT_PATROL:
      if (const auto* patrolRecord = RecordOf<UnitPatrolPayload>(event))
        if (NavalUnit* fleet = AsNavalUnit()) fleet->patrol = patrolRecord->patrol;
      return 3;
    case CKQEVT_SET_UNIT_CONTROL:
      // The answer names the owner before the change: lending records that lender, the next
      // answer (the unit given back) clears it.
      if (const auto* loan = RecordOf<SetUnitControlPayload>(event)) {
        if (control != kNoCountryIndex)
          SetControllerIndex(kNoCountryIndex);
        else if (loan->country < static_cast<uint32_t>(kCountryCount))
          SetControllerIndex(loan->country);
        // PENDING(unit messages): the loan's and the return's messages.
        UpdateFlag();
      }
      return 3;
    default:
      return HandleStateEvent(event);
  }
}
