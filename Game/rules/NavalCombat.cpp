// A naval battle: the distance between the fleets, each side's positioning, the per-ship
// modifiers and the fire at the ships within reach.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatTerms.h"
#include "world/Province.h"
#include "world/Weather.h"

using namespace combat_terms;

namespace {

// Fire stops adding to a role's target list at this length, so ships past it are neither aimed at
// nor counted in targetCount.
constexpr size_t kMaxShipsPerRole = 1024;
// Fire uses these values as indexes into its three target lists, so they must stay 0 to 2 and
// agree with what GetNavalRole returns.
enum : int32_t { kCapitalRole = 0, kSubmarineRole = 1, kScreenRole = 2 };
// Chief of navy and chief of air personalities the ship modifiers name.
enum : int32_t {
  kOpenSeas = 43,
  kDecisiveBattle = 44,
  kPowerProjection = 45,
  kIndirectApproach = 46,
  kBaseControl = 47,
  kNavalAviation = 49,
};
enum : int32_t { kHeavyCruiser = 23, kBattlecruiser = 24 };

// One hook shared by all naval battles. It is null until InstallNavalReview sets it, and DoPhase
// tests for that before calling.
Navalcombat::NavalReview navalReview = nullptr;

int RandomMod(int n) { return n > 0 ? platform::AuthorityRand() % n : 0; }

template <class F>
void ForEachShip(const UnitList& units, F&& f) {
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      if (auto* ship = d->deleted ? nullptr : dynamic_cast<Ship*>(d->value)) f(*ship);
  }
}

// Counts units, not the ships in them; the positioning penalties are based on this number.
uint32_t LiveUnitCount(const UnitList& units) {
  uint32_t count = 0;
  for (auto* n = units.GetHead(); n; n = n->next) count += !n->deleted && n->value ? 1 : 0;
  return count;
}

// The result is a fraction that ComputeUnitModifiers adds to 1, so -0.1 becomes a factor of 0.9. A
// defender's ships look at kOpenSeas, and carriers also at the air chief; an attacker's ships look
// at the other navy personalities.
float MinisterTerm(const Division& d, bool attacking) {
  const int32_t navy = ChiefPersonality(d.owner, kChiefOfNavy);
  const int32_t t = d.type;
  if (!attacking) {
    if (t == kLightCruiser || t == kDestroyer || t == kTransport) return navy == kOpenSeas ? 0.05f : 0.0f;
    if (t == kCarrier || t == kEscortCarrier) {
      float mm = navy == kOpenSeas ? 0.05f : 0.0f;
      // The two ministers add up: a defending carrier with both gets 0.05 + 0.05 = 0.1.
      if (ChiefPersonality(d.owner, kChiefOfAir) == kNavalAviation) mm += 0.05f;
      return mm;
    }
    if (t == kSubmarine || t == kNuclearSubmarine) return navy == kOpenSeas ? -0.1f : 0.0f;
    return 0.0f;
  }
  switch (t) {
    case kBattleship:
      if (navy == kDecisiveBattle || navy == kPowerProjection) return 0.05f;
      return navy == kBaseControl ? -0.1f : 0.0f;
    case kLightCruiser:
    case kHeavyCruiser: return navy == kDecisiveBattle || navy == kPowerProjection ? 0.05f : 0.0f;
    case kBattlecruiser:
      if (navy == kDecisiveBattle) return 0.05f;
      if (navy == kIndirectApproach) return 0.1f;
      return navy == kBaseControl ? -0.1f : 0.0f;
    case kCarrier:
    case kEscortCarrier:
      if (navy == kDecisiveBattle) return -0.1f;
      return navy == kPowerProjection ? 0.1f : 0.0f;
    case kSubmarine:
    case kNuclearSubmarine: return navy == kIndirectApproach ? 0.1f : 0.0f;
    default: return 0.0f;
  }
}

