/*
 * Turns a country's air wings into planned task forces and rates existing air units against them.
 * Compute lists the wings as ids, then in rounds lets each task-force type grow a trial candidate
 * from the free wings; the best candidate is copied, owned by the optimiser, and its wings are
 * pointed at the copy. Refresh drives this hourly and leaves early through cheap comparisons of
 * counters and list versions. AirTaskForce reads the wings' references back to find a unit's type
 * and value. Types are compared by address, so the pointers in use must come from the optimiser's
 * own working copies.
 */
#include "ai/agents/AirOobOptimiser.h"

#include <algorithm>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "ai/plans/AirPlan.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"

namespace {

// Wings are kept as ids, so one destroyed since it was listed comes back as null here instead of
// as a stale pointer. Callers skip a null.
AirWing* FindWing(const TypedId& id) { return dynamic_cast<AirWing*>(FindObject(id)); }

// The next node is read after f returns, so f must not take nodes out of the unit's division list.
template <class F>
void ForEachWing(const Unit& unit, F&& f) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    // Only an AirWing says it is one: the kind test, walked for every wing every hour, not a cast.
    if (!n->deleted && n->value && n->value->IsAirWing()) f(*static_cast<AirWing*>(n->value));
}

int32_t CountWings(const Unit& unit) {
  int32_t count = 0;
  ForEachWing(unit, [&count](AirWing&) { ++count; });
  return count;
}

template <class F>
void ForEachAirUnit(const Country& country, F&& f) {
  for (const ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next)
    if (AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr) f(*air);
}

const AirMarshalPrefs* PrefsOf(const Country* country) {
  return country && country->ai_preferences ? &country->ai_preferences->air_marshal : nullptr;
}

// Ids that no longer find a wing are left out, so fewer wings may be listed than the task force
// counts.
void DumpLines(const char* typeName, float range, float speed, float value, const List<TypedId>& wings) {
  AILog("  Type: %s", typeName);
  AILog("    Range: %0.0f", static_cast<double>(range));
  AILog("    Speed: %0.0f", static_cast<double>(speed));
  AILog("    Value: %0.0f", static_cast<double>(value));
  for (const ListNode<TypedId>* n = wings.GetHead(); n; n = n->next)
    if (const AirWing* wing = n->deleted ? nullptr : FindWing(n->value))
      AILog("      %d: %s\t%s(%d)", static_cast<int>(wing->GetTypedId()->id), wing->GetName(),
            GetDivisionTypeShortName(wing->type), static_cast<int>(wing->model));
}

}  // namespace

// ---- Planned task forces

PlannedTaskForce::PlannedTaskForce(const PlannedTaskForce& other)
    : TaskForceBase(), type(other.type), speed(other.speed), range(other.range) {
  // Only the ids are copied: the wings still point at whichever task force claimed them. Claim is
  // what moves that reference.
  wings.AddAll(other.wings);
}

PlannedTaskForce& PlannedTaskForce::operator=(const PlannedTaskForce& other) {
  // Without this test, assigning a task force to itself would empty its wings before copying them.
  if (this == &other) return *this;
  type = other.type;
  range = other.range;
  speed = other.speed;
  wings.RemoveAll();
  wings.AddAll(other.wings);
  return *this;
}

void PlannedTaskForce::Reset(const AirTaskForceType* taskForceType) {
  type = taskForceType;
  wings.RemoveAll();
  // Both limits start far above real figures, so the first wing's own range and speed replace them
  // through std::min.
  range = speed = kNoLimit;
}

float PlannedTaskForce::GetValue() {
  // The empty value is a large negative number, not 0, so that a first wing shows as a gain in
  // BuildCandidate even when its own value is slightly negative: -5 against -999999 is a gain of
  // 999994.
  if (wings.IsEmpty() || !type) return kEmptyValue;
  float value = 0.0f;
  for (const ListNode<TypedId>* n = wings.GetHead(); n; n = n->next)
    if (const AirWing* wing = n->deleted ? nullptr : FindWing(n->value)) value += type->GetWingValue(*wing, range, speed);
  return value;
}

float PlannedTaskForce::GetAverageValue() {
  if (wings.IsEmpty()) return 0.0f;
  return GetValue() / static_cast<float>(wings.GetCount());
}

