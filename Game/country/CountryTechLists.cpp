// Technologies moving between the known, blueprint and deactivated lists, their effects run
// or undone, research sabotage and the merging of trade agreements.
#include <vector>

#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"
#include "rules/Treaty.h"
#include "world/LocalPlayerSide.h"

namespace {

// The technology the event's id at 14 names; none when no technology has it.
TechApplication* EventTechnology(const CKQEvent* event) {
  const auto* p = RecordOf<IntValuePayload>(event);
  return p ? FindTechApplication(TypedId(kTechIdType, p->value)) : nullptr;
}

// The id is taken as the payload gives it, with no check that a technology has it; an event
// without a payload yields the null id.
TypedId EventTechId(const CKQEvent* event) {
  const auto* p = RecordOf<IntValuePayload>(event);
  return p ? TypedId(kTechIdType, p->value) : kNullId;
}

}  // namespace

// Teams and projects point at each other, so both pointers are cleared before a team goes. The
// teams are gathered first because RemoveAll empties the list that names them.
void ReleaseResearchTeams(Country& country) {
  std::vector<TechTeam*> teams;
  for (ListNode<RegisteredObject*>* n = country.research_teams.GetHead(); n; n = n->next)
    if (auto* team = n->deleted ? nullptr : dynamic_cast<TechTeam*>(n->value)) teams.push_back(team);
  country.research_teams.RemoveAll();
  for (TechTeam* team : teams) {
    if (ResearchProject* project = team->project) project->team = nullptr;
    team->project = nullptr;
    // A team that the global list holds outlives this call and is merely detached; one found
    // nowhere there is deleted, as is each team when TheGlobals is null.
    if (!TheGlobals || !TheGlobals->techTeams.Contains(team)) delete team;
  }
}

// Matching projects are gathered before the removal, so the list does not change under the walk.
// The team is kept and its project pointer cleared, since it would otherwise point at the deleted
// project.
void EndResearchProjectsOf(Country& country, const TechApplication* technology) {
  std::vector<ResearchProject*> dropped;
  for (ListNode<RegisteredObject*>* n = country.research_projects.GetHead(); n; n = n->next)
    if (auto* project = n->deleted ? nullptr : dynamic_cast<ResearchProject*>(n->value))
      if (project->GetApplication() == technology) dropped.push_back(project);
  for (ResearchProject* project : dropped) {
    if (TechTeam* team = project->GetTeam()) team->project = nullptr;
    country.research_projects.Remove(project);
    delete project;
  }
}

void ResolveResearchTeams() {
  for (Country* country : CountryTable)
    if (country)
      for (ListNode<RegisteredObject*>* n = country->research_projects.GetHead(); n; n = n->next)
        if (auto* project = n->deleted ? nullptr : dynamic_cast<ResearchProject*>(n->value)) project->ResolveTeam();
}

// Puts the id in the blueprint list without running effects or touching research under way. An id
// already there or deactivated is left as it is, so repeated events add no duplicate.
int Country::OnGainTech(CKQEvent* event) {
  const TechApplication* technology = EventTechnology(event);
  if (!technology) return 3;
  const TypedId id = *technology->GetTypedId();
  // A known technology still becomes a blueprint: only the two other lists are looked at.
  if (!deactivated_techs.Contains(id) && !blueprints.Contains(id)) blueprints.AddTail(id);
  return 3;
}

// The known list is tested first so that a repeated event cannot run the effects twice. The
// authority alone runs them, while the list and the projects change wherever the event is handled.
int Country::OnStealTech(CKQEvent* event) {
  TechApplication* technology = EventTechnology(event);
  if (!technology) return 3;
  const TypedId id = *technology->GetTypedId();
  if (known_techs.Contains(id)) return 3;
  if (IsAuthority()) technology->effects.commands.Execute(this, nullptr, nullptr);
  known_techs.AddTail(id);
  EndResearchProjectsOf(*this, technology);
  return 3;
}

