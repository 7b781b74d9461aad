// The country's people and research: projects started, cancelled and moved up; teams put
// into slots, sent away and brought back; leaders replaced, promoted and killed; a
// minister's death and his replacement.
#include <string>
#include <strings.h>
#include <vector>

#include "country/Country.h"
#include "country/CountryEvents.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/RandomLeaders.h"
#include "world/LocalPlayerSide.h"
#include "world/Province.h"

namespace {

// Carries out the country's orders about research and people, each handler reading its record from
// an event and ignoring it when the objects named don't fit. A research project and its team point
// at each other, and starting, cancelling or replacing a team must keep both ends and the project
// list in step. Running projects' teams set the daily research cost. Leaders move between a unit
// and a country's pool, so a change touches the unit, the leader and the pools together. Objects
// that die are taken out of the lists first and deleted last.
constexpr int32_t kDeactivateEffect = 205;
constexpr uint32_t kRetiredStartYear = 2001;
constexpr uint32_t kRetiredEndYear = 2002;
constexpr int32_t kReplacementLoyalty = 3;
constexpr int32_t kReplacementPersonality = 53;
constexpr int32_t kReplacementStartYear = 1900;
constexpr uint32_t kBattleVictoryPoints = 2;  // the battle category of the base victory points
constexpr int32_t kLeaderLossPoints = 25;     // and a fallen leader's worth there, before his rank

// A cast of a null pointer gives null, so an id that names nothing and an id of another kind of
// object both end as null, and callers need one check.
TechTeam* FindTeam(const TypedId& id) { return dynamic_cast<TechTeam*>(FindObject(id)); }
Minister* FindMinister(const TypedId& id) { return dynamic_cast<Minister*>(FindObject(id)); }

// The technologies a technology's research switches off.
std::vector<uint32_t> DeactivatedBy(const TechApplication* technology) {
  // A null technology gives an empty list, so starting or cancelling a project without one simply
  // switches nothing off or on.
  std::vector<uint32_t> ids;
  if (!technology) return ids;
  for (const ListNode<EventCommand*>* n = technology->effects.commands.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->type == kDeactivateEffect)
      ids.push_back(static_cast<uint32_t>(n->value->which));
  return ids;
}

// Names are compared without regard to case, and a null minister matches nobody, so callers may
// pass the result of a failed lookup.
bool SameName(const Minister* a, const std::string& name) { return a && strcasecmp(a->GetName(), name.c_str()) == 0; }

}  // namespace

void Country::UpdateResearchSpeed() {
  // The sum is rebuilt from zero each time, so calling this twice does no harm. Two projects whose
  // teams cost 3 and 4 a day give 7; a project without a team adds nothing.
  money_on_research = 0.0f;
  for (const ListNode<RegisteredObject*>* n = research_projects.GetHead(); n; n = n->next)
    if (const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value))
      if (const TechTeam* team = project->GetTeam()) money_on_research += team->GetDailyCost();
}

int Country::OnStartProject(CKQEvent* event) {
  const auto* p = RecordOf<StartProjectPayload>(event);
  TechTeam* team = p ? FindTeam(p->team) : nullptr;
  // A team runs one project at a time and only for its own country. An id already in use means the
  // request was handled before or clashes with another object, and a second project must not take
  // it.
  if (!team || team->project || team->country != GetIndex() || FindObject(p->project)) return 3;
  auto* technology = dynamic_cast<TechApplication*>(FindReceiver(p->technology));
  auto* project = new ResearchProject(this);
  project->SetId(p->project);
  project->funded = 1;
  project->ongoing = 1;
  project->SetApplication(technology);
  project->SetTeam(team);
  // The link goes both ways: the busy check above and the cancelling in OnActivateTeam read it
  // from the team's side.
  team->project = project;
  research_projects.AddTail(project);
  // Each technology that this one rules out is switched off by an event run at once;
  // OnCancelProject takes the same ids out of deactivated_techs again.
  for (const uint32_t id : DeactivatedBy(technology)) {
    auto* off = new TechIdEvent(CKQEVT_DEACTIVATE_TECH, *GetTypedId());
    off->Record().technology = id;
    ExecEvent(off);
  }
  // The new project must already be in the list with its team set, or its cost would be left out
  // of the sum.
  UpdateResearchSpeed();
  return 3;
}

