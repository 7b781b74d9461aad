#include "rules/Convoy.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/Date.h"
#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "world/Area.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

// Just below zero, so that a balance of exactly 0 counts as stocked and rounding in the float sums
// does not turn it into a shortage.
constexpr float kNoStock = -0.00001f;
// Moves of a convoy's ends: by its own events and reads, and by its maker.
uint32_t endMoves = 0;
// Shown when the local player owns the convoy; the next one when the local player owns the raider.
constexpr int32_t kMessageConvoyLost = 109;
constexpr int32_t kMessageConvoySunk = 110;
// Resource kinds of the national stockpiles.
constexpr int32_t kOilKind = 0, kEnergyKind = 1, kMetalKind = 2, kRareKind = 3, kSuppliesKind = 5;

// Areas are compared by pointer, and a missing province or area never matches. A country without a
// capital area therefore has no home area.
bool InArea(const Province* p, const Area* area) { return p && area && p->area_object == area; }

bool InHomeAreaOf(const Province* p, const Country* c) { return c && InArea(p, c->GetCapitalArea()); }

// Looks one step up only: a puppet of a puppet does not count, nor does the owner itself.
bool IsPuppetOf(const Country* c, const Country* owner) {
  return c && owner && c != owner && c->GetMasterIndex() == owner->GetIndex();
}

// Asks who controls the province, not who owns it. With a null owner the answer is false, which
// HasEnoughTransports relies on.
bool HeldBy(const Province* p, const Country* owner) {
  return p && p->controller && (p->controller == owner || IsPuppetOf(p->controller, owner));
}

bool EnemyOwned(const Province* p, const Country* owner) {
  return p && p->owner && owner && p->owner->IsAtWarWith(owner->GetIndex());
}

// A link id of zero or less gives no hub. The stock and need helpers below read a null hub as 0,
// so callers pass the result on untested.
Province* SupplyHubOf(const Province* p) {
  if (!p) return nullptr;
  const int32_t link = p->GetSupplyLinkId();
  return link > 0 ? GetProvince(static_cast<uint32_t>(link)) : nullptr;
}

// A week at today's rate: 2 delivered today makes a need of 14.
float WeeklyOilNeed(const Province* p) { return p ? 7.0f * p->fuel_delivered_today : 0.0f; }
float WeeklySupplyNeed(const Province* p) { return p ? 7.0f * p->supply_delivered_today : 0.0f; }
float OilStock(const Province* p) { return p ? p->oilpool : 0.0f; }
float SupplyStock(const Province* p) { return p ? p->supplypool : 0.0f; }

// The five goods a day's shipping moves, in the order of the last cargo.
struct Goods {
  float oil = 0.0f, rare = 0.0f, metal = 0.0f, supplies = 0.0f, energy = 0.0f;
};

void TakeFromProvince(Province& p, const Goods& g) {
  p.AddOilPool(-g.oil, false);
  p.AddSupplyPool(-g.supplies);
  p.AddEnergyPool(-g.energy, false);
  p.AddMetalPool(-g.metal, false);
  p.AddRareMaterialsPool(-g.rare, false);
}

void GiveToProvince(Province& p, const Goods& g) {
  p.AddOilPool(g.oil, false);
  p.AddSupplyPool(g.supplies);
  p.AddEnergyPool(g.energy, false);
  p.AddMetalPool(g.metal, false);
  p.AddRareMaterialsPool(g.rare, false);
}

// Into (sign 1) or out of (sign -1) a country's stockpiles, with its convoy tallies.
void MoveNational(Country& c, const Goods& g, float sign, float* tally) {
  const std::pair<int32_t, float> amounts[] = {
      {kOilKind, g.oil}, {kSuppliesKind, g.supplies}, {kEnergyKind, g.energy}, {kMetalKind, g.metal}, {kRareKind, g.rare}};
  // The tally grows by the unsigned amount in both directions, so goods sent and goods received
  // are both counted as positive sums. It is indexed by resource kind, so it must reach index 5.
  for (const auto& [kind, amount] : amounts) {
    c.AddToStockpile(kind, sign * amount);
    tally[kind] += amount;
  }
}