// The reverse of OnStealTech: effects are undone only for a technology that was known, so nothing
// is reverted that the list does not show as gained. The id then becomes a blueprint.
int Country::OnRemoveTech(CKQEvent* event) {
  TechApplication* technology = EventTechnology(event);
  if (!technology) return 3;
  const TypedId id = *technology->GetTypedId();
  if (!known_techs.Contains(id)) return 3;
  known_techs.Remove(id);
  blueprints.AddTail(id);
  if (IsAuthority()) technology->effects.commands.Revert(this, nullptr, nullptr);
  if (IsLocalPlayer()) {
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RebuildTechnologyTree();
    NotifyPlayerTexts(MessageTypeOfKey("REMOVETECH"), GetIndex(), {"", "", technology->GetName()}, 0);
  }
  return 3;
}

// The Contains test keeps a single entry per id, so the one Remove in the reactivating handlers is
// enough to lift it. The null id of an event without payload is not stored.
int Country::OnDeactivateTech(CKQEvent* event) {
  const TypedId id = EventTechId(event);
  if (!id.IsNull() && !deactivated_techs.Contains(id)) deactivated_techs.AddTail(id);
  return 3;
}

int Country::OnReactivateTech(CKQEvent* event) {
  const TypedId id = EventTechId(event);
  if (deactivated_techs.Contains(id)) deactivated_techs.Remove(id);
  return 3;
}

int Country::OnActivateTech(CKQEvent* event) {
  deactivated_techs.Remove(EventTechId(event));
  return 3;
}

// Every machine picks the same project: the index derives from the game hour and the
// country, not from the game's generator, whose state differs between host and clients.
int Country::OnResearchSabotaged(CKQEvent*) {
  std::vector<ResearchProject*> projects;
  for (ListNode<RegisteredObject*>* n = research_projects.GetHead(); n; n = n->next)
    if (auto* project = n->deleted ? nullptr : dynamic_cast<ResearchProject*>(n->value)) projects.push_back(project);
  // Leaving here also keeps the modulo below from dividing by zero.
  if (projects.empty()) return 0;
  // With 1000 hours, country 7 and three projects, 1007 % 3 is 2, so the third project is hit. The
  // list must hold the projects in the same order on each machine for the picks to agree.
  const auto r = static_cast<uint32_t>(GetGameDate().ToHours()) + GetIndex();
  ResearchProject* project = projects[r % projects.size()];
  const TechApplication* technology = project->GetApplication();
  const uint32_t count = technology ? technology->componentCount : 0;
  for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(kTechComponentSlots); ++i)
    project->SetProgress(static_cast<int32_t>(i), 0.0f);
  return 3;
}

// Folds the requester's trade agreements into one per partner of this country: the first in list
// order survives and absorbs the later ones.
int Country::OnMergeTrade(CKQEvent* event) {
  const auto* p = RecordOf<DiplomaticRequestPayload>(event);
  List<Treaty*>* treaties = GetTreatyList();
  if (!p || !treaties) return 3;
  const Country* a = GetCountryByIndex(static_cast<int32_t>(p->target));
  const Country* b = GetCountryByIndex(static_cast<int32_t>(p->requester));
  const auto party = [](uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); };
  std::vector<Treaty*> byPartner(kCountryCount, nullptr);
  std::vector<Treaty*> merged;
  for (ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next) {
    Treaty* t = n->deleted ? nullptr : n->value;
    if (!t || t->type != Treaty::kTrade) continue;
    const Country* first = party(t->first);
    const Country* second = party(t->second);
    if (first != b && second != b) continue;
    // When the target resolves to no country this test drops out, and the requester's agreements
    // with any partner are considered.
    if (a && first != a && second != a) continue;
    // The partner is the side that is not this country, whichever way round the treaty is stored:
    // for country 5, both 5/9 and 9/5 give 9.
    const uint32_t partner = t->first == GetIndex() ? t->second : t->first;
    if (partner >= static_cast<uint32_t>(kCountryCount)) continue;
    if (!byPartner[partner]) {
      byPartner[partner] = t;
    } else {
      byPartner[partner]->Merge(*t);
      merged.push_back(t);
    }
  }
  // Removal waits until the walk is over, because the walk reads the same treaty list.
  for (Treaty* t : merged) {
    // The parties' own lists of agreements would otherwise keep the deleted one.
    for (const uint32_t c : {t->first, t->second})
      if (Country* country = party(c)) country->trade_treaties.Remove(t);
    RemoveTreaty(t);
  }
  return 3;
}

int Country::OnDetectUnits(CKQEvent*) { return 3; }
