#include "military/Division.h"

#include "military/GameLists.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/SavedRecordIds.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/GameLists.h"
#include "military/Unit.h"
#include "core/TextDatabase.h"
#include "military/DivisionModel.h"

namespace {

// A NaN compares false and comes back unchanged, so this is no filter for bad numbers; ApplyLosses
// tests its input separately.
float Clamp0(float v) { return v < 0.0f ? 0.0f : v; }

// Stands in for a missing upgrade template: adds nothing.
const LandDivision& ZeroTemplate() {
  static const LandDivision zero;
  return zero;
}

// Lets the sums below add a template without testing for null each time. The reference is either
// the caller's record or the shared static one, so it stays valid after the call.
const DivisionModel& OrZero(const DivisionModel* record) { return record ? *record : ZeroTemplate(); }

}  // namespace

Division::Division(const TypedId& id, Country* divisionOwner) : owner(divisionOwner) {
  if (!id.IsNull())
    SetId(id);
  else if (!SavedRecordIdsPending())
    AssignNewId();
}

Division::~Division() = default;

int Division::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  // A peer renames, arms or disarms only its own country's divisions, and sends no losses: the
  // table of who may send what judged the event before it came here.
  switch (type) {
    case CKQEVT_RENAME_OBJECT:
      if (const auto* p = RecordOf<RenameObjectPayload>(event)) {
        // The name field need not end in a zero: at most its 64 bytes are taken.
        SetName(std::string(p->name, strnlen(p->name, sizeof p->name)).c_str());
      }
      return 0;
    case CKQEVT_ACTIVATE_DIVISION:
      // The event's value is the place where the division wakes: it becomes the location in the
      // same step that clears dormant.
      if (const auto* p = RecordOf<IntValuePayload>(event)) {
        dormant = 0;
        location = p->value;
      }
      return 0;
    case CKQEVT_LOAD_NUKE:
      // The weapon moves from the owner's stock to the wing, so the stock must hold at least one.
      // Other kinds of division ignore the event.
      if (IsAirWing() && owner && owner->nuclearWeapons >= 1) {
        --owner->nuclearWeapons;
        static_cast<AirWing*>(this)->nuke = 1;
      }
      return 0;
    case CKQEVT_UNLOAD_NUKE:
      // Only a wing that carries a weapon gives one back; unloading twice made weapons.
      if (IsAirWing() && CarriesNuke()) {
        if (owner) ++owner->nuclearWeapons;
        static_cast<AirWing*>(this)->nuke = 0;
      }
      return 0;
    case CKQEVT_DIVISION_LOSSES:
      // A short one is dropped.
      if (event->GetPayloadCapacity() < sizeof(DivisionLossesPayload)) SaveDebugLog("Short division losses dropped\n");
      if (const auto* p = RecordOf<DivisionLossesPayload>(event)) {
        float strengthLoss = 0.0f;
        float organisationLoss = 0.0f;
        // The amounts are copied as raw bytes, the same way FlushLosses writes them. Converting
        // the payload fields by assignment on one side only could change the values.
        std::memcpy(&strengthLoss, &p->strengthLoss, sizeof strengthLoss);
        std::memcpy(&organisationLoss, &p->organisationLoss, sizeof organisationLoss);
        ApplyLosses(strengthLoss, organisationLoss);
      }
      return 3;
    case CKQEVT_LOCK_DIVISION:
      // A toggle, not a set: the same event sent twice leaves the division as it was.
      locked = locked ? 0 : 1;
      return 0;
    case CKQEVT_SET_LAST_TARGET:
      if (const auto* p = RecordOf<OrderIdPayload>(event)) target = p->object;
      return 0;
    default:
      return 0;
  }
}

// Picks the upgrade template by the division's current type, not by the model's alone. With no
// division type the object stands for a brigade by itself and takes the brigade's template;
// otherwise the model's type decides. Callers must therefore set type before they call
// ApplyModelStats. Null means no owner or no template, which OrZero turns into zeros.
const DivisionModel* Division::StatsTemplate(const DivisionModel& modelRecord) const {
  if (!owner) return nullptr;
  if (type == kNoDivisionType) return owner->GetBrigadeUpgradeTemplate(GetBrigadeType());
  return owner->GetDivisionUpgradeTemplate(modelRecord.type);
}

