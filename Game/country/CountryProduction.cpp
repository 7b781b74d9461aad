// Production orders: started, placed (pool, unit, province, convoy pools), cancelled and
// reordered; convoys made and dissolved; ships sent to the convoy pools; a policy slider set.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryEvents.h"
#include "country/CountryMessages.h"
#include "data/DomesticPolicy.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "rules/CostTables.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/UnitNames.h"
#include "world/HubPick.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

// Handles production from order to delivery, along with the convoy pools and the policy sliders.
// An order is checked, built as one of four kinds, charged with manpower and added to the
// country's list; a province building also goes on its province's list. Deliveries count up the
// order's done figure and, for convoys and buildings, count down state, the finished pieces still
// waiting. The order is deleted once its series is complete and nothing waits. Both lists must be
// cleared of an order before it is deleted, and handlers ignore orders owned by another country.
constexpr int32_t kOrderDivision = 0;
constexpr int32_t kOrderBrigade = 1;
constexpr int32_t kOrderBuilding = 2;
bool IsDivisionTypeIndex(int32_t type) { return type >= 0 && type < kDivisionTypes; }
bool IsBrigadeTypeIndex(int32_t type) { return type >= 0 && type < kBrigadeTypes; }
constexpr float kShipsPerDestroyer = 10.0f;
constexpr float kShipsPerTransport = 20.0f;
constexpr int32_t kMessageBuilt = 3;

// The event record carries floats as raw 32-bit patterns. Copying the bytes keeps the value, where
// a plain conversion would turn the pattern into a huge number: 0x3F800000 must come out as 1.0.
float FloatBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

Development* FindOrder(const TypedId& id) { return dynamic_cast<Development*>(FindObject(id)); }

// The slider array is only a place for the call to write to; its return value is the answer wanted
// here.
bool ProductionScreenShown() {
  LocalPlayerSide* side = GetLocalPlayerSide();
  LocalPlayerSide::IcShareSlider sliders[5];
  return side && side->GetIcShareSliders(sliders);
}

// The nearest order before (or after) the node still in the list; none at that end.
ListNode<Development*>* LiveNeighbour(ListNode<Development*>* node, bool before) {
  // Nodes marked deleted can still be linked, so the walk steps over them; otherwise a move by one
  // place might only pass a dead node and change nothing visible.
  ListNode<Development*>* n = before ? node->prev : node->next;
  while (n && n->deleted) n = before ? n->prev : n->next;
  return n;
}

bool AutoSlidersOn() { return TheUserSettings && TheUserSettings->autoSliders != 0; }

// Infrastructure slows the heavy buildings: 1.9 times the days at none, plain days at full.
bool IsSlowedByInfrastructure(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 5; }

}  // namespace

float Country::GetProfessionalArmyBonus() const {
  const int32_t s = policy ? policy->sliders[kSliderProfessionalArmy] : 0;
  // Slider positions up to 5 give nothing and each step above gives 5: position 8 gives 15, and 9,
  // the highest OnExecChangePolicy sets, gives 20. The result is the starting experience of new
  // divisions.
  return s <= 5 ? 0.0f : static_cast<float>(s - 5) * 0.05f * 100.0f;
}

void Country::RemoveOrder(Development* order) {
  // The order leaves the list before it is deleted, and the caller must not touch it after this
  // call.
  developments.Remove(order);
  delete order;
}

