// Divisions between units and the pool: created, joined to a unit, killed or sunk; brigades
// attached and detached; a whole unit dissolved to redeploy.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryEvents.h"
#include "country/CountryMessages.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/UnitNames.h"
#include "world/Map.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

constexpr int32_t kMessageDivisionDeployed = 107;
constexpr int32_t kDivisionPanel = 20;
constexpr int32_t kPoolWaitDays = 7;
// Given to GetBrigadeModelRecord in place of the brigade's own model number, so the manpower a
// brigade returns in OnKillDivision does not depend on which model it had.
constexpr uint32_t kBestModel = 65535;

// The battle holds the unit on one of its sides.
bool BattleHolds(const Combat& battle, const Unit* unit) {
  // The cast makes the pointer fit the list's element type; nothing here writes through it.
  Unit* u = const_cast<Unit*>(unit);
  return (battle.attacker && battle.attacker->GetUnits().Contains(u)) ||
         (battle.defender && battle.defender->GetUnits().Contains(u));
}

}  // namespace

// Builds the division from its model record and leaves it in the pool, outside any unit, for
// OnAddDivision to place. The result is 3 whether it was created or refused, so the caller cannot
// tell the two apart by it.
int Country::OnCreateDivision(CKQEvent* event) {
  const auto* p = RecordOf<CreateDivisionPayload>(event);
  // An id already in use is refused, so the same event handled twice does not make a second
  // division with that id.
  if (!p || p->divisionType >= kDivisionTypes || p->brigadeType >= kBrigadeTypes || FindObject(p->division)) return 3;
  const DivisionModel* model = GetUnitModel(p->divisionType, p->model);
  if (!model) return 3;
  Division* division = NewDivisionOfModel(*model, p->division);
  if (!division) return 3;
  division->SetModel(*model, p->brigadeType, 0, false);
  // Reads at most one character less than the field holds, so a name without a terminator does not
  // run past the array.
  const std::string name(p->name, strnlen(p->name, sizeof p->name - 1));
  division->SetName(name.empty() ? MakeDivisionName(this, p->divisionType) : name.c_str());
  division->unit = nullptr;
  // SetModel was given the record itself; the number is kept because OnKillDivision looks the
  // model up again by it.
  division->model = p->model;
  division->experience = GetProfessionalArmyBonus();
  division_pool.AddTail(division);
  return 3;
}

int Country::OnAddDivision(CKQEvent* event) {
  const auto* p = RecordOf<AddDivisionPayload>(event);
  auto* unit = p ? dynamic_cast<Unit*>(FindObject(p->holder)) : nullptr;
  Division* division = p ? FindDivision(p->division) : nullptr;
  if (!unit || !division || unit->owner != this || division->owner != this) return 3;
  if (unit->IsNaval() && unit->base != 0) {
    const Province* home = GetProvince(unit->base);
    if (!home || !home->GetNavalBase()) unit->base = 0;
  }
  Unit* old = division->unit;
  division->owner = this;
  if (old == unit) return 3;
  if (old && old->location != unit->location) return 0;
  uint32_t oldBase = 0;
  float oldDigIn = 0.0f;
  if (old) {
    old->divisions.Remove(division);
    old->RecomputeValues();
    oldBase = old->base;
    if (const auto* land = dynamic_cast<const LandUnit*>(old)) oldDigIn = land->digIn;
  }
  // A division redeployed to this unit has arrived (the pool's deployment asked for it).
  const bool arrived = division_pool.Contains(division) && division->redeployTarget > 0;
  if (division_pool.Contains(division)) {
    division_pool.Remove(division);
    division->SetOrganisation(division->organisation * 0.5f);
  }
  if (auto* land = dynamic_cast<LandUnit*>(unit)) {
    const auto n = static_cast<float>(unit->divisions.GetCount());
    land->digIn += (oldDigIn - land->digIn) / (n + 1.0f);
  }
  if (unit->base == 0 && !unit->IsLand()) unit->base = oldBase;
  unit->divisions.AddTail(division);
  unit->RecomputeValues();
  division->location = 0;
  // A redeployment ends here on every machine, not only where the arrival was decided.
  division->redeployTarget = 0;
  division->redeployUnitLeader = kNullId;
  division->SetRedeployUnitName("");
  division->unit = unit;
  division->date = GameDate();
  if (arrived) {
    // It came under another country's command, which takes the unit; a garrison keeps order.
    if (division->country != GetIndex() && division->country < static_cast<uint32_t>(kCountryCount))
      unit->SetControllerIndex(division->country);
    if (IsAuthority() && division->type == kGarrison && unit->mission.GetKind() == 0)
      unit->mission.IssueOrder(unit, MISSION_ANTI_PARTISAN, static_cast<uint32_t>(unit->location), 1.0f, 1, 1,
                               GetGameDate(), GameDate(0, 0, 0, 0), 1);
  }
  // The division, the unit and where it came from are the message's three texts; from the
  // pool the last stays empty.
  if (IsLocalPlayer()) {
    const std::string from = old ? FormatChecked(GetTextOrKey("DIVFROM"), old->GetName()) : std::string();
    NotifyPlayerMessage(kMessageDivisionDeployed, GetIndex(), "", division->GetName(), unit->GetName(), from,
                        *division->GetTypedId(), kDivisionPanel);
  }
  return 3;
}