// Assigns rather than adds, so anything a brigade had put into these four figures is lost and must
// be added again afterwards.
void Division::ApplyCommon(const DivisionModel& m, const DivisionModel* upgrade) {
  const DivisionModel& t = OrZero(upgrade);
  defaultorganisation = Clamp0(t.defaultorganisation + m.defaultorganisation);
  supplyconsumption = Clamp0(t.supplyconsumption + m.supplyconsumption);
  fuelconsumption = Clamp0(t.fuelconsumption + m.fuelconsumption);
  maxspeed = Clamp0(t.maxspeed + m.maxspeed);
}

// Resets the division to the bare model plus upgrade. Organisation starts at the same sum that
// becomes defaultorganisation, without the policy and cabinet factors of GetMaxOrganisation.
// Strength and experience are not touched.
void Division::ApplyModel(const DivisionModel& m) {
  model = m.model;
  const DivisionModel* upgrade = owner ? owner->GetDivisionUpgradeTemplate(m.type) : nullptr;
  const DivisionModel& t = OrZero(upgrade);
  organisation = Clamp0(t.defaultorganisation + m.defaultorganisation);
  morale = t.morale + m.morale;
  // The division takes the model's type before its statistics, so they add the template of
  // that type: a new division (type 31) would otherwise take its brigade's template.
  type = m.type;
  ApplyModelStats(m);
  ApplyCommon(m, upgrade);
}

// Two uses share this method. Normally the model is a division's and the brigade's figures are
// added on top. With brigadeOnly the model record is the brigade's own, the type becomes
// kNoDivisionType, and the brigade's upgrade template takes the place of the division's.
void Division::SetModel(const DivisionModel& m, int32_t brigade, int32_t brigadeModelNumber, bool brigadeOnly) {
  model = m.model;
  brigadeType = brigade;
  brigadeModel = brigadeModelNumber;
  if (!brigadeOnly) {
    // The order matters: ApplyModel overwrites the figures that AddBrigade then raises.
    ApplyModel(m);
    AddBrigade(brigade, brigadeModelNumber);
    return;
  }
  type = kNoDivisionType;
  const DivisionModel* upgrade = owner ? owner->GetBrigadeUpgradeTemplate(brigade) : nullptr;
  organisation = Clamp0(OrZero(upgrade).defaultorganisation + m.defaultorganisation);
  ApplyModelStats(m);
  ApplyCommon(m, upgrade);
}

// Looks up the two records that make up a brigade's contribution: its model and the owner's
// upgrade for that brigade type. Either may come back null, and adding and removing both use this
// lookup so that they work on the same pair.
void Division::BrigadeRecords(int32_t brigade, int32_t brigadeModelNumber, const DivisionModel*& modelRecord,
                              const DivisionModel*& upgrade) const {
  modelRecord = Globals::GetBrigadeTypeListEntry(brigade, brigadeModelNumber);
  upgrade = owner ? owner->GetBrigadeUpgradeTemplate(brigade) : nullptr;
}

// Adds the figures first and then notes the brigade. The result is that of StoreBrigade, which for
// a ship is true only if a new entry was made.
bool Division::AddBrigadeRecords(int32_t brigade, int32_t brigadeModelNumber) {
  const DivisionModel* b = nullptr;
  const DivisionModel* u = nullptr;
  BrigadeRecords(brigade, brigadeModelNumber, b, u);
  if (b) AddRecord(*b, 1.0f);
  if (u) AddRecord(*u, 1.0f);
  return StoreBrigade(brigade, brigadeModelNumber);
}

void Division::AddBrigade(int32_t brigade, int32_t brigadeModelNumber) {
  if (brigade != 0) AddBrigadeRecords(brigade, brigadeModelNumber);
}

bool Division::StoreBrigade(int32_t brigade, int32_t brigadeModelNumber) {
  brigadeType = brigade;
  brigadeModel = brigadeModelNumber;
  return true;
}

// Sign is 1 to add a brigade's record and -1 to take it off. Current organisation moves by the
// same amount as its default, so a brigade with 10 lifts 30 of 50 to 40 of 60. Morale alone may go
// below zero. The subclasses call this first and then handle their own figures.
void Division::AddRecord(const DivisionModel& r, float sign) {
  defaultorganisation = Clamp0(defaultorganisation + sign * r.defaultorganisation);
  organisation = Clamp0(organisation + sign * r.defaultorganisation);
  morale += sign * r.morale;
}

