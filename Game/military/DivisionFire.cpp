// A division's part of a battle: its shots at a target, the target's parries, the combat
// value estimate and the record the computer opponent reads.
#include <algorithm>
#include <cmath>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatTerms.h"
#include "world/Province.h"

namespace {

constexpr int32_t kTraitTrickster = 4;
constexpr int32_t kTraitEngineer = 5;
constexpr uint32_t kMissionGroundAttack = 9;

// Without loaded globals each factor reads 0. In RollHit that makes the parry chance 0, so the
// shot hits.
float Misc(int32_t index) { return TheGlobals ? TheGlobals->GetMiscCombat(index) : 0.0f; }

int Draw(int n) { return n > 0 ? platform::AuthorityRand() % n : 0; }

// The whole part, plus one when the draw falls below the fraction in hundredths.
int32_t WholePlusChance(float value) {
  const float whole = std::trunc(value);
  // 2.37 gives a chance of 37: draws 0 to 36 return 3, the others 2. One number is drawn even when
  // the fraction is 0, so the count of draws does not depend on the value.
  const auto chance = static_cast<int>(std::lround((value - whole) * 100.0f));
  return static_cast<int32_t>(whole) + (Draw(100) < chance ? 1 : 0);
}

bool HasNothingLeft(const Division& t) {
  // Hits go into the pending losses while strength and organisation stay as they were, so both
  // must be taken together here. A target out of strength but with organisation left is still shot
  // at.
  return t.strength - t.pendingStrengthLoss <= 0.0f && t.organisation - t.pendingOrganisationLoss <= 0.0f;
}

// The soft and hard attacks mixed by the target's softness.
float MixedAttack(float softAttack, float hardAttack, const ArmyDivision& target) {
  // Softness 70 with a soft attack of 10 and a hard attack of 4 gives (30 * 4 + 10 * 70) * 0.01 =
  // 8.2.
  return ((100.0f - target.softness) * hardAttack + softAttack * target.softness) * 0.01f;
}

// The shots of a fire value at the target, each that hits handed to the hit routine; stops
// once the target has nothing left. The count of shots taken.
template <class Hit>
int32_t Volley(Division& firer, Division& target, float fireValue, float defenceValue, Hit&& hit) {
  // The rolled number is what the caller gets back, even when the loop ends early or no shot hits.
  const int32_t n = Division::RollShots(fireValue);
  for (int32_t i = 0; i < n; ++i) {
    // Tested again before each shot, because Land adds to the pending losses the test reads.
    if (HasNothingLeft(target)) break;
    // Aim comes before RollHit: a shot that fails to find its target must not use up one of the
    // target's parries.
    if (!hit.Aim()) continue;
    if (!target.RollHit(defenceValue)) continue;
    hit.Land();
    target.attackers.AddTail(*firer.GetTypedId());
  }
  return n;
}

// The cost value V of the evaluation, priced with the owner's air marshal preferences.
float CostValue(const Division& d) {
  static const AirMarshalPrefs kDefaults;
  const AirMarshalPrefs& prices = d.owner && d.owner->ai_preferences ? d.owner->ai_preferences->air_marshal : kDefaults;
  d.RefreshCosts();
  // At or above the owner's threshold the division is priced as a repair, below it as a full
  // replacement. RefreshCosts has to run first, since both sets of prices come from its cache.
  const bool repair = prices.destructionriskthreashold <= d.strength;
  const float cost = repair ? d.cachedRepairCost : d.cachedBuildCost;
  const float days = repair ? d.cachedRepairDays : d.cachedBuildDays;
  const float manpower = repair ? d.cachedRepairManpower : d.cachedManpower;
  return (days * prices.icxdayscostfactor * cost + manpower * prices.manpowercostfactor) * 0.001f;
}

DivisionEvaluation& Evaluation() {
  static DivisionEvaluation record;
  // The record is shared by all divisions, so it is cleared first: a field that a class does not
  // fill reads 0 instead of the previous division's value.
  record.Clear();
  record.date = GetGameDate();
  return record;
}

// Organisation scaled by its band of five; the last factor holds above the bands.
template <size_t N>
float Banded(float o, const float (&factors)[N]) {
  // Organisation 12 falls in band 2, which for an army gives 12 * 0.08 = 0.96. The two limits keep
  // the index inside the table for negative and for high values.
  const int band = o < 0.0f ? 0 : std::min(static_cast<int>(N) - 1, static_cast<int>(o / 5.0f));
  return o * factors[band];
}

// Indexed by Banded in steps of five: an army counts its full organisation from 35 up, air wings
// and ships from 30 up.
constexpr float kArmySteps[8] = {0.02f, 0.04f, 0.08f, 1.0f / 7.0f, 2.0f / 9.0f, 0.5f, 2.0f / 3.0f, 1.0f};
constexpr float kAirAndSeaSteps[7] = {0.2f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 10.0f / 11.0f, 1.0f};

}  // namespace

