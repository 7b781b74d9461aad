// The unit's side of battles and of entering a province: its battle list, its move hook in
// battle, the hourly experience and the arrival at the end of a step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"
#include "world/ProvinceEffectSprite.h"
#include "world/UnitSprite.h"

namespace {
constexpr int32_t kTraitOldGuard = 9;
constexpr int32_t kNoTrait = 31;
constexpr uint32_t kMaxExperienceValue = 12;
constexpr uint32_t kRebelCountryIndex = 283;
constexpr int32_t kAirArrived = 132, kFleetArrived = 133, kArmyArrived = 134;
// Computer-opponent notices: arrival, battle joined, battle over (army; fleet +1; air +2).
constexpr uint32_t kArrived = 0;
constexpr uint32_t kCombatJoined = 15;
constexpr uint32_t kCombatLeft = 18;

uint32_t KindOffset(const Unit& unit) { return unit.IsNaval() ? 1u : (unit.IsAir() ? 2u : 0u); }

float MiscCombat(int32_t index) { return TheGlobals ? TheGlobals->GetMiscCombat(index) : 0.0f; }

// Hours since the calendar's origin, from the date's own fields: equal on every machine.
int64_t HourCount(const GameDate& d) {
  return d.hour + 24LL * (d.day + 30LL * (d.month + 12LL * d.year));
}

// The battle's own removal of a unit, run here alone: the step that leaves it runs on every
// machine already.
void LeaveBattle(Combat& battle, Unit& unit, bool attacker) {
  CombatUnitEvent removal(CKQEVT_COMBAT_REMOVE_UNIT, *battle.GetTypedId());
  removal.Record().battle = *battle.GetTypedId();
  removal.Record().unit = *unit.GetTypedId();
  removal.Record().attacker = attacker ? 1 : 0;
  battle.HandleEvent(&removal);
}

// The province's guns fire at a bomber arriving over an enemy's province; its losses are
// taken at once and a division shot down is killed. Flying bombs and rockets are not shot at.
void FaceAntiAircraftFire(Unit& unit) {
  bool rocketsOnly = !unit.divisions.IsEmpty();
  for (auto* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->IsRocket()) rocketsOnly = false;
  if (rocketsOnly) return;
  Province* p = unit.GetProvince();
  if (!p || !(p->GetAntiAirLevel() > 0.0f) || !p->controller || !unit.owner ||
      !p->controller->IsAtWarWith(unit.owner->GetIndex()) || !unit.mission.IsBombingMission())
    return;
  ShowFlak(p->GetId());
  p->FireAntiAir(unit.divisions, false);
  std::vector<Division*> hit;
  for (auto* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) hit.push_back(n->value);
  for (Division* d : hit) {
    d->FlushLosses(false);
    d->pendingStrengthLoss = 0.0f;
    d->pendingOrganisationLoss = 0.0f;
    d->antiAirShotsTaken = 0;
    if (d->strength < 0.1f) PostKillDivision(*unit.owner->GetTypedId(), d, nullptr, 0);
  }
  if (unit.divisions.IsEmpty()) {
    auto* gone = new EventSize22(CKQEVT_UNITDELETE, *unit.owner->GetTypedId());
    gone->Record().unit = *unit.GetTypedId();
    gone->Record().leaderGoes = 1;
    PostEventNetLocal(gone);
  }
}

// A game session that has not ended.
bool IsGameGoingOn() {
  const GameFacts* game = GetGameFacts();
  return game && !game->gameOver;
}

void SetFigure(Unit& unit, int32_t action, int32_t direction) {
  if (!unit.GetFigure()) return;
  const SpriteKey& k = unit.GetFigure()->GetKey();
  unit.GetFigure()->SetKey(k.country, k.type, action, direction, k.level);
}
}  // namespace