int Country::OnStartDevelopment(CKQEvent* event) {
  const auto* p = RecordOf<StartDevelopmentPayload>(event);
  if (!p) return 3;
  // The record's bytes are read as signed, so 255 becomes -1 and fails the range checks below
  // instead of indexing far into a table.
  const auto type = static_cast<int8_t>(p->type);
  const auto extra = static_cast<int8_t>(p->extra);
  const auto kind = p->orderKind;
  // Types and kinds outside the tables name nothing that can be built.
  if (kind == kOrderDivision && (!IsDivisionTypeIndex(type) || !IsBrigadeTypeIndex(extra))) return 3;
  if (kind == kOrderDivision)
    for (const uint8_t e : p->extras)
      if (!IsBrigadeTypeIndex(static_cast<int8_t>(e))) return 3;
  if (kind == kOrderBrigade && !IsBrigadeTypeIndex(extra)) return 3;
  if (kind == kOrderBuilding && (type < 1 || type > 10)) return 3;
  if (FindObject(p->order)) return 3;  // a repeated request, or the id is another object's

  int32_t days = static_cast<int32_t>(p->days);
  Development* order = nullptr;
  // Province 0 means the order isn't tied to a place; a building ordered this way skips the
  // infrastructure and merging steps.
  Province* province = p->province != 0 ? GetProvince(p->province) : nullptr;
  if (kind == kOrderDivision) {
    order = new DivisionDevelopment();
    order->type = type;
    order->extra = extra;
    // The four further brigades were range-checked above; their models are copied as sent.
    for (int i = 0; i < 4; ++i) {
      order->extras[i] = static_cast<int8_t>(p->extras[i]);
      order->brigadeModels[i] = static_cast<int8_t>(p->brigadeModels[i]);
    }
    order->model = static_cast<int8_t>(p->model);
    order->brigadeModel = static_cast<int8_t>(p->brigadeModel);
    order->days_for_first = GetUnitBuildDays(order->type, order->extra, order->model, order->brigadeModel, 1);
  } else if (kind == kOrderBrigade) {
    order = new BrigadeDevelopment();
    // A brigade order keeps its brigade type in type, where a division order keeps the division's
    // type.
    order->type = extra;
    // The brigade model: the record saves it as the order's model.
    order->extra = order->model = static_cast<int8_t>(p->model);
    order->days_for_first = GetBrigadeBuildDays(order->type, order->extra, 1);
  } else if (kind == kOrderBuilding) {
    // Two times are worked out side by side: days, which sets the finishing date, and base, the
    // time of the first piece. Infrastructure must stretch both alike.
    float base = static_cast<float>(GetBuildingBuildDays(type, 1));
    if (province) {
      if (IsSlowedByInfrastructure(type)) {
        // The clamp keeps the division away from zero. Infrastructure 0.5 gives x = 5 and a factor
        // of 0.2 + 0.9 = 1.1, so 100 days become 110.
        const float x = std::clamp(province->GetInfrastructure() * 10.0f, 1.0f, 10.0f);
        const float factor = 1.0f / x + 0.9f;
        days = static_cast<int32_t>(static_cast<float>(days) * factor);
        base *= factor;
      }
      // A second order for the same building in the same province is merged into the running one,
      // so no new order is made and the sent id stays unused.
      for (ListNode<Development*>* n = developments.GetHead(); n; n = n->next) {
        auto* same = n->deleted ? nullptr : dynamic_cast<ProvinceDevelopment*>(n->value);
        if (!same || same->province != p->province || same->type != type) continue;
        const int32_t total = same->size + p->size;
        // The whole series must fit under the maximum level. With a building size of 1 and a
        // maximum of 10, an order of 8 can grow by 2 but not by 3.
        if (static_cast<float>(total) * GetBuildingSize(type) > GetImprovementMaxLevel(type)) return 3;
        // The size is stored in one byte, so the cap keeps a large total from wrapping round to a
        // small one.
        same->size = static_cast<uint8_t>(std::min(total, 255));
        same->days_for_first = std::max(0, GetBuildingBuildDays(type, total));
        same->date.AddDays(days);
        return 3;
      }
    }
    auto* building = new ProvinceDevelopment();
    building->type = type;
    building->kind = static_cast<uint32_t>(type);
    building->days_for_first = static_cast<int32_t>(base);
    order = building;
  } else {
    // Any kind other than division, brigade or building ends up here as a convoy order: type 0 is
    // transports, the rest are escorts, in the split OnDeployDevelopment uses when adding ships.
    auto* convoy = new ConvoyDevelopment();
    convoy->type = type;
    convoy->kind = type == 0 ? 0u : (type == 1 ? 1u : 2u);
    convoy->days_for_first = GetConvoyBuildDays(type, 1);
    order = convoy;
  }
  // The length is bounded and the end is written by hand, so a name without a terminator in the
  // record still gives a proper string.
  const size_t nameLength = strnlen(p->name, sizeof order->name - 1);
  std::memcpy(order->name, p->name, nameLength);
  order->name[nameLength] = '\0';
  order->SetName(order->name);
  order->SetId(p->order);
  order->manpower = FloatBits(p->manpower);
  order->size = p->size;
  order->date = GetGameDate();
  // The finishing date uses the days after any slowing by infrastructure, while the days field
  // below keeps the figure as sent.
  order->date.AddDays(std::max(0, days));
  order->days = std::max(0, static_cast<int32_t>(p->days));
  order->cost = FloatBits(p->cost);
  order->province = p->province;
  order->owner = this;
  developments.AddTail(order);
  // The province holds the same pointer, so cancelling or finishing the order must clear it from
  // there too.
  if (order->IsProvinceDevelopment() && province) province->developments.AddTail(order);

  SaveDebugLog("Auto Slider \r\n");
  if (IsLocalPlayer() && AutoSlidersOn() && ProductionScreenShown()) AdjustSlidersAutomatically();
  SaveDebugLog("Auto Slider Done \r\n");

  // An order the country can't man is still listed but halted, and no manpower is taken. With 5 in
  // hand and 8 needed it halts; with 10, the stock falls to 2. OnCancelDevelopment reads the
  // halted mark to decide on giving manpower back.
  if (manpower < order->manpower)
    order->halted = 1;
  else
    AddManpower(-order->manpower);
  return 3;
}

