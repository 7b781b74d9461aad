// Leaders matched to units, promoted to keep the wanted ranks filled, and lost in the field.
#include <vector>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/CountryEvents.h"
#include "data/Globals.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

using namespace country_eval;

namespace {

// Scores leaders against units and turns the scores into requests for new commanders, promotions
// and losses. GetLeaderFit gives the number by which AssignLeaders compares candidates, first
// among free leaders and then, for computer players, among those already in the field.
// PromoteLeaders compares the leaders of each rank with the number wanted for the divisions and
// lets PromoteLeaderTo pick the person. No leader's post or rank is changed directly here: each
// decision goes out as a post or an event, so code that makes several choices in one pass must
// itself remember whom it has used.
enum Trait : int32_t {
  kDefensiveDoctrine = 1,
  kOffensiveDoctrine = 2,
  kWinterSpecialist = 3,
  kEngineer = 5,
  kPanzerLeader = 7,
  kCommando = 8,
  kOldGuard = 9,
  kSeawolf = 10,
  kSuperiorTactician = 12,
  kTankBuster = 14,
  kCarpetBomber = 15,
  kFleetDestroyer = 17,
};

// These numbers must match Leader::category, because PromoteLeaders sets the divisions counted by
// one against the leaders counted by the other.
int32_t UnitCategory(const Unit& u) { return u.IsNaval() ? 1 : u.IsAir() ? 2 : 0; }

bool IsControlledBy(const Unit& u, const Country* c) { return u.GetController() == c; }

// Leader::IsActive with the year read once for a walk over every leader.
bool IsActiveIn(const Leader& l, int32_t year) { return l.unit || (l.startYear <= year && !l.dormant); }

}  // namespace

float Country::GetLeaderFit(const Leader& leader, const Unit& unit) const {
  // Bonuses and factors apply in the order written, so a factor scales only what came before it.
  // The winter doubling touches skill alone, while the naval tripling and the halving further down
  // scale the whole sum.
  float fit = static_cast<float>(leader.skill);
  const Province* where = unit.GetProvince();
  if (leader.HasTrait(kWinterSpecialist) && where && (where->climate == 1 || where->climate == 2)) fit *= 2.0f;
  ForEachLive(unit.divisions, [&](Division* d) {
    if (!d) return;
    if (d->IsSubmarine() && leader.HasTrait(kSeawolf)) fit += static_cast<float>(d->model + 4);
    if (d->type == 5 || d->type == 4) {
      if (leader.HasTrait(kPanzerLeader)) fit += static_cast<float>(d->model + 4);
      if (leader.HasTrait(kOffensiveDoctrine)) fit += 2.0f;
    } else if (leader.HasTrait(kPanzerLeader)) {
      fit -= 2.0f;
    }
    if (d->brigadeType == 13 && leader.HasTrait(kEngineer)) fit += 2.0f;
    if (d->IsAirWing()) {
      const auto* wing = static_cast<const AirWing*>(d);
      if (leader.HasTrait(kTankBuster) && wing->GetHardAttack() > 1.0f) fit += 2.0f;
      if (leader.HasTrait(kCarpetBomber) && wing->GetStrategicAttack() > 1.0f) fit += 2.0f;
      if (leader.HasTrait(kFleetDestroyer) && wing->GetNavalAttack() > 1.0f) fit += 2.0f;
    }
    // Held ground suits a defender and wastes an attacker.
    if (d->locked || d->type == 9) {
      // The factor applies once per such division: a fit of 3 falls to 0.3 after one and to 0.03
      // after two.
      if (leader.HasTrait(kOffensiveDoctrine))
        fit *= 0.1f;
      else if (leader.HasTrait(kDefensiveDoctrine))
        fit += 5.0f;
    }
    // Each division costs a commando 1 point, so types 6 to 8 bring a net 4 and the others a net
    // loss.
    if (leader.HasTrait(kCommando)) {
      if (d->type >= 6 && d->type <= 8) fit += 5.0f;
      fit -= 1.0f;
    }
  });
  if (unit.IsNaval() && leader.HasTrait(kSuperiorTactician)) fit *= 3.0f;
  if (leader.HasTrait(kOldGuard)) fit *= 0.5f;
  float result;
  const bool leads = unit.leader == &leader;
  if ((leads && unit.IsCommandHQ()) || (leader.rank <= 1 && unit.HasHQ() && !unit.IsCommandHQ())) {
    result = fit * 50.0f + 2.0f;
  } else {
    // The nearer the unit's size is to the leader's limit, the better. With fit 4 and a limit of
    // 12, twelve divisions give 42 and nine give 4 / 4 + 1 = 2. Over the limit the fit no longer
    // counts: fourteen give 1 / 3.
    const int32_t n = static_cast<int32_t>(unit.divisions.GetCount());
    const int32_t m = leader.GetMaxDivisions();
    if (n == m)
      result = fit * 10.0f + 2.0f;
    else if (n < m)
      result = fit / static_cast<float>(m - n + 1) + 1.0f;
    else
      result = 1.0f / static_cast<float>(n - m + 1);
  }
  // Lower rank numbers are the higher ranks. Halving them here lets a junior of equal fit win a
  // land unit without a headquarters.
  if (unit.IsLand() && !unit.HasHQ() && leader.rank <= 1) result *= 0.5f;
  return result;
}

