/*
 * Holds two fixed tables of unit classes and answers questions about them: name to index, index to
 * name or service, and counts. The public functions are thin wrappers over helpers that take the
 * table as an argument, so model and brigade classes follow the same rules. The Unit functions
 * join both tables into one index range by adding or taking off kModelClassCount at the border. An
 * unknown name gives -1, which the name, service and entry functions turn into an empty string,
 * msNone or null. The tables are constant, so calls may come in any order.
 */
#include "UnitClasses.h"

#include "vcl/SysUtils.h"

// The row order is the index. It also goes into the name tags, so row 12, the fighter, owns the
// tags MODEL_12_0, MODEL_12_1 and so on; moving a row would tie saved names to another class. The
// row count without the end row must equal kModelClassCount.
const TClassEntry kModelClasses[] = {
    {"INFANTRY", "Infantry", "infantry.txt", "infantry", msArmy},
    {"CAVALRY", "Cavalry", "cavalry.txt", "cavalry", msArmy},
    {"MOTORIZED", "Motorized Infantry", "motorized.txt", "motorized", msArmy},
    {"MECHANIZED", "Mechanized Infantry", "mechanized.txt", "mechanized", msArmy},
    {"LIGHT_ARMOR", "Light Tank", "light_armor.txt", "light_armor", msArmy},
    {"ARMOR", "Medium Tank", "armor.txt", "armor", msArmy},
    {"PARATROOPER", "Airborne", "paratrooper.txt", "paratrooper", msArmy},
    {"MARINE", "Marines", "marine.txt", "marine", msArmy},
    {"BERGSJAEGER", "Mountain", "bergsjaeger.txt", "bergsjaeger", msArmy},
    {"GARRISON", "Garrison", "garrison.txt", "garrison", msArmy},
    {"HQ", "HQ", "hq.txt", "hq", msArmy},
    {"MILITIA", "Militia", "militia.txt", "militia", msArmy},
    {"MULTI_ROLE", "Fighter", "multi_role.txt", "multi_role", msAirForce},
    {"INTERCEPTOR", "Interceptor", "interceptor.txt", "interceptor", msAirForce},
    {"STRATEGIC_BOMBER", "Strategic Bomber", "strategic_bomber.txt", "strategic_bomber", msAirForce},
    {"TACTICAL_BOMBER", "Tactical Bomber", "tactical_bomber.txt", "tactical_bomber", msAirForce},
    {"NAVAL_BOMBER", "Naval Bomber", "naval_bomber.txt", "naval_bomber", msAirForce},
    {"CAS", "Close Air Support", "cas.txt", "cas", msAirForce},
    {"TRANSPORT_PLANE", "Transport Plane", "transport_plane.txt", "transport_plane", msAirForce},
    {"FLYING_BOMB", "Flying Bomb", "flying_bomb.txt", "flying_bomb", msAirForce},
    {"FLYING_ROCKET", "Rocket", "flying_rocket.txt", "flying_rocket", msAirForce},
    {"BATTLESHIP", "Battleship", "battleship.txt", "battleship", msNavy},
    {"LIGHT_CRUISER", "Light Cruiser", "light_cruiser.txt", "light_cruiser", msNavy},
    {"HEAVY_CRUISER", "Heavy Cruiser", "heavy_cruiser.txt", "heavy_cruiser", msNavy},
    {"BATTLECRUISER", "Battlecruiser", "battlecruiser.txt", "battlecruiser", msNavy},
    {"DESTROYER", "Destroyer", "destroyer.txt", "destroyer", msNavy},
    {"CARRIER", "Carrier", "carrier.txt", "carrier", msNavy},
    {"ESCORT_CARRIER", "Escort Carrier", "escort_carrier.txt", "escort_carrier", msNavy},
    {"SUBMARINE", "Submarine", "submarine.txt", "submarine", msNavy},
    {"NUCLEAR_SUBMARINE", "Nuclear Submarine", "nuclear_submarine.txt", "nuclear_submarine", msNavy},
    {"TRANSPORT", "Transport", "transport.txt", "transport", msNavy},
    {nullptr, nullptr, nullptr, nullptr, msNone},
};