// Counts every month as 30 days. From 28 March to 2 April it gives 1 * 30 + (2 - 28) = 4.
int32_t DaysSince(const GameDate& then) {
  const GameDate today = GetGameDate();
  return ((today.year - then.year) * 12 + (today.month - then.month)) * 30 + (today.day - then.day);
}

const char* ProvinceName(uint32_t id) {
  const Province* p = GetProvince(id);
  const char* name = p ? p->GetName() : nullptr;
  return name ? name : "";
}

}  // namespace

Convoy::~Convoy() {
  if (supplyRouteOf_) supplyRouteOf_->RemoveTrackedObject2(this);
  for (const ListNode<uint32_t>* n = route.GetHead(); n; n = n->next)
    if (Province* p = GetProvince(n->value)) p->RemoveConvoy(this);
}

Country* Convoy::GetOwner() const { return GetCountryByIndex(static_cast<int32_t>(country)); }
Province* Convoy::GetStartProvinceRecord() const { return GetProvince(start_province); }
Province* Convoy::GetEndProvinceRecord() const { return GetProvince(end_province); }

void Convoy::MakeSupplyConvoy() {
  oil = supplies = 1;
  rare_materials = metal = energy = 0;
  UpdateSupplyRoute();
}

void Convoy::UpdateSupplyRoute() {
  Country* wanted = IsSupplyConvoy() && !HasNoRoute() ? GetOwner() : nullptr;
  if (wanted == supplyRouteOf_) return;
  if (supplyRouteOf_) supplyRouteOf_->RemoveTrackedObject2(this);
  supplyRouteOf_ = wanted;
  if (wanted) wanted->AddTrackedObject2(this);
}

bool Convoy::JoinsAreas(const Area* first, const Area* second, const Area* third) const {
  const Province* start = GetStartProvinceRecord();
  const Province* end = GetEndProvinceRecord();
  if (!start || !end || !start->area_object || !end->area_object) return false;
  const auto joined = [&](const Area* a) { return a && (a == start->area_object || a == end->area_object); };
  return joined(first) && joined(second) && joined(third);
}

bool Convoy::RouteContains(uint32_t province) const { return route.Contains(province); }

// Fractions are kept until the final cast. A route of 10 provinces gives 11, an enemy-owned end
// makes it 16.5, and a supply convoy doubles that to 33; without the doubling the result is 16. An
// empty route still gives at least 1.
int32_t Convoy::GetTransportsNeeded() const {
  const Country* owner = GetOwner();
  float n = static_cast<float>(route.GetCount() + 1);
  if (EnemyOwned(GetEndProvinceRecord(), owner)) n *= 1.5f;
  if (EnemyOwned(GetStartProvinceRecord(), owner)) n *= 1.5f;
  if (IsSupplyConvoy()) n *= 2.0f;
  return static_cast<int32_t>(n);
}

bool Convoy::HasEnoughTransports() const {
  if (HasNoRoute() || GetTransportsNeeded() > transports) return false;
  const Country* owner = GetOwner();
  if (!HeldBy(GetStartProvinceRecord(), owner) || !HeldBy(GetEndProvinceRecord(), owner)) return false;
  // The owner is known to exist from here on, since HeldBy is false for a null one. Only ocean
  // provinces are asked about; the rest of the route is not checked for access.
  for (const ListNode<uint32_t>* n = route.GetHead(); n; n = n->next) {
    const Province* p = GetProvince(n->value);
    if (p && p->terrain == kTerrainOcean && !owner->CanEnterProvince(p, 0)) return false;
  }
  return true;
}

bool Convoy::IsFromHomeArea() const {
  if (IsSupplyConvoy()) return true;
  return oil && InHomeAreaOf(GetStartProvinceRecord(), GetOwner());
}

bool Convoy::IsFromHomeArea(const Area* ownerHome) const {
  if (IsSupplyConvoy()) return true;
  return oil && InArea(GetStartProvinceRecord(), ownerHome);
}