// Rates the whole task force again at the range and speed it would have with the wing, because a
// short-ranged or slow wing can lower what the others are worth. It changes nothing and does not
// check whether the wing is already held.
float PlannedTaskForce::GetValueWith(const AirWing& wing) {
  // The full value lies below the empty value, so the gain is negative even for a task force with
  // no wings: -9999999 less -999999 is about -9000000. With a limit of 4, the fifth wing is
  // refused this way.
  if (static_cast<float>(wings.GetCount()) >= GetMiscCombat(41)) return kFullValue;
  if (!type) return kEmptyValue;
  const float r = std::min(range, wing.GetEffectiveRange());
  const float s = std::min(speed, wing.GetMaxSpeed());
  float value = type->GetWingValue(wing, r, s);
  for (const ListNode<TypedId>* n = wings.GetHead(); n; n = n->next)
    if (const AirWing* held = n->deleted ? nullptr : FindWing(n->value)) value += type->GetWingValue(*held, r, s);
  return value;
}

float PlannedTaskForce::GetWingValue(const AirWing& wing) const {
  if (!type) return 0.0f;
  return type->GetWingValue(wing, std::min(range, wing.GetEffectiveRange()), std::min(speed, wing.GetMaxSpeed()));
}

// Range and speed can only shrink here; Reset is what raises them again. Neither duplicates nor
// the size limit are checked, so the caller must have done so, as BuildCandidate does with HasWing
// and GetValueWith.
void PlannedTaskForce::AddWing(const AirWing& wing) {
  range = std::min(range, wing.GetEffectiveRange());
  speed = std::min(speed, wing.GetMaxSpeed());
  wings.AddTail(*wing.GetTypedId());
}

bool PlannedTaskForce::HasWing(const TypedId& wing) const { return wings.Contains(wing); }

bool PlannedTaskForce::MatchesUnit(AirTaskForce& taskForce) {
  const AirUnit* unit = taskForce.GetUnit();
  if (!unit) return false;
  bool all = true;
  int32_t count = 0;
  ForEachWing(*unit, [&](AirWing& wing) {
    ++count;
    if (!HasWing(*wing.GetTypedId())) all = false;
  });
  // Every wing of the unit being held is not enough: 2 wings of a planned 4 would pass that test.
  // The equal count makes it an exact match.
  return all && count == GetWingCount();
}

PlannedTaskForce* PlannedTaskForce::Claim(List<TypedId>& freeWings) const {
  // The wings must point at a copy on the heap, because the candidate it comes from is reset and
  // refilled in the next round.
  auto* claimed = new PlannedTaskForce(*this);
  for (const ListNode<TypedId>* n = claimed->wings.GetHead(); n; n = n->next) {
    freeWings.Remove(n->value);
    if (AirWing* wing = FindWing(n->value)) wing->SetPlannedTaskForce(claimed);
  }
  return claimed;
}

Unit* PlannedTaskForce::FindHomeUnit() {
  Unit* home = nullptr;
  // The list stays locked because nodes are removed during the walk and the loop still reads the
  // removed node's next pointer.
  wings.Lock();
  for (ListNode<TypedId>* n = wings.GetHead(); n && !home; n = n->next) {
    if (n->deleted) continue;
    AirWing* wing = FindWing(n->value);
    if (!wing) {
      wings.RemoveNode(n);
      continue;
    }
    if (wing->unit && wing->unit->IsAir() && AirTaskForce(wing->unit).IsHomogeneous()) home = wing->unit;
  }
  wings.Unlock();
  return home;
}

void PlannedTaskForce::Dump() {
  DumpLines(type ? type->GetName() : "", range, speed, GetValue(), wings);
}

// ---- An air unit as a task force

AirTaskForce::AirTaskForce(Unit* unit) {
  // Holding the id instead of the pointer lets this record outlive the unit; GetUnit then returns
  // null.
  if (unit) unitId = *unit->GetTypedId();
}

namespace {

AirUnit* AirUnitOf(RegisteredObject* found) {
  auto* unit = dynamic_cast<Unit*>(found);
  return unit ? unit->AsAirUnit() : nullptr;
}

}  // namespace

