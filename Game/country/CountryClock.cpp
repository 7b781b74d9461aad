// The country clock: what a country does by itself each frame, hour, day, month and year, and
// the research step the day posts. Every machine runs the same steps on the same data; what
// changes the world for the others is asked for on the authority only.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/Prefetch.h"
#include "core/UserSettings.h"
#include "country/AIObject.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/ScriptedEventHooks.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/SoundInterface.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/CostTables.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

constexpr int32_t kHeadOfState = 0;
constexpr int32_t kPowerHungryDemagogue = 57;
constexpr int32_t kBarkingBuffoon = 58;
constexpr int32_t kTechFinishedSound = 32;
constexpr int32_t kTechFinishedMessage = 8;
constexpr int32_t kSupplyKind = 5;

}  // namespace

// ---- The game moment's steps: run with the hour, before its handlers, so every machine
// takes them at the same game time (a frame comes at a different moment on each machine).
void Country::RunGameMomentSteps() {
  ChooseReplacementCapital();
  if (!IsAtWar())
    lastpeace = GetGameDate();
  else
    war_date = GetGameDate();
  for (int32_t slot = GetResearchSlotCount(); slot < 5; ++slot) team_slots[slot] = kNullId;
  if (const uint32_t master = GetMasterIndex(); master != 0)
    if (const Country* m = GetCountryByIndex(static_cast<int32_t>(master)))
      belligerence = std::max(m->belligerence, 0.0f);
  if (!IsRegularCountryIndex(GetIndex())) return;
  if (owned_provinces.IsEmpty()) {
    // The country is dissolved; nothing of it runs after this.
    AnnexCountry(GetIndex(), 0, 0);
    return;
  }
  const Province* seat = ::GetProvince(capital);
  if (seat && seat->owner == this) return;
  uint32_t best = 0;
  int32_t bestScore = 0;
  for (const ListNode<uint32_t>* n = owned_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : ::GetProvince(n->value);
    if (!p || p->controller != this) continue;
    const int32_t score = static_cast<int32_t>(static_cast<float>(p->manpower) + 0.1f * p->GetInfrastructure() +
                                               p->GetBaseIndustry());
    if (best == 0 || score > bestScore) {
      best = p->GetId();
      bestScore = score;
    }
  }
  if (best != 0) capital = current_capital = best;
}

int Country::OnTimerTickLoop(CKQEvent* event) {
  for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next)
    if (!u->deleted && u->value && u->value->HandleEvent(event) != 0) break;
  return 0;
}

void Country::PrefetchProductionFigures(int step) const {
  if (step == 0) {
    AskForLines(&developments, sizeof developments);
    AskForLines(&production_pass, sizeof production_pass);
    AskForLines(&division_figures, sizeof division_figures);
    AskForLine(&policy);
    AskForLine(&capital);
    // The game moment's steps ask whether any province is left.
    AskForLines(&owned_provinces, sizeof owned_provinces);
    return;
  }
  if (step == 1) {
    if (!production_pass.Prefetch()) return;
    // What the figures are made of besides: the policy's factor, the convoy and building
    // modifiers, and for divisions the cabinet.
    if (policy) AskForLine(&policy->sliders[3]);
    AskForLine(&building_prod_mod[0]);
    AskForLine(&convoy_prod_mod);
    if (!production_pass.HasReadOrders()) return;
    division_figures.Prefetch(*this);
    AskForLine(&ministers[0]);
    AskForLine(&ministers[kCabinetPositions / 2]);
    AskForLine(&ministers[kCabinetPositions - 1]);
    // A division order in work draws supplies through the capital, from the stockpile.
    if (const Province* seat = ::GetProvince(capital)) {
      AskForLine(&seat->controller);
      AskForLine(&seat->area_object);
    }
    AskForLine(&supplies);
    AskForLine(&supplies_consumed);
  } else if (production_pass.HasReadOrders()) {
    // The capital's area, which the draws ask for their source.
    if (const Province* seat = ::GetProvince(capital); seat && seat->area_object) {
      AskForLines(seat->area_object, sizeof(CountryArea));
    }
  }
}

