// Province values of a scenario: the world's table with the scenario's overrides on top,
// and changes written back as the smallest override.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "Scenario.h"
#include "UnitClasses.h"
#include "World.h"
#include "WorldVocabulary.h"
#include "vcl/SysUtils.h"

namespace {

// Works out building, resource and terrain values of a province from the world's table and the
// scenario's province object, and writes edits back. Sizes are handled in thousandths. Each update
// reads the present values through the matching read method, applies the change, then picks a form
// that the read method turns back into the same numbers, so the two sides must be changed
// together. A province object is created when the first override needs it and dropped again, with
// its index entry, once nothing but its id is left.
const char* const kBuildingKeys[] = {"infra",      "ic",        "anti_air",   "radar_station", "landfort",
                                     "coastalfort", "air_base", "naval_base", "rocket_test",   "nuclear_reactor"};
// World columns of infra and ic; the other buildings have none.
constexpr int kBuildingColumns[] = {9, 14};

// One row per resource, indexed by the resource constant, so rows must follow that order. A null
// key marks a value the resource does not have; methods must turn such resources away before using
// the key.
struct ResourceKeys {
  const char* current;
  const char* maximum;
  const char* pool;
  int column;
};
const ResourceKeys kResources[] = {
    {"oil", "max_oil", "oilpool", 16},
    {"metal", "max_metal", "metalpool", 17},
    {"rare_materials", "max_rare_materials", "rarematerialspool", 19},
    {"energy", "max_energy", "energypool", 18},
    {"manpower", "manpower", nullptr, 15},
    {nullptr, nullptr, "supplypool", -1},
    {"points", nullptr, nullptr, -1},
    {"province_revoltrisk", nullptr, nullptr, -1},
};

// Sums are done in 64 bits and limited on the way out: a world cell of 3000000 is 3000000000
// thousandths, which an int cannot hold, and becomes 2147483647.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The world's value of a column in thousandths; 0 without world, row or column.
int64_t WorldValue(const TWorld* world, int id, int column) {
  const TCsvObject* row = world && column >= 0 ? world->GetProvince(id) : nullptr;
  return row ? static_cast<int64_t>(row->GetCellInt(column)) * 1000 : 0;
}

bool ValidBuilding(int building) { return building >= bdInfra && building <= bdNuclearReactor; }
bool ValidResource(int resource) { return resource >= rrOil && resource <= rrRevoltRisk; }

void WriteValue(TTxtObject* object, const char* key, int64_t value) {
  object->ReplaceValue(key, Clamp(value), 3);
}

// A value whose number stays keeps the text the file had.
void WriteChanged(TTxtObject* object, const char* key, int64_t value) {
  if (!object->HasKey(key) || object->GetFpIntValue(key, 3) != Clamp(value)) WriteValue(object, key, value);
}

}  // namespace

// Returns the given province, or makes one holding just its id and enters it in ProvinceIndex.
// Callers must go on with the returned pointer.
TTxtObject* TScenario::EnsureProvince(TTxtObject* province, int id) {
  if (province) return province;
  province = ProvinceDoc->GetRoot()->GetItemObject(ProvinceDoc->GetRoot()->AddObject("province"));
  province->AddValue("id", id);
  // The id is padded to four characters, so 42 gets two leading spaces and plain character order
  // agrees with number order up to 9999.
  ProvinceIndex->AddObject(vcl::Format("%4d", id), province);
  return province;
}

// Destroys a province object that is empty or holds nothing but its id. The pointer must not be
// used after this call.
void TScenario::DropEmptyProvince(TTxtObject* province) {
  if (!province) return;
  const int items = province->GetInt(0);
  if (items > 1 || (items == 1 && !vcl::SameTextAscii(province->GetItemKey(0), "id"))) return;
  const int at = ProvinceIndex->IndexOfObject(province);
  // The index entry goes before the object, so the index is not left pointing at a destroyed
  // province.
  if (at >= 0) ProvinceIndex->Delete(at);
  DestroyNode(province);
}

// ---------------------------------------------------------------- buildings

int TScenario::BuildingSize(const TWorld* world, int id, int building, int kind) const {
  if (!ValidBuilding(building)) return 0;
  const char* key = kBuildingKeys[building];
  const int64_t base = building <= bdIC ? WorldValue(world, id, kBuildingColumns[building]) : 0;
  // The file holds infrastructure as a fraction of 100. An infra of 0.2 reads as 200, becomes
  // 20000, and on a world value of 60 gives 60000 + 20000 = 80000.
  const int64_t scale = building == bdInfra ? 100 : 1;
  int64_t result = base;
  if (const TTxtObject* province = FindProvince(id)) {
    const int64_t v = province->GetFpIntValue(key, 3);
    if (v != 0) {
      result = v * scale + base;
    } else if (const TTxtObject* sizes = province->FindObjectKey(key, 0)) {
      result = sizes->GetFpIntValue(kind == bsCurrent ? "current_size" : "size", 3) * scale;
    }
  }
  if (kind == bsDatabase) return Clamp(base);
  if (kind == bsAddition) return Clamp(result - base);
  return Clamp(result);
}