Division* Country::NewDivisionOfModel(const DivisionModel& model, const TypedId& id) {
  // A model that is none of the three kinds gives null, and both callers then stop without
  // counting a delivery.
  if (!model.IsLand() && !model.IsAir() && !model.IsNaval()) return nullptr;
  Division* division = NewDivisionForModel(model, id, this);
  division->owner = this;
  division->country = GetIndex();
  return division;
}

int Country::OnDeployToPool(CKQEvent* event) {
  const auto* p = RecordOf<DeployDevelopmentPayload>(event);
  Development* order = p ? FindOrder(p->order) : nullptr;
  if (!order || order->owner != this) return 3;
  const bool isDivision = order->IsDivisionDevelopment();
  if (!isDivision && !order->IsBrigadeDevelopment()) return 3;
  if (FindObject(p->division)) return 3;  // the id is taken: a repeated placement
  // The model comes from the unit table or the brigade table according to the order's kind, since
  // the same numbers mean different things in each.
  const DivisionModel* model =
      isDivision ? GetUnitModel(order->type, order->model) : GetBrigadeModelRecord(order->type, order->model);
  if (!model) return 0;
  Division* division = NewDivisionOfModel(*model, p->division);
  if (!division) return 0;
  // Three ways to fit out the division: a brigade order passes its own type and model, a ship gets
  // its brigades one by one, and a land or air division gets its single brigade through SetModel.
  if (!isDivision) {
    division->SetModel(*model, order->type, order->model, true);
  } else if (model->IsNaval()) {
    division->SetModel(*model, 0, 0, false);
    // The first brigade sits in its own fields and the other four in arrays; they are joined here
    // so one loop handles all five. Type 0 marks an empty place and is skipped.
    const int32_t types[5] = {order->extra, order->extras[0], order->extras[1], order->extras[2], order->extras[3]};
    const int32_t models[5] = {order->brigadeModel, order->brigadeModels[0], order->brigadeModels[1],
                               order->brigadeModels[2], order->brigadeModels[3]};
    for (int i = 0; i < 5; ++i)
      if (types[i] != 0) division->AddBrigade(types[i], models[i]);
  } else {
    division->SetModel(*model, order->extra, order->brigadeModel, false);
  }
  std::string name = order->name;
  // A name of fewer than two characters counts as not given, and one is made for the division's
  // type.
  if (isDivision && name.size() < 2) name = MakeDivisionName(this, order->type);
  division->SetName(name.c_str());
  division->SetStrength(100.0f);
  division->location = 0;
  division_pool.AddTail(division);
  division->SetOrganisation(0.0f);
  division->experience = GetProfessionalArmyBonus();
  // One call delivers one piece: an order of size 3 stays through two calls and is deleted on the
  // third.
  if (++order->done >= order->size) {
    RemoveOrder(order);
    if (IsComputerControlled() && IsAuthority()) OnSeriesFinished();
  }
  // The order may be gone by now, so the message reads the division only.
  if (IsLocalPlayer()) NotifyPlayer(kMessageBuilt, GetIndex(), division->GetName(), "", 0);
  return 3;
}