// An end in the home area takes oil without limit. Elsewhere the hub's stock plus one day of the
// start area's production is set against a week's need: 10 in stock, 2 produced and 14 needed
// leaves -2, so oil is needed. An end without a hub has no need.
bool Convoy::NeedsOil() const {
  if (!oil) return false;
  const Province* end = GetEndProvinceRecord();
  if (InHomeAreaOf(end, GetOwner())) return true;
  const Province* hub = SupplyHubOf(end);
  return OilStock(hub) + sourceProduction.oil - WeeklyOilNeed(hub) <= kNoStock;
}

// Unlike oil, no production is counted in: 14 in stock against a need of 14 leaves 0, which is
// enough.
bool Convoy::NeedsSupplies() const {
  if (!supplies) return false;
  const Province* hub = SupplyHubOf(GetEndProvinceRecord());
  return SupplyStock(hub) - WeeklySupplyNeed(hub) <= kNoStock;
}

// Only convoys that carry goods out from home can be stocked. An oil convoy that starts elsewhere
// or ends at home gets false, so it never stops for this reason. An end without a hub has stock
// and need of 0, and a supply convoy to it counts as stocked.
bool Convoy::IsDestinationStocked() const {
  const Country* owner = GetOwner();
  const Province* end = GetEndProvinceRecord();
  const Province* hub = SupplyHubOf(end);
  const bool oilFromHome = oil && InHomeAreaOf(GetStartProvinceRecord(), owner);
  if (IsSupplyConvoy()) return SupplyStock(hub) - WeeklySupplyNeed(hub) > kNoStock;
  if (!oilFromHome || InHomeAreaOf(end, owner)) return false;
  return OilStock(hub) + sourceProduction.oil - WeeklyOilNeed(hub) > kNoStock;
}

void Convoy::TakeSeaChecks(uint32_t portSea) const {
  const uint32_t epoch = Province::GetSeaLayoutEpoch();
  if (seaRouteVersion_ == route.GetVersion() && seaRouteEpoch_ == epoch && seaRoutePort_ == portSea) return;
  enterChecks_.clear();
  sailChecks_.clear();
  blockedByLayout_ = false;
  const Province* port = GetProvince(portSea);
  for (const ListNode<uint32_t>* n = route.GetHead(); n; n = n->next) {
    const Province* p = GetProvince(n->value);
    // Land provinces are skipped before the port is looked at, so a route without sea is not
    // blocked for lack of a port sea.
    if (!p || !p->IsSea()) continue;
    // A country is refused open sea only at a strait; a river follows its controller.
    if (p->terrain != kTerrainOcean || GetStraitGuardProvince(n->value) != 0)
      enterChecks_.push_back(n->value);
    if (!port || !port->IsSea()) {
      blockedByLayout_ = true;
    } else if (p->region != port->region &&
               (IsStraitGuardedRegion(p->region) || IsStraitGuardedRegion(port->region))) {
      // Asked later instead of decided here, because the answer depends on the owner as well as on
      // the layout.
      sailChecks_.push_back(n->value);
    }
  }
  seaRouteVersion_ = route.GetVersion();
  seaRouteEpoch_ = epoch;
  seaRoutePort_ = portSea;
}

// Only the choice of provinces to ask is cached. The access questions themselves are put again on
// every call, so a change in who may pass shows at once without a new route.
bool Convoy::IsRouteBlocked() const {
  const Country* owner = GetOwner();
  const Province* start = GetStartProvinceRecord();
  const uint32_t portSea = start && start->port_sea_zone > 0 ? static_cast<uint32_t>(start->port_sea_zone) : 0;
  TakeSeaChecks(portSea);
  if (blockedByLayout_) return true;
  if (owner)
    for (const uint32_t id : enterChecks_)
      if (!owner->CanEnterProvince(GetProvince(id), 0)) return true;
  // These ids were stored only after GetProvince had found them, hence no null test. They are
  // asked even when the convoy has no owner.
  for (const uint32_t id : sailChecks_)
    if (!GetProvince(id)->CanSailBetween(owner, portSea)) return true;
  return false;
}