// Changes one of a building's sizes, brings the others into line, and stores the result. It
// returns 0 in every case, so the result says nothing about success.
int TScenario::UpdateBuildingSize(int value, const TWorld* world, int id, int building, int kind) {
  if (!ValidBuilding(building) || kind < bsMaximum || kind > bsAddition) return 0;
  const char* key = kBuildingKeys[building];
  int64_t base = BuildingSize(world, id, building, bsDatabase);
  int64_t current = BuildingSize(world, id, building, bsCurrent);
  int64_t maximum = BuildingSize(world, id, building, bsMaximum);
  // Remembers whether the building was undamaged, so that a changed addition moves the current
  // size along with the maximum.
  const bool full = maximum == current;
  if (kind == bsMaximum) {
    maximum = value;
  } else if (kind == bsCurrent) {
    current = value;
    // A current size above the maximum lifts the maximum. For infrastructure it goes up to the
    // next full ten: 63000 gives 72999 / 10000 * 10000 = 70000.
    if (maximum < current) {
      maximum = current;
      if (building == bdInfra) maximum = (maximum + 9999) / 10000 * 10000;
    }
  } else {
    maximum = std::max<int64_t>(base + value, 0);
    if (full) current = maximum;
  }
  current = std::min(current, maximum);
  if (building == bdInfra) {
    // The file holds infrastructure as a fraction, to a tenth.
    maximum = std::min<int64_t>((maximum + 5000) / 10000 * 100, 1000);
    current = std::min(current / 100, maximum);
    base /= 100;
  } else if (building != bdIC) {
    // The buildings without a world column are capped at size 10; ic has no upper limit here.
    maximum = std::min<int64_t>(maximum, 10000);
    current = std::min(current, maximum);
  }
  TTxtObject* province = FindProvince(id);
  // Differing sizes need the object form, which holds absolute values. Equal ones fit the single
  // number, stored as the difference to the world, and no override is needed when they match it.
  if (current != maximum) {
    province = EnsureProvince(province, id);
    // An existing pair of sizes is updated where it stands, with what else it holds.
    TTxtObject* sizes = province->FindKey(key, 1) ? nullptr : province->FindObjectKey(key, 0);
    if (!sizes) {
      province->DeleteKey(key, -1);
      sizes = province->GetItemObject(province->AddObject(key));
    }
    WriteChanged(sizes, "size", maximum);
    WriteChanged(sizes, "current_size", current);
  } else if (maximum != base) {
    province = EnsureProvince(province, id);
    province->DeleteKey(key, -1);
    WriteValue(province, key, maximum - base);
  } else if (province) {
    province->DeleteKey(key, -1);
  }
  DropEmptyProvince(province);
  return 0;
}

// ---------------------------------------------------------------- resources

int TScenario::ResourceSize(const TWorld* world, int id, int resource, int kind) const {
  if (!ValidResource(resource) || resource == rrSupplies) return 0;
  const ResourceKeys& keys = kResources[resource];
  const TTxtObject* province = FindProvince(id);
  if (resource == rrVictoryPoints || resource == rrRevoltRisk)
    return kind == bsMaximum && province ? province->GetFpIntValue(keys.current, 3) : 0;
  const int64_t base = WorldValue(world, id, keys.column);
  int64_t maximum = 0, current = 0;
  bool hasMaximum = false, hasCurrent = false;
  if (province) {
    maximum = province->GetFpIntValue(keys.maximum, 3);
    current = province->GetFpIntValue(keys.current, 3);
    // A key that is present with the value 0 still counts as an override, so a resource can be set
    // to nothing where the world has some.
    hasMaximum = maximum != 0 || province->HasKey(keys.maximum);
    hasCurrent = current != 0 || province->HasKey(keys.current);
  }
  if (kind == bsDatabase) return Clamp(base);
  if (kind == bsCurrent) return Clamp(hasCurrent ? current : base);
  int64_t m = current;
  // The world's value takes part unless both keys are present. With a base of 50000 and just a
  // current of 20000 the maximum is 50000; with a current of 20000 and a maximum of 30000 it is
  // 30000.
  if (hasMaximum && hasCurrent) m = std::max(current, maximum);
  else m = std::max({current, maximum, base});
  return Clamp(kind == bsAddition ? m - base : m);
}

