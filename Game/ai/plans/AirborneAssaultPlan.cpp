/*
 * Carries one air unit through a paratroop drop as a step machine that NotifyTick advances hour by
 * hour: call it home, load, wait at base, order the assault, wait for the jump, then end. Activate
 * ties the plan to a request before the first tick, and the link runs both ways, request->plan and
 * the plan's own pointer, so both ends are undone together. Step 5 is the way out: it takes on
 * nothing new and waits until the unit carries no one.
 */
#include "ai/plans/AirborneAssaultPlan.h"

#include <vector>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "core/GameDate.h"
#include "core/Log.h"
#include "country/AirMarshalPrefs.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

AirMarshal* AirborneAssaultPlan::FindMarshal() {
  auto* king = dynamic_cast<King*>(GetOwner());
  return king ? king->GetAirMarshal() : nullptr;
}

// The back pointer is cleared only while it still names this plan, so a request already passed to
// another plan keeps its new holder.
void AirborneAssaultPlan::ReleaseRequest() {
  if (request && request->plan == this) request->plan = nullptr;
  request = nullptr;
}

float AirborneAssaultPlan::Evaluate() {
  AirUnit* unit = taskForce.GetUnit();
  if (!unit) return 0.0f;
  // 110000 against 100000 for a unit that could merely begin puts a drop under way above any fresh
  // one.
  if (!unit->carried.IsEmpty() || request) return kLoadedValue;
  const int32_t room = unit->GetTransportRoom();
  Province* base = GetBaseProvince();
  UnitStack* waiting = base ? base->GetUnits() : nullptr;
  bool loadable = false;
  for (const ListNode<Unit*>* n = waiting ? waiting->GetHead() : nullptr; n && !loadable; n = n->next) {
    const Unit* army = n->deleted ? nullptr : n->value;
    // Room is compared with the number of divisions: with room for 2, an army of 3 does not make
    // the plan worth anything.
    loadable = army && army->IsAllParatroopers() && static_cast<int32_t>(army->divisions.GetCount()) <= room &&
               army->owner == unit->owner;
  }
  const AirMarshal* marshal = loadable ? FindMarshal() : nullptr;
  return marshal && marshal->FindUnservedRequest() ? kReadyValue : 0.0f;
}

void AirborneAssaultPlan::LogValue() {
  LogBaseValue(Evaluate());
  if (!request) return;
  const Province* target = ::GetProvince(request->province);
  const GameDate& wished = request->wishedDate;
  const GameDate& scheduled = request->scheduledDate;
  // Day and month count from 0, so 1 is added for reading: day 0 of month 0 prints as 1.1.
  AILog("Airdrop target: %s\tWished Date: %d.%d.%d %d:00\tScheduled Date: %d.%d.%d %d:00",
        target ? target->GetName() : "", wished.day + 1, wished.month + 1, wished.year, wished.hour,
        scheduled.day + 1, scheduled.month + 1, scheduled.year, scheduled.hour);
}

void AirborneAssaultPlan::Activate() {
  step = 0;
  // Three days ahead, for the request's record and the log; the tick itself waits for wishedDate.
  GameDate scheduled = GetGameDate();
  scheduled.AddDays(3);
  if (AirMarshal* marshal = FindMarshal()) {
    AirborneRequest* free = marshal->FindUnservedRequest();
    if (!free) {
      // Valued for the troops already aboard: the drop goes to where the unit is sent.
      const AirUnit* unit = taskForce.GetUnit();
      marshal->AddAirborneRequest(unit ? unit->mission.target : 0, GetGameDate());
      // None was free a moment ago, so a hit here is the request just filed.
      free = marshal->FindUnservedRequest();
      if (free) step = 4;
    }
    if (free) {
      free->plan = this;
      free->scheduledDate = scheduled;
      request = free;
    }
  }
  AirPlan::Activate();
}

void AirborneAssaultPlan::Deactivate() {
  ReleaseRequest();
  AirPlan::Deactivate();
}

