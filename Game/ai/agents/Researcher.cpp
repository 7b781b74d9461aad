/*
 * Picks technologies for free research slots and posts the requests that start them. Activation
 * and the ticks both run ChooseResearch, which rebuilds the goals from the preferences, counts
 * size and known technologies per area, then pairs the best-scoring candidate with the best idle
 * team until slots, candidates or teams run out. Score reads the goals, so they must be rebuilt
 * before it is called.
 */
#include "ai/agents/Researcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Identity.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/SessionState.h"

namespace {

bool Has(const std::vector<TypedId>& list, const TypedId& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void Researcher::Activate() {
  CAIAgent::Activate();
  ChooseResearch();
  ScheduleTick(1, 0);
}

void Researcher::NotifyTick(int) {
  TraceTick("researcher");
  // With this rule off the method returns before scheduling, so the chain of ticks ends here.
  if (!GameRules.technology) return;
  ChooseResearch();
  ScheduleTick(1, 0);
}

void Researcher::AddGoal(const TypedId& id) {
  if (!country) return;
  if (country->GetKnownTechs()->Contains(id) || country->GetDeactivatedTechs()->Contains(id) || Has(goals, id))
    return;
  // Stored before the prerequisites are visited, so a technology reached twice, or through a
  // cycle, stops at the check above. Alternatives in orRequired all become goals, not just one of
  // them.
  goals.push_back(id);
  if (const TechApplication* technology = FindTechApplication(id)) {
    for (const ListNode<TypedId>* n = technology->required.GetHead(); n; n = n->next)
      if (!n->deleted) AddGoal(n->value);
    for (const ListNode<TypedId>* n = technology->orRequired.GetHead(); n; n = n->next)
      if (!n->deleted) AddGoal(n->value);
  }
}

float Researcher::Score(const TechApplication& t, float size, float known) const {
  const AIPreferences* prefs = country ? country->ai_preferences : nullptr;
  // An out-of-range category counts as area 0; ChooseResearch uses the same fallback when it picks
  // size and known.
  const uint32_t area = t.category < static_cast<uint32_t>(kTechAreaCount) ? t.category : 0;
  float s = prefs ? prefs->technology[area] : 1.0f;
  // Written as a negation so that a NaN weight is rejected too. The 0 returned can't beat the
  // starting bestScore of 0.
  if (!(s > 0.0f)) return 0.0f;
  // Nothing known of the area: it goes first (the largest finite score keeps ties in order).
  s = known > 0.0f ? s * size / known : std::numeric_limits<float>::max() / 1024.0f;
  const TypedId& id = *t.GetTypedId();
  if (country->GetBlueprints()->Contains(id)) s *= 5.0f;
  // Years ahead of the game date: 1 divides the score by 12, 2 by 22, 3 by 95. Technologies that
  // are due or overdue keep their full score.
  const int32_t d = static_cast<int32_t>(t.year) - GetGameDate().year;
  if (d > 2)
    s /= 30.0f * static_cast<float>(d) + 5.0f;
  else if (d >= 1)
    s /= 10.0f * static_cast<float>(d) + 2.0f;
  // The bonuses multiply: a preferred goal with a blueprint gets 5 * 2 * 2 = 20 times its score,
  // which stays finite even from the largest value above.
  if (prefs && Has(prefs->GetPreferredTechs(), id)) s *= 2.0f;
  if (Has(goals, id)) s *= 2.0f;
  return s;
}

void Researcher::ChooseResearch() {
  if (!country) return;
  Country& c = *country;
  const int32_t slots = c.GetResearchSlotCount();
  std::vector<int32_t> freeSlots;
  for (int32_t i = 0; i < slots && i < kResearchSlotCount; ++i) {
    // A slot is free when it has no team or its team has no project.
    const auto* team = dynamic_cast<const TechTeam*>(FindObject(c.team_slots[i]));
    if (!team || !team->project) freeSlots.push_back(i);
  }
  if (freeSlots.empty()) return;
  bool idle = false;
  // Without an idle, available team nothing could start, so the costlier scoring below is skipped.
  for (const ListNode<RegisteredObject*>* n = c.research_teams.GetHead(); n && !idle; n = n->next)
    if (const auto* team = dynamic_cast<const TechTeam*>(n->deleted ? nullptr : n->value))
      idle = !team->project && team->IsAvailable();
  if (!idle) return;
  goals.clear();
  const AIPreferences* prefs = c.ai_preferences;
  if (prefs)
    for (const TypedId& goal : prefs->endgoals) AddGoal(goal);
  float size[kTechAreaCount], known[kTechAreaCount] = {};
  std::vector<TechApplication*> candidates;
  for (int32_t k = 0; k < kTechAreaCount; ++k) {
    const Technology* area = GetTechnologyArea(k);
    // The extra 1 keeps the size above zero even for a missing or empty area.
    size[k] = static_cast<float>(area ? area->applications.GetCount() : 0) + 1.0f;
  }
  for (const ListNode<TypedId>* n = c.GetKnownTechs()->GetHead(); n; n = n->next)
    if (const TechApplication* t = n->deleted ? nullptr : FindTechApplication(n->value);
        t && t->category < static_cast<uint32_t>(kTechAreaCount))
      known[t->category] += 1.0f;
  for (int32_t k = 0; k < kTechAreaCount; ++k)
    if (const Technology* area = GetTechnologyArea(k))
      for (const ListNode<TechApplication*>* n = area->applications.GetHead(); n; n = n->next) {
        TechApplication* t = n->deleted ? nullptr : n->value;
        if (!t || t->CheckResearchable(&c) != kResearchable) continue;
        if (prefs && Has(prefs->GetIgnoredTechs(), *t->GetTypedId())) continue;
        candidates.push_back(t);
      }
  std::vector<const TechTeam*> chosen;
  // Each round fills one slot. Researchability is checked again because the requests of earlier
  // rounds may have changed it.
  while (!candidates.empty() && !freeSlots.empty()) {
    TechApplication* best = nullptr;
    float bestScore = 0.0f;
    for (auto it = candidates.begin(); it != candidates.end();) {
      TechApplication* t = *it;
      if (t->CheckResearchable(&c) != kResearchable) {
        it = candidates.erase(it);
        continue;
      }
      const uint32_t a = t->category < static_cast<uint32_t>(kTechAreaCount) ? t->category : 0;
      const float s = Score(*t, size[a], known[a]);
      // Strictly greater, so the earlier candidate wins a tie.
      if (s > bestScore) {
        bestScore = s;
        best = t;
      }
      ++it;
    }
    if (!best) return;
    TechTeam* team = nullptr;
    float teamScore = 0.0f;
    for (const ListNode<RegisteredObject*>* n = c.research_teams.GetHead(); n; n = n->next) {
      auto* candidate = dynamic_cast<TechTeam*>(n->deleted ? nullptr : n->value);
      // The chosen list keeps a team from being picked twice, without relying on its project being
      // set already by the posted request.
      if (!candidate || candidate->project || !candidate->IsAvailable() ||
          std::find(chosen.begin(), chosen.end(), candidate) != chosen.end())
        continue;
      // Skill plus 10 for each component in a speciality of the team: skill 6 with two matches
      // gives 26 and beats skill 9 with one, 19.
      float s = candidate->skill;
      for (uint32_t i = 0; i < best->componentCount && i < static_cast<uint32_t>(kTechComponentSlots); ++i)
        if (const TechComponent* part = best->components[i];
            part && part->researchType < static_cast<uint32_t>(kResearchTypeCount) &&
            candidate->specialities[part->researchType])
          s += 10.0f;
      if (!team || s > teamScore) {
        team = candidate;
        teamScore = s;
      }
    }
    if (!team) return;
    chosen.push_back(team);
    const int32_t slot = freeSlots.front();
    freeSlots.erase(freeSlots.begin());
    c.PostActivateTeam(*team->GetTypedId(), static_cast<uint32_t>(slot));
    c.PostStartProject(*team->GetTypedId(), *best->GetTypedId());
    candidates.erase(std::find(candidates.begin(), candidates.end(), best));
    const uint32_t a = best->category < static_cast<uint32_t>(kTechAreaCount) ? best->category : 0;
    // Doubling the known count halves the area's later scores, which spreads projects over areas:
    // size 21 and known 4 give a factor of 5.25, then 2.625.
    known[a] *= 2.0f;
  }
}