// The night and weather take from the opening distance.
float WeatherShortening(int32_t weather) {
  switch (weather) {
    case kWeatherFrozen:
    case kWeatherMuddy: return 0.1f;
    case kWeatherRaining: return 0.2f;
    case kWeatherSnowing: return 0.3f;
    case kWeatherStorm:
    case kWeatherBlizzard: return 0.5f;
    default: return 0.0f;
  }
}

// A battle without a province counts as fought by day.
bool IsNightIn(const Combat& battle) {
  const Province* p = battle.GetProvince();
  return p && !p->IsDaylightNow();
}

void SetLastTarget(Division& ship, const TypedId& target) {
  auto* event = new OrderIdEvent(CKQEVT_SET_LAST_TARGET, *ship.GetTypedId());
  event->Record().object = target;
  event->Record().value = 0;
  ExecEventNetLocal(event);
}

// A ship that already has no target causes no event.
void ClearLastTarget(Division& ship) {
  if (!ship.target.IsNull()) SetLastTarget(ship, kNullId);
}

// Losses still pending are taken off first. Either value above zero is enough: a ship with
// strength 10, pending loss 10 and organisation 5 can still be aimed at.
bool HasStrengthLeft(const Division& d) {
  return d.strength - d.pendingStrengthLoss > 0.0f || d.organisation - d.pendingOrganisationLoss > 0.0f;
}

// The mean of the owners' positioning limits over the divisions; 0 without any.
float AveragePositioning(const UnitList& units, bool maximum) {
  float sum = 0.0f;
  uint32_t count = 0;
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      if (const Division* dv = d->deleted ? nullptr : d->value) {
        if (dv->owner) sum += maximum ? dv->owner->GetUnitCombatModifierA(dv->type) : dv->owner->GetUnitCombatModifierB(dv->type);
        // A division without an owner adds nothing to the sum but is still counted, so it pulls
        // the mean down.
        ++count;
      }
  }
  return count ? sum / static_cast<float>(count) : 0.0f;
}

}  // namespace

// ---- NavalCombatSide ----

float NavalCombatSide::GetLeaderSkill() const { return leader ? static_cast<float>(leader->skill) : 0.0f; }

// Within each group the shortest reach decides, so that the whole group can fire, and a tenth is
// taken off as a margin: capitals reaching 0.8 and 0.6 want 0.54. A side with no ships to measure
// gets 5 * 0.9 = 4.5, which the callers' clamps cut down.
float NavalCombatSide::GetPreferredDistance() const {
  float carriers = 5.0f, capitals = 5.0f, screens = 5.0f, others = 5.0f;
  bool hasCarrier = false, hasCapital = false, hasScreen = false;
  ForEachShip(units, [&](const Ship& s) {
    if (s.type == kTransport) return;
    const float reach = s.GetDistance();
    const int32_t role = s.GetNavalRole();
    // A carrier counts as one here only with a kCagBrigade in its first slot. Without it the ship
    // is grouped by its role, and so may shorten the capitals' distance.
    if (s.type == kCarrier && s.GetBrigadeTypeAt(0) == kCagBrigade) {
      carriers = std::min(carriers, reach);
      hasCarrier = true;
    } else if (role == kCapitalRole) {
      capitals = std::min(capitals, reach);
      hasCapital = true;
    }
    if (role == kScreenRole) {
      screens = std::min(screens, reach);
      hasScreen = true;
    }
    if (role != kCapitalRole) others = std::min(others, reach);
  });
  // Against submarines alone the screens set the distance, even ahead of carriers. A side not yet
  // tied to a battle skips this test.
  const bool enemySubmarines = combat && Opponent().GetUnits().AreAllSubmarineFleets();
  if (enemySubmarines && hasScreen) return screens * 0.9f;
  if (hasCarrier) return carriers * 0.9f;
  if (hasCapital) return capitals * 0.9f;
  return others * 0.9f;
}

float NavalCombatSide::GetAverageMaxPositioning() const { return AveragePositioning(units, true); }

float NavalCombatSide::GetAverageMinPositioning() const { return AveragePositioning(units, false); }