AirUnit* AirTaskForce::GetUnit() const { return unitId.IsNull() ? nullptr : AirUnitOf(FindObject(unitId)); }

AirUnit* AirTaskForce::GetUnit(AirUnit& held) const {
  // A null id ends here, before any lookup, so it can never match the held unit.
  if (unitId.IsNull()) return nullptr;
  RegisteredObject* found = FindObject(unitId);
  return found == static_cast<RegisteredObject*>(&held) ? &held : AirUnitOf(found);
}

const AirTaskForceType* AirTaskForce::GetType() {
  if (typeFound) return type;
  AirUnit* unit = GetUnit();
  if (!unit) return nullptr;
  PlannedTaskForce* planned = nullptr;
  bool first = true;
  ForEachWing(*unit, [&](AirWing& wing) {
    if (first) planned = wing.GetPlannedTaskForce();
    first = false;
  });
  // The first wing's plan is enough to test: MatchesUnit fails if any other wing lies outside it.
  if (planned && planned->MatchesUnit(*this)) {
    type = planned->GetType();
  } else {
    // The unit's agent, its owner and that owner's marshal may each be missing.
    auto* agent = dynamic_cast<CAIAgent*>(unit->GetAIAgent());
    auto* king = agent ? dynamic_cast<King*>(agent->GetOwner()) : nullptr;
    const AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr;
    // Leaves typeFound unset, as a missing unit does, so a later call tries again once there is a
    // marshal. A null answer from the marshal itself is kept.
    if (!marshal) return nullptr;
    type = marshal->FindTypeForUnit(unit);
  }
  typeFound = true;
  return type;
}

void AirTaskForce::RefreshRangeSpeed() {
  const GameDate now = GetGameDate();
  // Wings that join or leave within the same date do not show in GetRange or GetSpeed until the
  // date moves on.
  if (now == cacheDate) return;
  range = speed = kNoLimit;
  if (const AirUnit* unit = GetUnit())
    ForEachWing(*unit, [this](AirWing& wing) {
      range = std::min(range, wing.GetEffectiveRange());
      speed = std::min(speed, wing.GetMaxSpeed());
    });
  cacheDate = now;
}

float AirTaskForce::GetRange() {
  RefreshRangeSpeed();
  return range;
}

float AirTaskForce::GetSpeed() {
  RefreshRangeSpeed();
  return speed;
}

float AirTaskForce::GetValue() {
  AirUnit* unit = GetUnit();
  if (!unit) return 0.0f;
  // Worked out anew instead of taken from the dated cache, so the value fits the wings the unit
  // has now.
  float r = kNoLimit, s = kNoLimit;
  ForEachWing(*unit, [&](AirWing& wing) {
    r = std::min(r, wing.GetEffectiveRange());
    s = std::min(s, wing.GetMaxSpeed());
  });
  const AirTaskForceType* own = GetType();
  if (!own) return 0.0f;
  const int32_t count = CountWings(*unit);
  float value = 0.0f;
  ForEachWing(*unit, [&](AirWing& wing) {
    const PlannedTaskForce* planned = wing.GetPlannedTaskForce();
    if (!planned) return;
    float share = 1.0f;
    // A unit with 2 wings of a planned 4 counts each at 0.5, so a partial task force is worth less
    // than its wings suggest. A unit as large as the plan or larger keeps the full share, and a
    // wing without a plan adds nothing.
    if (count < planned->GetWingCount()) share = static_cast<float>(count) / static_cast<float>(planned->GetWingCount());
    value += own->GetWingValue(wing, r, s) * share;
  });
  return value;
}

float AirTaskForce::GetAverageValue() {
  const AirUnit* unit = GetUnit();
  const int32_t count = unit ? CountWings(*unit) : 0;
  return count == 0 ? 0.0f : GetValue() / static_cast<float>(count);
}

float AirTaskForce::GetPotentialValue() {
  const AirUnit* unit = GetUnit();
  if (!unit) return 0.0f;
  float value = 0.0f;
  ForEachWing(*unit, [&](AirWing& wing) {
    PlannedTaskForce* planned = wing.GetPlannedTaskForce();
    if (!planned || !planned->GetType()) return;
    // Each wing is rated under its own plan's type, not the unit's, and without the share used in
    // GetValue. Should a wing's range or speed have dropped below the plan's, the lower figure
    // counts.
    value += planned->GetType()->GetWingValue(wing, std::min(planned->GetRange(), wing.GetEffectiveRange()),
                                              std::min(planned->GetSpeed(), wing.GetMaxSpeed()));
  });
  return value;
}