// Works in steps of ten with a floor of 0.1: strength 87 gives floor(8.7) * 0.1 = 0.8, and
// strength 5 gives 0.1 instead of 0.
float Division::GetStrengthFactor() const {
  const float factor = std::floor(strength * 0.1f) * 0.1f;
  return factor < 0.1f ? 0.1f : factor;
}

void Division::AddExperience(float value) { experience = std::clamp(experience + value, 0.0f, 100.0f); }

// The ceiling ApplyLosses holds organisation to. Without an owner it is the plain default, and an
// owner without a policy counts with a factor of 1.
float Division::GetMaxOrganisation() const {
  if (!owner) return defaultorganisation;
  const float policy = owner->policy ? owner->policy->GetOrganisationFactor() : 1.0f;
  return defaultorganisation * policy * owner->GetCabinetOrgFactor();
}

bool Division::IsOnOffensive() const { return offensiveDate.IsAfter(GetGameDate()); }

RegisteredObject* Division::GetTarget() const { return target.IsNull() ? nullptr : FindObject(target); }

RegisteredObject* Division::GetSunkBy() const { return sunkBy.IsNull() ? nullptr : FindObject(sunkBy); }

int32_t Division::GetSunkCount() const { return CountShipsSunkBy(*GetTypedId()); }

// Only an id of type 3 carries a country index in its id part; for any other sinker the answer is
// null.
Country* Division::GetSunkByCountry() const {
  if (sunkBy.type != 3) return nullptr;
  return GetCountryByIndex(static_cast<int32_t>(sunkBy.id));
}

// Turns the pending sums into one event and clears them. Without authority it returns at once and
// the sums stay.
void Division::FlushLosses(bool capOrganisationLoss) {
  if (!IsAuthority()) return;
  if (capOrganisationLoss && pendingOrganisationLoss > 0.0f) {
    // The cap leaves at least 10 organisation, or all of it if there is less. With 30 left and 25
    // pending the loss is cut to 20; with 6 left it is cut to 0.
    const float floor = std::min(10.0f, organisation);
    if (organisation - pendingOrganisationLoss < floor) pendingOrganisationLoss = Clamp0(organisation - floor);
  }
  if (pendingStrengthLoss > 0.0f || pendingOrganisationLoss > 0.0f) {
    auto* losses = new DivisionLossesEvent(CKQEVT_DIVISION_LOSSES, *GetTypedId());
    std::memcpy(&losses->Record().strengthLoss, &pendingStrengthLoss, sizeof(float));
    std::memcpy(&losses->Record().organisationLoss, &pendingOrganisationLoss, sizeof(float));
    ExecEventNetLocal(losses);
  }
  pendingStrengthLoss = 0.0f;
  pendingOrganisationLoss = 0.0f;
}

void Division::ApplyLosses(float strengthLoss, float organisationLoss) {
  // The amounts come from the network: a value that is no number changes nothing.
  if (!std::isfinite(strengthLoss)) strengthLoss = 0.0f;
  if (!std::isfinite(organisationLoss)) organisationLoss = 0.0f;
  organisation -= organisationLoss;
  strength -= strengthLoss;
  // Land divisions in supply give part of the lost men back to the country controlling the unit's
  // place, which need not be the owner. A model of 10 manpower losing 20 strength yields 10 * 20 *
  // 0.01 = 2 before the two factors. The loss counts in full here, even where it exceeds the
  // strength left.
  if (!IsAirWing() && !IsShip() && unit && unit->IsInSupply() && owner)
    if (Country* home = unit->GetController())
      home->manpower += GetModelManpower() * strengthLoss * 0.01f * GetMiscEconomy(21) * owner->trickleback_mod;
  // Both values end between 0 and their maximum: strength 15 with a loss of 20 becomes 0, and a
  // negative loss cannot lift either one past its limit.
  organisation = std::min(Clamp0(organisation), GetMaxOrganisation());
  strength = std::min(Clamp0(strength), max_strength);
}

// An owned division asks its country for the model, an unowned one the global list. A missing
// record counts as no manpower.
float Division::GetModelManpower() const {
  const DivisionModel* m = owner ? owner->GetUnitModel(type, model) : Globals::GetUnitTypeListEntry(type, model);
  return m ? m->manpower : 0.0f;
}

