#include "ai/plans/Front.h"

#include <algorithm>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/King.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/FrontRules.h"
#include "ai/plans/FrontUnits.h"
#include "ai/plans/Garrison.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "country/UnitGroup.h"
#include "country/WarRecord.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "world/Area.h"
#include "world/LocalPlayerSide.h"
#include "world/Province.h"

using namespace frontunits;

namespace {

// One lasting set of defaults, so Prefs can return a reference even for a country without
// preferences.
const FrontPrefs& DefaultFrontPrefs() {
  static const FrontPrefs prefs;
  return prefs;
}

bool StandsStill(const Unit* unit, uint32_t provinceId) {
  return unit && !unit->IsMoving() && !unit->retreat && unit->location == provinceId;
}

}  // namespace

// ---- Life cycle

Front::Front(CAIAgent* owner) : CAIPlan(owner) {}

Front::~Front() { FreeRecords(); }

// The King gets the front as a child before it is activated, and lists it among his fronts only
// once it has its provinces. Returns null without a King.
Front* Front::Open(King* king, const std::vector<uint32_t>& provinceIds) {
  if (!king) return nullptr;
  auto* front = new Front(king);
  front->SetParent(king);
  king->AddChild(front);
  front->Activate();
  for (uint32_t id : provinceIds) front->AddProvince(id);
  // The area is taken from the records, so it can be set only after the provinces are in.
  front->area = front->GetArea();
  king->GetFronts().AddTail(front);
  return front;
}

void Front::Activate() {
  CAIPlan::Activate();
  priority = 1000.0f;
  ScheduleTickHours(0, 0);
}

// Null when the owner is no King; callers must test for it.
King* Front::GetKing() const { return dynamic_cast<King*>(const_cast<Front*>(this)->GetOwner()); }

const FrontPrefs& Front::Prefs() const {
  return country && country->ai_preferences ? country->ai_preferences->front : DefaultFrontPrefs();
}

void Front::FreeRecords() {
  recordIndex.clear();
  while (ListNode<FrontProvince*>* n = provinces.GetHead()) {
    FrontProvince* record = n->value;
    provinces.RemoveNode(n);
    if (!record) continue;
    if (Province* p = GetProvince(record->GetProvinceId()); p && AIMapMemory::Of(p).front == this)
      AIMapMemory::Of(p).front = nullptr;
    delete record;
  }
  while (ListNode<FrontProvince*>* n = enemyProvinces.GetHead()) {
    FrontProvince* record = n->value;
    enemyProvinces.RemoveNode(n);
    delete record;
  }
  for (FrontProvince* record : spareEnemyRecords) delete record;
  spareEnemyRecords.clear();
}

// Takes a spare record when there is one, resetting it to the new id, and allocates only when none
// is left.
FrontProvince* Front::NewEnemyRecord(uint32_t provinceId) {
  if (spareEnemyRecords.empty()) return new FrontProvince(provinceId);
  FrontProvince* record = spareEnemyRecords.back();
  spareEnemyRecords.pop_back();
  record->Reuse(provinceId);
  return record;
}

void Front::Deactivate() {
  CAIAgent* owner = GetOwner();
  if (King* king = GetKing()) king->GetFronts().Remove(this);
  // Armies go back only to an owner that is still active.
  if (owner && owner != this && owner->IsActive()) {
    List<Unit*> all;
    // Handing units over takes them out of armies, so a copy of the list is passed.
    for (LandUnit* army : Snapshot(armies)) all.AddTail(army);
    HandOverUnits(owner, &all);
  }
  FreeRecords();
  reservedArmyIds.RemoveAll();
  CAIAgent::Deactivate();
}

void Front::Cancel() {
  // Remembered beforehand, because the base call may detach the front. If that parent no longer
  // lists it as a child, the front is dismissed here.
  CAIAgent* before = parent;
  CAIPlan::Cancel();
  if (!dismissed && before && !before->GetChildren().Contains(this)) Dismiss();
}