void DivisionEvaluation::Clear() {
  airAttack = softAttack = hardAttack = strategicAttack = navalAttack = antiAir = 0.0f;
  airTarget = surfaceTarget = hardGroundTarget = softGroundTarget = navalTarget = transport = 0.0f;
  isAirWing = isArmy = isShip = 0;
}

int32_t Division::RollShots(float fireValue) { return WholePlusChance(fireValue); }

bool Division::RollHit(float defenceValue) {
  // The number of parries is rolled anew for each shot and compared with those already used. A
  // defence of 2.5 gives 2 or 3, so with two used the third shot meets a parry about half the
  // time.
  const int32_t k = WholePlusChance(defenceValue);
  float p;
  if (k - parriesUsed > 0) {
    float chance = Misc(53);
    if (IsArmy()) {
      const Country* home = unit ? unit->GetController() : nullptr;
      chance = Misc(52) * (home ? home->ground_def_eff : 0.8f);
    }
    // p is the chance in percent that the shot is parried. The cap at 99 leaves one draw in a
    // hundred that hits even the best defence.
    p = std::min(99.0f, 100.0f * chance);
    // Counted whether or not the parry succeeds, and kept between shots and firers, so
    // concentrated fire wears the defence down to the Misc(54) chance.
    ++parriesUsed;
  } else {
    p = 100.0f * Misc(54);
  }
  // With p at 80 the draws 80 to 99 hit, a fifth of the shots.
  return static_cast<float>(Draw(100)) >= p;
}

void Division::Fire(float, float, Division&, bool, Combat&) {}

const DivisionEvaluation* Division::GetEvaluation() const { return &Evaluation(); }

void ArmyDivision::Fire(float attackMultiplier, float defenceMultiplier, Division& t, bool firerIsAttacker,
                        Combat& battle) {
  float fire = 0.0f;
  float defence = 0.0f;
  if (auto* wing = dynamic_cast<AirWing*>(&t)) {
    fire = airattack;
    defence = wing->surfacedefence;
  } else if (auto* army = dynamic_cast<ArmyDivision*>(&t)) {
    fire = MixedAttack(softattack, hardattack, *army);
    // The side is the firer's: when it attacks, the target is defending and uses its
    // defensiveness, otherwise its toughness.
    defence = firerIsAttacker ? army->defensiveness : army->toughness;
  } else {
    return;  // an army does not fire at ships
  }
  const bool hardOnSoft = softness < 50.0f && t.IsSoftTarget();
  struct Hit {
    ArmyDivision& self;
    Division& t;
    Combat& battle;
    bool hardOnSoft;
    bool firerIsAttacker;
    bool Aim() { return true; }
    void Land() {
      // A hard firer on a soft target draws 1 to 2 for strength and 1 to 5 for organisation; other
      // pairings draw 1 to 3 for both.
      const int a = hardOnSoft ? 1 : 2;
      const int b = hardOnSoft ? 4 : 2;
      float s = static_cast<float>(Draw(a + 1) + 1);
      float o = static_cast<float>(Draw(b + 1) + 1);
      s *= battle.GetStrengthHitFactor(!firerIsAttacker);
      o *= battle.GetOrganisationHitFactor(!firerIsAttacker);
      s *= self.GetStrengthFactor();
      o *= self.GetStrengthFactor();
      // A breakthrough reaches the headquarters too.
      if (t.type == kHeadquarters && !battle.HasCombatEventKind(kBreakthrough)) s = 0.0f;
      if (t.IsAirWing()) {
        const float divisor = Misc(60);
        // A zero divisor in the data gives no strength loss rather than a division by zero.
        const float share = divisor != 0.0f ? self.organisation / divisor : 0.0f;
        // The strength loss of a wing also scales with the firer's current organisation, measured
        // against Misc(60).
        t.pendingStrengthLoss += Misc(62) * share * s;
        t.pendingOrganisationLoss += Misc(61) * o;
      } else {
        t.pendingStrengthLoss += 0.1f * s;
        t.pendingOrganisationLoss += 0.6f * o;
      }
    }
  } hit{*this, t, battle, hardOnSoft, firerIsAttacker};
  // The multipliers change the number of shots and of parries, not the damage of a hit.
  Volley(*this, t, fire * attackMultiplier, defence * defenceMultiplier, hit);
}