// A brigade's row here plus 31 is its unit class index, so ENGINEER at row 12 is unit class 43.
// The token LIGHT_ARMOR is in both tables, but no display name or script token is, and searches by
// name use only those two.
const TClassEntry kBrigadeClasses[] = {
    {"ARTILLERY", "Towed Artillery", "artillery.txt", "artillery", msArmy},
    {"SP_ARTILLERY", "Self Propelled Art", "sp_artillery.txt", "sp_artillery", msArmy},
    {"ROCKET_ARTILLERY", "Rocket Artillery", "rocket_artillery.txt", "rocket_artillery", msArmy},
    {"SP_ROCKET_ARTILLERY", "SP Rocket Art", "sp_rct_artillery.txt", "sp_rct_artillery", msArmy},
    {"ANTITANK", "Towed Anti Tank", "anti_tank.txt", "anti_tank", msArmy},
    {"TANK_DESTROYER", "Tank Destroyer", "tank_destroyer.txt", "tank_destroyer", msArmy},
    {"LIGHT_ARMOR", "Light Armor", "light_armor_brigade.txt", "light_armor_brigade", msArmy},
    {"HEAVY_ARMOR", "Heavy Armor", "heavy_armor.txt", "heavy_armor", msArmy},
    {"SUPER_HEAVY_ARMOR", "Super Heavy Armor", "super_heavy_armor.txt", "super_heavy_armor", msArmy},
    {"ARMORED_CAR", "Armored Car", "armored_car.txt", "armored_car", msArmy},
    {"ANTIAIR", "Anti Air", "anti_air.txt", "anti_air", msArmy},
    {"POLICE", "Police", "police.txt", "police", msArmy},
    {"ENGINEER", "Engineer", "engineer.txt", "engineer", msArmy},
    {"CAG", "Carrier Air Group", "cag.txt", "cag", msNavy},
    {"ESCORT", "Escort Fighter", "escort.txt", "escort", msAirForce},
    {nullptr, nullptr, nullptr, nullptr, msNone},
};

namespace {

// Only the low byte is the service, so the mask must stay before any comparison; a value such as
// 0x0101 still reads as msArmy.
TModelService ServiceOf(const TClassEntry& e) { return static_cast<TModelService>(e.Service & 0xFF); }

int CountOf(const TClassEntry* table, int all, TModelService service) {
  // msAll is not the service of a row, so counting by comparison would give 0; the known total is
  // returned instead.
  if (service == msAll) return all;
  int n = 0;
  for (const TClassEntry* e = table; e->Token; ++e)
    if (ServiceOf(*e) == service) ++n;
  return n;
}

// A display search tries the display names first and then falls through to the script tokens, so
// "Fighter" and "multi_role" both give 12. A script search does not look at display names. Case
// does not matter.
int IndexOf(const TClassEntry* table, const char* name, bool byDisplay) {
  if (!name) return -1;
  if (byDisplay)
    for (int i = 0; table[i].Token; ++i)
      if (vcl::StrIComp(table[i].Name, name) == 0) return i;
  for (int i = 0; table[i].Token; ++i)
    if (vcl::StrIComp(table[i].ScriptToken, name) == 0) return i;
  return -1;
}

// size leaves out the null end row, so an index equal to it gives null and not a row of null
// pointers.
const TClassEntry* EntryOf(const TClassEntry* table, int size, int index) {
  return index >= 0 && index < size ? &table[index] : nullptr;
}

std::string NameOf(const TClassEntry* e, bool display) {
  if (!e) return std::string();
  return display ? e->Name : e->ScriptToken;
}

int GetNames(const TClassEntry* table, vcl::TStrings* list, TModelService service) {
  if (!list) return 0;
  int n = 0;
  for (const TClassEntry* e = table; e->Token; ++e) {
    if (ServiceOf(*e) != service) continue;
    // Names are added to what the list already holds; the list is not cleared, and the return
    // value counts only the additions.
    list->Add(e->Name);
    ++n;
  }
  return n;
}

}  // namespace

int ModelClassCount(TModelService service) { return CountOf(kModelClasses, kModelClassCount, service); }
int BrigadeClassCount(TModelService service) { return CountOf(kBrigadeClasses, kBrigadeClassCount, service); }
// Works for msAll too: 31 + 15 = 46. For msNavy it is 10 model classes and 1 brigade class, 11.
int UnitClassCount(TModelService service) { return ModelClassCount(service) + BrigadeClassCount(service); }

int ModelClassIndex(const char* name, bool byDisplay) { return IndexOf(kModelClasses, name, byDisplay); }
int ModelClassIndex(const std::string& name, bool byDisplay) { return ModelClassIndex(name.c_str(), byDisplay); }
int BrigadeClassIndex(const char* name, bool byDisplay) { return IndexOf(kBrigadeClasses, name, byDisplay); }
int BrigadeClassIndex(const std::string& name, bool byDisplay) { return BrigadeClassIndex(name.c_str(), byDisplay); }

