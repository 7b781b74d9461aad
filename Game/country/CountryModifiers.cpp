// The modifiers technologies and scripted effects change: ratings, efficiencies, the unit
// value table, resources, a division handed over, access, peace, a captured port's ships
// and an offensive.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "country/Country.h"
#include "core/TextDatabase.h"
#include "country/CountryMessages.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "world/HubPick.h"
#include "world/PlayerMessage.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

// The payloads carry floats as raw 32-bit patterns in unsigned fields, so the bits are
// reinterpreted and not converted. The pattern 0x3F800000 gives 1.0 here, while a numeric cast
// would give 1065353216.
float ValueOf(uint32_t bits) { return std::bit_cast<float>(bits); }

// An index the scripted layer should have kept in range; anything else changes nothing.
bool InRange(uint32_t index, int32_t count) { return index < static_cast<uint32_t>(count); }

// Only the lower end is held. What the floor cuts off is not remembered: 0.05 with a change of
// -0.10 and a floor of 0.01 becomes 0.01, and a later +0.10 ends at 0.11, not back at 0.05.
void AddWithFloor(float& field, float change, float floor) {
  field += change;
  if (field < floor) field = floor;
}

// A province resource and its maximum move together and stay at 0 or above.
void AddProvinceResource(float& value, float& maximum, float amount) {
  // Each figure is floored on its own, so their gap can change: 3 of 10 with an amount of -5
  // becomes 0 of 5, and adding 5 again gives 5 of 10.
  value = std::max(0.0f, value + amount);
  maximum = std::max(0.0f, maximum + amount);
}

// Turns a payload's percentage points into the fraction the fields hold, so 5 adds 0.05.
constexpr float kPercent = 0.01f;
// Both floors lie above zero, so a run of negative changes can't bring a modifier to zero or turn
// its sign.
constexpr float kModifierFloor = 0.01f;
constexpr float kProductionFloor = 0.1f;

}  // namespace

// Of the types that share a key, the first raised with text arguments: every caller gives
// some, and a type without them would leave the names out of the log line.
int32_t MessageTypeOfKey(const char* key) {
  // Holds the first match that has no text arguments, as a fallback. It stays -1 when no type
  // carries the key.
  int32_t first = -1;
  for (int32_t type = 0; type < kMessageTypeCount; ++type) {
    const MessageTypeInfo& info = GetMessageTypeInfo(type);
    // The string_view makes this a comparison of characters; comparing the two pointers would miss
    // equal keys stored at different addresses.
    if (std::string_view(info.key) != key) continue;
    if (info.form != MessageForm::kNone) return type;
    if (first < 0) first = type;
  }
  return first;
}

// Like the other handlers here it returns 3 whether or not anything changed, so the result doesn't
// tell a caller that an event was ignored for a missing record or an index out of range.
int Country::OnEnableTask(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event); p && InRange(p->value, kMissionIds))
    enabled_tasks[p->value] = 1;
  return 3;
}

// The arrival of the event is the whole message: this handler and the flag setters down to
// OnGasProtection never read a payload. They only raise their flags, so a repeated event does no
// harm.
int Country::OnAllowDigIn(CKQEvent*) {
  allow_dig_in = 1;
  return 3;
}
int Country::OnNuclearCarrier(CKQEvent*) {
  nuclear_carrier = 1;
  return 3;
}
int Country::OnMissileCarrier(CKQEvent*) {
  missile_carrier = 1;
  return 3;
}
int Country::OnABombAllowed(CKQEvent*) {
  abomb_production = 1;
  return 3;
}
int Country::OnDoubleNukeProd(CKQEvent*) {
  double_nuke_prod = 1;
  return 3;
}
// Sets only the permission flag; the number of escorts is changed separately by OnEvent414.
int Country::OnEvent412(CKQEvent*) {
  allow_convoy_escorts = 1;
  return 3;
}
int Country::OnGasAttack(CKQEvent*) {
  gas_attack = 1;
  return 3;
}
int Country::OnGasProtection(CKQEvent*) {
  gas_protection = 1;
  return 3;
}