void AirWing::Fire(float attackMultiplier, float defenceMultiplier, Division& t, bool, Combat&) {
  float fire = 0.0f;
  Unit* targetUnit = t.unit;
  if (t.IsAirWing()) {
    fire = airattack;
  } else if (auto* army = dynamic_cast<ArmyDivision*>(&t)) {
    fire = MixedAttack(softattack, hardattack, *army);
    if (targetUnit) {
      const Leader* l = targetUnit->GetLeader();
      // The trait halves the fire only while the leader's unit holds no more divisions than he can
      // command.
      if (l->HasTrait(kTraitTrickster) &&
          static_cast<int64_t>(targetUnit->divisions.GetCount()) <= l->GetMaxDivisions())
        fire *= 0.5f;
    }
  } else if (t.IsShip()) {
    fire = navalattack;
  }
  const bool submarine = t.type == kSubmarine;
  const uint32_t mission = unit ? unit->mission.type : 0;
  float digIn = 0.0f;
  if (auto* land = dynamic_cast<LandUnit*>(targetUnit)) digIn = land->digIn;
  struct Hit {
    AirWing& self;
    Division& t;
    bool submarine;
    uint32_t mission;
    float digIn;
    bool Aim() {
      if (!submarine) return true;
      const auto* ship = dynamic_cast<const Ship*>(&t);
      // Visibility 10 gives v = 20, and since the test includes v, 21 draws in 100 find the
      // submarine. The floor of 2 leaves 3 in 100.
      const int v = std::max(2, 2 * static_cast<int>(std::lround(ship ? ship->visibility : 0.0f)));
      return Draw(100) <= v;
    }
    void Land() {
      float s = static_cast<float>(Draw(3) + 1);
      float o = static_cast<float>(Draw(6) + 2);
      if (t.IsShip()) {
        s = std::trunc(s * 1.5f);
        o = std::trunc(o * 1.5f);
        if (Draw(100) < 10) s *= 10.0f;
      } else if (t.IsArmy()) {
        // Against an army a hit costs either strength or organisation: strength on a ground attack
        // mission, organisation on any other.
        if (mission == kMissionGroundAttack)
          o = 0.0f;
        else
          s = 0.0f;
      }
      if (submarine) {
        s *= 3.0f;
        o *= 3.0f;
      }
      // Truncation can cancel a hit: at a strength factor of 0.5 a loss of 1 becomes 0, though the
      // firer is still listed among the attackers.
      s = std::trunc(s * self.GetStrengthFactor());
      o = std::trunc(o * self.GetStrengthFactor());
      if (t.IsAirWing()) {
        t.pendingStrengthLoss += s;
        t.pendingOrganisationLoss += o;
      } else if (t.IsArmy()) {
        // Dig-in 6 divides the strength loss by 3. Below 2 it has no effect, as the divisor would
        // be under 1 and raise the loss.
        if (digIn * 0.5f >= 1.0f) s = std::trunc(s / (digIn * 0.5f));
        t.pendingStrengthLoss += 0.25f * s;
        t.pendingOrganisationLoss += 0.25f * o;
      } else {
        t.pendingStrengthLoss += 0.5f * s;
        t.pendingOrganisationLoss += o;
      }
    }
  } hit{*this, t, submarine, mission, digIn};
  Volley(*this, t, fire * attackMultiplier, t.GetAirDefence() * defenceMultiplier, hit);
}

