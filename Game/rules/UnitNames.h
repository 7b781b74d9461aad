#pragma once
// Names of new units and divisions: first the names a country's name tables list, in file
// order, then ordinal names ("3rd Corps"). Whether a name is free is decided at each call
// from the names the country's units, divisions and production orders bear.
#include <cstdint>
#include <string>
#include <vector>

class Country;
class Unit;

inline constexpr int32_t kUnitNameDivisionTypes = 31;
// A name file's field holds this many characters.
inline constexpr size_t kUnitNameFieldLength = 255;

using UnitNameList = std::vector<std::string>;

// The tables, by country index (and division type); filled once at start-up.
UnitNameList& ArmyNameList(uint32_t country);
UnitNameList& NavyNameList(uint32_t country);
UnitNameList& AirNameList(uint32_t country);
UnitNameList& DivisionNameList(uint32_t country, int32_t type);

// db\armynames.csv, db\navynames.csv, db\airnames.csv and db\unitnames.csv, in this order,
// over empty tables. Unknown tags land with country 0; a type that is neither an
// abbreviation nor a number is type 0; a number outside the types drops the line.
void LoadUnitNames();
void ClearUnitNames();

// The division type of a db\unitnames.csv type field; -1 for a number outside the types.
int32_t ParseUnitNameType(const char* text);
// A name of db\unitnames.csv as the game keeps it: without the characters the name font
// lacks, unless the settings use the alternative code page.
std::string FilterUnitName(const char* text);
// The language key of n's ordinal suffix ("1ST", "2ND", "1TH" for 11 ...).
const char* OrdinalSuffixKey(int32_t n);

// Exact, case-sensitive: a name of the country's units, of their divisions, of its pool of
// divisions or of its production orders.
bool IsUnitNameUsed(const Country* country, const char* name);
// The name for a new division; a buffer the next call overwrites.
const char* MakeDivisionName(const Country* country, int32_t type);
// The name a new unit takes; a buffer the next call overwrites. None without an owner.
const char* MakeUnitName(const Unit* unit);
// Names a new unit: the owner renames it at once, on this machine only (every machine names
// its own units alike).
void AssignUnitName(Unit* unit);