void Convoy::UpdateSourceProduction() {
  // Cleared first, so a start without a province or area leaves zeros and not the figures of an
  // earlier start.
  sourceProduction.oil = sourceProduction.energy = sourceProduction.rareMaterials = sourceProduction.metal = 0.0f;
  const Province* start = GetStartProvinceRecord();
  if (!start || !start->area_object) return;
  for (const ListNode<Province*>* n = start->area_object->provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : n->value;
    if (!p) continue;
    sourceProduction.oil += static_cast<float>(p->base_oil) + p->oil;
    sourceProduction.energy += static_cast<float>(p->base_energy) + p->energy;
    sourceProduction.rareMaterials += static_cast<float>(p->base_rare_materials) + p->rare_materials;
    sourceProduction.metal += static_cast<float>(p->base_metal) + p->metal;
  }
}

// Call only when HasEnoughTransports holds. With three transports too few the capacity below would
// be -1, and the goods would run backwards, from the end to the start.
void Convoy::DailyTransfer() {
  Country* owner = GetOwner();
  Province* start = GetStartProvinceRecord();
  Province* end = GetEndProvinceRecord();
  if (!owner || !start || !end || !start->controller || !end->controller) return;
  Country& source = *start->controller;
  const bool puppet = IsPuppetOf(&source, owner);
  // The limit applies to each good by itself, not to the cargo as a whole. Exactly the needed
  // transports carry 5 of each; three more carry 3 * 2 + 5 = 11.
  float capacity = static_cast<float>((transports - GetTransportsNeeded()) * 2 + 5);

  Goods g;
  // Goods on offer come from the start province's own pools, unless it lies in its controller's
  // capital area, where the national stockpile is read. The braces fill Goods by position, so the
  // order must follow its fields.
  if (!InHomeAreaOf(start, &source)) {
    g = {start->oilpool, start->rarematerialspool, start->metalpool, start->supplypool, start->energypool};
  } else {
    // A puppet keeps a reserve of everything for itself.
    const float keep = puppet ? 1000.0f : 0.0f;
    // Never below zero: a puppet holding 600 offers nothing, one holding 1500 offers 500.
    const auto stock = [&](int32_t kind) { return std::max(source.GetStockpile(kind) - keep, 0.0f); };
    g = {stock(kOilKind), stock(kRareKind), stock(kMetalKind), stock(kSuppliesKind), stock(kEnergyKind)};
  }
  g.supplies = std::min(g.supplies, capacity);
  g.energy = std::min(g.energy, capacity);
  g.rare = std::min(g.rare, capacity);
  g.metal = std::min(g.metal, capacity);
  if (&source != owner && !puppet) capacity = 0.0f;
  if (!energy) g.energy = 0.0f;
  if (!rare_materials) g.rare = 0.0f;
  if (!metal) g.metal = 0.0f;

  if (!oil) {
    g.oil = 0.0f;
  } else if (!InHomeAreaOf(end, owner)) {
    // Overseas, oil only fills the hub up to a week's need. With capacity 11, need 14 and stock 5,
    // one trip can cover the gap and 9 is sent. With stock 2 it cannot, so the amount on offer
    // stands and is capped at 11 below.
    const Province* hub = SupplyHubOf(end);
    if (OilStock(hub) + capacity > WeeklyOilNeed(hub)) g.oil = std::max(WeeklyOilNeed(hub) - OilStock(hub), 0.0f);
  } else if (end->area_object && HasConvoyIn(*end->area_object, false) && !puppet) {
    // When some convoy also starts in the home area, only a tenth of the oil beyond a week's need
    // is drawn from the start's hub: stock 114 and need 14 give 10. At or below the need nothing
    // is sent.
    const Province* hub = SupplyHubOf(start);
    g.oil = OilStock(hub) > WeeklyOilNeed(hub) ? (OilStock(hub) - WeeklyOilNeed(hub)) * 0.1f : 0.0f;
  }
  g.oil = std::min(g.oil, capacity);

  if (supplies) {
    const Area* area = end->area_object;
    const Province* hub = area && area->hub > 0 ? GetProvince(static_cast<uint32_t>(area->hub)) : end;
    // Supplies stop only once the hub holds more than a week's need plus one full load: with need
    // 14 and capacity 11, above 25. Without an area hub the end province's own stock is looked at.
    if (SupplyStock(hub) > WeeklySupplyNeed(hub) + capacity) g.supplies = 0.0f;
  } else {
    g.supplies = 0.0f;
  }

  if (!InHomeAreaOf(start, owner) && !puppet)
    TakeFromProvince(*start, g);
  else
    MoveNational(source, g, -1.0f, source.res_convoy_out);
  // Overseas the goods land in the end province itself, even where the stock tests above looked at
  // a hub.
  if (!InHomeAreaOf(end, owner))
    GiveToProvince(*end, g);
  else
    MoveNational(*end->controller, g, 1.0f, end->controller->res_convoy_in);
  lastCargo[0] = g.oil;
  lastCargo[1] = g.rare;
  lastCargo[2] = g.metal;
  lastCargo[3] = g.supplies;
  lastCargo[4] = g.energy;
}

