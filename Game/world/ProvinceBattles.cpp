// The province's battles and the change of control that occupation brings.
#include <vector>

#include "country/Country.h"
#include "core/Log.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "events/EventClasses.h"
#include "events/Posting.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Combat.h"
#include "world/BattleEpoch.h"
#include "world/Province.h"

namespace {

// Creates, finds and deletes the battles a province holds, and passes on the events that follow
// when the province changes hands. The list exists only while it is needed: StartCombat makes it
// for the first battle and RemoveCombat frees it with the last, so a null pointer means no battle
// here. The counter is shared by the whole program and moves when some province gains or loses its
// list, so a reader can compare two values to learn whether that happened.
uint32_t g_battleEpoch = 1;

}  // namespace

uint32_t GetBattleEpoch() { return g_battleEpoch; }

// Returns 0 for a type it does not handle, and 3 for a battle event even when the record is short
// or refused.
int Province::HandleBattleEvent(CKQEvent* event) {
  const uint16_t type = event->GetType();
  if (type != CKQEVT_COMBAT_CREATE && type != CKQEVT_COMBAT_DELETE) return 0;
  const auto* found = RecordOf<CombatCreatePayload>(event);
  if (!found) return 3;
  const CombatCreatePayload& record = *found;
  if (type == CKQEVT_COMBAT_CREATE) {
    // An id already taken would leave two objects under one name.
    if (record.battle.IsNull() || FindObject(record.battle)) {
      SaveDebugLog("Battle %d.%u not created in province %u: its id is taken\n", record.battle.type,
                   record.battle.id, GetId());
      return 3;
    }
    // The combat server sends the start date where a second id could stand.
    if (Combat* battle = StartCombat(kNullId, record.kind, record.battle)) battle->startDate = record.date;
    return 3;
  }
  if (!FindCombat(record.battle)) {
    SaveDebugLog("Battle %d.%u to delete is not in province %u\n", record.battle.type, record.battle.id, GetId());
    return 3;
  }
  RemoveCombat(record.battle);
  return 3;
}

// Returns null for an unknown kind, so callers must test the result. The new battle belongs to
// this province's list and starts on today's date until the caller sets another.
Combat* Province::StartCombat(const TypedId& second, uint32_t kind, const TypedId& battle) {
  // Kinds come from the network: anything else makes no battle.
  if (!IsCombatKind(kind)) {
    DebugTrace("Hey - what kind of combat is this!??\n");
    return nullptr;
  }
  Combat* combat = NewCombat(kind, battle, GetId(), GetGameDate());
  combat->secondId = second;
  if (!combats) {
    combats = new List<Combat*>();
    // A second battle joins the existing list and leaves the counter alone.
    ++g_battleEpoch;
  }
  combats->AddTail(combat);
  ++battlesStarted;
  return combat;
}

void Province::RemoveCombat(const TypedId& battle) {
  Combat* combat = FindCombat(battle);
  if (!combat) return;
  // The battle is unlinked before it is deleted, so the list never holds a freed pointer.
  combats->Remove(combat);
  delete combat;
  if (combats->IsEmpty()) {
    delete combats;
    combats = nullptr;
    ++g_battleEpoch;
  }
}

Combat* Province::FindCombat(const TypedId& id) const {
  if (!combats) return nullptr;
  for (auto* n = combats->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && *n->value->GetTypedId() == id) return n->value;
  return nullptr;
}

void Province::DeleteCombats() {
  if (combats)
    for (auto* n = combats->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) {
        n->value->EndOfLife();
        delete n->value;
      }
  if (combats) ++g_battleEpoch;
  delete combats;
  combats = nullptr;
}

void Province::TakeControl(Country* country) {
  if (IsSea() || !owner || !controller || !country || country == controller) return;
  auto* change = new ProvinceEvent(CKQEVT_PROVCHANGECONTROL, *country->GetTypedId());
  change->Record().provinceId = GetId();
  change->Record().peaceful = 0;
  ExecEventNetLocal(change);
  // Air units on the ground in a lost province are destroyed; the deletion changes the stack.
  std::vector<Unit*> grounded;
  // The units are collected first and deleted in a second loop, because each deletion event may
  // change the list being walked here.
  for (auto* n = units->GetHead(); n; n = n->next) {
    Unit* unit = n->value;
    if (!n->deleted && unit && unit->owner && unit->IsAir() && unit->base == GetId() && !unit->IsMoving() &&
        !unit->retreat && unit->mission.type == 0)
      grounded.push_back(unit);
  }
  for (Unit* unit : grounded) {
    auto* gone = new EventSize22(CKQEVT_UNITDELETE, *unit->owner->GetTypedId());
    gone->Record().unit = *unit->GetTypedId();
    gone->Record().leaderGoes = 1;
    gone->Record().convert = 0;
    ExecEventNetLocal(gone);
  }
}