int Country::OnCancelProject(CKQEvent* event) {
  const auto* p = RecordOf<OrderIdPayload>(event);
  auto* project = p ? dynamic_cast<ResearchProject*>(FindObject(p->object)) : nullptr;
  // The list check keeps a country from cancelling a project that isn't its own.
  if (!project || !research_projects.Contains(project)) return 3;
  for (const uint32_t id : DeactivatedBy(project->GetApplication()))
    deactivated_techs.Remove(TypedId(kTechIdType, id));
  // The team is freed before the project is deleted; otherwise it would keep a pointer to freed
  // memory and OnStartProject would turn it away as busy.
  if (TechTeam* team = project->GetTeam()) team->project = nullptr;
  research_projects.Remove(project);
  delete project;
  return 3;
}

int Country::OnPrioProject(CKQEvent* event) {
  const auto* p = RecordOf<PrioProjectPayload>(event);
  RegisteredObject* project = p ? FindObject(p->project) : nullptr;
  if (!project || !research_projects.Contains(project)) return 3;
  // Taking the project out and adding it at the head moves it to first place while the others keep
  // their order: A, B, C with C chosen becomes C, A, B.
  research_projects.Remove(project);
  research_projects.AddHead(project);
  if (IsLocalPlayer())
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshTechnologyScreen();
  return 3;
}

int Country::OnActivateTeam(CKQEvent* event) {
  const auto* p = RecordOf<OrderIdPayload>(event);
  if (!p) return 0;
  // Slots run from 0 to 4, and a larger number falls on the last: 7 becomes 4.
  const int32_t slot = p->value > 4 ? 4 : static_cast<int32_t>(p->value);
  // The outgoing team's project is cancelled before the slot changes hands. Its id is copied into
  // the event, because OnCancelProject deletes the project itself.
  if (const TechTeam* old = FindTeam(GetResearchTeam(slot)); old && old->project) {
    auto* cancel = new OrderIdEvent(CKQEVT_CANCEL_PROJECT, *GetTypedId());
    cancel->Record().object = *old->project->GetTypedId();
    cancel->Record().value = 0;
    ExecEvent(cancel);
  }
  SetResearchTeam(slot, p->object);
  // The sum is taken after the cancelling, so the old team's cost is no longer in it.
  UpdateResearchSpeed();
  return 0;
}

int Country::OnSleepTeam(CKQEvent* event) {
  // The record is the one used for a minister's death; here its person field holds the team's id.
  const auto* p = RecordOf<KillMinisterPayload>(event);
  if (TechTeam* team = p ? FindTeam(p->person) : nullptr) {
    // A team is sent away by moving its years of service to 2001-2002 rather than by deleting it,
    // so OnWakeTeam can bring it back.
    team->startYear = kRetiredStartYear;
    team->endYear = kRetiredEndYear;
  }
  return 0;
}

int Country::OnWakeTeam(CKQEvent* event) {
  const auto* p = RecordOf<KillMinisterPayload>(event);
  if (TechTeam* team = p ? FindTeam(p->person) : nullptr) {
    team->endYear = kRetiredEndYear;
    // Service starts a year before the current one, so the team is already in its term: in 1940
    // the start becomes 1939.
    team->startYear = static_cast<uint32_t>(GetGameDate().year - 1);
  }
  return 0;
}

