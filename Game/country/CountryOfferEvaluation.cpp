// How a country answers diplomatic proposals, and which country it most wants to fight.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"

using namespace country_eval;

namespace {

const Country* CountryOf(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

int32_t CategoryDistance(const Country& a, const Country& b) {
  return std::abs(a.GetIdeologyCategory() - b.GetIdeologyCategory());
}

// Counts divisions, not units, so a land unit without divisions adds nothing.
int32_t LandDivisions(const Country& c) {
  int32_t n = 0;
  ForEachLive(c.units, [&](Unit* u) {
    if (u && u->IsLand()) n += static_cast<int32_t>(u->divisions.GetCount());
  });
  return n;
}

// The opponents of the proposer's wars, weighed for the addressed country; false when one
// of them rules the alliance out.
bool WeighProposersWars(const Country& c, uint32_t proposer, double& w) {
  w = 0.0;
  if (!TheGlobals) return true;
  const GameDate today = GetGameDate();
  bool refused = false;
  ForEachLive(TheGlobals->wars, [&](War* war) {
    // The walk can't be left early from inside the callback, so once refused is set the remaining
    // wars are passed over.
    if (refused || !war) return;
    const CountryGroup* a = war->GetAttackers();
    const CountryGroup* d = war->GetDefenders();
    const CountryGroup* opposing = nullptr;
    if (a && a->GetMembers().Contains(proposer))
      opposing = d;
    else if (d && d->GetMembers().Contains(proposer))
      opposing = a;
    if (!opposing) return;
    double sum = 0.0;
    int32_t count = 0;
    ForEachLive(opposing->GetMembers(), [&](uint32_t m) {
      if (refused) return;
      if (c.IsAlliedWith(m)) {
        refused = true;
        return;
      }
      const GameDate& warDate = c.war_dates[m % kCountryCount];
      // Counts calendar months and ignores the day. From November 1939 to February 1941 it is 2 +
      // 12 * 2 - 11 = 15, below 18, so the alliance is refused.
      const int32_t months = (today.month + 12 * (today.year - warDate.year)) - warDate.month;
      if (months < 18) {
        refused = true;
        return;
      }
      if (!c.IsAtWarWith(m)) {
        sum += c.GetWarDesire(m);
        ++count;
      } else {
        w += 200.0;
      }
    });
    if (!refused && count > 0) w = (sum / count) * 0.25;
  });
  return !refused;
}

// The shared steps of the alliance offer and the join request.
int32_t EvaluateAlliance(const Country& c, uint32_t x, bool join) {
  // The outright refusals come first and return 0; only then is a score built up. An offer and a
  // join request take the same path with different weights.
  const Country* o = CountryOf(x);
  if (!o || x == c.GetIndex() || x == kRebelCountry || c.GetIndex() == kRebelCountry || c.IsAlliedWith(x) ||
      c.relations.IsAtWarWith(x))
    return 0;
  // This yes comes before neutrality, preferred enemy and master are looked at, so none of them
  // can overrule it.
  if (FoldsTo(o)) return 100;
  const AIPreferences* prefs = c.ai_preferences;
  const float neutrality = prefs ? prefs->neutrality : 0.0f;
  const uint32_t enemy = c.GetPreferredEnemy();
  // Strong neutrality closes the door to offers only; a join request goes on to the next tests.
  if (!join && neutrality >= 150.0f) return 0;
  if (x == enemy) return 0;
  if ((prefs ? prefs->GetBefriendValue(x) : 0) < 1 && neutrality >= 100.0f) return 0;
  // A country with a master can deal with nobody but that master.
  if (c.GetMasterIndex() != 0 && c.GetMasterIndex() != x) return 0;
  double s = c.relations.Get(x).GetValue() * (join ? 0.5 : 2.0 / 3.0);
  // The range test is needed because GetPreferredEnemy can return its fallback 164 and not a
  // country it found.
  if (enemy < kCountryCount && o->neighbours[enemy]) s += 50.0;
  const int32_t dcat = CategoryDistance(*o, c);
  s -= (join ? 10.0 : 15.0) * dcat;
  // Distances above 2 count extra for an offer: 3 costs 45 + 15 = 60, while a join request loses
  // 30.
  if (!join && dcat > 2) s -= 5.0 * dcat;
  double w = 0.0;
  if (!WeighProposersWars(c, x, w)) return 0;
  if (w != 0.0 && LandDivisions(c) == 0) return 0;
  // Limits what the wars can do to the score: the 200 for one shared enemy counts as 80.
  w = std::clamp(w, -50.0, 80.0);
  s += w;
  if (join && c.IsAtWar() && w >= 0.0) s += 50.0;
  if (c.IsDemocratic()) s -= 2.0 * o->belligerence;
  if (c.GetMasterIndex() == x) s += 50.0;
  // A neutrality of 100 costs an offer 75 points but a join request only 10.
  s -= (join ? 0.1 : 0.75) * neutrality;
  if (o->GetMasterIndex() == c.GetIndex()) s += 90.0;
  const int32_t head = o->GetCabinetPersonality(0);
  if (head == 57 && !c.IsDemocratic())
    s += 25.0;
  else if (head == 58 && c.IsDemocratic())
    s += 15.0;
  const int32_t government = o->GetCabinetPersonality(1);
  if (government == 71 && dcat < 3)
    s += 25.0;
  else if (government == 74)
    s -= 10.0;
  // A slider at 3 costs 24 points; 5 or more costs nothing, and max keeps it from becoming a
  // bonus.
  if (!join) s -= std::max(0, (5 - c.GetDomesticSlider(6)) * 12);
  return Clamp100(s);
}

}  // namespace

int32_t Country::EvaluateAllianceOffer(uint32_t proposer) const { return EvaluateAlliance(*this, proposer, false); }

int32_t Country::EvaluateJoinRequest(uint32_t proposer) const { return EvaluateAlliance(*this, proposer, true); }

// Members of a faction refuse, while any other alliance only costs 20 points. Relations weigh
// little, 100 giving 10 points, so without the 100 for a master the preferences matter as much.
int32_t Country::EvaluateNonAggressionOffer(uint32_t proposer) const {
  const Country* o = CountryOf(proposer);
  if (!o) return 0;
  if (FoldsTo(o)) return 100;
  if (GetMasterIndex() != 0 && GetMasterIndex() != proposer) return 0;
  if (proposer == GetPreferredEnemy()) return 0;
  if (alliance && alliance->IsFaction()) return 0;
  double s = relations.Get(proposer).GetValue() * 0.1;
  if (GetMasterIndex() == proposer) s += 100.0;
  if (ai_preferences)
    s += 0.1 * ai_preferences->GetProtectValue(proposer) + 0.1 * ai_preferences->GetBefriendValue(proposer);
  if (alliance) s -= 20.0;
  return Clamp100(s);
}

int32_t Country::EvaluateTerritoryDemand(uint32_t proposer) const {
  const Country* o = CountryOf(proposer);
  if (!o) return 0;
  if (FoldsTo(o)) return 100;
  if ((GetMasterIndex() != 0 && GetMasterIndex() != proposer) || IsSameParentNation(proposer)) return 0;
  int32_t claimed = 0;
  ForEachLive(owned_provinces, [&](uint32_t id) {
    if (o->HasNationalProvince(id)) ++claimed;
  });
  double s = GetMasterIndex() == proposer ? 50.0 : 0.0;
  const float mine = GetSideStrength(false, nullptr);
  // A strength of zero or less is replaced by 0.1 so the division holds. Twice this country's
  // strength adds 50 points; a weaker proposer loses none.
  const double q = o->GetSideStrength(true, nullptr) / (mine > 0.0f ? mine : 0.1f);
  if (q > 1.0) s += (q - 1.0) * 50.0;
  if (!neighbours[proposer % kCountryCount]) s -= 50.0;
  // The middle setting 4 is neutral: 7 takes 30 points off and 1 adds 30.
  s -= (GetDomesticSlider(5) - 4) * 10.0;
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (other && other != o && other != this && other->relations.IsGuaranteeing(GetIndex())) s -= 10.0;
  }
  s -= claimed;
  // The cap comes before claim_acceptance is added, so that preference can still lift the answer
  // above 50.
  s = std::min(s, 50.0);
  // When the proposer has a national claim on everything this country owns, the score is held to
  // 10 before the preference is added.
  if (claimed == static_cast<int32_t>(owned_provinces.GetCount()) && s > 10.0) s = 10.0;
  return Clamp100((ai_preferences ? ai_preferences->claim_acceptance : 0) + s);
}