int TScenario::UpdateResourceSize(int value, const TWorld* world, int id, int resource, int kind) {
  if (!ValidResource(resource) || resource == rrSupplies || kind < bsMaximum || kind > bsAddition) return 0;
  const ResourceKeys& keys = kResources[resource];
  TTxtObject* province = FindProvince(id);
  if (resource == rrManpower || resource == rrVictoryPoints || resource == rrRevoltRisk) {
    // These three hold a single number, so bsMaximum is the one kind that can be written, and a
    // value of 0 removes the key.
    if (kind != bsMaximum) return 0;
    if (value != 0) {
      WriteValue(EnsureProvince(province, id), keys.current, value);
    } else if (province) {
      province->DeleteKey(keys.current, -1);
      DropEmptyProvince(province);
    }
    return 0;
  }
  const int64_t base = ResourceSize(world, id, resource, bsDatabase);
  int64_t maximum = ResourceSize(world, id, resource, bsMaximum);
  int64_t current = ResourceSize(world, id, resource, bsCurrent);
  const bool full = maximum == current;
  if (kind == bsMaximum) {
    maximum = value;
  } else if (kind == bsCurrent) {
    current = value;
    maximum = std::max(maximum, current);
  } else {
    maximum = std::max<int64_t>(base + value, 0);
    if (full) current += value;
  }
  current = std::min(current, maximum);
  if (maximum >= base) {
    // The maximum is written just when reading could not derive it. With base 50000 and both sizes
    // 70000, the current key alone reads back as a maximum of 70000; a current of 60000 needs both
    // keys.
    if (maximum > base && current < maximum) WriteValue(province = EnsureProvince(province, id), keys.maximum, maximum);
    else if (province) province->DeleteKey(keys.maximum, -1);
    if (current != base) WriteValue(province = EnsureProvince(province, id), keys.current, current);
    else if (province) province->DeleteKey(keys.current, -1);
    DropEmptyProvince(province);
  } else {
    // A maximum below the world's needs both keys, even when they are equal, because with one
    // missing ResourceSize would raise the maximum back to the base.
    province = EnsureProvince(province, id);
    WriteValue(province, keys.current, current);
    WriteValue(province, keys.maximum, maximum);
  }
  return 0;
}

// The pool is a plain stored amount with no world value beneath it; a resource without a pool key,
// such as manpower, gives 0.
int TScenario::ResourcePoolSize(int id, int resource) const {
  if (!ValidResource(resource) || !kResources[resource].pool) return 0;
  const TTxtObject* province = FindProvince(id);
  return province ? province->GetFpIntValue(kResources[resource].pool, 3) : 0;
}

int TScenario::UpdateResourcePoolSize(int value, int id, int resource) {
  if (!ValidResource(resource) || !kResources[resource].pool) return 0;
  const char* key = kResources[resource].pool;
  TTxtObject* province = FindProvince(id);
  if (value != 0) {
    WriteValue(EnsureProvince(province, id), key, value);
  } else if (province) {
    province->DeleteKey(key, -1);
    DropEmptyProvince(province);
  }
  return 0;
}

// ---------------------------------------------------------------- terrain and defaults

std::string TScenario::Terrain(const TWorld* world, int id) const {
  if (const TTxtObject* province = FindProvince(id)) {
    const int terrain = TerrainIndex(province->GetValue("terrain", 0));
    // A missing or unknown terrain word falls through to the world's terrain, and an empty string
    // is returned without a world.
    if (terrain >= 0) return TerrainToken(terrain);
  }
  return world ? world->Terrain(id) : std::string();
}

int TScenario::UpdateTerrain(const std::string& terrain, const TWorld* world, int id) {
  const int index = TerrainIndex(terrain);
  // An unknown word leaves the province as it was. A known one is stored as the token of its
  // index, the same form that Terrain returns.
  if (index < 0) return 0;
  const std::string token = TerrainToken(index);
  TTxtObject* province = FindProvince(id);
  if (world && province && world->Terrain(id) == token) {
    province->DeleteKey("terrain", -1);
    DropEmptyProvince(province);
  } else {
    EnsureProvince(province, id)->ReplaceValue("terrain", token, true);
  }
  return 0;
}

// Picks a province to place a new unit in. Owned provinces are searched before controlled ones,
// and 0 means that none fits.
int TScenario::GetDefaultProvinceId(const TTxtObject* country, int service) const {
  if (!country) return 0;
  const int capital = country->GetIntValue("capital");
  const TTxtList* lists[] = {country->FindListKey("ownedprovinces", 0), country->FindListKey("controlledprovinces", 0)};
  if (service == msArmy) {
    // An army needs no base, so the capital is taken as it is, or else the first entry of the
    // first list that has one.
    if (capital != 0) return capital;
    for (const TTxtList* list : lists)
      if (list && list->GetInt(0) > 0) return vcl::StrToIntDef(list->GetString(0), 0);
    return 0;
  }
  if (service != msAirForce && service != msNavy) return 0;
  const auto hasBase = [&](int id) { return (service == msAirForce ? AirbaseSize(id, false) : NavalbaseSize(id, false)) != 0; };
  // Air and naval units need a base of their own sort, so even the capital is passed over when it
  // has none.
  if (capital != 0 && hasBase(capital)) return capital;
  for (const TTxtList* list : lists)
    for (int i = 0; list && i < list->GetInt(0); ++i) {
      const int id = vcl::StrToIntDef(list->GetString(i), 0);
      if (id != 0 && hasBase(id)) return id;
    }
  return 0;
}