// Starts from the lower limit and adds or subtracts each term. With a limit of 0.2, daylight,
// skill 3, four units and a screen ratio of 0.5 it gives 0.2 + 0.4 + 0.3 - 0.08 - 0.25 = 0.57. The
// battle must be set, as it is read without a test.
void NavalCombatSide::InitPositioning() {
  const float low = GetAverageMinPositioning();
  float p = low;
  if (!IsNightIn(*combat)) p += 0.4f;
  // A side without a commanding leader counts skill 0.
  p += 0.1f * GetLeaderSkill();
  p -= 0.02f * static_cast<float>(LiveUnitCount(units));
  p -= 0.5f * (1.0f - units.GetScreenRatio());
  // With this nesting the maximum wins if the two averages ever cross, a case in which std::clamp
  // would be undefined.
  position = std::min(std::max(p, low), GetAverageMaxPositioning());
}

// The drift of one phase. Skill 3 by day adds 0.005 * 4 = 0.02, and at night the same leader loses
// 0.02. No leader counts like one of skill 0, and a lone unit pays nothing for missing screens.
void NavalCombatSide::UpdatePositioning() {
  float delta = leader ? 0.005f * (GetLeaderSkill() + 1.0f) : 0.005f;
  if (IsNightIn(*combat)) delta -= 0.04f;
  if (LiveUnitCount(units) > 1) delta -= 0.02f * (1.0f - units.GetScreenRatio());
  position = std::min(std::max(position + delta, GetAverageMinPositioning()), GetAverageMaxPositioning());
}