int Country::OnDeployDevelopment(CKQEvent* event) {
  const auto* p = RecordOf<DeployDevelopmentPayload>(event);
  Development* order = p ? FindOrder(p->order) : nullptr;
  if (!order || order->owner != this) return 3;
  if (order->IsDivisionDevelopment()) {
    if (FindObject(p->division)) return 3;
    const DivisionModel* model = GetUnitModel(order->type, order->model);
    if (!model) return 0;
    Division* division = NewDivisionOfModel(*model, p->division);
    if (!division) return 0;
    division->SetModel(*model, 0, 0, false);
    for (int32_t i = 0, n = division->GetBrigadeCount(); i < n; ++i)
      division->AddBrigade(division->GetBrigadeTypeAt(i), division->GetBrigadeModelAt(i));
    division->SetName(order->name);
    division->model = order->model;
    RegisteredObject* held = FindObject(p->unit);
    auto* unit = dynamic_cast<Unit*>(held);
    if (!held) {
      const GameDate today = GetGameDate();
      if (model->IsLand())
        unit = CreateArmy(p->provinceId, p->unit, today, kNullId, kNullId, "");
      else if (model->IsNaval())
        unit = CreateFleet(p->provinceId, p->unit, today, kNullId, kNullId, "");
      else
        unit = CreateAirUnit(p->provinceId, p->unit, today, kNullId, kNullId, "");
    }
    if (!unit || unit->owner != this) {
      delete division;
      return 0;
    }
    unit->divisions.AddTail(division);
    division->unit = unit;
    division->SetStrength(100.0f);
    division->SetOrganisation(0.0f);
    division->experience = GetProfessionalArmyBonus();
    unit->RecomputeValues();
    if (++order->done >= order->size) RemoveOrder(order);
    return 3;
  }
  if (order->IsBrigadeDevelopment()) {
    auto* division = dynamic_cast<Division*>(FindObject(p->division));
    if (division && division->owner == this && division->CanTakeBrigade())
      division->AddBrigade(order->type, order->model);
    if (++order->done >= order->size) RemoveOrder(order);
    return 3;
  }
  if (order->IsConvoyDevelopment()) {
    if (order->type == 0)
      transports += GetConvoyCostEntry(0).size;
    else
      escorts += GetConvoyCostEntry(order->type == 1 ? 1 : 2).size;
    ++order->done;
    order->state = std::max(0, order->state - 1);
    if (order->done >= order->size && order->state <= 0) RemoveOrder(order);
    return 3;
  }
  // A building.
  Province* province = GetProvince(p->provinceId);
  if (!province) return 3;
  const int32_t kind = order->type;
  if (kind < 1 || kind > 10) return 3;
  ProvinceImprovement* improvement = province->GetImprovement(kind);
  if (improvement->GetKind() == 0) {
    improvement = NewImprovement(kind);
    improvement->SetKind(kind);
    province->SetImprovement(kind, improvement);
    improvement->province = province->GetId();
  }
  const float max = GetImprovementMaxLevel(kind);
  const float add = std::min(GetBuildingSize(kind), max - improvement->baseLevel);
  if (add <= 0.0f) {
    if (order->province != 0) order->province = 0;
  } else {
    improvement->baseLevel = std::max(0.0f, std::min(improvement->baseLevel + add, max));
    improvement->currentLevel = std::max(0.0f, std::min(improvement->currentLevel + add, max));
    RepickHubAt(province->GetId());
    if (order->province != 0) {
      ++order->done;
      order->date.AddDays(order->days_for_first);
    }
    order->state = std::max(0, order->state - 1);
  }
  if (order->done >= order->size) {
    province->developments.Remove(order);
    if (order->state <= 0) {
      // Already off the province's list: the order must not look for it there again.
      order->province = 0;
      RemoveOrder(order);
    }
  }
  return 3;
}