int32_t Country::EvaluateMilitaryAccessRequest(uint32_t proposer) const {
  const Country* o = CountryOf(proposer);
  if (FoldsTo(o)) return 100;
  if (GetMasterIndex() == proposer && proposer != 0) return 100;
  if (GetMasterIndex() != 0 || !o) return 0;
  // A computer-controlled proposer starts from a flat 50, while a player starts from a quarter of
  // the relation value and gains 20 if allied.
  double base = o->IsComputerControlled() ? 50.0 : relations.Get(proposer).GetValue() * 0.25;
  if (!o->IsComputerControlled() && IsAlliedWith(proposer)) base += 20.0;
  const float mine = GetStrength();
  // The strength ratio is capped at 5, so sheer power is worth at most 25 points.
  double s = base + 5.0 * std::min(o->GetStrength() / (mine > 0.0f ? mine : 0.1f), 5.0f);
  s -= 5.0 * CategoryDistance(*o, *this);
  s -= 0.75 * (ai_preferences ? ai_preferences->neutrality : 0.0f);
  if (IsDemocratic()) s -= 2.0 * o->belligerence;
  return Clamp100(s);
}

int32_t Country::EvaluateCoup(uint32_t target) const {
  const Country* t = CountryOf(target);
  if (!t) return 0;
  double s = (GetDifficultyModifier(this, 8) - GetDifficultyModifier(t, 8)) * 33.0 + 0.75 * t->dissent -
             belligerence - dissent;
  // An industrial lead helps little and a deficit hurts a lot: 100 ahead gives 4 points, 250 or
  // more gives the full 10, but the loss can reach 50.
  s += std::clamp(static_cast<int32_t>((ic - t->ic) * 0.04), -50, 10);
  if (t->IsAtWar()) s -= 50.0;
  if (t->alliance) {
    s -= 33.0;
    // Comes on top of the 33 for being in an alliance, so its leader is 99 points harder to
    // overthrow.
    if (t->alliance->GetLeader() == target) s -= 66.0;
  }
  // A modifier of 1.0 is neutral; 1.2 adds 20 points.
  s += (GetActionModifier(7, target) - 1.0) * 100.0;
  if (t->IsComputerControlled() && t->ai_preferences) s -= 9.0 * t->ai_preferences->GetResistanceValue(GetIndex());
  return static_cast<int32_t>(std::clamp(s, 0.0, 100.0));
}