// Takes the division out of its unit and the pool, returns part of its manpower, then deletes it
// or hands it to the list of sunk ships. A flag of 0 halves the manpower returned and is also what
// sends a ship to that list.
int Country::OnKillDivision(CKQEvent* event) {
  const auto* p = RecordOf<KillDivisionPayload>(event);
  Division* division = p ? FindDivision(p->division) : nullptr;
  if (!division || division->owner != this) return 3;
  Unit* unit = division->unit;
  if (!unit && division->HasBrigade())
    if (const DivisionModel* best = GetBrigadeModelRecord(division->GetBrigadeType(), kBestModel))
      AddManpower(best->manpower);
  bool outOfSupply = false;
  if (unit) {
    unit->divisions.Remove(division);
    outOfSupply = !unit->IsInSupply();
    const Province* here = unit->GetProvince();
    // The division has already left the list, so an empty list means it was the unit's last one.
    if (here && !here->IsSea() && outOfSupply && unit->divisions.IsEmpty() && unit->leader)
      unit->leader->dormant = 1;
  }
  if (division->strength > 0.0f)
    if (const DivisionModel* model = GetUnitModel(division->type, division->model)) {
      float m = model->manpower;
      if (division->HasBrigade())
        if (const DivisionModel* best = GetBrigadeModelRecord(division->GetBrigadeType(), kBestModel))
          m += best->manpower;
      // Strength 50 with 12 manpower for model and brigade gives 50 * 12 / 200 = 3 back, or 6 with
      // a nonzero flag. Losing it out of supply cuts that to a quarter.
      const float d = p->flag == 0 ? 200.0f : 100.0f;
      if (unit && outOfSupply) m *= 0.25f;
      // If another country controls the unit, the manpower goes there instead of to the owner.
      Country* to = this;
      if (unit)
        if (Country* controller = unit->GetController(); controller && controller != this) to = controller;
      to->AddManpower(division->strength * m / d);
    }
  // Both lists must be free of the division before it is deleted below, or they would keep a
  // dangling pointer.
  division_pool.Remove(division);
  division->unit = nullptr;
  if (division->IsShip() && p->flag == 0) {
    // Sunk: the ship itself stays in the list of sunk ships (the panels, the history and the
    // saved game name it), without an owner, with what sank it.
    const TypedId sunk = *division->GetTypedId();
    // The owner is cleared next, so the index is what still tells whose ship it was.
    division->country = GetIndex();
    division->sunkBy = p->killer;
    division->owner = nullptr;
    const Division* attacker = FindDivision(p->killer);
    if (attacker && unit && attacker->unit) {
      std::vector<TypedId> battles;
      for (ListNode<TypedId>* n = unit->battles.GetHead(); n; n = n->next)
        if (!n->deleted) battles.push_back(n->value);
      battles.push_back(unit->currentCombat);
      // The sinking is noted in those of the unit's battles that also hold the attacker's unit.
      // Null ids and battles that can't be found are passed over.
      for (const TypedId& id : battles)
        if (Combat* b = id.IsNull() ? nullptr : FindCombat(id); b && BattleHolds(*b, attacker->unit))
          b->sunkShips.push_back(sunk);
    }
    // Once the list has taken the ship it must not be deleted here; if it refuses, the ship falls
    // through to the delete.
    if (AddSunkShip(division)) return 3;
  }
  delete division;
  return 3;
}