// Replaces the old size and does not add to it, so the last event wins even when its value is
// smaller.
int Country::OnMaxReactorSize(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event)) max_reactor_size = static_cast<int32_t>(p->value);
  return 3;
}
// An assignment as well: events must carry the full level, not a step up from the present one.
int Country::OnCarrierLevel(CKQEvent* event) {
  if (const auto* p = RecordOf<CarrierLevelPayload>(event)) carrier_level = static_cast<int32_t>(p->level);
  return 3;
}
// Added as it comes, without the percent scaling that OnCombatEventChance applies to the same
// payload type.
int Country::OnNukeDamage(CKQEvent* event) {
  if (const auto* p = RecordOf<CounterattackChancePayload>(event)) nuke_damage += ValueOf(p->value);
  return 3;
}
// The float is cut toward zero before it replaces the bonus: 2.9 is stored as 2 and -2.9 as -2.
int Country::OnMiniSubBonus(CKQEvent* event) {
  if (const auto* p = RecordOf<MinisubBonusPayload>(event))
    minisub_bonus = static_cast<int32_t>(std::trunc(ValueOf(p->value)));
  return 3;
}
int Country::OnAABatteries(CKQEvent* event) {
  if (const auto* p = RecordOf<AaBatteriesPayload>(event)) AA_efficiency += ValueOf(p->value) * kPercent;
  return 3;
}
// The pool is a float and takes fractions here, while OnEvent413 adds whole numbers to the same
// field.
int Country::OnConvoyPool(CKQEvent* event) {
  if (const auto* p = RecordOf<CounterattackChancePayload>(event)) transports += ValueOf(p->value);
  return 3;
}
// This payload holds a signed integer, not float bits. The cast to int32_t has to come before the
// one to float: 0xFFFFFFFF must count as -1 and not as about 4.29 billion.
int Country::OnEvent413(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event))
    transports += static_cast<float>(static_cast<int32_t>(p->value));
  return 3;
}
int Country::OnEvent414(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event)) escorts += static_cast<float>(static_cast<int32_t>(p->value));
  return 3;
}
int Country::OnExtraTC(CKQEvent* event) {
  if (const auto* p = RecordOf<IntValuePayload>(event)) {
    extra_tc += static_cast<int32_t>(p->value);
    // Has to follow the addition, so that the capacity is worked out with the new extra_tc.
    UpdateTransportCapacity();
  }
  return 3;
}
int Country::OnBelligerence(CKQEvent* event) {
  if (const auto* p = RecordOf<CounterattackChancePayload>(event))
    belligerence = std::max(0.0f, belligerence + ValueOf(p->value));
  return 3;
}