void Front::Dismiss() {
  if (dismissed) return;
  // Set before anything else, so that a call coming back in through the steps below returns at
  // once.
  dismissed = 1;
  // However it ends, the King lists no front that is about to go.
  if (King* king = GetKing()) king->GetFronts().Remove(this);
  CAIPlan::Dismiss();
}

// ---- Units

bool Front::ReceiveArmy(LandUnit* army) {
  // An ended front would take the army from its agent without keeping it.
  if (!army || IsCanceled() || IsFinished() || army->HasGarrison() || army->HasLockedDivision()) return false;
  // An order from the former agent would otherwise run on under this front.
  if (Alive(army) && army->mission.type != MISSION_NONE) army->mission.IssueNoMission(army);
  AddUnit(army);
  return true;
}

void Front::ReleaseArmy(LandUnit* army) {
  if (!army) return;
  armies.Remove(army);
  reservedArmyIds.Remove(*army->GetTypedId());
  // Its order is ended only while the army still answers to this front; one already given by a new
  // agent is left alone.
  if (Alive(army) && army->GetAIAgent() == this && army->mission.type != MISSION_NONE)
    army->mission.IssueNoMission(army);
  // The records hold plain pointers to their defenders, so the army must leave all of them, not
  // just the army list.
  garrison::ForEachLive(provinces, [&](FrontProvince* record) { record->defenders.Remove(army); });
}

bool Front::ReceiveAir(AirUnit* air) {
  if (!air || IsCanceled() || IsFinished()) return false;
  AddUnit(air);
  return true;
}

// ---- Province records

bool Front::AllowsRelease() const {
  if (IsBusy()) return false;
  int32_t live = 0;
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ++live;
  return live > GetProvinceCount();
}

int32_t Front::GetProvinceCount() const {
  // No record is null, and a list that is not locked holds no marked node: its count is the
  // answer. The passes ask it again and again.
  if (!provinces.IsLocked()) return static_cast<int32_t>(provinces.GetCount());
  // While the list is locked, removed nodes may remain in it marked as deleted, so the live ones
  // are counted one by one.
  int32_t count = 0;
  garrison::ForEachLive(provinces, [&](FrontProvince*) { ++count; });
  return count;
}

FrontProvince* Front::FindProvince(uint32_t provinceId) const {
  for (const auto& [id, record] : recordIndex)
    if (id == provinceId) return record;
  return nullptr;
}

FrontProvince* Front::AddProvince(uint32_t provinceId) {
  Province* p = GetProvince(provinceId);
  if (!p) return nullptr;
  if (FrontProvince* present = FindProvince(provinceId)) return present;
  // A province lies in one front at most: another front holding it lets it go first.
  if (auto* previous = dynamic_cast<Front*>(AIMapMemory::Of(p).front); previous && previous != this)
    previous->RemoveProvince(provinceId);
  auto* record = new FrontProvince(provinceId);
  provinces.AddTail(record);
  recordIndex.emplace_back(provinceId, record);
  AIMapMemory::Of(p).front = this;
  QuietProvinces::Forget(provinceId);
  MarkNamedByProvince(provinceId);
  return record;
}

bool Front::RemoveProvince(uint32_t provinceId) {
  FrontProvince* record = FindProvince(provinceId);
  if (!record) return false;
  provinces.Remove(record);
  recordIndex.erase(std::find(recordIndex.begin(), recordIndex.end(), std::make_pair(provinceId, record)));
  // Other records may list it as a neighbour.
  garrison::ForEachLive(provinces, [&](FrontProvince* other) { other->neighbours.Remove(record); });
  if (Province* p = GetProvince(provinceId); p && AIMapMemory::Of(p).front == this) AIMapMemory::Of(p).front = nullptr;
  delete record;
  return true;
}

