#include "ai/plans/Front.h"

#include <algorithm>

#include "ai/agents/King.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/FrontRules.h"
#include "ai/plans/Garrison.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "country/UnitGroup.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

const FrontPrefs& DefaultFrontPrefs() {
  static const FrontPrefs prefs;
  return prefs;
}

bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

int Divisions(const Unit* unit) { return garrison::CountDivisions(unit); }

template <class T>
std::vector<T*> Snapshot(const List<T*>& list) {
  std::vector<T*> out;
  garrison::ForEachLive(list, [&](T* value) { out.push_back(value); });
  return out;
}

bool StandsStill(const Unit* unit, uint32_t provinceId) {
  return unit && !unit->IsMoving() && !unit->retreat && unit->location == provinceId;
}

}  // namespace

// ---- Life cycle

Front::Front(CAIAgent* owner) : CAIPlan(owner) {}

Front::~Front() { FreeRecords(); }

Front* Front::Open(King* king, const std::vector<uint32_t>& provinceIds) {
  if (!king) return nullptr;
  auto* front = new Front(king);
  front->SetParent(king);
  king->AddChild(front);
  front->Activate();
  for (uint32_t id : provinceIds) front->AddProvince(id);
  front->area = front->GetArea();
  king->GetFronts().AddTail(front);
  return front;
}

void Front::Activate() {
  CAIPlan::Activate();
  priority = 1000.0f;
  ScheduleTickHours(0, 0);
}

King* Front::GetKing() const { return dynamic_cast<King*>(const_cast<Front*>(this)->GetOwner()); }

const FrontPrefs& Front::Prefs() const {
  return country && country->ai_preferences ? country->ai_preferences->front : DefaultFrontPrefs();
}

void Front::FreeRecords() {
  while (ListNode<FrontProvince*>* n = provinces.GetHead()) {
    FrontProvince* record = n->value;
    provinces.RemoveNode(n);
    if (!record) continue;
    if (Province* p = GetProvince(record->GetProvinceId()); p && p->front == this) p->front = nullptr;
    delete record;
  }
  while (ListNode<FrontProvince*>* n = enemyProvinces.GetHead()) {
    FrontProvince* record = n->value;
    enemyProvinces.RemoveNode(n);
    delete record;
  }
}

void Front::Deactivate() {
  CAIAgent* owner = GetOwner();
  if (King* king = GetKing()) king->GetFronts().Remove(this);
  if (owner && owner != this && owner->IsActive()) {
    List<Unit*> all;
    for (LandUnit* army : Snapshot(armies)) all.AddTail(army);
    HandOverUnits(owner, &all);
  }
  FreeRecords();
  reservedArmyIds.RemoveAll();
  CAIAgent::Deactivate();
}

void Front::Cancel() {
  CAIAgent* before = parent;
  CAIPlan::Cancel();
  if (!dismissed && before && !before->GetChildren().Contains(this)) Dismiss();
}

void Front::Dismiss() {
  if (dismissed) return;
  dismissed = 1;
  CAIPlan::Dismiss();
}

// ---- Units

bool Front::ReceiveArmy(LandUnit* army) {
  if (!army || army->HasGarrison() || army->HasLockedDivision()) return false;
  if (Alive(army) && army->mission.type != MISSION_NONE) army->mission.IssueNoMission(army);
  AddUnit(army);
  return true;
}

void Front::ReleaseArmy(LandUnit* army) {
  if (!army) return;
  armies.Remove(army);
  reservedArmyIds.Remove(*army->GetTypedId());
  if (Alive(army) && army->GetAIAgent() == this && army->mission.type != MISSION_NONE)
    army->mission.IssueNoMission(army);
  garrison::ForEachLive(provinces, [&](FrontProvince* record) { record->defenders.Remove(army); });
}

bool Front::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

// ---- Province records

int32_t Front::GetProvinceCount() const {
  int32_t count = 0;
  garrison::ForEachLive(provinces, [&](FrontProvince*) { ++count; });
  return count;
}

FrontProvince* Front::FindProvince(uint32_t provinceId) const {
  for (const ListNode<FrontProvince*>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->GetProvinceId() == provinceId) return n->value;
  return nullptr;
}

FrontProvince* Front::AddProvince(uint32_t provinceId) {
  Province* p = GetProvince(provinceId);
  if (!p) return nullptr;
  if (FrontProvince* present = FindProvince(provinceId)) return present;
  auto* record = new FrontProvince(provinceId);
  provinces.AddTail(record);
  p->front = this;
  return record;
}