// Rebuilds the modifiers of each division in the unit. Every term is multiplied into a factor and
// recorded under its own name, then FinishMultipliers receives both products: m holds the night
// term, f all the others.
void NavalCombatSide::ComputeUnitModifiers(Unit* unit, CombatSide& enemy) {
  Combat& battle = *combat;
  const Province* p = battle.GetProvince();
  if (!unit || !p) return;
  const bool attacking = isAttacker != 0;
  const Leader* leader = unit->GetLeader();
  // The leader is dereferenced only where this is true, both in trait and in the skill bonus, so
  // it has to be false for a unit without a leader.
  const bool within = WithinLimit(*unit);
  auto trait = [&](int32_t t) { return within && leader->HasTrait(t); };
  const bool night = !p->IsDaylightNow();
  // Counts the owner's fighting ships across all his units on this side, for the stacking penalty
  // below. Transports and allied ships do not add to it.
  uint32_t own = 0;
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value || n->value->owner != unit->owner) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      own += !d->deleted && d->value && d->value->type != kTransport ? 1 : 0;
  }
  // The first enemy unit stands for its whole side when carrier levels are compared.
  const Unit* enemyFirst = nullptr;
  for (auto* n = enemy.GetUnits().GetHead(); n && !enemyFirst; n = n->next)
    if (!n->deleted) enemyFirst = n->value;
  const float combinedArms = GetMiscCombat(attacking ? 10 : 11);
  const bool canCombine = combinedArms != 0.0f && unit->CanAcceptDivision(kNoDivisionType, nullptr);

  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    Division* division = n->deleted ? nullptr : n->value;
    if (!division) continue;
    Division& dv = *division;
    // The list is filled anew on each call; without this the terms of earlier calls would pile up.
    dv.battleModifiers.RemoveAll();
    Recorder r{dv, battle};
    float m = 1.0f;
    float f = WeatherFactor(r, dv, p->weather, attacking);
    if (trait(attacking ? kOffensiveDoctrine : kDefensiveDoctrine)) {
      f *= 1.1f;
      r.Add(attacking ? BM_OFFENSIVE_DOCTRINE : BM_DEFENSIVE_DOCTRINE, 0.1f, false);
    }
    if (canCombine) {
      f *= 1.0f + combinedArms;
      r.Add(BM_COMBINED_ARMS, combinedArms, false);
    }
    if (trait(kSeawolf) && dv.IsSubmarine()) {
      f *= 1.1f;
      r.Add(BM_SEAWOLF, 0.1f, false);
    }
    if (trait(kSuperiorTactician)) {
      f *= 1.1f;
      r.Add(BM_SUPERIOR_TACTITIAN, 0.1f, false);
    }
    if (night) {
      const float x = Entry(dv, kNightAttack);
      m = 1.0f + x;
      r.Add(BM_NIGHT_MODIFIER, x, true);
    }
    if (dv.experience > 0.0f) {
      // Experience 50 with a setting of 0.5 gives 50 * 0.01 * 0.5 = 0.25.
      const float x = dv.experience * 0.01f * GetMiscCombat(42);
      f *= 1.0f + x;
      r.Add(BM_EXPERIENCE, x, true);
    }
    if (within) {
      const float x = static_cast<float>(leader->skill) * 0.02f;
      f *= 1.0f + x;
      r.Add(BM_LEADER_BONUS, x, true);
    }
    if (const float x = unit->GetMissionTechFactor(battle); x != 0.0f) {
      f *= 1.0f + x;
      r.Add(BM_MISSION_EFFICIENCY, x, false);
    }
    if (const float mm = MinisterTerm(dv, attacking); mm != 0.0f) {
      f *= 1.0f + mm;
      r.Add(BM_MINISTER_MODS, mm, false);
    }
    // Each level of difference is worth a tenth: level 4 against 2 gives +0.2, and the reverse
    // -0.2. A missing owner counts as level 0.
    if (dv.IsCarrier() && enemyFirst) {
      const int32_t mine = dv.owner ? dv.owner->carrier_level : 0;
      const int32_t theirs = enemyFirst->owner ? enemyFirst->owner->carrier_level : 0;
      const float x = static_cast<float>(mine - theirs) * 0.1f;
      f *= 1.0f + x;
      if (x != 0.0f) r.Add(BM_CARRIER_DOCTRINE, x, true);
    }
    // The counter belongs to the side and runs on from unit to unit, so the order of the calls
    // decides which divisions fall past the limit. This method does not reset it; that must happen
    // before a new pass. Transports count here too.
    if (++divisionCount > divisionLimit) {
      f *= 1.0f + GetMiscCombat(15);
      r.Add(BM_DIVISION_PENALTY, GetMiscCombat(15), true);
    }
    if (own > 2) {
      // Only ships beyond the second weigh in. With a setting of -0.05, ten ships give -0.4, while
      // twenty would give -0.9 and are held at -0.75.
      const float x = std::max(GetMiscCombat(25) * static_cast<float>(own - 2), -0.75f);
      if (x != 0.0f) {
        f *= 1.0f + x;
        r.Add(BM_STACKING_PENALTY, x, false);
      }
    }
    if (const float x = dv.owner ? GetMiscCombat(20) * dv.owner->dissent : 0.0f; x != 0.0f) {
      f *= 1.0f + x;
      r.Add(BM_DISSENT, x, true);
    }
    FinishMultipliers(r, m, f);
  }
}