// Starting a new round makes the old answers stale without clearing the table. Rounds begin at 1,
// so an entry of 0 matches none, and the limit keeps a round small enough to be shifted left by
// one bit in 32. Only a wrong table size or reaching that limit costs a full reset.
uint32_t Front::RoundTable::NewRound() {
  if (entries.size() != kProvinceCount || last >= 0x7ffffffeu) {
    entries.assign(kProvinceCount, 0);
    last = 0;
  }
  return ++last;
}

Front::RoundTable& Front::FrontlineAnswers() {
  static RoundTable table;
  return table;
}

void Front::ForgetFrontlineAnswers() { answersHeld = FrontlineAnswers().NewRound(); }

// Answers from the table while this front holds a round, and otherwise works it out anew. A caller
// that changes who holds a province must call ForgetFrontlineAnswers, or the old answer stays for
// the rest of the round.
bool Front::IsFrontlineProvince(uint32_t provinceId) const {
  std::vector<uint32_t>& answers = FrontlineAnswers().entries;
  if (!answersHeld || provinceId >= answers.size()) return FacesEnemy(provinceId);
  // Another front's round may have taken the entry since: then it is asked again.
  uint32_t& answer = answers[provinceId];
  // The entry packs the round above a yes or no bit: in round 5, yes is 11 and no is 10, and
  // shifting either right gives 5 again.
  if (answer >> 1 != answersHeld) answer = answersHeld << 1 | (FacesEnemy(provinceId) ? 1u : 0u);
  return (answer & 1u) != 0;
}

bool Front::FacesEnemy(uint32_t provinceId) const {
  const Province* p = GetProvince(provinceId);
  if (!p || !country) return false;
  // Most provinces asked about have no enemy beside them, and keep it so from tick to tick.
  const uint32_t self = country->GetIndex();
  if (QuietProvinces::IsEnemyFree(provinceId, self)) return false;
  // The line's provinces keep their enemy beside them from tick to tick as well.
  if (!QuietProvinces::IsEnemyBeside(provinceId, self)) {
    const uint32_t stamp = QuietProvinces::Stamp();
    if (!garrison::AnyPassableNeighbour(p, [&](const Province& n) {
          return !n.IsSea() && n.controller && n.controller != country &&
                 IsAtWarRecord(*country, n.controller->GetIndex());
        })) {
      QuietProvinces::NoteEnemyFree(provinceId, self, stamp);
      return false;
    }
    QuietProvinces::NoteEnemyBeside(provinceId, self, stamp);
  }
  // The buildings, apart from the record, only when an enemy is next door.
  return !p->HasNoInfrastructure();
}

// The first record whose province has an area decides; null when there is none.
Area* Front::GetArea() const {
  for (const ListNode<FrontProvince*>* n = provinces.GetHead(); n; n = n->next)
    if (const Province* p = !n->deleted && n->value ? GetProvince(n->value->GetProvinceId()) : nullptr;
        p && p->area_object)
      return p->area_object;
  return nullptr;
}

// Takes over all the other front holds and then ends it. Only fronts of the same country are
// joined.
void Front::JoinFront(Front* other) {
  if (!other || other == this || other->country != country) return;
  for (FrontProvince* record : Snapshot(other->provinces)) {
    // Copied out because RemoveProvince deletes the record.
    const uint32_t id = record->GetProvinceId();
    other->RemoveProvince(id);
    AddProvince(id);
  }
  // Reservations are copied before the armies move, since ReleaseArmy on the other front strikes
  // them from its list. Ids that no longer find a unit are left behind.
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
  // Divisions in the pool that are bound for one of the front's provinces count as if they had
  // arrived: 6 in armies and 2 on the way make 8. GetCommittedStrength leaves these out.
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
  // With no divisions of its own the front reports 10000 instead of dividing by zero; 12 enemy
  // against 8 own give 1.5.
  return own == 0 ? 10000.0f : static_cast<float>(enemyDivisions) / static_cast<float>(own);
}