void Unit::CombatStarted(const TypedId& battleId, bool attacker) {
  UpdateFlag();
  isPatrolling = 0;
  Combat* battle = FindCombat(battleId);
  if (!battle) return;
  // The battle code may have listed the battle already: only other battles count as before.
  bool wasInBattle = false;
  for (auto* n = battles.GetHead(); n; n = n->next)
    if (!n->deleted && !(n->value == battleId)) wasInBattle = true;
  if (!battles.Contains(battleId)) battles.AddTail(battleId);
  if (!wasInBattle) {
    stepTarget = IsMoving() ? GetNextPathProvince() : 0;
    stepHours = 0;
    const GameDate now = GetGameDate();
    if (IsMoving() && now.IsAfter(departureDate))
      stepHours = static_cast<uint32_t>(HourCount(now) - HourCount(departureDate));
  }
  PlaceCounter(attacker ? 1 : 2);
  // An army faces the battle's attackers; the figure fires either way.
  if (IsLand() && battles.GetCount() == 1) UpdateFacing();
  SetFigure(*this, kActionFire, GetFigure() ? GetFigure()->GetKey().direction : kSpriteDirectionNone);
  moveHook = &Unit::MoveHookInBattle;
  if (NavalUnit* fleet = AsNavalUnit(); fleet && IsAuthority()) {
    // Ready air groups aboard take off into the battle's province.
    std::vector<Unit*> ready;
    for (auto* n = fleet->carried.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsAir() && !n->value->divisions.IsEmpty() &&
          n->value->GetAverageOrganisation() > 1.0f)
        ready.push_back(n->value);
    for (Unit* air : ready) {
      auto* takeOff = new ProvinceEvent(CKQEVT_SET_IN_PROVINCE, *air->GetTypedId());
      takeOff->Record().provinceId = location;
      ExecEventNetLocal(takeOff);
    }
  }
  if (!wasInBattle) AIEventRouter::BroadcastUnit(kCombatJoined + KindOffset(*this), this);
}

void Unit::CombatEnded(const TypedId& battleId) {
  paratrooper = 0;
  battles.Remove(battleId);
  if (currentCombat == battleId) currentCombat = kNullId;
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->target = kNullId;
  if (battles.IsEmpty() && currentCombat.IsNull()) {
    moveHook = &Unit::MoveHookIdle;
    if (IsMoving()) UpdateFacing();
    else SetFigure(*this, kActionStand, kSpriteDirectionNone);
    PlaceCounter(0);
    RefreshInterface();
    UpdateCounter();
    AIEventRouter::BroadcastUnit(kCombatLeft + KindOffset(*this), this);
    // Out of the fight, an air group goes on with its mission.
    if (IsAuthority() && IsAir() && IsGameGoingOn()) Mission::ExecuteAirMission(this);
  }
  ExpendMissiles();
}

void Unit::BombardStarted(const TypedId& bombardmentId, bool attacker) {
  isPatrolling = 0;
  isBombardAttacker = attacker ? 1 : 0;
  if (FindCombat(bombardmentId)) currentCombat = bombardmentId;
  PlaceCounter(attacker ? 4 : 2);
  SetFigure(*this, kActionFire, GetFigure() ? GetFigure()->GetKey().direction : kSpriteDirectionNone);
  moveHook = &Unit::MoveHookInBattle;
}

void Unit::BombardEnded(const TypedId& bombardmentId) {
  if (!currentCombat.IsNull() && currentCombat == bombardmentId) {
    currentCombat = kNullId;
    isBombardAttacker = 0;
  }
  if (!battles.IsEmpty() || !currentCombat.IsNull()) return;
  moveHook = &Unit::MoveHookIdle;
  if (IsMoving()) UpdateFacing();
  else SetFigure(*this, kActionStand, kSpriteDirectionNone);
  PlaceCounter(0);
  RefreshInterface();
  UpdateCounter();
  // The next sortie of a bombing mission, unless the bombardment was over the base.
  if (mission.IsBombingMission() && mission.location == location && location != base && IsGameRunning())
    Mission::ExecuteAirMission(this);
  ExpendMissiles();
}

void Unit::ExpendMissiles() {
  std::vector<Division*> spent;
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsRocket()) spent.push_back(n->value);
  if (spent.empty()) return;
  for (Division* d : spent) {
    divisions.Remove(d);
    d->unit = nullptr;
    delete d;
  }
  if (!divisions.IsEmpty()) {
    UpdateCounter();
    return;
  }
  // Spent, not beaten: the deletion shows no loss.
  scrapped = 1;
  deleteRequested = 1;
  if (!owner) return;
  auto* gone = new EventSize22(CKQEVT_UNITDELETE, *owner->GetTypedId());
  gone->Record().unit = *GetTypedId();
  gone->Record().leaderGoes = 1;
  gone->Record().convert = 0;
  PostEvent(gone);
}