void Country::UpdateProductionFigures() {
  // Asked at the first draw; nothing in the pass moves the capital.
  uint32_t supplyProvince = 0;
  bool supplyKnown = false;
  const bool computer = IsComputerLed();
  const uint8_t writer = computer ? 2 : 1;
  BuildFigurePass figures(*this, division_figures);
  for (ProductionPassIndex::Entry& e : figures.EntriesToWalk(production_pass, developments, writer)) {
    Development* order = e.order;
    const BuildKind kind = e.kind;
    float days = 0.0f, cost = 0.0f;
    if (kind == BuildKind::kBuilding || kind == BuildKind::kConvoy) {
      figures.Get(kind, e.type, e.model, days, cost);
      // Nothing but this pass writes the figures of a listed order, and writing the same
      // ones again for the same writer changes nothing: the order is not read for them.
      const uint32_t dayBits = std::bit_cast<uint32_t>(days), costBits = std::bit_cast<uint32_t>(cost);
      if (e.writer == writer && e.days == dayBits && e.cost == costBits) continue;
      e.writer = writer;
      e.days = dayBits;
      e.cost = costBits;
    } else {
      if (kind == BuildKind::kDivision && order->progress > 0.0f) {
        float amount = 0.0f;
        if (const DivisionModel* values = GetDivisionValues(order->type)) amount += values->supplyconsumption;
        if (const DivisionModel* model = GetUnitModel(order->type, order->model))
          amount += model->supplyconsumption;
        if (IsNavalDivisionType(order->type)) amount *= 0.5f;
        if (!supplyKnown) {
          supplyProvince = GetSupplyCapital();
          supplyKnown = true;
        }
        DrawSupplies(amount, supplyProvince, 1);
      }
      figures.Get(kind, order->type, order->model, days, cost);
    }
    if (!computer) {
      order->days = static_cast<int32_t>(std::lround(days));
      order->cost = cost;
    } else {
      // A computer country keeps the best terms it was ever offered.
      if (static_cast<int32_t>(days) < order->days) order->days = static_cast<int32_t>(days);
      if (cost < order->cost) order->cost = cost;
    }
  }
  figures.Walked(production_pass, writer);
}

int Country::OnTimerHour(CKQEvent* event) {
  // The hour's production pass comes after the units' hour: its lines are asked for on the way.
  PrefetchProductionFigures(0);
  // The projects of teams in slots the IC no longer allows stop before the slots are cleared.
  const int32_t slots = GetResearchSlotCount();
  for (int32_t slot = slots; slot < 5; ++slot) {
    // The game moment clears these slots every hour: they are nearly always empty.
    if (team_slots[slot] == kNullId) continue;
    auto* team = dynamic_cast<TechTeam*>(FindObject(team_slots[slot]));
    if (!team || !team->project) continue;
    ResearchProject* project = team->project;
    team->project = nullptr;
    research_projects.Remove(project);
    delete project;
  }
  RunGameMomentSteps();
  if (annexed) return 0;
  if (convoy_replan) {
    const bool playerWants = IsLocalPlayer() && IsLocalPlayerInControl() && TheUserSettings &&
                             TheUserSettings->autoConvoyUpkeep != 0;
    // The computer's upkeep is decided on the machine with authority; the others get its requests.
    if (playerWants || (IsComputerLed() && IsAuthority())) MaintainConvoys();
    convoy_replan = 0;
  }
  // Control is rarely granted: one block compare settles that before a war is looked up.
  if (HasAnyReportingFlag())
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c)
      if (military_control[c] && IsAtWarWith(c)) military_control[c] = 0;
  PrefetchProductionFigures(1);
  // Units that leave the list while they take the hour are only marked, then purged.
  const bool wasLocked = units.IsLocked();
  units.Lock();
  for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next)
    if (!u->deleted && u->value && !u->value->ignoreEvents) u->value->HandleEvent(event);
  if (!wasLocked) units.Unlock();
  PrefetchProductionFigures(2);
  const uint32_t supplyProvince = GetSupplyCapital();
  for (ListNode<Division*>* d = division_pool.GetHead(); d; d = d->next)
    if (!d->deleted && d->value && !d->value->outOfSupply)
      DrawSupplies(d->value->GetDailySupplyConsumption(), supplyProvince, 1);
  UpdateProductionFigures();
  if (supplies < 0.0f) supplies = 0.0f;
  UpdateBorderStatistics();
  if (GetGameDate().hour == 0) {
    ApplyReinforcementAndUpgrades(true);
    RunAutomation(false);
  }
  return 0;
}