// Adds up enemy land divisions inside the front's provinces, told by the unit's owner, and those
// in neighbouring enemy provinces, told by its controller. A neighbour is visited once for each
// record it borders, so 4 divisions next to two of the front's provinces add 8.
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
      if (!n.controller || n.controller == country || !IsAtWarRecord(*country, n.controller->GetIndex()))
        return;
      enemyDivisions += landDivisionsOf(n, [&](const Unit& u) {
        const Country* c = u.GetController();
        return c && c->GetIndex() != self && IsAtWarRecord(*country, c->GetIndex());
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

// The enemy records answer first; the neighbours are searched only when no record there has a
// controller. With several enemies the first one found is returned.
int32_t Front::GetEnemyCountry() const {
  for (const ListNode<FrontProvince*>* n = enemyProvinces.GetHead(); n; n = n->next)
    if (const Province* p = !n->deleted && n->value ? GetProvince(n->value->GetProvinceId()) : nullptr;
        p && p->controller)
      return static_cast<int32_t>(p->controller->GetIndex());
  if (!country) return kNoEnemy;
  int32_t enemy = kNoEnemy;
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    // The walk cannot be broken off, so once an enemy is found the remaining records are passed
    // over.
    if (enemy != kNoEnemy) return;
    garrison::ForEachPassableNeighbour(GetProvince(record->GetProvinceId()), [&](const Province& n) {
      if (enemy == kNoEnemy && !n.IsSea() && n.controller && n.controller != country &&
          country->IsAtWarWith(n.controller->GetIndex()))
        enemy = static_cast<int32_t>(n.controller->GetIndex());
    });
  });
  return enemy;
}

void Front::Refresh() {
  CountEnemyDivisions();
  // With no area to be found, the old one stays.
  if (Area* first = GetArea()) area = first;
}

// Picks the army the front can best do without, the one with the lowest score. Threat 100, defence
// 300 and the army's own value 50 give -250; a headquarters lifts that to 1750 and so is let go
// late, while a strength deficit of 10 lowers it to -500. Null when no army may leave.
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
    // An army sharing its province with an enemy is not pulled out.
    if (enemyThere) continue;
    // The score of an army standing outside the front's provinces, where it guards nothing.
    float score = -1000.0f;
    if (const FrontProvince* record = FindProvince(army->location)) {
      // The last army standing still in a province is kept, since its leaving would open the line.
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
  if (ComputerOpponentsHalted()) return 1000;
  int interval = static_cast<int>(platform::AuthorityRand() % 2) + 1;
  if (!IsActive() || IsCanceled() || GetProvinceCount() == 0 || !country) return interval;
  const TickAnswers answers(*this);
  if (facesHuman) interval = static_cast<int>(platform::AuthorityRand() % 2) + 1;
  ++tickCount;
  const bool controlled = country->IsUnderPlayerMilitaryControl();
  if (!controlled) Manage();
  busy = 1;
  ManageBattles();
  if (!holdLine && !controlled) {
    // The offensive's armies and stock are weighed only for a country that uses offensives.
    if (country->ai_preferences && country->ai_preferences->use_offensive_supply) {
      UnitGroup group;
      SelectOffensiveArmies(group.units);
      while (!group.units.IsEmpty() && !country->HasStockForUnits(&group))
        group.units.RemoveNode(group.units.GetTail());
      if (!group.units.IsEmpty()) country->PostStartOffensive(group.units);
    }
    PlanAttacks(0);
    return interval;
  }
  ++idleTicks;
  if (!controlled) SetTargets({}, true);
  return interval;
}

// ---- Battle phase and helpers