int Unit::GainBattleExperience(uint32_t value) {
  uint32_t v = value;
  if (v == 0) {
    double sum = 0.0;
    auto weigh = [&](const Combat& battle, double factor) {
      const UnitList* enemy = nullptr;
      if (battle.attacker->ContainsOwner(owner))
        enemy = &battle.defender->GetUnits();
      else if (battle.defender->ContainsOwner(owner))
        enemy = &battle.attacker->GetUnits();
      if (enemy)
        sum += static_cast<double>(enemy->GetTotalTransportWeight()) * enemy->GetAverageOrganisation() * factor;
    };
    for (auto* n = battles.GetHead(); n; n = n->next)
      if (const Combat* battle = n->deleted ? nullptr : FindCombat(n->value)) weigh(*battle, 0.01);
    if (!IsLand())
      if (const Combat* bombardment = FindCombat(currentCombat)) weigh(*bombardment, 0.001);
    if (sum == 0.0) return 3;
    v = static_cast<uint32_t>(std::max(0.0, sum * 0.25));
  }
  v = std::min(v, kMaxExperienceValue);
  const GameDate now = GetGameDate();
  const int64_t hours = HourCount(now);
  const int64_t r = (static_cast<int64_t>(divisions.GetCount()) + hours) % 6;
  const int64_t e = v / 3 + r + 1;
  float g = static_cast<float>(e) * 0.01f * MiscCombat(static_cast<int32_t>(KindOffset(*this)));
  const float divisionGain = g * MiscCombat(3);
  for (auto* n = divisions.GetHead(); n; n = n->next) {
    Division* d = n->deleted ? nullptr : n->value;
    // A ship learns only from a target it fired at.
    if (d && (!d->IsShip() || d->GetTarget())) d->AddExperience(divisionGain);
  }
  if (!leader) return 3;
  bool involved = false;
  for (auto* n = battles.GetHead(); n && !involved; n = n->next) {
    const Combat* battle = n->deleted ? nullptr : FindCombat(n->value);
    if (!battle) continue;
    for (const CombatSide* side : {battle->attacker, battle->defender})
      if (side->leader && side->leader == GetLeader()) involved = true;
  }
  if (leader->HasTrait(kTraitOldGuard)) g *= 0.3333333f;
  leader->GainExperience(g * MiscCombat(4));
  // The divisor comes from the data: below 1 there is no roll rather than a remainder by zero.
  const auto divisor = static_cast<int64_t>(MiscCombat(56));
  if (!involved || divisor < 1) return 3;
  const int64_t s = (static_cast<int64_t>(leader->GetTypedId()->id) + v / 3 + hours + 1) % divisor;
  if (!(MiscCombat(56) - 2.0f < static_cast<float>(leader->skill + s))) return 3;
  int32_t trait = kNoTrait;
  if (GetLearnableTrait(trait)) leader->AddTrait(trait);
  return 3;
}

void Unit::ReachTarget(uint32_t provinceId) {
  const bool started = HasGameStarted();
  const Country* home = GetController();
  const Province* p = ::GetProvince(provinceId);
  if (provinceId != 0 && started && owner && p &&
      (owner->IsLocalPlayer() || (home && home->IsLocalPlayer()) || owner->IsReportingToPlayer())) {
    const uint32_t kind = mission.type;
    int32_t message = -1;
    if (IsNaval()) {
      if (kind == MISSION_ATTACK || kind == MISSION_REBASE || kind == MISSION_AMPHIBIOUS_ASSAULT ||
          (kind == MISSION_SEA_TRANSPORT && provinceId != base))
        message = kFleetArrived;
    } else if (IsAir()) {
      if (kind == MISSION_REBASE || kind == MISSION_AIRBORNE_ASSAULT) message = kAirArrived;
    } else {
      message = kArmyArrived;
    }
    if (message >= 0)
      NotifyPlayerMessage(PlayerMessage(message, owner->GetIndex(), "", GetName(), p->GetName(),
                                        static_cast<int32_t>(provinceId)));
  }
  // The drop is the authority's request; every machine then runs the unit server's answer.
  if (AirUnit* air = AsAirUnit(); air && IsAuthority() && mission.IsAirborneAssaultAtTarget(this))
    PostUnloadParatroopers(air);
  if (started) Mission::ExecuteNow(this);
}