uint32_t Country::GetPreferredEnemy() const {
  int64_t best = -100000;
  uint32_t answer = 164;
  // Asked for every candidate of every diplomatic decision: each country's ideology read once.
  const int32_t ownCategory = GetIdeologyCategory();
  const bool democratic = IsDemocraticIdeology(ownCategory);
  const int64_t farPenalty = IsMajorPower() ? 1500 : 3000;
  // One index k reads both CountryTable and the relation records, so the two must be equally long.
  static_assert(RelationTable::kCount == static_cast<uint32_t>(kCountryCount));
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (!other) continue;
    const int32_t otherCategory = other->GetIdeologyCategory();
    const Relation& r = relations.records[k];
    // Bad relations raise the score: a value of -100 gives 500, and ideologies two categories
    // apart add another 300.
    int64_t score = static_cast<int32_t>(r.GetValue() * -5.0f) + 150 * std::abs(ownCategory - otherCategory);
    if (democratic) score += IsDemocraticIdeology(otherCategory) ? -3000 : 500;
    if (r.war != 0) {
      uint32_t weight = 0;
      ForEachLive(other->units, [&](Unit* u) {
        if (u) weight += u->GetTransportWeight();
      });
      // An enemy already being fought gains 1000 plus the transport weight of its units, so larger
      // forces draw more attention.
      score += 1000 + weight;
    }
    if (!neighbours[k]) score -= farPenalty;
    if (ai_preferences) score += 30 * ai_preferences->GetCombatValue(k);
    // The strict comparison gives a tie to the lower index, so the same state gives the same
    // answer.
    if (score > best) {
      best = score;
      answer = k;
    }
  }
  return answer;
}