namespace {

// Ids are kept because an order to one unit may end another; UnitById then finds nothing where a
// pointer would dangle.
std::vector<TypedId> IdsOf(const List<Unit*>& list) {
  std::vector<TypedId> ids;
  garrison::ForEachLive(list, [&](Unit* u) { ids.push_back(*u->GetTypedId()); });
  return ids;
}

// The battles in the province, by id: halting or retreating a unit may end one.
std::vector<TypedId> BattlesIn(const Province& p) {
  std::vector<TypedId> ids;
  if (p.combats) garrison::ForEachLive(*p.combats, [&](Combat* battle) { ids.push_back(battle->GetId()); });
  return ids;
}

Combat* BattleById(const TypedId& id) { return dynamic_cast<Combat*>(FindObject(id)); }

bool IsComputerCommanded(const Unit& unit) {
  const Country* commander = unit.GetController();
  return commander && commander->IsComputerControlled();
}

int32_t SumDivisions(const List<Unit*>& units) {
  int32_t sum = 0;
  garrison::ForEachLive(units, [&](Unit* u) { sum += Divisions(u); });
  return sum;
}

}  // namespace

// Fills the record's attackers from the battles in its province. Units under 20 % organisation are
// left out and, if halt is set, told to stop. When origins is given, it receives each province the
// attackers came from once.
void Front::CollectAttackers(FrontSector& record, bool halt, std::vector<uint32_t>* origins) {
  const Province* p = GetProvince(record.province);
  if (!p) return;
  for (const TypedId& battleId : BattlesIn(*p)) {
    Combat* battle = BattleById(battleId);
    if (!battle || !battle->attacker) continue;
    for (const TypedId& id : IdsOf(battle->attacker->GetUnits())) {
      Unit* u = UnitById(id);
      if (!u || u->retreat || !u->IsLand() || !u->IsInCombat() || u->deleteRequested || u->ignoreEvents) continue;
      if (u->GetAverageOrganisationRatio() < 0.2f) {
        // A person's units are never halted by the computer.
        if (halt && IsComputerCommanded(*u)) StopAndHold(u);
        continue;
      }
      if (!record.attackers.Contains(u)) record.attackers.AddTail(u);
      if (!origins) continue;
      // Looked up again because halting an earlier unit may have ended the battle. Without it the
      // unit's previous province serves as the origin.
      battle = BattleById(battleId);
      const auto* side = battle ? dynamic_cast<const LandCombatSide*>(battle->attacker) : nullptr;
      const uint32_t origin = side ? side->GetOrigin(*u) : u->prevprov;
      if (origin != 0 && std::find(origins->begin(), origins->end(), origin) == origins->end())
        origins->push_back(origin);
    }
  }
}

void Front::ManageBattles() {
  if (!country || country->IsUnderPlayerMilitaryControl()) return;
  const TickAnswers answers(*this);
  for (FrontProvince* record : SnapshotInto(enemyProvinces, enemyBattleScratch)) ManageEnemyBattle(*record);
  for (FrontProvince* record : SnapshotInto(provinces, defendedScratch)) DefendProvince(*record);
  // What the defence lent to neighbours' lists does not outlive the pass.
  garrison::ForEachLive(provinces, [](FrontProvince* record) { record->attackers.RemoveAll(); });
}

// Weighs our attack on an enemy province and halts the units for which the odds are too poor. The
// attacker list is built for this judgement alone and emptied again on every path.
void Front::ManageEnemyBattle(FrontProvince& record) {
  const Province* p = GetProvince(record.GetProvinceId());
  if (p && p->HasCombat()) {
    std::vector<uint32_t> origins;
    CollectAttackers(record, true, &origins);
    // The defence is scaled by the number of different provinces the attack comes from: five units
    // out of two provinces count as 2 origins, not 5.
    const float defence =
        record.GetDefenceStrength(0) * FrontRules::GetOriginFactor(static_cast<int32_t>(origins.size()));
    const float odds = GetAttackRatio(record.GetAttackStrength(1), defence, *p);
    const FrontRules rules(*country, Prefs());
    for (const TypedId& id : IdsOf(record.attackers))
      if (Unit* u = UnitById(id); u && rules.HaltsAttacker(odds, *u)) StopAndHold(u);
  }
  record.attackers.RemoveAll();
}