void Ship::Fire(float attackMultiplier, float defenceMultiplier, Division& t, bool firerIsAttacker, Combat& battle) {
  float fire = 0.0f;
  float defence = 0.0f;
  auto* army = dynamic_cast<ArmyDivision*>(&t);
  auto* ship = dynamic_cast<Ship*>(&t);
  // The convoy test comes first and decides the attack value whatever the target is.
  if (battle.convoyBattle)
    fire = convoyattack;
  else if (t.IsAirWing())
    fire = airattack;
  else if (army)
    fire = shorebombardment;
  else if (t.type == kSubmarine)
    fire = subattack;
  else
    fire = seaattack;
  if (auto* wing = dynamic_cast<AirWing*>(&t))
    defence = wing->surfacedefence;
  else if (army)
    defence = army->defensiveness;
  else if (ship)
    defence = IsCarrier() ? ship->airdefence : ship->seadefence;
  const bool strike = battle.kind == kPortStrike || battle.kind == kAirbaseStrike;
  struct Hit {
    Ship& self;
    Division& t;
    bool strike;
    bool firerIsAttacker;
    bool Aim() { return true; }
    void Land() {
      float s = static_cast<float>(Draw(3) + 1);
      float o = static_cast<float>(Draw(7) + 3);
      if (t.type == kSubmarine) {
        s *= 3.0f;
        o *= 3.0f;
      }
      if (t.IsShip() && Draw(100) < 10) s *= 10.0f;
      // In a strike the defending side's fire costs no strength, only organisation, while an
      // attacking carrier's strength damage is doubled.
      if (strike) {
        if (!firerIsAttacker)
          s = 0.0f;
        else if (self.IsCarrier())
          s = std::trunc(s * 2.0f);
      }
      if (t.IsAirWing()) {
        t.pendingStrengthLoss += 0.04f * s;
        t.pendingOrganisationLoss += 0.2f * o;
      } else {
        t.pendingStrengthLoss += s;
        t.pendingOrganisationLoss += o;
      }
    }
  } hit{*this, t, strike, firerIsAttacker};
  // The count is of shots rolled, so a carrier pays the cost below once per volley even if nothing
  // hits.
  const int32_t shots = Volley(*this, t, fire * attackMultiplier, defence * defenceMultiplier, hit);
  // Launching aircraft against a port or air base tires a carrier's crews.
  if (shots > 0 && IsCarrier() && firerIsAttacker && strike) pendingOrganisationLoss += 5.0f;
}

float ArmyDivision::GetCombatValue(bool attacking, bool organisationSteps, uint32_t provinceId, bool river) const {
  using combat_terms::Entry;
  const float o = organisationSteps ? Banded(organisation, kArmySteps) : organisation;
  const float q = (0.01f * strength + 3.0f * 0.01f * o) * 0.25f;
  const float x = (2.0f * softattack + hardattack) / 3.0f;
  const float base = ((attacking ? toughness : defensiveness) + x) * q;
  float f = 1.0f + Misc(42) * experience * 0.01f;
  if (unit) {
    if (!attacking)
      if (const auto* land = dynamic_cast<const LandUnit*>(unit)) f *= 1.0f + land->digIn * 0.01f;
    const Leader* l = unit->GetLeader();
    if (static_cast<int64_t>(unit->divisions.GetCount()) <= l->GetMaxDivisions()) f *= 1.0f + 0.05f * l->skill;
  }
  // The owner's columns for the weather and the terrain where it fights, and the attack on a
  // fort, which its holder's fortification skill deepens.
  if (const Province* p = provinceId > 0 ? GetProvince(provinceId) : nullptr; p && p->IsLand()) {
    f *= 1.0f + Entry(*this, Country::GetWeatherColumn(p->weather, attacking));
    f *= 1.0f + Entry(*this, Country::GetTerrainColumn(p->terrain, attacking));
    if (attacking && p->GetLandFortLevel() > 0.0f) {
      const float efficiency = p->controller ? p->controller->land_fort_eff : 0.0f;
      const float x = (1.0f - Entry(*this, combat_terms::kFortAttack)) *
                      (efficiency * p->GetLandFortLevel() * Misc(18));
      f *= 1.0f + std::clamp(x, -0.99f, 0.0f);
    }
  }
  if (river) {
    float y = Entry(*this, combat_terms::kRiverAttack);
    if (unit && unit->GetLeader()->HasTrait(kTraitEngineer)) y += 0.2f;
    if (HasBrigadeType(kEngineerBrigade)) y += 0.2f;
    if (y > 0.0f) y = 0.0f;
    f *= 1.0f + y;
  }
  return std::max(f, -0.99f) * base;
}