// The kind selects land, naval or air surprise by 0, 1 or 2, and the value is in percentage
// points. Another kind changes nothing.
int Country::OnSurprise(CKQEvent* event) {
  const auto* p = RecordOf<SurprisePayload>(event);
  if (!p) return 3;
  const float v = ValueOf(p->value) * kPercent;
  switch (p->kind) {
    case 0: land_surprise += v; break;
    case 1: naval_surprise += v; break;
    case 2: air_surprise += v; break;
    default: break;
  }
  return 3;
}
// Kind 3 changes the country's own figure and kind 4 the enemy one. Both are added unscaled,
// unlike the surprise values that arrive in the same payload type.
int Country::OnArmyDetection(CKQEvent* event) {
  const auto* p = RecordOf<SurprisePayload>(event);
  if (!p) return 3;
  if (p->kind == 3) army_detection += ValueOf(p->value);
  if (p->kind == 4) enemy_army_detection += ValueOf(p->value);
  return 3;
}
// Uses the same kinds 3 and 4 as OnArmyDetection, so the kind alone doesn't say which pair of
// fields is meant; the handler that is called decides that.
int Country::OnIntelligence(CKQEvent* event) {
  const auto* p = RecordOf<SurprisePayload>(event);
  if (!p) return 3;
  if (p->kind == 3) intelligence += ValueOf(p->value);
  if (p->kind == 4) enemy_intelligence += ValueOf(p->value);
  return 3;
}
// Both conversion rates are replaced outright, while OnIndustrialModifier, which reads the same
// payload with kinds 7 and 8, accumulates.
int Country::OnIndustrialMultiplier(CKQEvent* event) {
  const auto* p = RecordOf<IndustrialMultiplierPayload>(event);
  if (!p) return 3;
  if (p->kind == 5) energy_to_oil = ValueOf(p->value);
  if (p->kind == 6) oil_to_rare_materials = ValueOf(p->value);
  return 3;
}
// The two kinds differ in scale: a value of 5 adds 0.05 to industrial_modifier but a full 5.0 to
// supply_modifier.
int Country::OnIndustrialModifier(CKQEvent* event) {
  const auto* p = RecordOf<IndustrialMultiplierPayload>(event);
  if (!p) return 3;
  if (p->kind == 7) industrial_modifier += ValueOf(p->value) * kPercent;
  if (p->kind == 8) supply_modifier += ValueOf(p->value);
  return 3;
}
// Kinds 0 to 2 accumulate, but kind 3 overwrites ground_def_eff, so its event must carry the
// complete value. None of them is scaled by percent.
int Country::OnEfficiencyModifier(CKQEvent* event) {
  const auto* p = RecordOf<EfficiencyModifierPayload>(event);
  if (!p) return 3;
  const float v = ValueOf(p->value);
  switch (p->kind) {
    case 0: land_fort_eff += v; break;
    case 1: coast_fort_eff += v; break;
    case 2: convoy_def_eff += v; break;
    case 3: ground_def_eff = v; break;
    default: break;
  }
  return 3;
}

// Both indices are checked before the table is touched. The sum is cut toward zero to fit the
// 16-bit entry, so fractions are not saved up: 10 with +0.5 stays 10, while 10 with -0.5 becomes
// 9.
int Country::OnUnitModifier(CKQEvent* event) {
  const auto* p = RecordOf<UnitModifierPayload>(event);
  if (!p || !InRange(p->divisionType, kDivisionTypes) || !InRange(p->modifierIndex, kUnitValueCount)) return 3;
  int16_t& entry = unit_values[p->divisionType][p->modifierIndex];
  entry = static_cast<int16_t>(std::trunc(static_cast<float>(entry) + ValueOf(p->value)));
  return 3;
}

int Country::OnCombatEventChance(CKQEvent* event) {
  const auto* p = RecordOf<CounterattackChancePayload>(event);
  // The seven chances are told apart by event type, counted from CKQEVT_COUNTERATTACK_CHANCE. The
  // subtraction is unsigned, so a lower type wraps to a huge number and the single test against 7
  // rejects both ends.
  const uint32_t slot = static_cast<uint32_t>(event->GetType()) - CKQEVT_COUNTERATTACK_CHANCE;
  if (p && slot < 7) combat_event_chances[slot] += ValueOf(p->value) * kPercent;
  return 3;
}

