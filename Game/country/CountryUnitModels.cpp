// What technologies do to a country's units: its value records of each division and brigade
// type, its existing divisions, the buildable models and active types; and the names and
// pictures it gives its models.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/Drawable.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/Unit.h"

namespace {

// UpdateUnitValues compares the incoming kind with one of these two counts, so kinds 0 to 29 work
// for both tables, while 30 to 33 pass for a division type and are dropped for a brigade type.
constexpr int32_t kDivisionValueKinds = 34;  // 30..33 are the land speed caps
constexpr int32_t kBrigadeValueKinds = 30;
// The comparison in OwnOrGenericName is exact, so the trailing newline is part of the match.
constexpr const char* kMissingText = "UNKNOWN STRING WANTED\n";

float Max0(float x) { return x < 0.0f ? 0.0f : x; }

// The events carry these floats as raw 32-bit patterns. Copying the bytes keeps the value, where a
// cast would convert the integer: 0x3F800000 must become 1.0, not 1065353216.0.
float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The division column: the change an immediate effect makes to an existing division.
void ApplyToDivision(Division& d, int32_t kind, float v) {
  // Each pointer stays null when the division is not of that class, so a kind without a field
  // there leaves the division as it was. The static casts check nothing themselves: they rely on
  // IsArmy, IsAirWing and IsShip agreeing with the real class of the object.
  auto* army = d.IsArmy() ? static_cast<ArmyDivision*>(&d) : nullptr;
  auto* air = d.IsAirWing() ? static_cast<AirWing*>(&d) : nullptr;
  auto* ship = d.IsShip() ? static_cast<Ship*>(&d) : nullptr;
  // The sum is clamped, not the change. A field at 3 with a change of -5 ends at 0, and a later +5
  // brings it to 5, not back to 3, so a change and its opposite do not always cancel out.
  const auto add = [v](float& field) { field = Max0(field + v); };
  switch (kind) {
    case 0:
      if (army) add(army->softattack);
      if (air) add(air->softattack);
      break;
    case 1:
      if (army) add(army->hardattack);
      if (air) add(air->hardattack);
      break;
    case 2: add(d.airattack); break;
    case 3: if (ship) add(ship->subattack); break;
    case 4: if (ship) add(ship->convoyattack); break;
    case 5:
      if (ship) add(ship->seaattack);
      if (air) add(air->navalattack);
      break;
    case 6: if (ship) add(ship->shorebombardment); break;
    case 7: if (air) add(air->strategicattack); break;
    case 8: if (army) add(army->defensiveness); break;
    case 9: if (army) add(army->toughness); break;
    case 10: if (army) add(army->softness); break;
    case 11: if (army) add(army->suppression); break;
    case 12: add(d.airdefence); break;
    case 13: if (ship) add(ship->seadefence); break;
    // The one case without the floor at zero: a large enough negative change leaves morale below
    // zero.
    case 14: d.morale += v; break;
    // The change starts from what the getter returns, not from the stored field, and the sum is
    // then written to the field. Fuel use and aircraft range below work the same way.
    case 18: d.maxspeed = Max0(d.GetMaxSpeed() + v); break;
    case 19: add(d.defaultorganisation); break;
    case 20: if (army) add(army->transportweight); break;
    // The stored rate is first scaled by maximum strength as a percentage, then changed. A rate of
    // 2 at maximum strength 50 becomes 2 * 50 * 0.01 = 1, and a change of 0.5 makes it 1.5. At
    // maximum strength 100 the scaling has no effect.
    case 21: d.supplyconsumption = Max0(d.supplyconsumption * d.max_strength * 0.01f + v); break;
    case 22: d.fuelconsumption = Max0(d.GetFuelUse() + v); break;
    case 23:
      if (ship) add(ship->range);
      if (air) air->range = Max0(air->GetEffectiveRange() + v);
      break;
    case 24: if (ship) add(ship->visibility); break;
    case 25:
      if (ship) add(ship->surfacedetectioncapability);
      if (air) add(air->surfacedetectioncapability);
      break;
    case 26:
      if (ship) add(ship->airdetectioncapability);
      if (air) add(air->airdetectioncapability);
      break;
    case 27: if (ship) add(ship->subdetectioncapability); break;
    case 29: if (ship) add(ship->transportcapability); break;
    case 30: if (army) add(army->speed_cap_art); break;
    case 31: if (army) add(army->speed_cap_eng); break;
    case 32: if (army) add(army->speed_cap_at); break;
    case 33: if (army) add(army->speed_cap_aa); break;
    default: break;  // build time, cost, manpower and aircraft capacity: the record only
  }
}

// The model column: the record changes unclamped. base is the model 0 record of the type
// in the unit database, for the relative build time and cost.
void ApplyToRecord(DivisionModel& m, int32_t kind, float v, bool relative, const DivisionModel* base) {
  // Here the record itself tells its branch, and a kind that does not belong to that branch falls
  // through without a change, as the null pointers do in ApplyToDivision.
  const bool land = m.IsLand(), naval = m.IsNaval(), air = m.IsAir();
  switch (kind) {
    case 0: m.softattack += v; break;
    case 1: m.hardattack += v; break;
    case 2: m.airattack += v; break;
    case 3: if (naval) m.subattack += v; break;
    case 4: if (naval) m.convoyattack += v; break;
    case 5:
      if (naval) m.seaattack += v;
      if (air) m.navalattack += v;
      break;
    case 6: if (naval) m.shorebombardment += v; break;
    case 7: if (air) m.strategicattack += v; break;
    case 8: if (land) m.defensiveness += v; break;
    case 9: if (land) m.toughness += v; break;
    case 10: if (land) m.softness += v; break;
    case 11: if (land) m.suppression += v; break;
    case 12: m.airdefence += v; break;
    case 13: if (naval) m.seadefence += v; break;
    case 14: m.morale += v; break;
    case 15: {
      // A relative change is a percentage of the base record, not of the current value, so
      // repeated changes add up instead of compounding: with base 100 and v = -10, a build time of
      // 100 goes to 90 and then 80, not 81. Without a base record a relative change is zero. The
      // field is an integer, hence the rounding: base 50 and v = 5 give 2.5, which adds 2.
      const double change = relative ? (base ? base->buildtime : 0) * static_cast<double>(v) * 0.01 : v;
      // Halves go to the even neighbour (the default rounding mode).
      m.buildtime += static_cast<int32_t>(std::nearbyint(change));
      break;
    }
    // The same percentage rule as for build time, but cost is a float and keeps its fraction.
    case 16: m.cost += relative ? (base ? base->cost : 0.0f) * v * 0.01f : v; break;
    case 17: m.manpower += v; break;
    case 18: m.maxspeed += v; break;
    case 19: m.defaultorganisation += v; break;
    case 20: if (land) m.transportweight += v; break;
    case 21: m.supplyconsumption += v; break;
    case 22: m.fuelconsumption += v; break;
    case 23: if (naval || air) m.range += v; break;
    case 24: if (naval) m.visibility += v; break;
    case 25: if (naval || air) m.surfacedetectioncapability += v; break;
    case 26: if (naval || air) m.airdetectioncapability += v; break;
    case 27: if (naval) m.subdetectioncapability += v; break;
    case 29: if (naval) m.transportcapability += v; break;
    case 30: if (land) m.speed_cap_art += v; break;
    case 31: if (land) m.speed_cap_eng += v; break;
    case 32: if (land) m.speed_cap_at += v; break;
    case 33: if (land) m.speed_cap_aa += v; break;
    default: break;
  }
}

// Nodes flagged as deleted can still be linked in a list, so the flag is tested before the value
// is used. The other list walks here do the same.
void ApplyToDivisions(const List<Division*>& divisions, int32_t kind, float v) {
  for (const ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ApplyToDivision(*n->value, kind, v);
}

// Appends the matching divisions of one unit to out. With once set, a division already in out is
// passed over; a second entry would make ApplyToDivisions add the change to it twice.
template <class Match>
void CollectDivisions(const Unit* unit, Match match, List<Division*>& out, bool once) {
  for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
    if (!d->deleted && d->value && match(*d->value) && (!once || !out.Contains(d->value))) out.AddTail(d->value);
}

// The format must hold one %s and then two %d, in that order, to fit the arguments. Text beyond
// 299 characters is cut off, not written past the buffer.
std::string Format(const char* format, const char* tag, int32_t a, int32_t b) {
  char buffer[300];
  std::snprintf(buffer, sizeof buffer, format, tag, static_cast<int>(a), static_cast<int>(b));
  return buffer;
}

std::string Format(const char* format, int32_t a, int32_t b) {
  char buffer[300];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(a), static_cast<int>(b));
  return buffer;
}

// The country's text for its key when it has a real one (more than one letter).
std::string OwnOrGenericName(const std::string& ownKey, const std::string& genericKey) {
  // The generic text is returned as it comes, without the same test, so a model with neither key
  // shows whatever GetText gives for a missing one.
  const char* own = GetText(ownKey.c_str());
  if (std::strcmp(own, kMissingText) != 0 && std::strlen(own) > 1) return own;
  return GetText(genericKey.c_str());
}

// Tests for a file by opening it through OpenDataFile and closing it at once, so the answer
// follows the same lookup as a real read through that function.
bool CanOpen(const std::string& path) {
  std::FILE* f = OpenDataFile(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

namespace {

// The divisions an immediate change reaches. A division type: every division of the type
// under the country's command, wherever its unit is listed, once each, then the pool's. A
// brigade type: the divisions with the brigade in the units of the country's own list,
// whoever commands them, then the pool's.
void CollectChanged(const Country& c, int32_t type, bool brigade, List<Division*>& out) {
  const auto matches = [type, brigade](const Division& d) {
    return brigade ? d.GetBrigadeType() == type : d.type == type;
  };
  if (brigade) {
    for (const ListNode<Unit*>* u = c.units.GetHead(); u; u = u->next)
      if (!u->deleted && u->value) CollectDivisions(u->value, matches, out, false);
  } else {
    // A unit can stand in one country's list while another country controls it, so the lists of
    // the whole table are searched and the controller decides.
    for (const Country* other : CountryTable) {
      if (!other) continue;
      for (const ListNode<Unit*>* u = other->units.GetHead(); u; u = u->next)
        if (!u->deleted && u->value && u->value->GetController() == &c) CollectDivisions(u->value, matches, out, true);
    }
  }
  // The unit walks above cannot find these: OnRemoveDivision clears a division's unit before it
  // puts the division in the pool.
  for (const ListNode<Division*>* d = c.division_pool.GetHead(); d; d = d->next)
    if (!d->deleted && d->value && matches(*d->value)) out.AddTail(d->value);
}

// Events 358 (division types) and 359 (brigade types, which know no speed caps).
void UpdateUnitValues(Country& c, const CKQEvent* event, bool brigade) {
  const char* what = brigade ? "UPDATE_EXTRA_VALUE" : "UPDATE_DIVISION_VALUE";
  const auto* r = RecordOf<UpdateDivisionValuePayload>(event);
  if (!r) return;
  const auto types = static_cast<uint32_t>(brigade ? kBrigadeTypes : kDivisionTypes);
  const auto kinds = static_cast<uint32_t>(brigade ? kBrigadeValueKinds : kDivisionValueKinds);
  // Both fields are unsigned, so one comparison each covers the whole range; a negative number
  // would arrive as a huge one. The test must stay ahead of the code below, which uses the type as
  // an array index.
  if (r->unitType >= types || r->valueKind >= kinds) {
    SaveDebugLog("%s: type %u, value kind %u ignored\n", what, static_cast<unsigned>(r->unitType),
                 static_cast<unsigned>(r->valueKind));
    return;
  }
  const auto type = static_cast<int32_t>(r->unitType);
  const auto kind = static_cast<int32_t>(r->valueKind);
  const float v = FloatOf(r->value);
  // Zero means the change takes effect at once on existing divisions too. Any other value leaves
  // them alone and changes just the country's record below.
  if (r->when == 0) {
    List<Division*> divisions;
    CollectChanged(c, type, brigade, divisions);
    ApplyToDivisions(divisions, kind, v);
  }
  DivisionModel* record = brigade ? c.brigade_values[type] : c.division_values[type];
  // The base matters only for kinds 15 and 16, and only when the event's relative field is exactly
  // 1. For the other kinds v is added as it is, whatever that field says.
  const DivisionModel* base = brigade ? c.GetBrigadeModelRecord(type, 0) : c.GetUnitModel(type, 0);
  if (record) ApplyToRecord(*record, kind, v, r->relative == 1, base);
}

}  // namespace

int Country::OnUpdateDivisionValue(CKQEvent* event) {
  UpdateUnitValues(*this, event, false);
  return 3;
}

int Country::OnUpdateExtraValue(CKQEvent* event) {
  UpdateUnitValues(*this, event, true);
  return 3;
}

int Country::OnNewUnitModel(CKQEvent* event) {
  const auto* r = RecordOf<NewUnitModelPayload>(event);
  if (!r) return 3;
  // The upper half of the field is dropped, so 0x00010002 means model 2 and the result cannot be
  // negative.
  const auto model = static_cast<int32_t>(r->model & 0xFFFFu);  // a 16-bit number
  const auto type = static_cast<int32_t>(r->unitType);
  const bool brigade = r->brigade != 0;
  if (r->unitType >= static_cast<uint32_t>(brigade ? kBrigadeTypes : kDivisionTypes)) {
    SaveDebugLog("NEW_UNIT_MODEL: type %u ignored\n", static_cast<unsigned>(r->unitType));
    return 3;
  }
  // A model that is already available is not added again. A scrapped model does not count as
  // available, so an event for it does reach the Add call.
  if (brigade) {
    if (!IsBrigadeModelAvailable(type, model)) AddBrigadeModel(type, model);
  } else if (!IsModelAvailable(type, model)) {
    AddDivisionModel(type, model);
  }
  return 3;
}

// The active value is stored as it comes, so the same event can switch a type on or off. The
// brigade flag picks both the limit for the range check and the array written.
int Country::OnActivateUnitType(CKQEvent* event) {
  const auto* r = RecordOf<ActivateUnitTypePayload>(event);
  if (!r) return 3;
  const bool brigade = r->brigade != 0;
  if (r->unitType >= static_cast<uint32_t>(brigade ? kBrigadeTypes : kDivisionTypes)) {
    SaveDebugLog("ACTIVATE_UNIT_TYPE: type %u ignored\n", static_cast<unsigned>(r->unitType));
    return 3;
  }
  (brigade ? brigade_type_active : division_type_active)[r->unitType] = r->active;
  return 3;
}

namespace {

// The model number arrives as a float and is truncated toward zero.
bool ScrapModel(const CKQEvent* event, List<int32_t>* lists, int32_t count, const char* what) {
  // The scrap events use this record with their own meaning: kind is the division or brigade type,
  // and value holds the bits of the model number as a float.
  const auto* r = RecordOf<TaskEfficiencyPayload>(event);
  if (!r) return false;
  if (r->kind >= static_cast<uint32_t>(count)) {
    SaveDebugLog("%s: type %u ignored\n", what, static_cast<unsigned>(r->kind));
    return false;
  }
  const float model = FloatOf(r->value);
  // This must come before the cast, because converting a NaN, an infinity or a float outside the
  // integer's range is undefined in C++. The limit of 1.0e9 lies well inside the 32-bit range of
  // about 2.1e9.
  if (!std::isfinite(model) || std::fabs(model) > 1.0e9f) return false;
  lists[r->kind].AddTail(static_cast<int32_t>(model));
  return true;
}

}  // namespace

// The handler returns 3 whether or not a model was scrapped; the result of ScrapModel is not
// passed on. Scrapping leaves division_models as it is and just adds to the scrapped list, which
// IsModelAvailable then weighs against it.
int Country::OnScrapDivisionModel(CKQEvent* event) {
  ScrapModel(event, scrapped_division_models, kDivisionTypes, "SCRAP_DIVISION_MODEL");
  return 3;
}

int Country::OnScrapBrigadeModel(CKQEvent* event) {
  ScrapModel(event, scrapped_brigade_models, kBrigadeTypes, "SCRAP_BRIGADE_MODEL");
  return 3;
}

// The scrapped list wins: while a model stands there, its entry in division_models does not make
// it available. The range check comes first because the type indexes both arrays.
bool Country::IsModelAvailable(int32_t type, int32_t model) const {
  if (type < 0 || type >= kDivisionTypes) return false;
  return division_models[type].Contains(model) && !scrapped_division_models[type].Contains(model);
}

bool Country::IsBrigadeModelAvailable(int32_t type, int32_t model) const {
  if (type < 0 || type >= kBrigadeTypes) return false;
  return brigade_models[type].Contains(model) && !scrapped_brigade_models[type].Contains(model);
}

// ---- Names and pictures.

std::string Country::GetModelName(int32_t type, int32_t model) const {
  // For tag ABC, type 5 and model 2 the first key is MODEL_ABC_5_2 and the fallback is MODEL_5_2.
  return OwnOrGenericName(Format("MODEL_%s_%d_%d", tag, type, model), Format("MODEL_%d_%d", type, model));
}

std::string Country::GetBrigadeModelName(int32_t type, int32_t model) const {
  return OwnOrGenericName(Format("BRIG_MODEL_%s_%d_%d", tag, type, model), Format("BRIG_MODEL_%d_%d", type, model));
}

void Country::LoadModelPictures() { model_pictures.Load(tag); }

std::string Country::GetIllustrationFile(const char* prefix, int32_t type, int32_t model) const {
  // Only the two known prefixes make a file name; anything else reads as "div".
  const char* kind = prefix && std::strcmp(prefix, "bri") == 0 ? "bri" : "div";
  // The country's own pictures are tried from the wanted model down to 0, so a model without one
  // borrows the nearest older picture: with a file for model 1 alone, model 3 tries 3 and 2 and
  // then takes 1. An older picture of the country thus comes before the generic picture of the
  // exact model. A negative model skips the loop.
  for (int32_t m = model; m >= 0; --m) {
    char path[400];
    std::snprintf(path, sizeof path, "gfx\\interface\\models\\ill_%s_%s_%d_%d.bmp", kind, tag, static_cast<int>(type),
                  static_cast<int>(m));
    if (CanOpen(path)) return path;
  }
  // The generic pictures are not stepped through: the exact model is tried, then model 0 directly.
  char path[400];
  std::snprintf(path, sizeof path, "gfx\\interface\\models\\ill_%s_%d_%d.bmp", kind, static_cast<int>(type),
                static_cast<int>(model));
  if (CanOpen(path)) return path;
  // The last resort is returned without a test, so the path may name a file that does not exist.
  std::snprintf(path, sizeof path, "gfx\\interface\\models\\ill_%s_%d_0.bmp", kind, static_cast<int>(type));
  return path;
}

namespace {
// Kinds 27 and 29 have no entry of their own in use here: they read those of 26 and 28. A kind out
// of range gives -1, which both getters below turn into 0.0 instead of indexing with it.
int32_t PositioningEntry(int32_t kind) {
  if (kind == 27) return 26;
  if (kind == 29) return 28;
  return kind >= 0 && kind < kDivisionTypes ? kind : -1;
}
}  // namespace

float Country::GetUnitCombatModifierA(int32_t kind) const {
  const int32_t k = PositioningEntry(kind);
  return k < 0 ? 0.0f : max_positioning[k];
}

float Country::GetUnitCombatModifierB(int32_t kind) const {
  const int32_t k = PositioningEntry(kind);
  return k < 0 ? 0.0f : min_positioning[k];
}