// The text lives in a static string, so the returned pointer holds only until the next call; copy
// it to keep it. The loop starts at 1 because brigade 0 means none, and the heading is written
// only once a first match is found.
const char* Division::GetAttachableBrigadesText(int32_t divisionType) {
  static std::string text;
  text.clear();
  bool any = false;
  for (int32_t b = 1; b < kBrigadeTypeCount; ++b) {
    if (!IsBrigadeAllowedForDivision(b, divisionType)) continue;
    if (!any) text = GetText("ATTACHTOTHIS");
    any = true;
    const char* name = GetBrigadeTypeName(b);
    text += " - ";
    text += name ? name : "";
    text += "\n";
  }
  if (!any) text = GetText("NOPOSSBRIGADE");
  return text.c_str();
}

int32_t Division::GetCounterSpriteType(int32_t divisionType) {
  // Indexed by division type, one entry each: type 11 gives sprite 9. A new type needs an entry in
  // its own position, or it would silently get sprite 0.
  static const int32_t kSprites[kDivisionTypeCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 9,  12, 14, 15, 16,
                                                       18, 17, 19, 28, 28, 20, 23, 21, 22, 24, 25, 31, 26, 31, 27};
  return divisionType >= 0 && divisionType < kDivisionTypeCount ? kSprites[divisionType] : 31;
}

// Army divisions.

void ArmyDivision::ApplyModelStats(const DivisionModel& m) {
  const DivisionModel& t = OrZero(StatsTemplate(m));
  defensiveness = Clamp0(t.defensiveness + m.defensiveness);
  toughness = Clamp0(t.toughness + m.toughness);
  softness = Clamp0(t.softness + m.softness);
  suppression = Clamp0(t.suppression + m.suppression);
  softattack = Clamp0(t.softattack + m.softattack);
  hardattack = Clamp0(t.hardattack + m.hardattack);
  transportweight = Clamp0(t.transportweight + m.transportweight);
  speed_cap_art = Clamp0(t.speed_cap_art + m.speed_cap_art);
  speed_cap_eng = Clamp0(t.speed_cap_eng + m.speed_cap_eng);
  speed_cap_aa = Clamp0(t.speed_cap_aa + m.speed_cap_aa);
  speed_cap_at = Clamp0(t.speed_cap_at + m.speed_cap_at);
  airdefence = Clamp0(t.airdefence + m.airdefence);
  airattack = Clamp0(t.airattack + m.airattack);
}

// Unlike ApplyModelStats, which leaves supply, fuel and speed to ApplyCommon, this must also move
// those three, since the base version handles only organisation and morale.
void ArmyDivision::AddRecord(const DivisionModel& r, float s) {
  Division::AddRecord(r, s);
  defensiveness = Clamp0(defensiveness + s * r.defensiveness);
  toughness = Clamp0(toughness + s * r.toughness);
  softness = Clamp0(softness + s * r.softness);
  suppression = Clamp0(suppression + s * r.suppression);
  softattack = Clamp0(softattack + s * r.softattack);
  hardattack = Clamp0(hardattack + s * r.hardattack);
  transportweight = Clamp0(transportweight + s * r.transportweight);
  speed_cap_art = Clamp0(speed_cap_art + s * r.speed_cap_art);
  speed_cap_eng = Clamp0(speed_cap_eng + s * r.speed_cap_eng);
  speed_cap_aa = Clamp0(speed_cap_aa + s * r.speed_cap_aa);
  speed_cap_at = Clamp0(speed_cap_at + s * r.speed_cap_at);
  airdefence = Clamp0(airdefence + s * r.airdefence);
  airattack = Clamp0(airattack + s * r.airattack);
  supplyconsumption = Clamp0(supplyconsumption + s * r.supplyconsumption);
  fuelconsumption = Clamp0(fuelconsumption + s * r.fuelconsumption);
  maxspeed = Clamp0(maxspeed + s * r.maxspeed);
}

// The records are looked up while the old brigade numbers are still in place, and StoreBrigade
// clears them last. Without a brigade nothing happens.
void ArmyDivision::RemoveBrigade() {
  if (brigadeType == 0) return;
  const DivisionModel* b = nullptr;
  const DivisionModel* u = nullptr;
  BrigadeRecords(brigadeType, brigadeModel, b, u);
  if (b) AddRecord(*b, -1.0f);
  if (u) AddRecord(*u, -1.0f);
  StoreBrigade(0, 0);
}