// The payload's holder is the division that receives the brigade, and its division field names the
// brigade in the pool.
int Country::OnAddBrigade(CKQEvent* event) {
  const auto* p = RecordOf<AddDivisionPayload>(event);
  Division* division = p ? FindDivision(p->holder) : nullptr;
  Division* brigade = p ? FindDivision(p->division) : nullptr;
  // Only a detached brigade waiting in this country's pool joins.
  if (!division || !brigade || division == brigade || division->owner != this || !division_pool.Contains(brigade) ||
      !division->CanTakeBrigade())
    return 3;
  division_pool.Remove(brigade);
  // Type and model are what passes to the division; the pool object is deleted afterwards.
  division->AddBrigade(brigade->GetBrigadeType(), brigade->GetBrigadeModel());
  division->SetOrganisation(division->organisation * 0.9f);
  delete brigade;
  return 3;
}

// The roles differ from OnAddBrigade: the division field names the one losing its brigade, and
// holder is a still unused id for the brigade's new pool object.
int Country::OnRemoveBrigade(CKQEvent* event) {
  const auto* p = RecordOf<AddDivisionPayload>(event);
  Division* division = p ? FindDivision(p->division) : nullptr;
  if (!division || division->owner != this || !division->HasBrigade() || FindObject(p->holder)) return 3;
  const int32_t brigadeType = division->GetBrigadeType();
  const int32_t brigadeModel = division->GetBrigadeModel();
  const DivisionModel* model = GetBrigadeModelRecord(brigadeType, brigadeModel);
  if (!model) return 0;
  Division* brigade = NewDivisionOfModel(*model, p->holder);
  if (!brigade) return 0;
  brigade->SetModel(*model, brigadeType, brigadeModel, true);
  brigade->SetStrength(100.0f);
  brigade->location = division->unit ? static_cast<int32_t>(division->unit->location) : 0;
  GameDate ready = GetGameDate();
  if (model->IsNaval()) {
    // Uses the strength as SetStrength left it, so it must come before the next line. At 100 the
    // wait is 1 day, at 80 it would be 21.
    ready.AddDays(static_cast<int32_t>((100.0f - brigade->strength) + 1.0f));
    brigade->strength = 100.0f;
  } else {
    ready.AddDays(kPoolWaitDays);
  }
  brigade->date = ready;
  division_pool.AddTail(brigade);
  // Done last, so that a failure above leaves the division with its brigade.
  division->RemoveBrigade();
  return 3;
}

int Country::OnRedeployUnit(CKQEvent* event) {
  const auto* p = RecordOf<RedeployUnitPayload>(event);
  auto* unit = p ? dynamic_cast<Unit*>(FindObject(p->unit)) : nullptr;
  if (!unit || unit->owner != this || unit->ignoreEvents) return 3;
  const uint16_t province = p->destination;
  // Worked out once while the unit is still whole, so its divisions share one travel time.
  const int32_t days = GetRedeployTime(unit, province);
  // Ids are gathered first because the events below may change the list that is being walked.
  std::vector<TypedId> divisions;
  for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) divisions.push_back(*n->value->GetTypedId());
  for (const TypedId& id : divisions) {
    auto* leave = new DivisionEvent(CKQEVT_REMOVE_DIVISION, *unit->owner->GetTypedId());
    leave->Record().holder = id;
    leave->Record().division = id;
    leave->Record().province = province;
    leave->Record().days = static_cast<uint32_t>(days);
    ExecEvent(leave);
  }
  // The unit goes only after the loop, which still reads its owner. A unit without divisions is
  // deleted just the same.
  unit->deleteRequested = 1;
  unit->owner->DeleteUnit(*unit->GetTypedId());
  return 3;
}