void Unit::ArriveInProvince(uint32_t provinceId) {
  const uint32_t left = prevprov;
  const bool changed = left != provinceId;
  if (changed && left != 0) {
    std::vector<TypedId> oldBattles;
    for (auto* n = battles.GetHead(); n; n = n->next)
      if (const Combat* battle = n->deleted ? nullptr : FindCombat(n->value); battle && battle->province == left)
        oldBattles.push_back(n->value);
    for (const TypedId& id : oldBattles)
      if (Combat* battle = FindCombat(id)) LeaveBattle(*battle, *this, battle->attacker->Contains(this));
    if (!oldBattles.empty() && battles.IsEmpty() && currentCombat.IsNull()) CombatEnded(kNullId);
  }
  PlaceIn(provinceId);
  if (AirUnit* air = AsAirUnit()) air->DeliverAirSupply(provinceId);
  // Only a step of the unit's own path reaches the target: a landing or a drop has no
  // province left behind, and a patrol never arrives.
  if (arrivingByStep && !isPatrolling && left != 0 && left != provinceId && provinceId == mission.target)
    ReachTarget(provinceId);
  UpdateHome();
  if (!IsAir() && !currentCombat.IsNull()) {
    Combat* bombardment = FindCombat(currentCombat);
    if (bombardment && bombardment->province != provinceId) {
      const TypedId id = currentCombat;
      LeaveBattle(*bombardment, *this, true);
      BombardEnded(id);
    }
  }
  if (IsAuthority() && IsGameRunning() && changed && development == 0) {
    // The host's judgement of the arrival (the province taken, a battle begun, the computer's
    // answer) reaches the host where the other machines run what it decides: after the hour
    // that brought the unit in, not amid the hour of the units that follow it.
    const TypedId self = *GetTypedId();
    RunByAuthorityInTurn([self, provinceId] {
      auto* unit = dynamic_cast<Unit*>(FindObject(self));
      if (!unit || unit->location != provinceId) return;
      CheckProvinceOccupation(unit, provinceId);
      if (FindObject(self) != unit) return;
      if (!unit->deleteRequested && !unit->ignoreEvents)
        AIEventRouter::BroadcastUnit(kArrived + KindOffset(*unit), unit);
      if (FindObject(self) != unit) return;
      if (unit->IsAir() && !unit->IsInCombat() && unit->currentCombat.IsNull()) FaceAntiAircraftFire(*unit);
    });
  }
}

bool Unit::CanFight(const Unit* other, const Combat* battle) const {
  if (!other || other == this || isExiled || other->isExiled || deleteRequested || other->deleteRequested) return false;
  if (!owner || owner == other->owner || divisions.IsEmpty()) return false;
  const uint32_t kind = battle ? battle->kind : 0;
  const bool bombing = kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike;
  if (other->retreat || (retreat && !bombing)) return false;
  if (!IsEnemyOf(other)) return false;
  for (const Unit* u : {this, other})
    for (auto* n = u->divisions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsRocket()) return false;
  if (battle && IsAir() && !other->IsAir()) {
    if (!bombing) return false;
  } else if (battle && other->IsAir() && !IsAir()) {
    const bool strike = kind == kPortStrike || kind == kAirbaseStrike;
    if (!(strike && battle->attacker->ContainsOwner(owner)) && !bombing) return false;
  } else if (IsLand() != other->IsLand() || IsNaval() != other->IsNaval() || IsAir() != other->IsAir()) {
    return false;
  }
  if (other->owner && owner->relations.Get(other->owner->GetIndex()).coBelligerent) return false;
  if (kind == kGroundStrike && (IsNaval() || other->IsNaval())) return false;
  if (kind == kNavalStrike && (IsLand() || other->IsLand())) return false;
  if (IsAir() && other->IsAir()) {
    const auto* mine = dynamic_cast<const AirUnit*>(this);
    const auto* theirs = dynamic_cast<const AirUnit*>(other);
    if ((mine && mine->IsAtBaseAndIdle()) || (theirs && theirs->IsAtBaseAndIdle())) return false;
  }
  // A fleet at sea must first be found, and then be worth taking on; in port it is in reach.
  if (other->IsNaval() && !IsInCombat())
    if (const Province* at = other->GetProvince(); at && at->IsSea()) return TrySpot(other) && CanEngage(other);
  return true;
}

// A unit of no kind goes nowhere; each kind answers for itself.
bool Unit::CanMoveTo(uint32_t provinceId) const { return provinceId != 0 && provinceId == location; }

uint32_t Unit::GetRetreatProvince(bool) const { return 0; }

void Unit::StopIfOnMission() {
  if (mission.type != MISSION_NONE) Stop();
}

bool Unit::HasLockedDivision() const {
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->locked) return true;
  return false;
}