// Sorts the enemy ships by role, then lets each own ship that can fight and is in reach keep its
// last target or pick a new one. The lists are built once, before any shot, so a ship listed there
// can still be picked for the rest of the call.
void NavalCombatSide::Fire(CombatSide& enemy) {
  Combat& battle = *combat;
  const auto* naval = dynamic_cast<const Navalcombat*>(&battle);
  const auto* enemySide = dynamic_cast<const NavalCombatSide*>(&enemy);
  // The enemy's ships with anything left, by role; transports are never aimed at.
  std::vector<Division*> byRole[3];
  ForEachShip(enemy.GetUnits(), [&](Ship& s) {
    const int32_t role = s.GetNavalRole();
    if (s.type == kTransport || role < 0 || role > 2 || !HasStrengthLeft(s)) return;
    if (byRole[role].size() < kMaxShipsPerRole) byRole[role].push_back(&s);
  });
  battle.targetCount = static_cast<uint32_t>(byRole[0].size() + byRole[1].size() + byRole[2].size());
  // With nothing to aim at, the ships keep the last targets they had.
  if (battle.targetCount == 0) return;
  // Positions become percentages here so that they can be held against rolls of 0 to 99.
  const float myPos = position * 100.0f;
  const float enemyPos = (enemySide ? enemySide->position : 0.5f) * 100.0f;
  const bool daylight = !IsNightIn(battle);
  const float dist = naval ? naval->distance : 1.0f;
  const std::vector<Division*>& capitals = byRole[kCapitalRole];
  const std::vector<Division*>& submarines = byRole[kSubmarineRole];
  const std::vector<Division*>& screens = byRole[kScreenRole];

  // The previous target still stands.
  auto keep = [&](Division& d, Division* t) {
    if (!t || !t->sunkBy.IsNull() || !t->unit) return false;
    // A badly placed side loses sight of targets: at 10 the rolls 11 to 19 drop it, 9 chances in
    // 20. From 20 up this never happens.
    if (myPos < 20.0f && static_cast<float>(RandomMod(20)) > myPos) return false;
    // A target of the firer's own owner came from friendly fire. By day the mistake ends at once;
    // at night it goes on with a 70 percent chance.
    if (t->owner == d.owner) return !daylight && RandomMod(100) >= 30;
    if (!enemy.Contains(t->unit)) return false;
    // A better placed side sometimes leaves a screen to look for a capital ship: at 60 the chance
    // is 60 in 1000 each time.
    if (t->GetNavalRole() == kScreenRole && !capitals.empty() && myPos > enemyPos &&
        static_cast<float>(RandomMod(1000)) < myPos)
      return false;
    return true;
  };
  // A friend in the side's divisions, skipping the firer; none past the end.
  auto pickFriend = [&](const Division& d) -> Division* {
    int k = RandomMod(static_cast<int>(units.GetTotalTransportWeight()));
    for (auto* n = units.GetHead(); n; n = n->next) {
      if (n->deleted || !n->value) continue;
      for (auto* dn = n->value->divisions.GetHead(); dn; dn = dn->next) {
        Division* other = dn->deleted ? nullptr : dn->value;
        if (!other || other == &d) continue;
        // Counts down over the other divisions only. If the draw is higher than their number, the
        // walk ends and the ship gets no friendly target.
        if (k-- == 0) return other;
      }
    }
    return nullptr;
  };
  auto pickEnemy = [&](const Ship& d) -> Division* {
    int32_t c = kScreenRole;
    // Good enemy positioning shields the capitals: at 70 only rolls 71 to 99 reach them, 29
    // percent. Carriers aim at capitals whatever the roll.
    if (static_cast<float>(RandomMod(100)) > enemyPos || d.IsCarrier()) c = kCapitalRole;
    // This line and the next move the choice off an empty list. Submarines are reached this way
    // only when both other lists are empty.
    if (screens.empty()) c = !capitals.empty() ? kCapitalRole : !submarines.empty() ? kSubmarineRole : c;
    if (capitals.empty()) c = !screens.empty() ? kScreenRole : !submarines.empty() ? kSubmarineRole : c;
    // Comes last so that it overrides the choice above: screens go for submarines whenever there
    // are any.
    if (d.GetNavalRole() == kScreenRole && !submarines.empty()) c = kSubmarineRole;
    const std::vector<Division*>& pool = byRole[c];
    if (pool.empty()) return nullptr;
    // The limit ends the search when the list holds only submarines that this ship cannot find or
    // hit.
    for (int attempt = 0; attempt < 100; ++attempt) {
      Division* t = pool[static_cast<size_t>(RandomMod(static_cast<int>(pool.size())))];
      if (!t->IsSubmarine()) return t;
      // A submarine that has not fired must first be found.
      if (t->target.IsNull() && RandomMod(100) >= static_cast<int>(d.GetSubDetection() * 5.0f)) continue;
      if (d.GetSubAttack() >= 1.0f) return t;
    }
    return nullptr;
  };

  for (auto* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    for (auto* dn = unit->divisions.GetHead(); dn; dn = dn->next) {
      auto* d = dn->deleted ? nullptr : dynamic_cast<Ship*>(dn->value);
      if (!d || !d->CanFight()) continue;
      // Clearing the target matters beyond this ship: pickEnemy takes a submarine without a target
      // as one that has not fired and must be found.
      if (!d->IsWithinDistance(dist)) {
        ClearLastTarget(*d);
        continue;
      }
      Division* t = dynamic_cast<Division*>(d->GetTarget());
      if (!keep(*d, t)) {
        t = nullptr;
        // At 60 the rolls 61 to 99 find no enemy. Of these cases 1 in 100 by day, or 3 at night,
        // hits a friend; the rest do not fire in this call.
        if (static_cast<float>(RandomMod(100)) > myPos) {
          if (RandomMod(100) < (daylight ? 1 : 3)) t = pickFriend(*d);
        } else {
          t = pickEnemy(*d);
        }
        if (!t) {
          ClearLastTarget(*d);
          continue;
        }
      }
      // An event goes out only when the target changes, and before the shot.
      if (*t->GetTypedId() != d->target) SetLastTarget(*d, *t->GetTypedId());
      d->Fire(d->attackMultiplier, t->defenceMultiplier, *t, isAttacker != 0, battle);
    }
  }
}