// Units are served in list order, each taking the best leader still free, so an earlier unit can
// take one who would suit a later unit better.
void Country::AssignLeaders() {
  const bool computer = IsComputerControlled();
  std::vector<Unit*> candidates;
  ForEachLive(units, [&](Unit* u) {
    if (!u || !IsControlledBy(*u, this) || u->divisions.IsEmpty()) return;
    u->leaderFit = 0.0f;
    if (u->leader) {
      // The player's commanders stay; only units without one are filled.
      if (!computer) return;
      // The extra 0.4 is a margin that a newcomer must beat. A commander with a limit of 3 over
      // five divisions scores 0.33 + 0.4 = 0.73, so a free leader needs more than that.
      u->leaderFit = GetLeaderFit(*u->leader, *u) + 0.4f;
      const bool tooFew = u->leader->GetMaxDivisions() < static_cast<int32_t>(u->divisions.GetCount());
      if (!tooFew && !(u->HasHQ() && !u->IsCommandHQ())) return;
    }
    u->leaderPriority = 32.0f;
    candidates.push_back(u);
  });
  // The free leaders matter only to a unit that wants one: most days none does.
  std::vector<Leader*> free;
  if (!candidates.empty())
    ForEachLive(leaders, [&](Leader* l) {
      if (l && l->IsActive() && !l->unit) free.push_back(l);
    });
  for (Unit* u : candidates) {
    float best = u->leaderFit;
    // The size of the list serves as the mark for nobody chosen.
    size_t chosen = free.size();
    for (size_t i = 0; i < free.size(); ++i) {
      if (!free[i]->CanCommand(u)) continue;
      const float fit = GetLeaderFit(*free[i], *u);
      if (fit > best) {
        best = fit;
        chosen = i;
      }
    }
    if (chosen == free.size()) continue;
    PostReplaceLeader(*GetTypedId(), *u->GetTypedId(), *free[chosen]->GetTypedId());
    // Taken out at once, so that the same leader is not also posted to a later unit.
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(chosen));
  }
  if (!computer) return;
  // Leaders posted in this pass are remembered, because the search goes by the units' present
  // commanders and could otherwise pick one for two headquarters.
  std::vector<Leader*> moved;
  ForEachLive(units, [&](Unit* h) {
    if (!h || !h->IsLand() || !h->HasHQ() || h->IsCommandHQ()) return;
    float best = 0.0f;
    Leader* chosen = nullptr;
    ForEachLive(units, [&](Unit* v) {
      if (!v || !v->IsLand() || !IsControlledBy(*v, this) || v->HasHQ() || !v->leader || v->leader->rank > 1) return;
      for (const Leader* m : moved)
        if (m == v->leader) return;
      const float fit = GetLeaderFit(*v->leader, *h);
      if (fit > best) {
        best = fit;
        chosen = v->leader;
      }
    });
    if (!chosen) return;
    PostReplaceLeader(*GetTypedId(), *h->GetTypedId(), *chosen->GetTypedId());
    moved.push_back(chosen);
  });
}