void Convoy::ComputeWantedTransports(bool fromHome) {
  // Set before the sum below, which reads it as the number needed.
  wantedTransports = GetTransportsNeeded();
  int32_t c = 0;
  if (fromHome) {
    const Province* end = GetEndProvinceRecord();
    const Area* area = end ? end->area_object : nullptr;
    const Province* hub = area && area->hub > 0 ? GetProvince(static_cast<uint32_t>(area->hub)) : nullptr;
    // The larger shortfall of the two goods. It may be negative, and without a hub it is 0.
    c = std::max(static_cast<int32_t>(WeeklySupplyNeed(hub) - SupplyStock(hub)),
                 static_cast<int32_t>(WeeklyOilNeed(hub) - OilStock(hub)));
  } else if (const Province* s = GetStartProvinceRecord()) {
    const float spareOil = std::max(s->oilpool - WeeklyOilNeed(s), 0.0f);
    // The largest single good decides and not the sum, because DailyTransfer limits each good
    // separately.
    c = std::max({static_cast<int32_t>(spareOil * 0.1f + sourceProduction.oil),
                  static_cast<int32_t>(s->rarematerialspool + sourceProduction.rareMaterials),
                  static_cast<int32_t>(s->metalpool + sourceProduction.metal),
                  static_cast<int32_t>(s->energypool + sourceProduction.energy)});
  }
  const int32_t d = c / 2 - 5;
  // Aims above the bare need, and by at least one. Needing 11, having 11 and with c = 40: d is 15,
  // e is 15, and 11 + 15 / 2 + 1 gives 19. With c = 0, e is -5 and the result is 12. Without any
  // transports yet, d stands alone.
  const int32_t e = transports > 0 ? transports - wantedTransports + d : d;
  wantedTransports += std::max(e / 2 + 1, 1);
}

void Convoy::ComputeWantedEscorts() {
  const Country* owner = GetOwner();
  wantedEscorts = 0;
  if (!owner || !owner->IsAtWar()) return;
  wantedEscorts = transports / 2 + 1;
  if (transports < GetTransportsNeeded()) wantedEscorts += 3;
  if (transports > 10) wantedEscorts += 4;
  // The additions stack, so recent losses weigh more: 4 escorts within the first three days, 2 up
  // to day 6, 1 up to day 14, then none.
  const int32_t d = DaysSince(attack);
  if (d < 3) wantedEscorts += 2;
  if (d < 7) wantedEscorts += 1;
  if (d < 15) wantedEscorts += 1;
}

// The escorts are spread evenly over the route: 10 escorts on 5 provinces give 50 / 5 = 10, times
// the combat setting. An empty route is not divided, and without loaded globals the value is 0.
float Convoy::GetDefenceValue() const {
  float v = static_cast<float>(escorts) * 5.0f;
  if (route.GetCount() != 0) v /= static_cast<float>(route.GetCount());
  return v * (TheGlobals ? TheGlobals->GetMiscCombat(39) : 0.0f);
}