int Country::OnReplaceLeader(CKQEvent* event) {
  const auto* p = RecordOf<Size26Payload>(event);
  auto* unit = p ? dynamic_cast<Unit*>(FindObject(p->unit)) : nullptr;
  if (!unit || unit->owner != this) return 3;
  // A null leader id is a valid order: it leaves the unit without a leader.
  Leader* leader = p->leader.IsNull() ? nullptr : FindLeaderById(p->leader);
  if (leader && leader->countryIndex != GetIndex() && !leader->unit) return 3;  // another country's
  // A leader who commands another unit is pulled out of it first, so that no two units point at
  // the same man.
  if (leader && leader->unit && leader->unit != unit) {
    Unit* v = leader->unit;
    Country* home = v->GetController();
    if (home && v->leader && !home->leaders.Contains(v->leader)) home->leaders.AddTail(v->leader);
    v->SetLeader(nullptr);
    // The leader is now the pool's; taken out of it again below.
    leader->SetCountry(home);
    leader->SetUnit(nullptr);
  }
  // Nothing changes when the leader is already in place or when both are null, and the divisions
  // then keep their organisation.
  if (unit->leader == leader) return 3;
  if (Leader* current = unit->leader) {
    Country* home = unit->GetController();
    // The outgoing leader goes to the pool of the unit's controller, and the check keeps him from
    // being listed there twice.
    if (home && !home->leaders.Contains(current)) home->leaders.AddTail(current);
    current->SetUnit(nullptr);
  }
  unit->SetLeader(leader);
  if (leader) {
    leader->SetUnit(unit);
    // A leader at the head of a unit stands in no pool, so he is taken off every other country's
    // list and then off this one's.
    for (Country* c : CountryTable)
      if (c && c != this) c->leaders.Remove(leader);
    leaders.Remove(leader);
    leader->SetCountry(this);
  }
  // The change of command costs each division a fifth of its organisation: 50 becomes 40.
  if (CountryControllerTable[GetIndex()] != 0)
    for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) n->value->SetOrganisation(n->value->organisation * 0.8f);
  return 3;
}

int Country::OnPromoteLeader(CKQEvent* event) {
  const auto* p = RecordOf<PromoteLeaderPayload>(event);
  Leader* leader = p ? FindLeaderById(p->leader) : nullptr;
  // Only the country's own leader is promoted; the record's value is passed on as a yes or no.
  if (leader && leader->countryIndex == GetIndex()) leader->Promote(p->value != 0);
  return 3;
}

int Country::OnKillLeader(CKQEvent* event) {
  const auto* p = RecordOf<KillLeaderPayload>(event);
  Leader* leader = p ? FindLeaderById(p->leader) : nullptr;
  if (!leader || leader->countryIndex != GetIndex()) return 0;
  if (!units.IsEmpty() && leader->unit) {
    Unit* unit = leader->unit;
    // A leader who falls while his unit fights or bombards counts in the battle points.
    if (unit->IsInCombat() || !unit->currentCombat.IsNull())
      base_vp.AddPoints(kBattleVictoryPoints, static_cast<float>(kLeaderLossPoints + leader->rank));
    unit->SetLeader(nullptr);
    // Every battle of his unit forgets him, the bombardment it takes part in too: a side left
    // pointing at him would read him once he is gone.
    const auto forget = [leader](const TypedId& id) {
      if (Combat* battle = FindCombat(id)) {
        if (battle->attacker) battle->attacker->ReportLeaderKilled(leader);
        if (battle->defender) battle->defender->ReportLeaderKilled(leader);
      }
    };
    for (ListNode<TypedId>* n = unit->battles.GetHead(); n; n = n->next)
      if (!n->deleted) forget(n->value);
    if (!unit->currentCombat.IsNull()) forget(unit->currentCombat);
  } else if (leader->unit && leader->unit->leader == leader) {
    leader->unit->SetLeader(nullptr);
  }
  // A side may still be led by him from a battle his unit's list does not hold (a bombardment,
  // a battle of a unit he led before): none keeps him once he is gone.
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (Province* province = GetProvince(id); province && province->HasCombat())
      for (ListNode<Combat*>* b = province->combats->GetHead(); b; b = b->next)
        if (!b->deleted && b->value)
          for (CombatSide* side : {b->value->attacker, b->value->defender})
            if (side && side->leader == leader) side->ReportLeaderKilled(leader);
  leaders.Remove(leader);
  if (TheGlobals) TheGlobals->leaders.Remove(leader);
  delete leader;
  return 0;
}