bool AirTaskForce::IsHomogeneous() {
  const AirUnit* unit = GetUnit();
  if (!unit) return false;
  bool first = true, same = true;
  const PlannedTaskForce* planned = nullptr;
  ForEachWing(*unit, [&](AirWing& wing) {
    if (first)
      planned = wing.GetPlannedTaskForce();
    else if (wing.GetPlannedTaskForce() != planned)
      same = false;
    first = false;
  });
  // Wings that all lack a plan count as alike, since null equals null; a unit without wings never
  // clears the first flag and gives false.
  return !first && same;
}

bool AirTaskForce::IsWholePlannedTaskForce() {
  const AirUnit* unit = GetUnit();
  if (!unit) return false;
  PlannedTaskForce* planned = nullptr;
  bool first = true;
  ForEachWing(*unit, [&](AirWing& wing) {
    if (first) planned = wing.GetPlannedTaskForce();
    first = false;
  });
  return planned && planned->MatchesUnit(*this);
}

void AirTaskForce::Dump() {
  const AirUnit* unit = GetUnit();
  List<TypedId> wings;
  float r = kNoLimit, s = kNoLimit;
  if (unit)
    ForEachWing(*unit, [&](AirWing& wing) {
      wings.AddTail(*wing.GetTypedId());
      r = std::min(r, wing.GetEffectiveRange());
      s = std::min(s, wing.GetMaxSpeed());
    });
  const AirTaskForceType* own = GetType();
  DumpLines(own ? own->GetName() : "", r, s, GetValue(), wings);
}

// ---- The optimiser

AirOobOptimiser::AirOobOptimiser(Country* country) { CopyTypes(country); }

AirOobOptimiser::~AirOobOptimiser() { ClearTaskForces(); }

// Appends to the list, so a caller that replaces the types must clear it first. Each working type
// has its own allocation, which keeps the type's address fixed while the vector grows; planned
// task forces hold that address.
void AirOobOptimiser::CopyTypes(const Country* country) {
  const AirMarshalPrefs* prefs = PrefsOf(country);
  if (!prefs) return;
  float sum = 0.0f;
  for (const auto& source : prefs->taskForceTypes) {
    if (!source) continue;
    auto working = std::make_unique<WorkingType>();
    working->type = *source;
    sum += working->type.GetDesiredRatio();
    types.push_back(std::move(working));
  }
  // Ratios that sum to nothing are left as they are rather than made infinite.
  if (sum != 0.0f)
    for (auto& working : types) working->type.DivideDesiredRatio(sum);
  typesDate = prefs->GetTaskForceTypesDate();
}

// Deletes the planned task forces that wings may point at, so a caller has to clear or replace
// those references.
void AirOobOptimiser::ClearTaskForces() {
  for (ListNode<PlannedTaskForce*>* n = taskForces.GetHead(); n; n = n->next) delete n->value;
  taskForces.RemoveAll();
}

// The old plan is dropped before the country is tested, so a null country leaves an empty
// optimiser. The free wings begin as a copy of all wings and shrink as BuildTaskForces claims
// them; the list of actual units serves the log only.
void AirOobOptimiser::Compute(Country* country) {
  allWings.RemoveAll();
  wingCount = 0;
  freeWings.RemoveAll();
  ClearTaskForces();
  if (!country) return;
  ForEachAirUnit(*country, [this](AirUnit& unit) {
    ForEachWing(unit, [this](AirWing& wing) { allWings.AddTail(*wing.GetTypedId()); });
  });
  wingCount = static_cast<int32_t>(allWings.GetCount());
  freeWings.AddAll(allWings);
  BuildTaskForces();
  AILog("%s has determined its optimal Air OOB should consist of %d task-forces.", country->GetName(),
        static_cast<int>(taskForces.GetCount()));
  for (ListNode<PlannedTaskForce*>* n = taskForces.GetHead(); n; n = n->next) n->value->Dump();
  std::vector<std::unique_ptr<AirTaskForce>> actual;
  ForEachAirUnit(*country, [&actual](AirUnit& unit) {
    if (CountWings(unit) > 0) actual.push_back(std::make_unique<AirTaskForce>(&unit));
  });
  AILog("%s actual Air OOB consists of %d task-forces.", country->GetName(), static_cast<int>(actual.size()));
  for (auto& taskForce : actual) taskForce->Dump();
}