// One handler serves a dozen event types that share a payload. Most take the value as percentage
// points with a floor of 0.01: at 1.0, a value of -30 leaves 0.7. Types 357 and 401 use the raw
// number instead.
int Country::OnCountryModifier(CKQEvent* event) {
  const auto* p = RecordOf<CounterattackChancePayload>(event);
  if (!p) return 3;
  const float raw = ValueOf(p->value);
  const float v = raw * kPercent;
  switch (event->GetType()) {
    case 356: hq_supply_eff += v; break;
    case 357: sce_frequency += raw; break;
    case 397: AddWithFloor(tc_mod, v, kModifierFloor); break;
    case 398: AddWithFloor(tc_occupied_mod, v, kModifierFloor); break;
    case 399: AddWithFloor(attrition_mod, v, kModifierFloor); break;
    case 400: AddWithFloor(trickleback_mod, v, kModifierFloor); break;
    // The only case that replaces its field; the fraction is dropped.
    case 401: max_amphib_mod = static_cast<int32_t>(std::trunc(raw)); break;
    case 402: AddWithFloor(supply_dist_mod, v, kModifierFloor); break;
    case 403: AddWithFloor(repair_mod, v, kModifierFloor); break;
    case 404: AddWithFloor(research_mod, v, kModifierFloor); break;
    case 405: AddWithFloor(radar_eff, v, kModifierFloor); break;
    case 415: AddWithFloor(peacetime_ic_mod, v, kModifierFloor); break;
    default: break;
  }
  return 3;
}

// The value is added unscaled and the result kept between 0.05 and 10: an efficiency of 1.0 with a
// change of -2 ends at 0.05. GetMissionEfficiency hands out these same entries.
int Country::OnTaskEfficiency(CKQEvent* event) {
  const auto* p = RecordOf<TaskEfficiencyPayload>(event);
  if (!p || !InRange(p->kind, kMissionIds)) return 3;
  float& e = task_efficiency[p->kind];
  e = std::clamp(e + ValueOf(p->value), 0.05f, 10.0f);
  return 3;
}
// The kind is a division type here, not a mission as in OnTaskEfficiency, hence the other range
// check. The sum is not clamped.
int Country::OnMaxPositioning(CKQEvent* event) {
  const auto* p = RecordOf<TaskEfficiencyPayload>(event);
  if (p && InRange(p->kind, kDivisionTypes)) max_positioning[p->kind] += ValueOf(p->value);
  return 3;
}
int Country::OnMinPositioning(CKQEvent* event) {
  const auto* p = RecordOf<TaskEfficiencyPayload>(event);
  if (p && InRange(p->kind, kDivisionTypes)) min_positioning[p->kind] += ValueOf(p->value);
  return 3;
}
int Country::OnAllowBuilding(CKQEvent* event) {
  const auto* p = RecordOf<IntValuePayload>(event);
  if (p && InRange(p->value, kBuildingKinds)) allowed_buildings[p->value] = 1;
  return 3;
}
// A positive value makes building cheaper.
int Country::OnBuildingProdMod(CKQEvent* event) {
  const auto* p = RecordOf<TaskEfficiencyPayload>(event);
  // The value is negated and scaled, so 20 brings a modifier of 1.0 down to 0.8. The floor of 0.1
  // limits how cheap a building can become.
  if (p && InRange(p->kind, kBuildingKinds))
    AddWithFloor(building_prod_mod[p->kind], -ValueOf(p->value) * kPercent, kProductionFloor);
  return 3;
}
// Kind 0 is for convoys and kind 1 for escorts, with the sign turned as for buildings: a value of
// 10 takes 0.1 off.
int Country::OnConvoyProdMod(CKQEvent* event) {
  const auto* p = RecordOf<TaskEfficiencyPayload>(event);
  if (!p) return 3;
  if (p->kind == 0) AddWithFloor(convoy_prod_mod, -ValueOf(p->value) * kPercent, kProductionFloor);
  if (p->kind == 1) AddWithFloor(escort_prod_mod, -ValueOf(p->value) * kPercent, kProductionFloor);
  return 3;
}
// Of this payload only the value counts; the kind is not looked at.
int Country::OnManpowerMod(CKQEvent* event) {
  if (const auto* p = RecordOf<TaskEfficiencyPayload>(event))
    AddWithFloor(relative_manpower, ValueOf(p->value) * kPercent, kModifierFloor);
  return 3;
}