// The attached brigade picks which limit applies; other brigades leave maxspeed alone. Speed 8
// with an artillery limit of 5 gives 5, while a limit of 0 is no limit. The result is at least 1,
// so a caller may divide by it.
float ArmyDivision::GetMaxSpeed() const {
  float speed = maxspeed;
  // Artillery and engineers cap only a positive limit; anti-tank and anti-air any non-zero one.
  const auto capAbove0 = [&](float cap) {
    if (cap > 0.0f && cap < speed) speed = cap;
  };
  const auto capNonZero = [&](float cap) {
    if (cap != 0.0f && cap < speed) speed = cap;
  };
  switch (brigadeType) {
    case kArtilleryBrigade: capAbove0(speed_cap_art); break;
    case kEngineerBrigade: capAbove0(speed_cap_eng); break;
    case kAntiTankBrigade: capNonZero(speed_cap_at); break;
    case kAntiAirBrigade: capNonZero(speed_cap_aa); break;
    default: break;
  }
  return speed < 1.0f ? 1.0f : speed;
}

// Air wings.

void AirWing::ApplyModelStats(const DivisionModel& m) {
  const DivisionModel& t = OrZero(StatsTemplate(m));
  surfacedetectioncapability = Clamp0(t.surfacedetectioncapability + m.surfacedetectioncapability);
  airdetectioncapability = Clamp0(t.airdetectioncapability + m.airdetectioncapability);
  surfacedefence = Clamp0(t.surfacedefence + m.surfacedefence);
  airdefence = Clamp0(t.airdefence + m.airdefence);
  airattack = Clamp0(t.airattack + m.airattack);
  strategicattack = Clamp0(t.strategicattack + m.strategicattack);
  softattack = Clamp0(t.softattack + m.softattack);
  hardattack = Clamp0(t.hardattack + m.hardattack);
  navalattack = Clamp0(t.navalattack + m.navalattack);
  transportcapability = Clamp0(t.transportcapability + m.transportcapability);
  range = Clamp0(t.range + m.range);
  // Kept without the clamp as the model's own range, apart from any brigade, so that AddRecord can
  // return to it when an escort with a range leaves.
  modelRange = t.range + m.range;
}

void AirWing::AddRecord(const DivisionModel& r, float s) {
  Division::AddRecord(r, s);
  supplyconsumption = Clamp0(supplyconsumption + s * r.supplyconsumption);
  fuelconsumption = Clamp0(fuelconsumption + s * r.fuelconsumption);
  maxspeed = Clamp0(maxspeed + s * r.maxspeed);
  surfacedefence = Clamp0(surfacedefence + s * r.surfacedefence);
  airdefence = Clamp0(airdefence + s * r.airdefence);
  airattack = Clamp0(airattack + s * r.airattack);
  strategicattack = Clamp0(strategicattack + s * r.strategicattack);
  softattack = Clamp0(softattack + s * r.softattack);
  hardattack = Clamp0(hardattack + s * r.hardattack);
  navalattack = Clamp0(navalattack + s * r.navalattack);
  transportcapability = Clamp0(transportcapability + s * r.transportcapability);
  surfacedetectioncapability = Clamp0(surfacedetectioncapability + s * r.surfacedetectioncapability);
  airdetectioncapability = Clamp0(airdetectioncapability + s * r.airdetectioncapability);
  // An escort's range is not added to the wing's but kept beside it, for GetEffectiveRange to
  // compare. On removal a record with a range resets the wing to its model range, and the escort
  // limit is dropped.
  if (s > 0.0f) {
    escortRange = r.range;
  } else {
    range = Clamp0(range - r.range);
    if (r.range > 0.0f) range = Clamp0(modelRange);
    escortRange = 0.0f;
  }
}

void AirWing::AddBrigade(int32_t brigade, int32_t brigadeModelNumber) {
  if (brigade == 0) return;
  Division::AddBrigade(brigade, brigadeModelNumber);
  // Each record set the escort range in turn, so a template without range (the usual one)
  // left the wing without its escort's limit.
  const DivisionModel* b = nullptr;
  const DivisionModel* u = nullptr;
  BrigadeRecords(brigade, brigadeModelNumber, b, u);
  escortRange = Clamp0((b ? b->range : 0.0f) + (u ? u->range : 0.0f));
}