void AirborneAssaultPlan::ReturnToBase() {
  AirPlan::ReturnToBase();
  ReleaseRequest();
  // Keeps later ticks from loading or ordering a drop; they only wait for the unit to be empty and
  // then cancel.
  step = 5;
}

void AirborneAssaultPlan::LoadParatroopers(AirUnit& unit) {
  Province* base = GetBaseProvince();
  UnitStack* waiting = base ? base->GetUnits() : nullptr;
  if (!waiting) return;
  // Only the country's own armies: another country's troops are not ours to fly.
  std::vector<Unit*> aboard;
  // Candidates are gathered under the lock and posted after it is released, so loading cannot
  // change the stack during the walk.
  waiting->Lock();
  for (ListNode<Unit*>* n = waiting->GetHead(); n; n = n->next) {
    Unit* army = n->deleted ? nullptr : n->value;
    if (army && army != &unit && army->owner == unit.owner && army->IsAllParatroopers() && unit.HasRoomFor(army))
      aboard.push_back(army);
  }
  waiting->Unlock();
  for (Unit* army : aboard) PostLoadParatroopersInto(&unit, army);
}

void AirborneAssaultPlan::NotifyTick(int param) {
  (void)param;
  if (airUnits.IsEmpty() || !airUnits.GetHead()->value) {
    Cancel();
    return;
  }
  AirUnit* unit = airUnits.GetHead()->value;
  const ProfileSample sample(1502, unit, unit->owner);
  // Nothing is decided during a fight; the plan looks again an hour later.
  if (unit->IsInCombat()) {
    ScheduleTickHours(1, 0);
    return;
  }
  if (unit->GetPendingPlan()) {
    // Another plan was chosen for the unit: the request goes back, and troops aboard are
    // flown home and set down before the plan ends.
    ReleaseRequest();
    if (unit->carried.IsEmpty()) {
      Cancel();
      return;
    }
    step = 5;
  }
  const Province* base = GetBaseProvince();
  const Country* controller = base ? base->controller : nullptr;
  // A base that changed hands still serves while its new controller has relation flag 37 towards
  // the unit's owner; otherwise the plan ends.
  const bool welcome = controller == unit->owner ||
                       (controller && unit->owner && controller->GetRelationFlag37(unit->owner->GetIndex()));
  if (!base || !welcome) {
    Cancel();
    return;
  }
  // Read once for the whole tick. A unit already at base therefore runs from step 0 through 1 and
  // 2 to 3 in a single tick, and the assault can be ordered on the next one at the earliest.
  const bool atBase = unit->location == base->GetId();
  switch (step) {
    case 0:
      AirPlan::ReturnToBase();
      step = 1;
      [[fallthrough]];
    case 1:
      if (!atBase) break;
      LoadParatroopers(*unit);
      AirPlan::ReturnToBase();
      step = 2;
      [[fallthrough]];
    case 2:
      if (atBase) step = 3;
      break;
    case 3:
      if (request && GetGameDate().IsNotBefore(request->wishedDate)) {
        // The preference is a percentage and the order takes a share: 30 becomes 0.3. Without a
        // country it is 0.
        const float share = country ? country->AirMarshal().min_mission_strength_org * 0.01f : 0.0f;
        unit->mission.IssueOrder(unit, MISSION_AIRBORNE_ASSAULT, request->province, share, 1, 1, GameDate(), GameDate(),
                                 1);
        step = 4;
      }
      break;
    case 4:
      // An empty hold is the sign that the troops have jumped.
      if (unit->carried.IsEmpty()) {
        if (request) {
          // Copied out first, because the request is gone once the marshal has handled the call.
          const uint32_t province = request->province;
          // The marshal frees the request and sends this plan home first.
          if (AirMarshal* marshal = FindMarshal())
            marshal->CancelAirborneRequest(province);
          else
            ReleaseRequest();
        }
        Cancel();
      }
      break;
    case 5:
      if (unit->carried.IsEmpty()) Cancel();
      break;
    default:
      break;
  }
  // Any branch above may have cancelled the plan, and an ended plan must not be given another
  // tick.
  if (!IsCanceled()) ScheduleTickHours(1, 0);
}
