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
#include "world/PlayerMessage.h"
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


namespace {

constexpr int32_t kWeLent = 57, kLentToUs = 59, kGivenBackToUs = 60, kWeGaveBack = 62;

// The lender and the borrower hear of a loan and of its end. `former` owned the unit before
// the owner changed; the unit's home country is read before its control changes.
void ReportLoan(const Unit& unit, uint32_t former) {
  Country* home = unit.GetController();
  Country* was = former < static_cast<uint32_t>(kCountryCount) ? CountryTable[former] : nullptr;
  if (!home || !was) return;
  const auto at = static_cast<int32_t>(unit.location);
  if (home == unit.owner && unit.control != Unit::kNoCountryIndex) {
    if (unit.owner->IsLocalPlayer())
      NotifyPlayerMessage(kGivenBackToUs, was->GetIndex(), "", was->GetName(), unit.GetName(), at);
    else if (was->IsLocalPlayer())
      NotifyPlayerMessage(kWeGaveBack, was->GetIndex(), "", unit.GetName(), home->GetName(), at);
  } else if (was->IsLocalPlayer()) {
    NotifyPlayerMessage(kWeLent, home->GetIndex(), "", home->GetName(), unit.GetName(), at);
  } else if (home->IsLocalPlayer()) {
    NotifyPlayerMessage(kLentToUs, was->GetIndex(), "", was->GetName(), unit.GetName(), at);
  }
}

}  // namespace

int Unit::HandleEvent(CKQEvent* event) {
  if (!TakesEvents()) return 0;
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
        ReportLoan(*this, loan->country);
        if (control != kNoCountryIndex)
          SetControllerIndex(kNoCountryIndex);
        else if (loan->country < static_cast<uint32_t>(kCountryCount))
          SetControllerIndex(loan->country);
        UpdateFlag();
      }
      return 3;
    default:
      return HandleStateEvent(event);
  }
}
