// The King's side of land defence: its garrison plan, the countries it watches as targets,
// the ally it helps, and the armies lent between countries (taken back, lent out, brought
// home).
#include <algorithm>
#include <vector>

#include "ai/agents/AITransportMinister.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/Garrison.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using garrison::ForEachLive;

namespace {

int Divisions(const Unit* unit) { return unit ? static_cast<int>(unit->divisions.GetCount()) : 0; }

bool Listed(const std::vector<uint32_t>& list, uint32_t index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

// A missing improvement counts as level zero, so GetProvinceValue can add naval and air bases
// without checking for them.
float Level(const ProvinceImprovement* improvement) { return improvement ? improvement->currentLevel : 0.0f; }

}  // namespace

// The plan is stored in garrison and linked to this King in both directions before Activate runs,
// so it starts with its parent already set.
void King::CreateGarrison() {
  auto* plan = new Garrison(this);
  garrison = plan;
  plan->SetParent(this);
  AddChild(plan);
  plan->Activate();
}

// Adds up the land divisions whose owner passes HasCountryValue, then returns half, rounded down
// but never below 1 for an existing area: 7 divisions give 3, while 1 or none gives 1. Only a null
// area yields 0.
int King::CountHostileDivisions(const Area* area) const {
  if (!area) return 0;
  int sum = 0;
  ForEachLive(area->provinces, [&](Province* p) {
    if (UnitStack* units = p->GetUnits())
      ForEachLive(*units, [&](Unit* u) {
        if (u->IsLand() && u->owner && HasCountryValue(u->owner->GetIndex())) sum += Divisions(u);
      });
  });
  return std::max(1, sum / 2);
}

// Victory points dominate the weighted sum: 2 points and a level 3 naval base give 200 + 30 = 230
// before industry and resources are added.
float King::GetProvinceValue(const Province* p) const {
  if (!p) return 0.0f;
  return 100.0f * static_cast<float>(p->points) + 10.0f * Level(p->GetNavalBase()) + 10.0f * Level(p->GetAirBase()) +
         20.0f * p->GetIndustry() + 10.0f * (p->oil + p->rare_materials) + 2.0f * p->metal + p->energy;
}

// Returns the first match, not the best one: allies are tried in country index order, and their
// areas in tracked order. It yields null outside a war or an alliance.
CountryArea* King::FindExpeditionaryTarget() {
  if (!country || !country->IsAtWar() || !country->alliance) return nullptr;
  const AIPreferences* prefs = country->ai_preferences;
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    Country* ally = CountryTable[i];
    if (!ally || ally == country || !country->GetRelationFlag37(i) || !ally->IsComputerControlled()) continue;
    if (prefs && Listed(prefs->no_exp_forces_to, i)) continue;
    CountryArea* found = nullptr;
    ForEachLive(ally->tracked_objects, [&](const void* o) {
      CountryArea* area = TrackedArea(o);
      // ForEachLive keeps walking after a match, so the test on found is what preserves the first
      // area.
      if (!found && area->hub > 0 && area->BordersWarEnemy() && GetAreaLandBalance(area) > 0) found = area;
    });
    if (found) return found;
  }
  return nullptr;
}

// ---- Lent armies

int King::GetExpeditionaryLimit() const {
  // Without preferences the share is 0.66, so 50 land divisions allow 33.
  const float ratio = country && country->ai_preferences ? country->ai_preferences->exp_force_ratio : 0.66f;
  return country_eval::RoundHalfToEven(ratio * static_cast<float>(landDivisionTotal));
}

void King::TakeBackExpeditionaryUnits() {
  if (!country) return;
  const int limit = GetExpeditionaryLimit();
  std::vector<Unit*> borrowed;
  // Works on a copy because the loop below removes entries from expeditionaryUnits.
  ForEachLive(expeditionaryUnits, [&](Unit* u) { borrowed.push_back(u); });
  for (Unit* u : borrowed) {
    // Lent: another country owns it now, this one still controls it.
    Country* holder = u->owner;
    // Armies at sea, in combat or retreating are passed over and stay listed, so a later call can
    // judge them again.
    if (u->location == 0 || u->GetCarrier() || u->IsInCombat() || u->retreat || !holder || holder == country)
      continue;
    const bool linked = holder->GetMasterIndex() == country->GetIndex() ||
                        country->GetMasterIndex() == holder->GetIndex() ||
                        (holder->IsAtWar() && country->GetRelationFlag37(holder->GetIndex()));
    bool defended = true;
    if (const Province* at = u->GetProvince(); at && at->area_object)
      if (const CountryArea* area = const_cast<Area*>(at->area_object)->AsCountryArea(); area && area->group) {
        const uint32_t defender = area->group->ChooseLeadCountry(country);
        const Country* d = defender < static_cast<uint32_t>(kCountryCount) ? CountryTable[defender] : nullptr;
        // An area group with no valid lead country counts as defended; a lead other than the
        // army's owner does not.
        defended = !d || d == holder;
      }
    // The weight is tested as if this army had already gone. With a limit of 10 and a weight of
    // 14, a first army of 3 leaves 11 and is returned; a second would leave 8 and is kept.
    if (linked && expeditionaryWeight - Divisions(u) <= limit && defended) continue;
    if (u->IsMoving()) u->Stop();
    u->mission.IssueNoMission(u);
    country->PostReturnUnitControl(u);
    expeditionaryUnits.Remove(u);
    // Lowering the weight inside the loop lets the next army be judged against the reduced total.
    expeditionaryWeight -= Divisions(u);
  }
}