int Convoy::HandleEvent(CKQEvent* event) {
  // Every change of a convoy is an answer of the servers: none comes from a client.
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_CONVOY_PATH) {
    OnPath(event);
    return 0;
  }
  if (type == CKQEVT_CONVOY_LOSSES) {
    OnLosses(event);
    return 0;
  }
  const auto* p = RecordOf<ConvoyPayload>(event);
  if (!p) return 0;
  const auto n = static_cast<int32_t>(p->value);
  Country* owner = GetOwner();
  const auto pool = [owner](float Country::*field, int32_t change) {
    if (owner) owner->*field += static_cast<float>(change);
  };
  switch (type) {
    case CKQEVT_ADD_ESCORTS: escorts += n; pool(&Country::escorts, -n); break;
    case CKQEVT_ADD_TRANSPORTS: transports += n; pool(&Country::transports, -n); break;
    case CKQEVT_REM_ESCORTS: escorts -= n; pool(&Country::escorts, n); break;
    case CKQEVT_REM_TRANSPORTS: transports -= n; pool(&Country::transports, n); break;
    case CKQEVT_CONVOY_SET_START:
      RepickHubAt(std::exchange(start_province, p->value));
      RepickHubAt(start_province);
      ++endMoves;
      break;
    case CKQEVT_CONVOY_SET_END:
      RepickHubAt(std::exchange(end_province, p->value));
      RepickHubAt(end_province);
      ++endMoves;
      break;
    case CKQEVT_CONVOY_ADD_WAYPOINT: waypoints.AddTail(p->value); break;
    case CKQEVT_CONVOY_REM_WAYPOINT: waypoints.Remove(p->value); break;
    case CKQEVT_CONVOY_TOGGLE_OIL: oil = n > 0; break;
    case CKQEVT_CONVOY_TOGGLE_METAL: metal = n > 0; break;
    case CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS: rare_materials = n > 0; break;
    case CKQEVT_CONVOY_TOGGLE_ENERGY: energy = n > 0; break;
    case CKQEVT_CONVOY_TOGGLE_SUPPLIES:
      supplies = n > 0;
      UpdateSupplyRoute();
      break;
    case CKQEVT_PRIO_CONVOY:
      if (owner && owner->convoys.Remove(this)) owner->convoys.AddHead(this);
      break;
    default: break;
  }
  return 0;
}

void Convoy::OnPath(CKQEvent* event) {
  const auto* p = RecordOf<ConvoyPathPayload>(event);
  if (!p) return;
  // The count is trusted only as far as the payload carries ids.
  const size_t base = ConvoyPathEvent::SizeFor(0);
  const size_t capacity = event->GetPayloadCapacity();
  const size_t room = capacity > base ? (capacity - base) / 2 : 0;
  const size_t count = std::min<size_t>(p->provinceCount, room);
  route.RemoveAll();
  const auto* bytes = reinterpret_cast<const uint8_t*>(p) + offsetof(ConvoyPathPayload, provinces);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t id = static_cast<uint32_t>(bytes[2 * i]) | static_cast<uint32_t>(bytes[2 * i + 1]) << 8;
    route.AddTail(id);
  }
  UpdateSupplyRoute();
}