float AirWing::GetCombatValue(bool, bool organisationSteps, uint32_t, bool) const {
  const float o = organisationSteps ? Banded(organisation, kAirAndSeaSteps) : organisation;
  // Strength and organisation multiply here, unlike the army's weighted sum, so a wing with either
  // at 0 is worth nothing.
  return 0.01f * strength * 0.01f * o * (airattack + airdefence);
}

float Ship::GetCombatValue(bool, bool organisationSteps, uint32_t, bool) const {
  const float o = organisationSteps ? Banded(organisation, kAirAndSeaSteps) : organisation;
  return 0.01f * strength * 0.01f * o * (seaattack + seadefence);
}

const DivisionEvaluation* ArmyDivision::GetEvaluation() const {
  DivisionEvaluation& e = Evaluation();
  // The factor falls from 2 at no air defence to 1.25 at 3 and nears 1 above that: poorly defended
  // divisions make better targets. The hard and soft values below split v between them by
  // softness.
  const float v = CostValue(*this) * (1.0f / (airdefence + 1.0f) + 1.0f);
  e.antiAir = airattack * GetStrengthFactor();
  e.hardGroundTarget = (1.0f - softness / 100.0f) * v;
  e.softGroundTarget = softness / 100.0f * v;
  e.isArmy = 1;
  return &e;
}

const DivisionEvaluation* AirWing::GetEvaluation() const {
  DivisionEvaluation& e = Evaluation();
  const float k = GetStrengthFactor();
  const float v = CostValue(*this);
  e.airAttack = airattack * k;
  e.softAttack = softattack * k;
  e.hardAttack = hardattack * k;
  e.strategicAttack = strategicattack * k;
  e.navalAttack = navalattack * k;
  e.airTarget = v * (1.0f / (airdefence + 1.0f) + 1.0f);
  e.surfaceTarget = v * (1.0f / (surfacedefence + 1.0f) + 1.0f);
  // Unlike the attacks above, the transport capability is not scaled by the strength factor.
  e.transport = transportcapability;
  e.isAirWing = 1;
  return &e;
}

const DivisionEvaluation* Ship::GetEvaluation() const {
  DivisionEvaluation& e = Evaluation();
  e.antiAir = airattack * GetStrengthFactor();
  e.navalTarget = CostValue(*this) * (1.0f / (airdefence + 1.0f) + 1.0f);
  e.isShip = 1;
  return &e;
}

void Division::RefreshCosts() const {
  // Without an owner the flag stays set, so the costs are worked out on the first call after there
  // is one.
  if (!costsDirty || !owner) return;
  cachedBuildCost = owner->GetUnitBuildCost(type, brigadeType, model, brigadeModel);
  cachedBuildDays = static_cast<float>(owner->GetUnitBuildDays(type, brigadeType, model, brigadeModel, 1));
  cachedManpower = owner->GetUnitManpower(type, brigadeType, model, brigadeModel);
  // The repair values build on the costs just fetched, so they must come after them.
  cachedRepairCost = GetMiscEconomy(23) * cachedBuildCost;
  // A repair factor of 0 would make the days endless: such a country repairs at the base rate.
  const float factor = owner->repair_mod > 0.0f ? owner->repair_mod : 1.0f;
  cachedRepairDays = GetMiscEconomy(24) * cachedBuildDays / factor;
  cachedRepairManpower = cachedManpower;
  // From here the cached numbers are kept; a change of type, brigade, model or owner shows in them
  // only after the flag is set again.
  costsDirty = 0;
}