int UnitClassIndex(const char* name, bool byDisplay) {
  const int m = ModelClassIndex(name, byDisplay);
  if (m >= 0) return m;
  const int b = BrigadeClassIndex(name, byDisplay);
  // The -1 must not be shifted, or a failed search would come back as 30, a valid model class.
  return b >= 0 ? kModelClassCount + b : -1;
}
int UnitClassIndex(const std::string& name, bool byDisplay) { return UnitClassIndex(name.c_str(), byDisplay); }

std::string ModelClassName(int index, bool display) {
  return NameOf(EntryOf(kModelClasses, kModelClassCount, index), display);
}
std::string BrigadeClassName(int index, bool display) {
  return NameOf(EntryOf(kBrigadeClasses, kBrigadeClassCount, index), display);
}
std::string UnitClassName(int index, bool display) {
  // A negative index takes the model branch and ends as an empty string; 46 and above fail the
  // bounds test of the brigade table.
  return index < kModelClassCount ? ModelClassName(index, display) : BrigadeClassName(index - kModelClassCount, display);
}
std::string ModelClassName(const std::string& name, bool display) {
  // Turns either form of a name into the one asked for: "Infantry" with display false gives
  // "infantry". An unknown name gives an empty string.
  return ModelClassName(ModelClassIndex(name, true), display);
}
std::string BrigadeClassName(const std::string& name, bool display) {
  return BrigadeClassName(BrigadeClassIndex(name, true), display);
}
std::string UnitClassName(const std::string& name, bool display) {
  return UnitClassName(UnitClassIndex(name, true), display);
}

TModelService ModelClassService(int index) {
  const TClassEntry* e = EntryOf(kModelClasses, kModelClassCount, index);
  return e ? ServiceOf(*e) : msNone;
}
TModelService BrigadeClassService(int index) {
  const TClassEntry* e = EntryOf(kBrigadeClasses, kBrigadeClassCount, index);
  return e ? ServiceOf(*e) : msNone;
}
TModelService UnitClassService(int index) {
  return index < kModelClassCount ? ModelClassService(index) : BrigadeClassService(index - kModelClassCount);
}
TModelService ModelClassService(const char* name, bool byDisplay) {
  // A null or unknown name becomes index -1 and so msNone.
  return ModelClassService(ModelClassIndex(name, byDisplay));
}
TModelService ModelClassService(const std::string& name, bool byDisplay) {
  return ModelClassService(name.c_str(), byDisplay);
}
TModelService BrigadeClassService(const char* name, bool byDisplay) {
  return BrigadeClassService(BrigadeClassIndex(name, byDisplay));
}
TModelService BrigadeClassService(const std::string& name, bool byDisplay) {
  return BrigadeClassService(name.c_str(), byDisplay);
}
TModelService UnitClassService(const char* name, bool byDisplay) {
  return UnitClassService(UnitClassIndex(name, byDisplay));
}
TModelService UnitClassService(const std::string& name, bool byDisplay) {
  return UnitClassService(name.c_str(), byDisplay);
}

std::string ModelClassServiceName(int index) {
  switch (ModelClassService(index)) {
    case msArmy: return "Army";
    case msAirForce: return "Air force";
    case msNavy: return "Navy";
    default: return std::string();
  }
}
std::string BrigadeClassServiceName(int index) {
  switch (BrigadeClassService(index)) {
    // Brigades name the kind of attachment instead of the service, so the same msArmy that reads
    // "Army" for a model class reads "Brigade" here.
    case msArmy: return "Brigade";
    case msAirForce: return "Escort";
    case msNavy: return "CAG";
    default: return std::string();
  }
}
std::string UnitClassServiceName(int index) {
  return index < kModelClassCount ? ModelClassServiceName(index) : BrigadeClassServiceName(index - kModelClassCount);
}

int ModelClassGetNames(vcl::TStrings* list, TModelService service) { return GetNames(kModelClasses, list, service); }
int BrigadeClassGetNames(vcl::TStrings* list, TModelService service) {
  return GetNames(kBrigadeClasses, list, service);
}

bool IsBrigade(int index) { return index >= kModelClassCount; }
// Looks only in the brigade table, so a model class name and an unknown name both give false.
bool IsBrigade(const char* name, bool byDisplay) { return BrigadeClassIndex(name, byDisplay) >= 0; }
bool IsBrigade(const std::string& name, bool byDisplay) { return IsBrigade(name.c_str(), byDisplay); }

const TClassEntry* UnitClassEntry(int index) {
  // Without this test a negative index would pass the next one and read before the table.
  if (index < 0) return nullptr;
  if (index < kModelClassCount) return &kModelClasses[index];
  return EntryOf(kBrigadeClasses, kBrigadeClassCount, index - kModelClassCount);
}