// Only supplies and oil can go into a province's pool. The other four resources go to the country
// even when the event names a province.
int Country::OnAddResource(CKQEvent* event) {
  const auto* p = RecordOf<SuppliesPayload>(event);
  if (!p) return 3;
  const float amount = ValueOf(p->amount);
  const int32_t provinceId = static_cast<int32_t>(p->province);
  // The id is read as signed, so zero and negative ids mean the country's own stock. A positive id
  // that finds no province ends there too, because the pointer is null either way.
  Province* province = provinceId >= 1 ? GetProvince(static_cast<uint32_t>(provinceId)) : nullptr;
  switch (event->GetType()) {
    case CKQEVT_SUPPLIES:
      if (province)
        province->AddSupplyPool(amount);
      else
        AddSupplies(amount);
      break;
    case CKQEVT_OIL:
      if (province)
        province->AddOilPool(amount, false);
      else
        AddOil(amount);
      break;
    case CKQEVT_ENERGY: AddEnergy(amount); break;
    case CKQEVT_METAL: AddMetal(amount); break;
    case CKQEVT_RARE_MATERIALS: AddRareMaterials(amount); break;
    case CKQEVT_MONEY: AddMoney(amount); break;
    default: break;
  }
  return 3;
}

int Country::OnProvinceKeyPoints(CKQEvent* event) {
  const auto* p = RecordOf<ProvinceKeypointsPayload>(event);
  Province* province = p ? GetProvince(p->province) : nullptr;
  if (!province) return 3;
  // The amount is signed; the sum stays within the field's range however much arrives.
  const int64_t sum = int64_t{province->points} + static_cast<int32_t>(p->points);
  province->points = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  RepickHubAt(province->GetId());
  return 3;
}

int Country::OnAddProvResource(CKQEvent* event) {
  const auto* p = RecordOf<ChangeOffmapProductionPayload>(event);
  Province* province = p ? GetProvince(p->province) : nullptr;
  if (!province) return 3;
  const float amount = ValueOf(p->amount);
  // The resource numbers follow the order oil, energy, metal, rare materials; any other number
  // leaves the province alone.
  switch (p->resource) {
    case 0: AddProvinceResource(province->oil, province->max_oil, amount); break;
    case 1: AddProvinceResource(province->energy, province->max_energy, amount); break;
    case 2: AddProvinceResource(province->metal, province->max_metal, amount); break;
    case 3: AddProvinceResource(province->rare_materials, province->max_rare_materials, amount); break;
    default: break;
  }
  return 3;
}

int Country::OnTransferDivision(CKQEvent* event) {
  const auto* p = RecordOf<TransferDivisionPayload>(event);
  if (!p) return 3;
  // The cast gives null both for an id that finds nothing and for an object of another class, so
  // the one test below covers both.
  auto* division = dynamic_cast<Division*>(FindObject(p->division));
  Country* receiver = GetCountryByIndex(static_cast<int32_t>(p->country));
  // Only a pool division moves; one inside a unit stays where it is.
  if (!division || !receiver || !division_pool.Contains(division)) return 3;
  // The list entry and the division's country index must change together; otherwise the division
  // would sit in one country's pool while naming another as its own.
  division_pool.Remove(division);
  division->country = receiver->GetIndex();
  receiver->division_pool.AddTail(division);
  return 3;
}

// The right is written into the other country's entry for this one. CanEnterProvince reads the
// entry of the country that wants to move, so it is the other country that may now enter this
// one's provinces.
int Country::OnAccess(CKQEvent* event) {
  const auto* p = RecordOf<PeacePayload>(event);
  if (Country* other = p ? GetCountryByIndex(static_cast<int32_t>(p->country)) : nullptr)
    other->relations.Get(GetIndex()).SetAccess(1);
  return 3;
}