// ---- Navalcombat ----

void Navalcombat::InstallNavalReview(NavalReview review) { navalReview = review; }

// Never steps past the target: from 1.0 towards 0.97 with step 0.05 it stops at 0.97. The step
// must not be negative. The final clamp holds even when a side wants more than 2.0.
float Navalcombat::MoveDistance(float distance, float target, float step) {
  if (distance > target)
    distance = std::max(distance - step, target);
  else if (distance < target)
    distance = std::min(distance + step, target);
  return std::clamp(distance, 0.01f, 2.0f);
}

void Navalcombat::Start() {
  Combat::Start();
  // The host places the fleets; the others learn it from the statistics event. A battle
  // loaded from a saved game keeps the range it was saved with.
  if (!IsAuthority() || ended || restoreAfterStart) return;
  NavalCombatSide& a = NavalSide(true);
  NavalCombatSide& d = NavalSide(false);
  const float pa = a.GetPreferredDistance();
  const float pd = d.GetPreferredDistance();
  float f = 0.05f;
  // Spotting matters only when the defender wants the greater distance. One successful attempt by
  // any defending unit is enough and ends the search.
  if (pd > pa) {
    bool spotted = false;
    for (auto* n = d.GetUnits().GetHead(); n && !spotted; n = n->next) {
      if (n->deleted || !n->value) continue;
      for (auto* m = a.GetUnits().GetHead(); m && !spotted; m = m->next)
        spotted = !m->deleted && m->value && m->value->IsNaval() && n->value->TrySpot(m->value);
    }
    if (spotted) f = 0.6f;
  }
  // Mixes the two wishes. With the attacker at 0.5 and the defender at 1.0, the battle opens at
  // 0.525 unspotted and at 0.8 when the attacker was spotted in time.
  float x = pa + f * (pd - pa);
  if (const Province* p = GetProvince()) {
    if (!p->IsDaylightNow()) x -= 0.3f;
    x -= WeatherShortening(p->weather);
  }
  // The lower bound is needed: 0.8 less 0.3 for night and 0.5 for a storm would leave no distance
  // at all.
  distance = std::clamp(x, 0.05f, 2.0f);
  // Both positions must be set before the event below is filled from them.
  a.InitPositioning();
  d.InitPositioning();
  auto* stat = new NavalCombatStatEvent(CKQEVT_NAVAL_COMBAT_STAT, typedId);
  stat->Record().distance = PayloadBits(distance);
  stat->Record().attackerPositioning = PayloadBits(a.position);
  stat->Record().defenderPositioning = PayloadBits(d.position);
  PostEventNetLocal(stat);
}