int Country::OnKillMinister(CKQEvent* event) {
  const auto* p = RecordOf<KillMinisterPayload>(event);
  Minister* dead = p ? FindMinister(p->person) : nullptr;
  if (!dead || dead->ownerCountry != static_cast<int32_t>(GetIndex())) return 3;
  // The name is copied because it is needed for comparing after the minister's lists have changed.
  const std::string name = dead->GetName();
  // Collects each minister object to be deleted at the end. One person may have several under the
  // same name, and addGone lists an object once so it is never deleted twice.
  std::vector<Minister*> gone{dead};
  auto addGone = [&gone](Minister* m) {
    for (const Minister* g : gone)
      if (g == m) return;
    gone.push_back(m);
  };
  List<Minister*>* global = TheGlobals ? &TheGlobals->ministers : nullptr;
  if (global) global->Remove(dead);
  for (ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n;) {
    // The next node is read first, since RemoveNode may take the current one away.
    ListNode<MinisterRecord*>* next = n->next;
    Minister* m = n->deleted || !n->value ? nullptr : FindMinister(n->value->minister);
    if (m && SameName(m, name)) {
      addGone(m);
      delete n->value;
      minister_pool.RemoveNode(n);
      if (global) global->Remove(m);
    }
    n = next;
  }
  // The pool is already free of the dead man's records, so a successor picked here can't be one of
  // them. The first candidate for this very position who isn't dormant is taken.
  for (int32_t i = 0; i < kCabinetPositions; ++i) {
    Minister* holder = FindMinister(ministers[i]);
    if (!SameName(holder, name)) continue;
    TypedId chosen;
    for (const ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n && chosen.IsNull(); n = n->next)
      if (!n->deleted && n->value && n->value->position == static_cast<uint32_t>(i) &&
          !dormant_ministers.Contains(n->value->minister))
        chosen = n->value->minister;
    if (chosen.IsNull()) {
      // No candidate: a generated minister takes the post.
      auto* made = new Minister();
      // Every machine makes this minister: its id, and the name drawn with it, must agree.
      List<Minister*> none;
      const TypedId id = NewSharedMinisterId(global ? *global : none);
      made->SetId(id);
      made->ownerCountry = static_cast<int32_t>(GetIndex());
      made->SetName(GetRandomLeaderName(GetIndex(), id.id).c_str());
      made->position = i;
      made->SetLoyalty(kReplacementLoyalty);
      made->SetPersonality(kReplacementPersonality);
      made->cabinets.AddTail(0);
      made->year = kReplacementStartYear;
      made->SetIdeology(GetIdeologyCategory());
      made->SetPicture("unknown");
      chosen = *made->GetTypedId();
      // The generated minister gets a pool record and a place in the global list like any other
      // before the change event names him.
      minister_pool.AddTail(new MinisterRecord{chosen, static_cast<uint32_t>(i)});
      if (global) global->AddTail(made);
    }
    // Every machine runs this death: the change is made here, not sent again.
    ExecEvent(new EventMinister(CKQEVT_CHANGE_MINISTER, *GetTypedId(), static_cast<uint32_t>(i), chosen, 1));
    if (global) global->Remove(holder);
    addGone(holder);
  }
  // The change put the dead back on the candidate list: they leave it for good.
  for (ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n;) {
    ListNode<MinisterRecord*>* next = n->next;
    if (!n->deleted && n->value)
      for (const Minister* g : gone)
        if (n->value->minister == *g->GetTypedId()) {
          delete n->value;
          minister_pool.RemoveNode(n);
          break;
        }
    n = next;
  }
  // Deleting comes last because the pass above still reads the ids of these ministers.
  for (Minister* m : gone) {
    if (global) global->Remove(m);
    delete m;
  }
  return 3;
}