void AirWing::RemoveBrigade() {
  if (brigadeType == 0) return;
  const DivisionModel* b = nullptr;
  const DivisionModel* u = nullptr;
  BrigadeRecords(brigadeType, brigadeModel, b, u);
  if (b) AddRecord(*b, -1.0f);
  if (u) AddRecord(*u, -1.0f);
  escortRange = 0.0f;
  StoreBrigade(0, 0);
}

// An escort shortens the wing's reach but cannot extend it: range 800 with escort range 300 gives
// 300, and escort range 900 gives 800. Below 1 the escort sets no limit.
float AirWing::GetEffectiveRange() const { return escortRange >= 1.0f && escortRange < range ? escortRange : range; }

// Ships.

void Ship::SetModel(const DivisionModel& m, int32_t brigade, int32_t brigadeModelNumber, bool brigadeOnly) {
  brigadeTypes[0] = brigade;
  brigadeModels[0] = brigadeModelNumber;
  if (brigadeOnly) {
    Division::SetModel(m, brigade, brigadeModelNumber, true);
    return;
  }
  model = m.model;
  brigadeType = brigade;
  brigadeModel = brigadeModelNumber;
  // Only the model's figures are set on this path. The brigade is noted in the first slot, but its
  // own figures are not added here.
  ApplyModel(m);
}

void Ship::ApplyModelStats(const DivisionModel& m) {
  const DivisionModel& t = OrZero(StatsTemplate(m));
  surfacedetectioncapability = Clamp0(t.surfacedetectioncapability + m.surfacedetectioncapability);
  airdetectioncapability = Clamp0(t.airdetectioncapability + m.airdetectioncapability);
  subdetectioncapability = Clamp0(t.subdetectioncapability + m.subdetectioncapability);
  visibility = Clamp0(t.visibility + m.visibility);
  seadefence = Clamp0(t.seadefence + m.seadefence);
  airdefence = Clamp0(t.airdefence + m.airdefence);
  seaattack = Clamp0(t.seaattack + m.seaattack);
  subattack = Clamp0(t.subattack + m.subattack);
  convoyattack = Clamp0(t.convoyattack + m.convoyattack);
  shorebombardment = Clamp0(t.shorebombardment + m.shorebombardment);
  airattack = Clamp0(t.airattack + m.airattack);
  transportcapability = Clamp0(t.transportcapability + m.transportcapability);
  range = Clamp0(t.range + m.range);
  // Distance is the one sum here without a clamp, and AddRecord treats it the same way. The
  // distance already travelled starts again from 0.
  distance = t.distance + m.distance;
  travelled = 0.0f;
}

void Ship::AddRecord(const DivisionModel& r, float s) {
  Division::AddRecord(r, s);
  airdefence = Clamp0(airdefence + s * r.airdefence);
  airattack = Clamp0(airattack + s * r.airattack);
  supplyconsumption = Clamp0(supplyconsumption + s * r.supplyconsumption);
  fuelconsumption = Clamp0(fuelconsumption + s * r.fuelconsumption);
  maxspeed = Clamp0(maxspeed + s * r.maxspeed);
  surfacedetectioncapability = Clamp0(surfacedetectioncapability + s * r.surfacedetectioncapability);
  airdetectioncapability = Clamp0(airdetectioncapability + s * r.airdetectioncapability);
  subdetectioncapability = Clamp0(subdetectioncapability + s * r.subdetectioncapability);
  visibility = Clamp0(visibility + s * r.visibility);
  seadefence = Clamp0(seadefence + s * r.seadefence);
  seaattack = Clamp0(seaattack + s * r.seaattack);
  subattack = Clamp0(subattack + s * r.subattack);
  convoyattack = Clamp0(convoyattack + s * r.convoyattack);
  shorebombardment = Clamp0(shorebombardment + s * r.shorebombardment);
  transportcapability = Clamp0(transportcapability + s * r.transportcapability);
  range = Clamp0(range + s * r.range);
  distance += s * r.distance;
}

void Ship::AddBrigade(int32_t brigade, int32_t brigadeModelNumber) {
  if (brigade == 0) return;
  // The count rises only when StoreBrigade made a new entry, so replacing the model of a type
  // already carried keeps it unchanged.
  if (AddBrigadeRecords(brigade, brigadeModelNumber)) ++brigadeCount;
  if (brigadeCount == 0) brigadeCount = 1;
}