void Convoy::OnLosses(CKQEvent* event) {
  const auto* p = RecordOf<ConvoyLossesPayload>(event);
  if (!p) return;
  // Losses are limited to the ships present, so the message reports what was really lost. The
  // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  const int32_t lostEscorts = std::clamp(static_cast<int32_t>(p->escortsSunk), 0, std::max(escorts, 0));
  const int32_t lostTransports = std::clamp(static_cast<int32_t>(p->transportLosses), 0, std::max(transports, 0));
  escorts = std::max(escorts - lostEscorts, 0);
  transports = std::max(transports - lostTransports, 0);
  // ComputeWantedEscorts counts the days from this date.
  attack = GetGameDate();
  // Null when the raider is gone or is no Unit. The losses still count then, but nobody is told.
  const auto* raider = dynamic_cast<const Unit*>(FindObject(p->raider.AsTypedId()));
  const Country* owner = GetOwner();
  const uint32_t where = p->province;
  if (raider && raider->owner) {
    const std::string losses = FormatCheckedArgs(GetText("CONVOYLOSSES"), {lostTransports, lostEscorts});
    if (owner && owner->IsLocalPlayer()) {
      const std::string place = FormatCheckedArgs(
          GetText("CONVOYWHERE"), {ProvinceName(start_province), ProvinceName(end_province), ProvinceName(where)});
      NotifyPlayerTexts(kMessageConvoyLost, raider->owner->GetIndex(), {"", losses, place}, where);
    } else if (raider->owner->IsLocalPlayer()) {
      NotifyPlayerTexts(kMessageConvoySunk, country, {"", ProvinceName(where), losses}, where);
    }
  }
  if (IsAuthority()) {
    // The route is searched again around the raiders.
    auto* again = new ConvoyEvent(CKQEVT_CONVOY_REQ_PATH, kAllServersId);
    again->Record().convoy = *GetTypedId();
    again->Record().value = 1;
    PostEventByAuthority(again);
  }
}

int32_t Convoy::Load(ScriptReader& reader) {
  // A cut block or a broken date ends the reading with what was read.
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    const uint8_t flag = value.id == KW_yes ? 1 : 0;
    switch (reader.key.id) {
      case KW_id: {
        TypedId id;
        if (value.id == TOK_OPEN_BRACE && id.Read(reader) == 0 && !id.IsNull()) SetId(id);
        break;
      }
      case KW_transports: transports = std::atoi(value.text); break;
      case KW_escorts: escorts = std::atoi(value.text); break;
      case KW_oil: oil = flag; break;
      case KW_rare_materials: rare_materials = flag; break;
      case KW_metal: metal = flag; break;
      case KW_supplies: supplies = flag; break;
      case KW_energy: energy = flag; break;
      case KW_attack:
        if (value.id == TOK_OPEN_BRACE && Date::Load(attack, reader) != 0) return 0;
        break;
      case KW_path: {
        if (value.id != TOK_OPEN_BRACE) break;
        List<int32_t> ids;
        reader.ReadIntList(ids);
        for (const ListNode<int32_t>* n = ids.GetHead(); n; n = n->next)
          if (!n->deleted) route.AddTail(static_cast<uint32_t>(n->value));
        break;
      }
      default: break;  // other keys are passed over
    }
    return kReadOn;
  });
  if (GetTypedId()->IsNull()) AssignNewId();
  if (route.GetCount() < 2) return -2;
  start_province = route.GetHead()->value;
  end_province = route.GetTail()->value;
  ++endMoves;
  UpdateSupplyRoute();
  RepickHubAt(start_province);
  RepickHubAt(end_province);
  return 0;
}

ScriptBlockNode* Convoy::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void Convoy::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddInt(KW_transports, transports);
  block.AddInt(KW_escorts, escorts);
  block.AddWord(KW_rare_materials, rare_materials != 0 ? KW_yes : KW_no);
  block.AddWord(KW_energy, energy != 0 ? KW_yes : KW_no);
  block.AddWord(KW_metal, metal != 0 ? KW_yes : KW_no);
  block.AddWord(KW_oil, oil != 0 ? KW_yes : KW_no);
  block.AddWord(KW_supplies, supplies != 0 ? KW_yes : KW_no);
  // Left out when no year is set; Load then leaves the date as the convoy was made with.
  if (attack.year > 0) Date::Write(block, KW_attack, attack);
  AddListInts(block, KW_path, route, [](uint32_t province) { return static_cast<int32_t>(province); });
}