int Country::OnTimerDay(CKQEvent* event) {
  const GameDate today = GetGameDate();
  RecountDivisions();
  ic_energy_used = ic_rare_used = ic_metal_used = 0.0f;
  ApplyTradeRelations();
  if (IsAuthority() && (today.day + static_cast<int32_t>(GetIndex())) % 14 == 0) DailyRevoltPass();
  if (today.day % 7 == 0) UpdateMilitaryStrength();
  UpdateStockpiles();
  UpdateDailyIC();
  UpdateTransportCapacity();
  ConsumeICResources(consumer * static_cast<float>(ic));
  dissent = std::clamp(dissent + GetDailyDissentChange(), 0.0f, 100.0f);
  if (IsAuthority()) {
    // A land unit long overdue is put where it was going.
    std::vector<std::pair<TypedId, uint32_t>> overdue;
    for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next) {
      Unit* unit = u->deleted ? nullptr : u->value;
      if (!unit || !unit->IsLand() || !unit->IsMoving()) continue;
      GameDate due;
      unit->GetArrivalDate(due);
      due.AddDays(3);
      if (today.IsAfter(due)) overdue.emplace_back(*unit->GetTypedId(), unit->GetDestination());
    }
    // Queued: it runs after the new hour, as on the machines that receive it.
    for (const auto& [id, destination] : overdue) {
      auto* put = new ProvinceEvent(CKQEVT_SET_IN_PROVINCE, id);
      put->Record().provinceId = destination;
      put->Record().peaceful = 0;
      PostEventNetLocal(put);
    }
  }
  DeployDivisionPool();
  PlaceFinishedBuildings();
  GameDate next;
  GetNextNukeDate(next);
  if (!next.IsUndated() && today.IsNotBefore(next)) {
    ++nuke;
    nukedate = today;
  }
  if (GameRules.production) AdvanceProduction();
  if (GameRules.technology && !research_projects.IsEmpty()) {
    money_on_research = 0.0f;
    research_day = today;
    auto* step = new IntValueEvent(CKQEVT_TICK_PROGRESS, typedId);
    step->Record().value = static_cast<uint32_t>(today.ToHours() + static_cast<int32_t>(units.GetCount()) +
                                                 static_cast<int32_t>(GetIndex()));
    PostEventLocal(step);
  }
  UpdateReach();
  std::fill(std::begin(res_convoy_in), std::end(res_convoy_in), 0.0f);
  std::fill(std::begin(res_convoy_out), std::end(res_convoy_out), 0.0f);
  DeliverConvoys();
  supplies_need = GetResourceExpense(kSupplyKind);
  if (IsAuthority()) RunScriptedEventCheck(static_cast<int>(GetIndex()));
  relations.HandleEvent(event);
  return 0;
}