void AirOobOptimiser::Refresh(Country* country) {
  if (!country) return;
  // The date lies deep in the country's preferences: it is read again only after some
  // country's types may have changed.
  const uint64_t changes = AirMarshalPrefs::GetTypesDateChanges();
  bool changed = false;
  if (changes != typesDateChanges) {
    const AirMarshalPrefs* prefs = PrefsOf(country);
    const GameDate current = prefs ? prefs->GetTaskForceTypesDate() : GameDate();
    // A country without preferences compares as the default date, which is also what typesDate
    // holds until types have been copied.
    changed = !(current == typesDate);
    typesDateChanges = changes;
  }
  // Most countries have neither wings nor new types: the hour ends here.
  if (!changed && wingCount == 0 && roster.Of(*country).empty()) return;
  Recount(country, changed);
}

bool AirOobOptimiser::IsCountKept(const Country& country, const std::vector<AirUnit*>& units) const {
  // The counted wings start at -1, which no real count equals, so the first check fails. The sizes
  // are compared before the loop indexes both lists together.
  if (countedWings != wingCount || countedUnits != country.units.GetVersion() ||
      countedWingLists.size() != units.size())
    return false;
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i]->divisions.GetVersion() != countedWingLists[i]) return false;
  return true;
}

// Call it after Compute, not before, since it stores the wing count that Compute sets. The
// versions follow roster order, which IsCountKept relies on.
void AirOobOptimiser::KeepCount(const Country& country, const std::vector<AirUnit*>& units) {
  countedUnits = country.units.GetVersion();
  countedWings = wingCount;
  countedWingLists.clear();
  for (const AirUnit* unit : units) countedWingLists.push_back(unit->divisions.GetVersion());
}

void AirOobOptimiser::Recount(Country* country, bool changed) {
  // Whether a division is a wing is fixed by its class: the same lists hold as many wings.
  if (!changed && IsCountKept(*country, roster.Of(*country))) return;
  int32_t count = 0;
  for (AirUnit* unit : roster.Of(*country))
    ForEachWing(*unit, [&](AirWing& wing) {
      ++count;
      if (changed) wing.SetPlannedTaskForce(nullptr);
    });
  if (changed) {
    // Planned task forces still name the old types from here until ClearTaskForces, so nothing in
    // between may read their type.
    types.clear();
    CopyTypes(country);
  } else if (count == GetAllWingCount()) {
    KeepCount(*country, roster.Of(*country));
    return;
  }
  ClearTaskForces();
  Compute(country);
  // Computing reads every air unit's wings and changes no list: the count is the one made.
  KeepCount(*country, roster.Of(*country));
  if (!changed) return;
  // Comes after Compute so that current and pending plans refresh against the new types and
  // planned task forces.
  ForEachAirUnit(*country, [](AirUnit& unit) {
    if (auto* plan = dynamic_cast<AirPlan*>(unit.GetCurrentPlan())) plan->RefreshTaskForce();
    if (auto* plan = dynamic_cast<AirPlan*>(unit.GetPendingPlan())) plan->RefreshTaskForce();
  });
}

// The result points into the working types and is invalid once a change of types clears them. A
// value of exactly -999999 is not enough, so a unit no type rates higher gives null.
const AirTaskForceType* AirOobOptimiser::FindTypeForUnit(const Unit* unit) const {
  const AirTaskForceType* best = nullptr;
  float bestValue = PlannedTaskForce::kEmptyValue;
  for (const auto& working : types) {
    const float value = working->type.GetUnitValue(unit);
    if (value > bestValue) {
      bestValue = value;
      best = &working->type;
    }
  }
  return best;
}