void Country::PromoteLeaders() {
  // The active leaders of each category by rank 0..2 and the divisions of each category's
  // units, counted for all three categories in one walk. A promotion changes what the
  // next category finds only once it has happened: the counts are taken again after one.
  struct Tally {
    int32_t count[3][3] = {};
    int32_t total[3] = {};
  };
  const int32_t year = GetGameDate().year;
  // Rank and category first: most leaders hold the lowest rank, and whether one is active is
  // read further into its record.
  const auto tally = [&](Tally& t, const Leader* l) {
    // The bounds on rank and category also protect the array indexes.
    if (l && l->rank >= 0 && l->rank <= 2 && l->category >= 0 && l->category < 3 && IsActiveIn(*l, year))
      ++t.count[l->category][l->rank];
  };
  const auto countUnits = [&](Tally& t) {
    ForEachLive(units, [&](Unit* u) {
      if (!u) return;
      tally(t, u->leader);
      t.total[UnitCategory(*u)] += static_cast<int32_t>(u->divisions.GetCount());
    });
  };
  const auto countAll = [&] {
    Tally t;
    countUnits(t);
    ForEachLive(leaders, [&](Leader* l) { tally(t, l); });
    return t;
  };
  const auto wanted = [&](const Tally& t, int32_t c, int32_t k) {
    const float ratio = ai_preferences ? ai_preferences->leader_ratio.ratio[c][k] : 0.0f;
    // The fraction is dropped: 50 divisions at a ratio of 0.05 want 2 leaders. Without preferences
    // nothing is wanted, so nobody is promoted.
    return static_cast<int32_t>(static_cast<float>(t.total[c]) * ratio);
  };
  // The divisions first: where they want no leader of any rank, no count can fall short and
  // the leaders are not read.
  Tally t;
  countUnits(t);
  bool wants = false;
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t k = 0; k < 3; ++k) wants = wants || wanted(t, c, k) > 0;
  if (!wants) return;
  ForEachLive(leaders, [&](Leader* l) { tally(t, l); });
  for (int32_t c = 0; c < 3; ++c) {
    bool asked = false;
    for (int32_t k = 0; k < 3; ++k) {
      // One promotion is asked for per rank and category however large the gap is, so a shortage
      // of three needs several calls.
      if (t.count[c][k] < wanted(t, c, k)) {
        PromoteLeaderTo(k, c);
        asked = true;
      }
    }
    if (asked && c < 2) t = countAll();
  }
}

// Candidates come from the rank just below, whose number is one higher.
void Country::PromoteLeaderTo(int32_t rank, int32_t category) {
  const int32_t year = GetGameDate().year;
  Leader* winner = nullptr;
  int32_t best = 0;
  auto consider = [&](Leader* l, int32_t comeBonus, int32_t waitBonus) {
    if (!l || l->category != category || l->rank != rank + 1) return;
    const bool come = rank >= 0 && rank < 4 && l->rankYear[rank] <= year;
    // The bonuses outweigh ordinary skill. A free leader of skill 2 whose year has come scores
    // 1002 and beats a land commander of skill 3 who is still waiting, at 13. On equal scores the
    // one seen later wins.
    const int32_t score = l->skill + (come ? comeBonus : waitBonus);
    if (!winner || score >= best) {
      winner = l;
      best = score;
    }
  };
  ForEachLive(units, [&](Unit* u) {
    if (u && u->IsLand()) consider(u->leader, 2000, 10);
  });
  ForEachLive(leaders, [&](Leader* l) {
    if (l && l->category == category && l->rank == rank + 1 && IsActiveIn(*l, year)) consider(l, 1000, 0);
  });
  // If the winner has no skill, nobody is promoted; no runner-up is tried.
  if (winner && winner->skill > 0) PostPromoteLeader(*GetTypedId(), winner, 1);
}

void Country::RollLeaderLosses() {
  if (!IsAuthority()) return;
  const float chance = TheGlobals ? TheGlobals->GetMiscCombat(59) : 0.0f;
  ForEachLive(units, [&](Unit* u) {
    if (!u || !u->leader) return;
    if (!u->IsInCombat() && u->currentCombat == kNullId) return;
    const float r = static_cast<float>(platform::AuthorityRand()) * (1.0f / 32767.0f);
    if (r >= chance) return;
    auto* event = new LeaderIdEvent(CKQEVT_KILL_LEADER, *GetTypedId());
    event->Record().leader = *u->leader->GetTypedId();
    ExecEventNetLocal(event);
  });
}