// Works in three stages: find neighbouring units that can be spared, commit them one by one while
// watching the odds, then decide on breaking off and retreat. Here the odds are those of the
// enemy's attack, so high figures are bad for the defender.
void Front::DefendProvince(FrontProvince& record) {
  const uint32_t id = record.GetProvinceId();
  const Province* p = GetProvince(id);
  const FrontPrefs& prefs = Prefs();
  if (!p || FrontRules(*country, prefs).IsLeftToItself(*p) || !p->HasCombat()) {
    record.attackers.RemoveAll();
    return;
  }
  // Support from the neighbours: what each may spare beyond the share it keeps.
  std::vector<TypedId> candidates;
  garrison::ForEachPassableNeighbour(p, [&](Province& n) {
    const Country* c = n.controller;
    if (n.IsSea() || !c || (c != country && !c->GetRelationFlag37(country->GetIndex()))) return;
    UnitStack* units = n.GetUnits();
    if (!units) return;
    int32_t supporting = 0;
    int32_t present = 0;
    garrison::ForEachLive(*units, [&](Unit* u) {
      ++present;
      if (u->IsLand() && u->mission.type == MISSION_SUPPORT_DEFENSE && IsFrontlineProvince(u->location))
        supporting += Divisions(u);
    });
    const FrontProvince* held = FindProvince(n.GetId());
    // The share is cut to whole divisions: 7 defending at 0.5 give 3. A neighbour that is not in
    // this front has a limit of 0 and lends nothing.
    const int32_t limit =
        held ? static_cast<int32_t>(static_cast<float>(SumDivisions(held->defenders)) * prefs.support_defense_prop) : 0;
    for (const TypedId& unitId : IdsOf(*units)) {
      if (supporting >= limit) break;
      Unit* u = UnitById(unitId);
      if (!u || !Alive(u) || !u->IsLand() || u->IsInCombat() || u->IsMoving() || u->retreat) continue;
      // A unit alone in its province stays there, so support never empties a neighbour.
      if (!(u->currentCombat == kNullId) || u->owner != country || present < 2) continue;
      // A unit too big for what is left is passed over, not the end of the search: with 2
      // divisions to spare, an army of 3 is skipped and a later one of 2 is taken.
      if (Divisions(u) + supporting > limit) continue;
      candidates.push_back(unitId);
      supporting += Divisions(u);
    }
  });
  const auto odds = [&] { return GetAttackRatio(record.GetAttackStrength(0), record.GetDefenceStrength(0), *p); };
  float current = odds();
  const GameDate today = GetGameDate();
  // The odds are worked out again after each unit, since adding it to the defenders raises the
  // defence. Once they stand at base_attack_odds or above, no further unit is committed.
  for (const TypedId& unitId : candidates) {
    if (current >= prefs.base_attack_odds) break;
    Unit* u = UnitById(unitId);
    if (!u) continue;
    if (!record.defenders.Contains(u)) record.defenders.AddTail(u);
    u->mission.IssueOrder(u, MISSION_SUPPORT_DEFENSE, id, 1.0f, 1, 1, today, GameDate(), 1);
    current = odds();
  }
  // Retreat and break-off from the odds, the province's worth and the defenders' state.
  const float threshold =
      10.0f * country->GetOccupationRatio() + 0.1f * static_cast<float>(p->points) + 2.0f;
  UnitList defenders;
  defenders.AddAll(record.defenders);
  const float organisation = defenders.GetAverageOrganisation();
  // An occupation ratio of 0.2 and 30 points give a threshold of 2 + 3 + 2 = 7: retreat from odds
  // of 7, breaking off from 3.5. Organisation of 5 or less, or 15 or less, brings on the same
  // steps whatever the odds.
  bool retreat = current >= threshold || organisation <= 5.0f;
  const bool breakOff = current >= 0.5f * threshold || organisation <= 15.0f;
  if (record.exposed) {
    // With no neighbours recorded this stands, and an exposed province is given up whatever its
    // own odds.
    retreat = true;
    for (FrontSector* neighbour : Snapshot(record.neighbours)) {
      const Province* q = GetProvince(neighbour->province);
      if (!q || !q->HasCombat()) {
        retreat = false;
        continue;
      }
      CollectAttackers(*neighbour, false, nullptr);
      retreat = GetAttackRatio(neighbour->GetAttackStrength(1), neighbour->GetDefenceStrength(1), *q) > 1.5f;
    }
  }
  // The id tells whether a unit still exists; the pointer is kept beside it so that a dead one can
  // still be struck from the defenders afterwards.
  std::vector<std::pair<TypedId, Unit*>> held;
  garrison::ForEachLive(record.defenders, [&](Unit* u) { held.emplace_back(*u->GetTypedId(), u); });
  for (const auto& [unitId, was] : held) {
    Unit* u = UnitById(unitId);
    if (!u || !u->IsInCombat() || !IsComputerCommanded(*u)) continue;
    // Breaking off stops only units that are attacking in some battle; pure defenders fight on.
    if (breakOff) {
      bool attacking = false;
      for (const ListNode<TypedId>* b = u->battles.GetHead(); b && !attacking; b = b->next)
        if (const Combat* battle = !b->deleted ? BattleById(b->value) : nullptr) attacking = battle->IsAttacker(u);
      if (attacking) {
        StopAndHold(u);
        if (!(u = UnitById(unitId))) continue;  // the halt may end a unit
      }
    }
    if (!retreat) continue;
    const uint32_t to = u->GetRetreatProvince(true);
    // Province 0 means there is nowhere to go, so the unit stays and fights.
    if (to == 0) continue;
    for (const ListNode<TypedId>* b = u->battles.GetHead(); b; b = b->next) {
      Combat* battle = !b->deleted ? BattleById(b->value) : nullptr;
      if (!battle || !battle->defender || !battle->defender->Contains(u)) continue;
      // The unit's own order is ended first, so that it does not compete with the retreat.
      u->mission.IssueNoMission(u);
      battle->defender->RequestRetreat(u, to);
      // The retreat is carried out at once and may hand the province over.
      if (answersHeld) ForgetFrontlineAnswers();
      // The walk must end here, as the retreat may already have changed the unit's battles or
      // ended the unit.
      break;
    }
  }
  // A unit the orders ended leaves the record; its pointer is compared, never followed.
  for (const auto& [unitId, was] : held)
    if (UnitById(unitId) != was) record.defenders.Remove(was);
  record.attackers.RemoveAll();
}