void Country::DeliverConvoys() {
  for (ListNode<RegisteredObject*>* n = convoys.GetHead(); n; n = n->next) {
    Convoy* convoy = n->deleted ? nullptr : AsConvoy(n->value);
    if (!convoy) continue;
    if (convoy->HasEnoughTransports()) {
      convoy->UpdateSourceProduction();
      convoy->DailyTransfer();
      continue;
    }
    if (!IsAuthority()) continue;
    if (convoy->HasNoRoute() || convoy->IsRouteBlocked()) {
      auto* ask = new ConvoyEvent(CKQEVT_CONVOY_REQ_PATH, kAllServersId);
      ask->Record().convoy = *convoy->GetTypedId();
      ask->Record().value = 1;
      PostEventByAuthority(ask);
    }
  }
}

int Country::OnTickProgress(CKQEvent* event) {
  const auto* record = RecordOf<IntValuePayload>(event);
  if (!record) return 0;
  const auto seed = static_cast<int32_t>(record->value);
  bool completed = false;
  int32_t position = 0;
  std::vector<ResearchProject*> done;
  for (ListNode<RegisteredObject*>* n = research_projects.GetHead(); n; n = n->next, ++position) {
    auto* project = n->deleted ? nullptr : dynamic_cast<ResearchProject*>(n->value);
    if (!project) continue;
    project->ongoing = 1;
    project->DailyProgress(seed + position, research_day);
    if (project->IsComplete()) done.push_back(project);
  }
  for (ResearchProject* project : done) {
    completed = true;
    TechApplication* technology = project->GetApplication();
    if (technology) {
      const TypedId id = *technology->GetTypedId();
      if (!known_techs.Contains(id)) known_techs.AddTail(id);
      blueprints.Remove(id);
      if (IsAuthority()) {
        technology->effects.commands.Execute(this, nullptr, nullptr);
      }
    }
    TechTeam* team = project->GetTeam();
    if (IsLocalPlayer()) {
      PlaySoundEffect(kTechFinishedSound);
      // No header argument: the rows and the log line take the technology, then the team.
      NotifyPlayerMessage(kTechFinishedMessage, GetIndex(), "", technology ? technology->GetName() : "",
                          team ? team->GetName() : "");
    }
    if (team) {
      team->project = nullptr;
      if (!team->IsAvailable())
        for (TypedId& slot : team_slots)
          if (slot == *team->GetTypedId()) slot = kNullId;
    }
    research_projects.Remove(project);
    delete project;
  }
  if (completed && IsLocalPlayer())
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshTechnologyScreen();
  // Once the teams are free again, the computer fills the slots.
  if (completed && IsAuthority() && IsComputerControlled())
    if (AIObject* king = GetKingAgent()) king->NotifyResearchCompleted();
  return 0;
}

int Country::OnTimerMonth(CKQEvent* event) {
  const Minister* head = GetMinister(kHeadOfState);
  const int32_t personality = head ? head->personality : -1;
  float change = -0.25f;
  if (IsAtWar())
    change = personality == kPowerHungryDemagogue ? 0.2f : -0.25f;
  else if (personality == kPowerHungryDemagogue)
    change = -0.5f;
  else if (personality == kBarkingBuffoon)
    change = -0.4f;
  belligerence = std::max(belligerence + change, 0.0f);
  ResetPlanLimit();
  ForwardEventToMember(event);
  uint32_t rank = 1;
  for (const Country* other : CountryTable)
    if (other && other->victory_points > victory_points) ++rank;
  vp_rank = rank;
  return 0;
}

int Country::OnTimerYear(CKQEvent* event) {
  if (TheMap) TheMap->Invalidate();
  if (IsComputerLed()) {
    const int32_t year = GetGameDate().year;
    for (ListNode<Leader*>* n = leaders.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) n->value->UpdateRankFromYears(year);
    for (ListNode<Unit*>* u = units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value && u->value->leader) u->value->leader->UpdateRankFromYears(year);
  }
  // A computer-run country whose preferences ask for it looks for the new year's file.
  if (IsComputerControlled() && ai_preferences->switch_) ChooseAIFile();
  ForwardEventToMember(event);
  return 0;
}