// The brigade's model number is read from the slot itself, so it must be there before the call.
// The count grows to cover the slot: filling slot 2 makes it at least 3. Afterwards the single
// brigade fields mirror slot 0.
void Ship::PutBrigadeInSlot(int32_t slot, int32_t brigade) {
  if (slot < 0 || slot >= kMaxShipBrigades) return;
  if (brigade != 0) {
    const DivisionModel* b = nullptr;
    const DivisionModel* u = nullptr;
    BrigadeRecords(brigade, brigadeModels[slot], b, u);
    if (b) AddRecord(*b, 1.0f);
    if (u) AddRecord(*u, 1.0f);
    if (brigadeCount < slot + 1) brigadeCount = slot + 1;
  }
  brigadeTypes[slot] = brigade;
  brigadeType = brigadeTypes[0];
  brigadeModel = brigadeModels[0];
}

// Each brigade type has one entry: a type already listed only gets the new model number and the
// result is false. Otherwise the pair goes behind the last entry and the result is true; raising
// brigadeCount is left to the caller.
bool Ship::StoreBrigade(int32_t brigade, int32_t brigadeModelNumber) {
  const int32_t n = std::clamp(brigadeCount, 0, kMaxShipBrigades);
  for (int32_t i = 0; i < n; ++i) {
    if (brigadeTypes[i] == brigade) {
      brigadeModels[i] = brigadeModelNumber;
      return false;
    }
  }
  // A full list takes no more: callers ask CanTakeBrigade first.
  if (n >= kMaxShipBrigades) return false;
  brigadeTypes[n] = brigade;
  brigadeModels[n] = brigadeModelNumber;
  return true;
}

void Ship::RemoveBrigade() {
  if (brigadeCount <= 0) return;
  RemoveBrigadeStats(brigadeTypes[0], brigadeModels[0]);
  // The first entry leaves; the others move up so the first count entries stay the brigades.
  const int32_t n = std::min(brigadeCount, kMaxShipBrigades);
  // With types 4, 7, 9 and a count of 3, type 4 leaves and the list becomes 7, 9, 0 with a count
  // of 2.
  for (int32_t i = 1; i < n; ++i) {
    brigadeTypes[i - 1] = brigadeTypes[i];
    brigadeModels[i - 1] = brigadeModels[i];
  }
  brigadeTypes[n - 1] = 0;
  brigadeModels[n - 1] = 0;
  brigadeCount = n - 1;
  brigadeType = brigadeTypes[0];
  brigadeModel = brigadeModels[0];
}

void Ship::RemoveBrigadeStats(int32_t brigade, int32_t brigadeModelNumber) {
  const DivisionModel* b = nullptr;
  const DivisionModel* u = nullptr;
  BrigadeRecords(brigade, brigadeModelNumber, b, u);
  if (b) AddRecord(*b, -1.0f);
  if (u) AddRecord(*u, -1.0f);
}

int32_t Ship::GetBrigadeTypeAt(int32_t index) const {
  return index >= 0 && index < kMaxShipBrigades ? brigadeTypes[index] : 0;
}

int32_t Ship::GetBrigadeModelAt(int32_t index) const {
  return index >= 0 && index < kMaxShipBrigades ? brigadeModels[index] : 0;
}

const char* Ship::GetBrigadeShortDesc(int32_t index) const { return GetBrigadeTypeShortDesc(GetBrigadeTypeAt(index)); }

const char* Ship::GetBrigadeLongDesc(int32_t index) const { return GetBrigadeTypeLongDesc(GetBrigadeTypeAt(index)); }

// Searches every slot, not just the first brigadeCount, so asking for 0 is true while a slot is
// empty.
bool Ship::HasBrigadeType(int32_t brigade) const {
  for (int32_t b : brigadeTypes)
    if (b == brigade) return true;
  return false;
}

// Anything neither land nor air becomes a ship. The caller owns the new object and must still
// apply the model, which is used here only to choose the class.
Division* NewDivisionForModel(const DivisionModel& m, const TypedId& id, Country* owner) {
  if (m.IsLand()) return new ArmyDivision(id, owner);
  if (m.IsAir()) return new AirWing(id, owner);
  return new Ship(id, owner);
}

// Null if the id is unknown or belongs to an object that is not a division.
Division* FindDivision(const TypedId& id) { return dynamic_cast<Division*>(FindObject(id)); }