// The country's stocks are tested first and can rule out the offensive for all armies at once;
// then each army must pass on supply, wear and fuel by itself.
void Front::SelectOffensiveArmies(List<Unit*>& out) const {
  if (holdLine || !country) return;
  const Country& c = *country;
  // A thousandth of the stock plus income must reach 110 % of the expense: 50000 in stock and an
  // income of 100 make 150, enough for an expense of 130, which asks for 143.
  if (c.supplies * 0.001f + c.GetResourceIncome(5) < 1.1f * c.GetResourceExpense(5)) return;
  const float maxFuel = c.ai_preferences ? c.ai_preferences->max_fuel_offensive : 100.0f;
  const bool oilCovered = c.oil * 0.001f + c.GetResourceIncome(0) >= 1.3f * c.GetResourceExpense(0);
  garrison::ForEachLive(armies, [&](LandUnit* army) {
    if (!Alive(army) || !army->IsInSupply() || reservedArmyIds.Contains(*army->GetTypedId())) return;
    bool onOffensive = false;
    garrison::ForEachLive(army->divisions, [&](Division* d) { onOffensive = onOffensive || d->IsOnOffensive(); });
    if (onOffensive || army->GetSupplyLevel() > 0.8f) return;
    if (AverageOrganisationDeficit(*army) > 20.0f || army->GetAverageStrengthDeficit() > 20.0f) return;
    // The fuel need is asked for a list, so the army is put into one of its own.
    List<Unit*> alone;
    alone.AddTail(army);
    const float fuel = c.GetFuelNeed(alone);
    // The fuel allowed grows with strength: strength 200 at a limit of 0.5 permits 100, and an
    // army needing 120 is passed over.
    if (army->GetTotalStrength() * maxFuel < fuel) return;
    // An army that burns no fuel passes this test and the next. Any other may need at most 2 % of
    // the stock: 30 out of 2000 is 1.5 % and passes.
    if (!oilCovered && fuel > 0.0f) return;
    // An empty stock covers no fuel at all.
    if (fuel > 0.0f && (c.oil <= 0.0f || fuel / c.oil > 0.02f)) return;
    out.AddTail(army);
  });
}