bool Front::RemoveProvince(uint32_t provinceId) {
  FrontProvince* record = FindProvince(provinceId);
  if (!record) return false;
  provinces.Remove(record);
  // Other records may list it as a neighbour.
  garrison::ForEachLive(provinces, [&](FrontProvince* other) { other->neighbours.Remove(record); });
  if (Province* p = GetProvince(provinceId); p && p->front == this) p->front = nullptr;
  delete record;
  return true;
}

bool Front::IsFrontlineProvince(uint32_t provinceId) const {
  const Province* p = GetProvince(provinceId);
  if (!p || !country || p->HasNoInfrastructure()) return false;
  bool hostile = false;
  garrison::ForEachPassableNeighbour(p, [&](const Province& n) {
    hostile = hostile || (!n.IsSea() && n.controller && country->IsAtWarWith(n.controller->GetIndex()));
  });
  return hostile;
}

Area* Front::GetArea() const {
  for (const ListNode<FrontProvince*>* n = provinces.GetHead(); n; n = n->next)
    if (const Province* p = !n->deleted && n->value ? GetProvince(n->value->GetProvinceId()) : nullptr;
        p && p->area_object)
      return p->area_object;
  return nullptr;
}

void Front::JoinFront(Front* other) {
  if (!other || other == this || other->country != country) return;
  for (FrontProvince* record : Snapshot(other->provinces)) {
    const uint32_t id = record->GetProvinceId();
    other->RemoveProvince(id);
    AddProvince(id);
  }
  for (const ListNode<TypedId>* n = other->reservedArmyIds.GetHead(); n; n = n->next)
    if (!n->deleted && dynamic_cast<Unit*>(FindObject(n->value)) && !reservedArmyIds.Contains(n->value))
      reservedArmyIds.AddTail(n->value);
  for (LandUnit* army : Snapshot(other->armies)) ReceiveArmy(army);
  for (AirUnit* air : Snapshot(other->airUnits)) ReceiveAir(air);
  other->Cancel();
  area = GetArea();
}

// ---- Measures

int32_t Front::GetDivisionCount() const {
  int32_t count = 0;
  garrison::ForEachLive(armies, [&](LandUnit* army) { count += Divisions(army); });
  if (country)
    garrison::ForEachLive(country->division_pool, [&](Division* d) {
      if (d->redeployTarget > 0 && HasProvince(static_cast<uint32_t>(d->redeployTarget))) ++count;
    });
  return count;
}

float Front::GetCommittedStrength() const {
  int32_t count = 0;
  garrison::ForEachLive(armies, [&](LandUnit* army) { count += Divisions(army); });
  return static_cast<float>(count);
}

float Front::GetEnemyRatio() const {
  const int32_t own = GetDivisionCount();
  return own == 0 ? 10000.0f : static_cast<float>(enemyDivisions) / static_cast<float>(own);
}

void Front::CountEnemyDivisions() {
  enemyDivisions = 0;
  if (!country) return;
  const uint32_t self = country->GetIndex();
  const auto landDivisionsOf = [&](Province& p, auto&& enemy) {
    int32_t sum = 0;
    if (UnitStack* units = p.GetUnits())
      garrison::ForEachLive(*units, [&](Unit* u) {
        if (u->IsLand() && enemy(*u)) sum += Divisions(u);
      });
    return sum;
  };
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    Province* p = GetProvince(record->GetProvinceId());
    if (!p) return;
    enemyDivisions += landDivisionsOf(*p, [&](const Unit& u) {
      return u.owner && u.owner != country && country->relations.IsAtWarWith(u.owner->GetIndex());
    });
    garrison::ForEachPassableNeighbour(p, [&](Province& n) {
      if (!n.controller || !country->IsAtWarWith(n.controller->GetIndex())) return;
      enemyDivisions += landDivisionsOf(n, [&](const Unit& u) {
        const Country* c = u.GetController();
        return c && c->GetIndex() != self && country->IsAtWarWith(c->GetIndex());
      });
    });
  });
}

int32_t Front::CountStandingArmies(uint32_t provinceId) const {
  int32_t count = 0;
  garrison::ForEachLive(armies, [&](LandUnit* army) {
    if (StandsStill(army, provinceId)) ++count;
  });
  return count;
}

std::string Front::GetProvinceNames() const {
  std::string names;
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    const Province* p = GetProvince(record->GetProvinceId());
    const char* name = p ? p->GetName() : nullptr;
    if (!names.empty()) names += '-';
    names += name ? name : "";
  });
  return names;
}