// Moves the distance towards the wish of the side with the upper hand, updates both positions and
// sends them out, and only then runs the base phase, which so finds the new values.
void Navalcombat::DoPhase() {
  NavalCombatSide& as = NavalSide(true);
  NavalCombatSide& ds = NavalSide(false);
  // Missing screens shorten the distance a side can hold: a ratio of 0.5 halves it.
  const float a = as.GetPreferredDistance() * as.GetUnits().GetScreenRatio();
  const float d = ds.GetPreferredDistance() * ds.GetUnits().GetScreenRatio();
  // Above zero the attacker has his way, below it the defender. Skill 4 against 2 and average
  // speed 20 against 22 give 2 - 1 = 1, a step of 0.02.
  float t = as.GetLeaderSkill() - ds.GetLeaderSkill() +
            0.5f * (as.GetUnits().GetAverageMaxSpeed() - ds.GetUnits().GetAverageMaxSpeed());
  // An even match is settled by the date and the battle's id, giving -2 to 2 without drawing a
  // random number, so the advantage shifts from day to day.
  if (t == 0.0f) {
    const GameDate now = GetGameDate();
    const int64_t days = (static_cast<int64_t>(now.year) * 12 + now.month) * 30 + now.day + typedId.id;
    t = static_cast<float>(days % 5 - 2);
  }
  float step = 0.02f * t;
  float gap = 0.0f;
  const float near = 0.9f * distance;
  // When both sides want to be closer than nine tenths of the present distance, they close faster.
  // At 1.0 with wishes of 0.5 and 0.7 the gap is 0.2, which adds 0.04 to the step.
  if (a < near && d < near) gap = std::min(near - a, near - d);
  float target;
  // Two carrier fleets close to just under the shorter wish at a fixed pace; skill, speed and the
  // gap play no part.
  if (as.GetUnits().HasCarrierFleet() && ds.GetUnits().HasCarrierFleet()) {
    target = 0.95f * std::min(a, d);
    step = 0.04f;
  } else {
    if (step > 0.0f) {
      target = a;
    } else {
      target = d;
      // MoveDistance finds the direction from the target, so it needs the size of the step only.
      step = -step;
    }
    step += 0.2f * gap;
  }
  distance = MoveDistance(distance, target, step);
  as.UpdatePositioning();
  ds.UpdatePositioning();
  auto* stat = new NavalCombatStatEvent(CKQEVT_NAVAL_COMBAT_STAT, typedId);
  stat->Record().distance = PayloadBits(distance);
  stat->Record().attackerPositioning = PayloadBits(as.position);
  stat->Record().defenderPositioning = PayloadBits(ds.position);
  PostEventNetLocal(stat);
  Combat::DoPhase();
  // No review once the battle is over, a side is retreating or just one side has finished.
  if (ended || as.retreating || ds.retreating || as.finished != ds.finished || !navalReview) return;
  Country* ac = as.GetCountry();
  Country* dc = ds.GetCountry();
  bool reviewed = false;
  // Both sides are at war in every naval battle: the attacker's admiral looks first.
  if (ac && ac->IsComputerControlled()) reviewed = navalReview(*ac, *this, as);
  // The defender's review runs only if the attacker's did not take place or returned false.
  if (!reviewed && dc && dc->IsComputerControlled()) navalReview(*dc, *this, ds);
}

void Navalcombat::OnNavalCombatStat(const CKQEvent& event) {
  const auto* record = RecordOf<NavalCombatStatPayload>(&event);
  if (!record) return;
  // Packed fields: copied out before they are read as floats.
  const uint32_t bits[3] = {record->distance, record->attackerPositioning, record->defenderPositioning};
  const float d = std::bit_cast<float>(bits[0]);
  const float pa = std::bit_cast<float>(bits[1]);
  const float pd = std::bit_cast<float>(bits[2]);
  // The values come from the network: what is no number is dropped, the rest kept in range.
  if (!std::isfinite(d) || !std::isfinite(pa) || !std::isfinite(pd)) {
    SaveDebugLog("Naval battle statistics dropped: not a number\n");
    return;
  }
  // The finite test has to come first, since std::clamp would let a NaN through. The distance has
  // the same bounds as in MoveDistance.
  distance = std::clamp(d, 0.01f, 2.0f);
  NavalSide(true).position = std::clamp(pa, 0.0f, 1.0f);
  NavalSide(false).position = std::clamp(pd, 0.0f, 1.0f);
}