float Front::GetAttackRatio(float attack, float defence, const Province& province) const {
  if (!country) return 0.0f;
  return FrontRules(*country, Prefs()).GetAttackRatio(attack, defence, province);
}

// Picks the defender of our province with the highest attack value against the target, or null. A
// province that is itself the scene of a battle sends no one.
LandUnit* Front::ChooseAttacker(FrontProvince& own, FrontProvince& target, const List<Unit*>& passOver) const {
  const uint32_t from = own.GetProvinceId();
  const Province* p = GetProvince(from);
  if (!p || p->HasCombat()) return nullptr;
  // Divisions already attacking the target, counted towards the escort a headquarters needs.
  const int32_t attacking = SumDivisions(target.attackers);
  // The organisation an attacker needs; the defence is weighed only once an army gets that far.
  float least = -1.0f;
  const auto leastOrganisation = [&] {
    // A shared or undefended target asks for only 20 % organisation, a defended one for 66 %. The
    // negative start value marks the figure as not yet worked out, so the defence is weighed once
    // at most.
    if (least < 0.0f) least = target.sharedTarget || target.GetDefenceStrength(0) == 0.0f ? 0.2f : 0.66f;
    return least;
  };
  LandUnit* best = nullptr;
  float bestValue = 0.0f;
  garrison::ForEachLive(own.defenders, [&](Unit* u) {
    if (!Alive(u) || !u->IsLand() || u->IsMoving() || u->retreat || u->location != from || Divisions(u) < 1) return;
    if (passOver.Contains(u) || target.attackers.Contains(u) || !u->TestReadiness()) return;
    // A headquarters joins only an attack of at least 4 divisions including its own: with 2 of its
    // own and 1 already attacking it stays behind.
    if (u->HasHQ() && Divisions(u) + attacking < 4) return;
    if (u->GetAverageOrganisationRatio() < leastOrganisation()) return;
    const float value = GetUnitCombatValue(u, true, true, target.GetProvinceId(), false);
    // The first fit army is taken whatever its value; after that only a higher value replaces it,
    // so the first of equals stays.
    if (!best || value > bestValue) {
      best = static_cast<LandUnit*>(u);
      bestValue = value;
    }
  });
  return best;
}

bool Front::IsPassiveAgainst(uint32_t countryIndex) const {
  return country && FrontRules(*country, Prefs()).IsPassiveAgainst(countryIndex);
}

// The new army is entered as a defender at once, so the front counts it before its next pass.
// Gives kNullId when no army could be raised; a province outside the front still gets its army,
// but no record is changed.
TypedId Front::CreateArmy(uint32_t provinceId, Country* controller) {
  LandUnit* army = RaiseArmy(provinceId, controller);
  if (!army) return kNullId;
  if (FrontProvince* record = FindProvince(provinceId); record && !record->defenders.Contains(army))
    record->defenders.AddTail(army);
  return *army->GetTypedId();
}