namespace {

// Where the convoys start and end. A country's provinces are taken again when its list or an
// end has changed (a list's version is never another list's, so a country made anew is not
// taken for the one before); their areas, when one of those has or the areas may have changed.
// A question reads no more of a country than its list's version.
struct ConvoyEndIds {
  std::vector<uint32_t> starts, ends;
};
struct ConvoyEnds {
  uint64_t listVersions[kCountryCount] = {};  // 0 for an empty slot of the table
  ConvoyEndIds ids[kCountryCount];
  uint32_t moves = 0;
  uint32_t borderEpoch = 0;
  bool taken = false;
  std::vector<const Area*> starts, ends;
};
ConvoyEnds convoyEnds;

// Repeated ids are kept, as the lists are only searched for a match. Ids of missing provinces are
// dropped later, in TakeAreas.
void TakeIds(const Country& c, ConvoyEndIds& ids) {
  ids.starts.clear();
  ids.ends.clear();
  for (const ListNode<RegisteredObject*>* n = c.convoys.GetHead(); n; n = n->next)
    if (const Convoy* convoy = n->deleted ? nullptr : AsConvoy(n->value)) {
      ids.starts.push_back(convoy->GetStartProvince());
      ids.ends.push_back(convoy->GetEndProvince());
    }
}

void TakeAreas(const std::vector<uint32_t>& ids, std::vector<const Area*>& out) {
  for (const uint32_t id : ids)
    if (const Province* p = GetProvince(id); p && p->area_object) out.push_back(p->area_object);
}

// Returns the one shared cache, so the reference holds its contents only until a later call
// refills it.
const ConvoyEnds& CurrentEnds() {
  ConvoyEnds& e = convoyEnds;
  // The count does not tell which convoy moved, so any move makes the loop below read every
  // country's ends again.
  const bool movesKept = e.moves == endMoves;
  bool current = e.taken && movesKept && e.borderEpoch == Province::GetBorderEpoch();
  uint32_t first = 0;
  // Most questions find every list as it was.
  if (e.taken && movesKept)
    for (; first < kCountryCount; ++first) {
      const Country* c = CountryTable[first];
      if ((c ? c->convoys.GetVersion() : 0) != e.listVersions[first]) break;
    }
  if (current && first == kCountryCount) return e;
  // Slots before the first changed one were just found equal and are skipped. If only the borders
  // changed, no list is read again and the areas are rebuilt from the ids already held.
  for (uint32_t i = first; i < kCountryCount; ++i) {
    const Country* c = CountryTable[i];
    const uint64_t version = c ? c->convoys.GetVersion() : 0;
    if (version == e.listVersions[i] && movesKept && e.taken) continue;
    current = false;
    e.listVersions[i] = version;
    if (c)
      TakeIds(*c, e.ids[i]);
    else
      e.ids[i] = {};
  }
  if (current) return e;
  e.starts.clear();
  e.ends.clear();
  for (const ConvoyEndIds& ids : e.ids) {
    TakeAreas(ids.starts, e.starts);
    TakeAreas(ids.ends, e.ends);
  }
  e.moves = endMoves;
  e.borderEpoch = Province::GetBorderEpoch();
  e.taken = true;
  return e;
}

}  // namespace

// Only counts. Many moves between two questions cost a single rebuild, made when the next question
// comes.
void NoteConvoyEndsMoved() { ++endMoves; }

bool HasConvoyIn(const Area& area, bool ending, const Country* owner, int fromHome) {
  // The cached areas carry neither owner nor kind, so only a question without either filter can
  // use them; the others walk the lists.
  if (!owner && fromHome < 0) {
    const ConvoyEnds& e = CurrentEnds();
    const std::vector<const Area*>& areas = ending ? e.ends : e.starts;
    return std::find(areas.begin(), areas.end(), &area) != areas.end();
  }
  for (uint32_t i = 0; i < kCountryCount; ++i) {
    const Country* c = CountryTable[i];
    if (!c || (owner && c != owner)) continue;
    for (const ListNode<RegisteredObject*>* n = c->convoys.GetHead(); n; n = n->next) {
      const Convoy* convoy = n->deleted ? nullptr : AsConvoy(n->value);
      if (!convoy) continue;
      // The area first: it is one read, where IsFromHomeArea looks up the owner's capital.
      const Province* p = GetProvince(ending ? convoy->GetEndProvince() : convoy->GetStartProvince());
      if (!p || p->area_object != &area) continue;
      if (fromHome < 0 || convoy->IsFromHomeArea() == (fromHome != 0)) return true;
    }
  }
  return false;
}
