// The unit's side of movement: what the unit server's answers change on every machine.
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/Scheduler.h"
#include "military/Unit.h"
#include "world/Province.h"

namespace {
constexpr uint16_t kUnitPatrol = 44;
constexpr uint16_t kUnitMove = 46;
constexpr uint16_t kUnitMoveDate = 47;
constexpr uint16_t kUnitMoveCancel = 48;
constexpr uint16_t kUnitMovePath = 51;
constexpr uint16_t kSetUnitControl = 136;

template <class P>
const P* RecordOf(const CKQEvent* event) {
  return event->GetPayloadCapacity() >= sizeof(P) ? reinterpret_cast<const P*>(event->GetPayload()) : nullptr;
}
}  // namespace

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
  switch (event->GetType()) {
    case kUnitMovePath: {
      auto* path = dynamic_cast<UnitmovepathEvent*>(event);
      if (!path) return 3;
      if (path->Record().replace) movePath.RemoveAll();
      // The count is cut to the ids the received block holds.
      const uint16_t count = path->GetCount();
      for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = path->GetProvince(i);
        if (id != 0 && id < kProvinceCount) movePath.AddTail(id);
      }
      return 3;
    }
    case kUnitMoveDate:
      if (const auto* dates = RecordOf<UnitmovedatePayload>(event)) {
        departureDate = dates->departure;
        movetime = dates->arrival;
      }
      return 3;
    case kUnitMove:
      if (const auto* move = RecordOf<UnitAddDestinationPayload>(event)) {
        if (move->province == 0 || move->province >= kProvinceCount) return 3;
        prevprov = location;
        if (auto* head = movePath.GetHead(); head && head->value == move->province) {
          movePath.RemoveNode(head);
          OnPathStepDone();
        }
        PlaceIn(move->province);
      }
      return 3;
    case kUnitMoveCancel:
      Stop();
      return 3;
    case kUnitPatrol:
      if (const auto* patrolRecord = RecordOf<UnitPatrolPayload>(event))
        if (NavalUnit* fleet = AsNavalUnit()) fleet->patrol = patrolRecord->patrol;
      return 3;
    case kSetUnitControl:
      // The answer names the lender; flag 1 gives the unit back and ends the loan.
      if (const auto* loan = RecordOf<SetUnitControlPayload>(event))
        SetControllerIndex(loan->flag == 0 && loan->country < static_cast<uint32_t>(kCountryCount) ? loan->country
                                                                                                  : kNoCountryIndex);
      return 3;
    default:
      return 0;
  }
}