int Country::OnDeployToConvoys(CKQEvent* event) {
  const auto* p = RecordOf<DeployDevelopmentPayload>(event);
  Development* order = p ? FindOrder(p->order) : nullptr;
  if (!order || order->owner != this || !order->IsDivisionDevelopment()) return 3;
  // A destroyer order adds 10 escorts and a transport order 20 transports, the same rates
  // OnSendToConvoys uses for finished ships.
  if (order->type == kDestroyer) escorts += kShipsPerDestroyer;
  if (order->type == kTransport) transports += kShipsPerTransport;
  RemoveOrder(order);
  return 3;
}

int Country::OnCancelDevelopment(CKQEvent* event) {
  const auto* p = RecordOf<OrderIdPayload>(event);
  Development* order = p ? FindOrder(p->object) : nullptr;
  if (!order || order->owner != this) return 3;
  // A halted order never had its manpower taken at the start, so giving it back would create men
  // from nothing.
  if (!order->halted) AddManpower(order->manpower);
  if (order->IsProvinceDevelopment()) {
    if (order->province != 0) {
      if (Province* province = GetProvince(order->province)) province->developments.Remove(order);
      order->province = 0;
    } else if (order->state != 0) {
      // Finished buildings still wait for a place: the order stays until they have one.
      order->size = static_cast<uint8_t>(std::max(0, order->done));
      // Their manpower was given back once; the order keeps none to give again.
      order->manpower = 0.0f;
      return 3;
    }
  }
  // The order leaves the list before the sliders are adjusted, so it no longer counts among the
  // country's orders, and is deleted only afterwards.
  developments.Remove(order);
  if (IsLocalPlayer() && AutoSlidersOn()) AdjustSlidersAutomatically();
  delete order;
  return 3;
}

int Country::OnPrioDevelopment(CKQEvent* event) {
  const auto* p = RecordOf<PrioDevelopmentPayload>(event);
  Development* order = p ? FindOrder(p->order) : nullptr;
  if (!order || order->owner != this) return 3;
  // The moves need the list node, not just the order; no node means the order isn't in the list
  // and there is nothing to move.
  ListNode<Development*>* node = developments.Find(order).GetNode();
  if (!node) return 3;
  const auto code = static_cast<int32_t>(p->value);
  // 999 moves the order to the front, -999 to the end, 1 one place forward and -1 one place back;
  // any other code changes nothing. Only the node is replaced, the order itself stays alive.
  switch (code) {
    case 999:
      developments.RemoveNode(node);
      developments.AddHead(order);
      break;
    case -999:
      developments.RemoveNode(node);
      developments.AddTail(order);
      break;
    case 1:
      // The neighbour is looked up before the node is removed, since its links are needed for
      // that. In A, B, C, code 1 on C gives A, C, B; on A there is no neighbour and nothing moves.
      if (ListNode<Development*>* before = LiveNeighbour(node, true)) {
        developments.RemoveNode(node);
        developments.InsertBefore(order, before);
      }
      break;
    case -1:
      if (ListNode<Development*>* after = LiveNeighbour(node, false)) {
        developments.RemoveNode(node);
        developments.InsertAfter(order, after);
      }
      break;
    default:
      break;
  }
  return 3;
}