// Takes this country's side, or only this country when thisCountryOnly is set, out of its war with
// the named enemy. Nothing happens without such a war.
int Country::OnPeace(CKQEvent* event) {
  const auto* p = RecordOf<PeacePayload>(event);
  Country* enemy = p ? GetCountryByIndex(static_cast<int32_t>(p->country)) : nullptr;
  War* war = enemy ? relations.FindWarWith(enemy->GetIndex()) : nullptr;
  if (!war) return 3;
  CountryGroup* side = war->GetAttackers() && war->GetAttackers()->IsMember(GetIndex()) ? war->GetAttackers()
                                                                                         : war->GetDefenders();
  const int32_t peaceAccept = MessageTypeOfKey("PEACEACCEPT");
  // The other side's name heads it; the lines name both sides.
  const auto tellAccepted = [&](const Country& about, const Country& own) {
    NotifyPlayerTexts(peaceAccept, about.GetIndex(), {about.GetName(), about.GetName(), own.GetName()}, about.capital);
  };
  if (IsLocalPlayer()) tellAccepted(*enemy, *this);
  if (enemy->IsLocalPlayer())
    tellAccepted(*this, *enemy);
  else
    NotifyPlayerTexts(MessageTypeOfKey("PEACEACCEPTOTHER"), enemy->GetIndex(),
                      {enemy->GetName(), enemy->GetName(), GetName(), GetTextOrKey("PEACETERM_QUO")}, enemy->capital);
  // The members are copied before anyone leaves, because the loop changes the very war the side
  // belongs to. From here on neither the side nor the war pointer is used.
  const std::vector<uint32_t> members = MembersOf(side);
  const uint32_t enemyIndex = enemy->GetIndex();
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    Country* member = GetCountryByIndex(static_cast<int32_t>(*it));
    if (!member || (p->thisCountryOnly && member != this)) continue;
    member->LeaveWarWith(enemyIndex, true, false);
    member->RecomputeBorderStatistics();
    // The enemy is looked up by index on each pass, so the loop doesn't rely on the pointer from
    // before the first departure.
    if (Country* e = GetCountryByIndex(static_cast<int32_t>(enemyIndex))) e->RecomputeBorderStatistics();
  }
  return 3;
}

int Country::OnPortTakeover(CKQEvent* event) {
  if (!IsAuthority()) return 3;
  const auto* p = RecordOf<PortTakeoverPayload>(event);
  Province* province = p ? GetProvince(p->province) : nullptr;
  if (!province || !province->GetPort() || province->controller != this) return 3;
  const uint32_t taker = p->country;
  const bool same = IsSameParentNation(taker);
  std::vector<Unit*> ours;
  for (ListNode<Unit*>* n = province->GetPort()->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->owner == this) ours.push_back(n->value);
  for (Unit* unit : ours) {
    const int32_t r = platform::AuthorityRand() % 100;
    const int32_t divisions = static_cast<int32_t>(unit->divisions.GetCount());
    const int32_t score = r + 5 * divisions;
    if (score < 10 && divisions > 0) {
      Country* receiver = GetCountryByIndex(static_cast<int32_t>(taker));
      if (!receiver) continue;
      auto* e = new EventSize22(CKQEVT_SWITCH_ALLEGIANCE, *receiver->GetTypedId());
      e->Record().unit = *unit->GetTypedId();
      ExecEventNetLocal(e);
    } else if (score < 15 && !same) {
      auto* e = new EventSize22(CKQEVT_UNITDELETE, *unit->owner->GetTypedId());
      e->Record().unit = *unit->GetTypedId();
      e->Record().leaderGoes = 1;
      ExecEventNetLocal(e);
    }
  }
  return 3;
}

// Marks the unit's divisions with a date 30 days ahead. A second order overwrites that date, so
// offensives don't add up.
int Country::OnStartOffensive(CKQEvent* event) {
  const auto* p = RecordOf<Size22Payload>(event);
  auto* unit = p ? dynamic_cast<Unit*>(FindObject(p->unit)) : nullptr;
  if (!unit) return 3;
  GameDate until = GetGameDate();
  until.AddDays(30);
  for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->offensiveDate = until;
  return 3;
}