void King::TurnOverUnits() {
  if (!country) return;
  const int limit = GetExpeditionaryLimit();
  const AIPreferences* prefs = country->ai_preferences;
  std::vector<LandUnit*> own;
  ForEachLive(country->units, [&](Unit* u) {
    if (u->IsLand()) own.push_back(static_cast<LandUnit*>(u));
  });
  for (LandUnit* u : own) {
    Province* p = u->GetProvince();
    Country* c = p ? p->controller : nullptr;
    auto* agent = dynamic_cast<CAIAgent*>(u->GetAIAgent());
    if (!c || c == country || !agent || (!agent->IsGarrison() && !agent->IsKing()) || u->HasLockedDivision() ||
        u->IsMoving() || u->retreat || u->GetCarrier() || u->location == 0 ||
        std::find(lentUnits.begin(), lentUnits.end(), *u->GetTypedId()) != lentUnits.end())
      continue;
    const uint32_t ci = c->GetIndex();
    const bool friendly = country->GetRelationFlag37(ci);
    const bool stay = !country->relations.Get(ci).war && !friendly;
    if (!friendly) {
      if (stay) BringHome(u);
      continue;
    }
    if (agent->IsTransportMinister()) continue;
    const CountryArea* area = p->GetCountryArea();
    const AreaGroup* group = area ? area->group : nullptr;
    if (!group) {
      BringHome(u);
      continue;
    }
    const uint32_t chosen = group->ChooseLeadCountry(country);
    if (!u->HasGarrison() && chosen != country->GetIndex() && group->BordersWarEnemy()) {
      Country* d = chosen < static_cast<uint32_t>(kCountryCount) ? CountryTable[chosen] : nullptr;
      if (!d) {
        if (stay) BringHome(u);
        continue;
      }
      if ((prefs && Listed(prefs->no_exp_forces_to, chosen)) || Divisions(u) + expeditionaryWeight > limit ||
          d->dont_want_exp_forces[country->GetIndex()] != 0) {
        BringHome(u);
        continue;
      }
      country->PostSetUnitControl(u, d);
      expeditionaryWeight += Divisions(u);
      if (stay) BringHome(u);
      continue;
    }
    Front* holding = nullptr;
    if (chosen == country->GetIndex())
      for (ListNode<Front*>* n = fronts.GetHead(); n && !holding; n = n->next)
        if (Front* front = n->deleted ? nullptr : n->value; front && front->FindProvince(p->GetId())) holding = front;
    // A front refuses an army with a garrison division: that one goes home.
    if (holding && HandOverUnit(holding, u) && u->GetAIAgent() == holding) continue;
    BringHome(u);
  }
}

// Picks the nearest province in the country's tracked areas, and separately the nearest coastal
// one, then tries land before sea. If neither route works, the army gets no order.
void King::BringHome(LandUnit* u) {
  if (!u || !country) return;
  const Area* from = u->GetProvince() ? u->GetProvince()->area_object : nullptr;
  Province* home = nullptr;
  Province* landing = nullptr;
  float bestHome = 1000000.0f, bestLanding = 1000000.0f;
  ForEachLive(country->tracked_objects, [&](const void* o) {
    const CountryArea* area = TrackedArea(o);
    const bool near = from && area->FindLink(from);
    ForEachLive(area->provinces, [&](Province* q) {
      float d = GetProvinceDistance(q->GetId(), u->location);
      // The bonus favours areas linked to the one the army stands in: a linked province at
      // distance 300 scores -700 and beats an unlinked one at 50. It applies to the landing choice
      // too.
      if (near) d -= 1000.0f;
      if (d < bestHome) {
        bestHome = d;
        home = q;
      }
      if (q->coastal && d < bestLanding) {
        bestLanding = d;
        landing = q;
      }
    });
  });
  if (!home) return;
  LandPathStrategy path;
  // The path found here only proves that home can be reached by land; the redeploy order is given
  // just the destination.
  if (PathFinder::FindPath(path, u, u->GetProvince(), home)) {
    country->PostRedeployUnit(u, static_cast<uint16_t>(home->GetId()));
    return;
  }
  if (landing && landing->GetId() != u->location && u->IsAvailableToAI()) ShipUnitTo(u, static_cast<int>(landing->GetId()), false);
}