int Country::OnCreateConvoy(CKQEvent* event) {
  const auto* p = RecordOf<CreateConvoyPayload>(event);
  if (!p || FindObject(p->convoy)) return 3;
  // Both ends come from the sender: a convoy between ids that are no provinces is never made.
  const auto isProvince = [](uint32_t id) { return id >= 1 && id < kProvinceCount; };
  if (!isProvince(p->startProvince) || !isProvince(p->endProvince)) return 3;
  Convoy* convoy = CreateConvoy(p->convoy);
  // The ships sail from the pools: no more than the pools hold.
  const auto wantEscorts = static_cast<float>(p->escorts);
  const auto wantTransports = static_cast<float>(p->transports);
  const float takeEscorts = std::max(0.0f, std::min(wantEscorts, escorts));
  const float takeTransports = std::max(0.0f, std::min(wantTransports, transports));
  escorts -= takeEscorts;
  transports -= takeTransports;
  convoy->escorts = static_cast<int32_t>(takeEscorts);
  convoy->transports = static_cast<int32_t>(takeTransports);
  convoy->start_province = p->startProvince;
  convoy->end_province = p->endProvince;
  NoteConvoyEndsMoved();
  RepickHubAt(convoy->start_province);
  RepickHubAt(convoy->end_province);
  if (p->flag != 0) convoy->MakeSupplyConvoy();
  return 3;
}

int Country::OnConvoyCancel(CKQEvent* event) {
  const auto* p = RecordOf<ConvoyPayload>(event);
  auto* convoy = p ? dynamic_cast<Convoy*>(FindObject(p->convoy)) : nullptr;
  if (!convoy || !convoys.Contains(convoy)) return 3;
  convoys.Remove(convoy);
  escorts += static_cast<float>(convoy->escorts);
  transports += static_cast<float>(convoy->transports);
  const uint32_t start = convoy->GetStartProvince();
  const uint32_t end = convoy->GetEndProvince();
  delete convoy;
  RepickHubAt(start);
  RepickHubAt(end);
  return 3;
}

int Country::OnSendToConvoys(CKQEvent* event) {
  const auto* p = RecordOf<SendToConvoysPayload>(event);
  auto* division = p ? dynamic_cast<Division*>(FindObject(p->division)) : nullptr;
  if (!division || division->owner != this) return 3;
  // The type is read while the division still exists. Only destroyers and transports add ships,
  // and the division is deleted in either case.
  if (division->type == kDestroyer) escorts += kShipsPerDestroyer;
  if (division->type == kTransport) transports += kShipsPerTransport;
  if (Unit* unit = division->unit) {
    // The division leaves its unit's list before it is deleted, or the unit would keep a pointer
    // to freed memory.
    unit->divisions.Remove(division);
    division->unit = nullptr;
    delete division;
    // A unit left without divisions is marked and its removal posted as an event rather than
    // deleted here, so the unit object is still there when this handler returns.
    if (unit->divisions.IsEmpty()) {
      unit->deleteRequested = 1;
      auto* gone = new EventSize22(CKQEVT_UNITDELETE, *GetTypedId());
      gone->Record().unit = *unit->GetTypedId();
      gone->Record().leaderGoes = 1;
      gone->Record().convert = 0;
      PostEventLocal(gone);
    }
    return 3;
  }
  // A pool division goes the same way, so a repeated request makes no more ships.
  division_pool.Remove(division);
  delete division;
  return 3;
}

int Country::OnExecChangePolicy(CKQEvent* event) {
  const auto* p = RecordOf<PolicyRequestPayload>(event);
  // The slider number is unsigned, so the single upper check also turns away a negative number
  // sent in its place.
  if (!p || !policy || p->slider >= static_cast<uint32_t>(kPolicySliderCount)) return 3;
  // The position is held to 0 to 9: a request for 12 sets 9 and one for -3 sets 0.
  policy->sliders[p->slider] = std::clamp(static_cast<int32_t>(p->newValue), 0, 9);
  // A forced change leaves the waiting date as it was, so it doesn't use up the country's next
  // free change.
  if (p->force == 0) {
    // The next change waits a year.
    policy->nextChangeDate = GetGameDate();
    policy->nextChangeDate.AddYears(1);
  }
  // Only these two sliders lead to a new look at the cabinet, and it runs after the new position
  // is stored.
  if (p->slider == kSliderDemocratic || p->slider == kSliderPoliticalLeft) RefitCabinet(2.0f);
  return 3;
}