int32_t Front::GetEnemyCountry() const {
  for (const ListNode<FrontProvince*>* n = enemyProvinces.GetHead(); n; n = n->next)
    if (const Province* p = !n->deleted && n->value ? GetProvince(n->value->GetProvinceId()) : nullptr;
        p && p->controller)
      return static_cast<int32_t>(p->controller->GetIndex());
  if (!country) return kNoEnemy;
  int32_t enemy = kNoEnemy;
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    if (enemy != kNoEnemy) return;
    garrison::ForEachPassableNeighbour(GetProvince(record->GetProvinceId()), [&](const Province& n) {
      if (enemy == kNoEnemy && !n.IsSea() && n.controller && country->IsAtWarWith(n.controller->GetIndex()))
        enemy = static_cast<int32_t>(n.controller->GetIndex());
    });
  });
  return enemy;
}

void Front::Refresh() {
  CountEnemyDivisions();
  if (Area* first = GetArea()) area = first;
}

LandUnit* Front::SelectArmyToRelease() {
  if (!country) return nullptr;
  const uint32_t self = country->GetIndex();
  LandUnit* best = nullptr;
  float bestScore = 0.0f;
  for (LandUnit* army : Snapshot(armies)) {
    if (!Alive(army) || army->retreat) continue;
    Province* at = army->GetProvince();
    bool enemyThere = false;
    if (UnitStack* units = at ? at->GetUnits() : nullptr)
      garrison::ForEachLive(*units, [&](Unit* u) {
        enemyThere = enemyThere || (u->IsLand() && u->owner && u->owner->relations.IsAtWarWith(self));
      });
    if (enemyThere) continue;
    float score = -1000.0f;
    if (const FrontProvince* record = FindProvince(army->location)) {
      if (CountStandingArmies(army->location) < 2) continue;
      score = record->threat - record->defenceStrength -
              GetUnitCombatValue(army, false, false, record->GetProvinceId(), false);
    }
    if (army->GetController() != country) score -= 500.0f;
    if (army->HasHQ()) score += 2000.0f;
    score -= 25.0f * army->GetAverageStrengthDeficit();
    if (army->IsMostlyMechanised()) score += 500.0f;
    if (!best || score < bestScore) {
      best = army;
      bestScore = score;
    }
  }
  return best;
}

float Front::GetUnitCombatValue(const Unit* unit, bool attacking, bool organisationSteps, uint32_t province,
                                bool river) {
  float sum = 0.0f;
  if (unit)
    garrison::ForEachLive(unit->divisions, [&](Division* d) {
      sum += d->GetCombatValue(attacking, organisationSteps, province, river);
    });
  return sum;
}

// ---- The tick

void Front::NotifyTick(int) {
  TraceTick("front");
  busy = 1;
  const int hours = RunTick();
  ScheduleTickHours(hours, 0);
  busy = 0;
}

int Front::RunTick() {
  // PENDING(tutorial): a tutorial chapter that halts the computer opponents returns 1000 here.
  int interval = static_cast<int>(platform::GameRand() % 2) + 1;
  if (!IsActive() || IsCanceled() || GetProvinceCount() == 0 || !country) return interval;
  if (facesHuman) interval = static_cast<int>(platform::GameRand() % 2) + 1;
  ++tickCount;
  const bool controlled = country->IsUnderPlayerMilitaryControl();
  // PENDING(front management): the management pass rebuilds the records while not controlled.
  busy = 1;
  ManageBattles();
  if (!holdLine && !controlled) {
    UnitGroup group;
    SelectOffensiveArmies(group.units);
    while (!group.units.IsEmpty() && !country->HasStockForUnits(&group)) group.units.RemoveNode(group.units.GetTail());
    if (!group.units.IsEmpty() && country->ai_preferences && country->ai_preferences->use_offensive_supply)
      country->PostStartOffensive(group.units);
    // PENDING(front attacks): the attack phase runs here.
    return interval;
  }
  ++idleTicks;
  // PENDING(front attacks): while not controlled the targets are set afresh from the battles.
  return interval;
}

// ---- Battle phase and helpers

void Front::ManageBattles() {}

void Front::SelectOffensiveArmies(List<Unit*>& out) const { (void)out; }

float Front::GetAttackRatio(float attack, float defence, const Province& province) const {
  if (!country) return 0.0f;
  return FrontRules(*country, Prefs()).GetAttackRatio(attack, defence, province);
}

LandUnit* Front::ChooseAttacker(FrontProvince& own, FrontProvince& target, const List<Unit*>& passOver) const {
  (void)own;
  (void)target;
  (void)passOver;
  return nullptr;
}

bool Front::IsPassiveAgainst(uint32_t countryIndex) const {
  return country && FrontRules(*country, Prefs()).IsPassiveAgainst(countryIndex);
}

TypedId Front::CreateArmy(uint32_t provinceId, Country* controller) {
  (void)provinceId;
  (void)controller;
  return kNullId;
}