// The type is matched by address, so a country's original type counts as 0 here; pass one of the
// optimiser's copies. With 2 of 5 planned task forces of the type, the share is 0.4.
float AirOobOptimiser::GetShareOf(const AirTaskForceType* taskForceType) const {
  if (taskForces.IsEmpty()) return 0.0f;
  int32_t ofType = 0;
  for (const ListNode<PlannedTaskForce*>* n = taskForces.GetHead(); n; n = n->next)
    if (n->value && n->value->GetType() == taskForceType) ++ofType;
  return static_cast<float>(ofType) / static_cast<float>(taskForces.GetCount());
}

const AirTaskForceType* AirOobOptimiser::GetType(int32_t index) const {
  return index >= 0 && index < GetTypeCount() ? &types[static_cast<size_t>(index)]->type : nullptr;
}

float AirOobOptimiser::GetCandidateAverageValue(const AirTaskForceType* taskForceType) {
  for (auto& working : types)
    if (&working->type == taskForceType) return working->candidate.GetAverageValue();
  return 0.0f;
}

// Runs for every type in every round, because each task force added changes the shares of all
// types.
void AirOobOptimiser::UpdateShare(WorkingType& working) {
  working.share = GetShareOf(&working.type);
  working.deficit = working.type.desiredratio - working.share;
  working.type.desiredratio = (working.type.desiredratio + 1.0f) * 0.5f;
}

// Adds the wing with the largest gain until none helps. The free wings are only read, so several
// types may want the same wing; claiming settles that. Once every free wing is in the candidate,
// nothing is kept and the loop ends.
void AirOobOptimiser::BuildCandidate(WorkingType& working) {
  PlannedTaskForce& candidate = working.candidate;
  candidate.Reset(&working.type);
  while (!freeWings.IsEmpty()) {
    const float base = candidate.GetValue();
    const AirWing* kept = nullptr;
    float bestGain = 0.0f;
    bool any = false;
    for (const ListNode<TypedId>* n = freeWings.GetHead(); n; n = n->next) {
      if (n->deleted || candidate.HasWing(n->value)) continue;
      const AirWing* wing = FindWing(n->value);
      if (!wing) continue;
      // A gain covers the loss to wings already held: if a newcomer worth 2 drops the others from
      // 10 to 7, the gain is 9 - 10 = -1 and the wing is not added.
      const float gain = candidate.GetValueWith(*wing) - base;
      // The first wing examined is kept whatever its gain, even a negative one; the test after the
      // loop decides whether it is good enough.
      if (!any || gain > bestGain) {
        any = true;
        bestGain = gain;
        kept = wing;
      }
    }
    if (!kept || bestGain <= 0.0f) break;
    candidate.AddWing(*kept);
  }
}

// All candidates are rebuilt each round, since the last claim may have taken wings from them. The
// average decides, not the total: 2 wings worth 12 beat 4 worth 20, at 6 against 5.
void AirOobOptimiser::BuildTaskForces() {
  while (!freeWings.IsEmpty()) {
    WorkingType* best = nullptr;
    float bestScore = PlannedTaskForce::kEmptyValue;
    for (auto& working : types) {
      UpdateShare(*working);
      BuildCandidate(*working);
      // An empty candidate has nothing to claim, whatever its average says.
      if (working->candidate.GetWingCount() == 0) continue;
      const float score = working->candidate.GetAverageValue();
      if (score > bestScore) {
        best = working.get();
        bestScore = score;
      }
    }
    // No type can take a wing (no types, or a task force may hold none): the rest stay
    // without a planned task force.
    if (!best) break;
    // A claimed candidate holds at least one wing taken from the free list, so each round shortens
    // that list and the loop must end.
    taskForces.AddTail(best->candidate.Claim(freeWings));
  }
}

// ---- The plan filter

void AllowPlans(const AirTaskForceType& type, List<AirPlan*>& plans) {
  // Nodes are removed while the list is walked, hence the lock. A refused plan is deleted as well
  // as removed, so the caller must keep no other pointer to it.
  plans.Lock();
  for (ListNode<AirPlan*>* n = plans.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (!type.Allows(n->value->GetPlanType())) {
      delete n->value;
      plans.RemoveNode(n);
    }
  }
  plans.Unlock();
}
