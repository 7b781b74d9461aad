/*
 * Translates between type numbers, script keywords, display texts and class numbers, using two
 * constant tables in which a row's index is the type number. Keyword to type goes through byte
 * arrays built from those tables on first use, so a lookup is one array read. Text getters first
 * turn the type into a key and then ask GetText on each call, so only the keys are cached. Range
 * checks come before every table read, and a number outside the tables gets a fallback value, an
 * empty key or a null text.
 */
#include "military/DivisionTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>

#include "core/KeywordIds.h"
#include "core/TextDatabase.h"

namespace {

// The text serves twice: it is the script keyword, and in upper case it is the stem of the type's
// four text keys. Changing it therefore changes which texts are looked up.
struct DivisionTypeRow {
  uint32_t keyword;
  const char* text;
  int32_t mobility;
  int32_t shipClass;
  int32_t navalRole;
  int32_t maxBrigades;
};

// Row order is the type number and must agree with DivisionTypeId: armor is row 5, transport row
// 30. With a row too few the array would still compile, its last entry zeroed, and
// DivisionTextKeys would build a string from a null pointer.
const DivisionTypeRow kDivisionTypes[kDivisionTypeCount] = {
    {KW_infantry, "infantry", 0, 1, 0, 1},
    {KW_cavalry, "cavalry", 0, 1, 0, 1},
    {KW_motorized, "motorized", 0, 1, 0, 1},
    {KW_mechanized, "mechanized", 1, 1, 0, 1},
    {KW_light_armor, "light_armor", 1, 1, 0, 1},
    {KW_armor, "armor", 1, 1, 0, 1},
    {KW_paratrooper, "paratrooper", 0, 1, 0, 1},
    {KW_marine, "marine", 0, 1, 0, 1},
    {KW_bergsjaeger, "bergsjaeger", 0, 1, 0, 1},
    {KW_garrison, "garrison", 2, 1, 0, 1},
    {KW_hq, "hq", 0, 1, 0, 1},
    {KW_militia, "militia", 0, 1, 0, 1},
    {KW_multi_role, "multi_role", 0, 1, 0, 1},
    {KW_interceptor, "interceptor", 0, 1, 0, 1},
    {KW_strategic_bomber, "strategic_bomber", 0, 1, 0, 1},
    {KW_tactical_bomber, "tactical_bomber", 0, 1, 0, 1},
    {KW_naval_bomber, "naval_bomber", 0, 1, 0, 1},
    {KW_cas, "cas", 0, 1, 0, 1},
    {KW_transport_plane, "transport_plane", 0, 1, 0, 1},
    {KW_flying_bomb, "flying_bomb", 0, 1, 0, 1},
    {KW_flying_rocket, "flying_rocket", 0, 1, 0, 1},
    {KW_battleship, "battleship", 0, 7, 0, 5},
    {KW_light_cruiser, "light_cruiser", 0, 4, 2, 2},
    {KW_heavy_cruiser, "heavy_cruiser", 0, 5, 0, 3},
    {KW_battlecruiser, "battlecruiser", 0, 6, 0, 4},
    {KW_destroyer, "destroyer", 0, 3, 2, 1},
    {KW_carrier, "carrier", 0, 8, 0, 1},
    {KW_escort_carrier, "escort_carrier", 0, 6, 0, 1},
    {KW_submarine, "submarine", 0, 2, 1, 0},
    {KW_nuclear_submarine, "nuclear_submarine", 0, 7, 0, 0},
    {KW_transport, "transport", 0, 1, 0, 0},
};

struct BrigadeTypeRow {
  uint32_t keyword;
  const char* text;
  // The four text keys; the light armour brigade and the carrier air group do not
  // follow their stem everywhere.
  const char* name;
  const char* shortName;
  const char* shortDesc;
  const char* longDesc;
};

// Makes the keyword id, the keyword text and four keys from one name: anti_tank with "ANTITANK"
// gives KW_anti_tank, "anti_tank" and "NAME_ANTITANK". The stem must be a string literal, since it
// is joined to the prefixes at compile time.
#define QOR_BRIGADE(kw, stem) {KW_##kw, #kw, "NAME_" stem, "SNAME_" stem, "SDESC_" stem, "LDESC_" stem}
const BrigadeTypeRow kBrigadeTypes[kBrigadeTypeCount] = {
    {KW_none, "none", "", "", "", ""},
    QOR_BRIGADE(artillery, "ARTILLERY"),
    QOR_BRIGADE(sp_artillery, "SP_ARTILLERY"),
    QOR_BRIGADE(rocket_artillery, "ROCKET_ARTILLERY"),
    QOR_BRIGADE(sp_rct_artillery, "SP_ROCKET_ARTILLERY"),
    QOR_BRIGADE(anti_tank, "ANTITANK"),
    QOR_BRIGADE(tank_destroyer, "TANK_DESTROYER"),
    {KW_light_armor_brigade, "light_armor_brigade", "NAME_LIGHT_ARMOR", "SNAME_LIGHT_ARMOR_BRI",
     "SDESC_LIGHT_ARMOR_BRIG", "LDESC_LIGHT_ARMOR_BRIG"},
    QOR_BRIGADE(heavy_armor, "HEAVY_ARMOR"),
    QOR_BRIGADE(super_heavy_armor, "SUPER_HEAVY_ARMOR"),
    QOR_BRIGADE(armored_car, "ARMORED_CAR"),
    QOR_BRIGADE(anti_air, "ANTIAIR"),
    QOR_BRIGADE(police, "POLICE"),
    QOR_BRIGADE(engineer, "ENGINEER"),
    {KW_cag, "cag", "NAME_CAG", "SNAME_CAG", "SDESC_CAG", "LDESC_ESCORT"},
    QOR_BRIGADE(escort, "ESCORT"),
    QOR_BRIGADE(naval_asw, "NAVAL_ASW"),
    QOR_BRIGADE(naval_anti_air_s, "NAVAL_ANTI_AIR_S"),
    QOR_BRIGADE(naval_radar_s, "NAVAL_RADAR_S"),
    QOR_BRIGADE(naval_fire_controll_s, "NAVAL_FIRE_CONTROLL_S"),
    QOR_BRIGADE(naval_improved_hull_s, "NAVAL_IMPROVED_HULL_S"),
    QOR_BRIGADE(naval_torpedoes_s, "NAVAL_TORPEDOES_S"),
    QOR_BRIGADE(naval_anti_air_l, "NAVAL_ANTI_AIR_L"),
    QOR_BRIGADE(naval_radar_l, "NAVAL_RADAR_L"),
    QOR_BRIGADE(naval_fire_controll_l, "NAVAL_FIRE_CONTROLL_L"),
    QOR_BRIGADE(naval_improved_hull_l, "NAVAL_IMPROVED_HULL_L"),
    QOR_BRIGADE(naval_torpedoes_l, "NAVAL_TORPEDOES_L"),
};
#undef QOR_BRIGADE

bool IsDivisionType(int32_t type) { return type >= 0 && type < kDivisionTypeCount; }
// Starts at 1 because row 0, "none", is a valid type whose keys are all empty.
bool IsBrigadeWithTexts(int32_t type) { return type >= 1 && type < kBrigadeTypeCount; }

// "NAME_", "SNAME_", "SDESC_" and "LDESC_" with each division keyword in upper case.
const std::array<std::array<std::string, 4>, kDivisionTypeCount>& DivisionTextKeys() {
  // Built once, on the first call, and not changed afterwards, so the c_str() pointers that
  // GetDivisionTypeTextKey hands out stay valid while the program runs.
  static const auto keys = [] {
    std::array<std::array<std::string, 4>, kDivisionTypeCount> k;
    static const char* const prefixes[4] = {"NAME_", "SNAME_", "SDESC_", "LDESC_"};
    for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
      std::string upper = kDivisionTypes[t].text;
      // The cast to unsigned char is needed because toupper is undefined for a negative char.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The order of the prefixes fixes the meaning of the second index: type 22 with index 1
      // gives "SNAME_LIGHT_CRUISER".
      for (int i = 0; i < 4; ++i) k[t][i] = prefixes[i] + upper;
    }
    return k;
  }();
  return keys;
}

const char* DivisionText(int32_t type, int32_t which) {
  // Only the type is checked here; which indexes the array directly, so callers must pass 0 to 3.
  return IsDivisionType(type) ? GetText(DivisionTextKeys()[type][which].c_str()) : nullptr;
}

const char* BrigadeText(int32_t type, int32_t which) {
  return IsBrigadeWithTexts(type) ? GetText(GetBrigadeTypeTextKey(type, which)) : nullptr;
}

}  // namespace

namespace {

// Keyword id to type, for every keyword: a country's tables name a type per entry, thousands
// in a saved game. The first row of a keyword wins, as a search of the rows finds it.
constexpr uint32_t kKeywordIds = 2048;
// Stops the build if this keyword's id outgrows the arrays. A row whose id did not fit would be
// skipped by the constructor, and its keyword would read as no type.
static_assert(KW_extra_convoys_peace < kKeywordIds);

// One byte per entry is enough, as the largest value stored is 31.
struct TypeByKeyword {
  uint8_t division[kKeywordIds];
  uint8_t brigade[kKeywordIds];
  TypeByKeyword() {
    // The fill must come first: a keyword without a row would otherwise hold 0, which means
    // infantry, or no brigade in the other array.
    std::fill(std::begin(division), std::end(division), static_cast<uint8_t>(kNoDivisionType));
    std::fill(std::begin(brigade), std::end(brigade), static_cast<uint8_t>(kNoBrigadeType));
    // Running backwards lets the lowest row write last, which is how the first row of a repeated
    // keyword wins.
    for (int32_t t = kDivisionTypeCount - 1; t >= 0; --t)
      if (kDivisionTypes[t].keyword < kKeywordIds)
        division[kDivisionTypes[t].keyword] = static_cast<uint8_t>(t);
    // A second spelling for type 30 that is only read: DivisionTypeToKeyword gives "transport" for
    // the same type.
    division[KW_transports] = static_cast<uint8_t>(kTransport);
    for (int32_t t = kBrigadeTypeCount - 1; t >= 0; --t)
      if (kBrigadeTypes[t].keyword < kKeywordIds) brigade[kBrigadeTypes[t].keyword] = static_cast<uint8_t>(t);
  }
};

const TypeByKeyword& TypesByKeyword() {
  static const TypeByKeyword table;
  return table;
}

}  // namespace

int32_t DivisionTypeFromKeyword(uint32_t keywordId) {
  // The bound is tested before the lookup, so an id of 2048 or more gives 31 without touching the
  // array.
  return keywordId < kKeywordIds ? TypesByKeyword().division[keywordId] : kNoDivisionType;
}

int32_t BrigadeTypeFromKeyword(uint32_t keywordId) {
  return keywordId < kKeywordIds ? TypesByKeyword().brigade[keywordId] : kNoBrigadeType;
}

// The fallback does not survive a round trip: 31, no type, becomes "infantry", which reads back as
// 0. Callers that must keep the difference have to test for kNoDivisionType first.
const char* DivisionTypeToKeyword(int32_t type) { return kDivisionTypes[IsDivisionType(type) ? type : 0].text; }

// Here the fallback row means "none", so 27 comes back as 0, no brigade.
const char* BrigadeTypeToKeyword(int32_t type) {
  return kBrigadeTypes[type >= 0 && type < kBrigadeTypeCount ? type : 0].text;
}

uint32_t DivisionTypeKeywordId(int32_t type) { return kDivisionTypes[IsDivisionType(type) ? type : 0].keyword; }

uint32_t BrigadeTypeKeywordId(int32_t type) {
  return kBrigadeTypes[type >= 0 && type < kBrigadeTypeCount ? type : 0].keyword;
}

const char* GetDivisionTypeTextKey(int32_t type, int32_t which) {
  // An empty string rather than null, so the result can be used as text without a test.
  if (!IsDivisionType(type) || which < 0 || which > 3) return "";
  return DivisionTextKeys()[type][which].c_str();
}

const char* GetBrigadeTypeTextKey(int32_t type, int32_t which) {
  if (!IsBrigadeWithTexts(type) || which < 0 || which > 3) return "";
  const BrigadeTypeRow& r = kBrigadeTypes[type];
  // The array's order must match the index meaning used for divisions. Type 14 with index 3 gives
  // "LDESC_ESCORT", the same key as type 15.
  const char* const keys[4] = {r.name, r.shortName, r.shortDesc, r.longDesc};
  return keys[which];
}

const char* GetDivisionTypeName(int32_t type) { return DivisionText(type, 0); }
const char* GetDivisionTypeShortName(int32_t type) { return DivisionText(type, 1); }
const char* GetDivisionTypeShortDesc(int32_t type) { return DivisionText(type, 2); }
const char* GetDivisionTypeLongDesc(int32_t type) { return DivisionText(type, 3); }
const char* GetBrigadeTypeName(int32_t type) { return BrigadeText(type, 0); }
const char* GetBrigadeTypeShortName(int32_t type) { return BrigadeText(type, 1); }
const char* GetBrigadeTypeShortDesc(int32_t type) { return BrigadeText(type, 2); }
const char* GetBrigadeTypeLongDesc(int32_t type) { return BrigadeText(type, 3); }

// The fallbacks of these four getters, 0, 1, 0 and 1, equal the infantry row, so an unknown type
// behaves like a plain land division.
int32_t GetMobilityClassOfType(int32_t type) { return IsDivisionType(type) ? kDivisionTypes[type].mobility : 0; }
int32_t GetShipClassIndexOfType(int32_t type) { return IsDivisionType(type) ? kDivisionTypes[type].shipClass : 1; }
int32_t GetNavalRoleOfType(int32_t type) { return IsDivisionType(type) ? kDivisionTypes[type].navalRole : 0; }
int32_t GetMaxBrigadesOfType(int32_t type) { return IsDivisionType(type) ? kDivisionTypes[type].maxBrigades : 1; }
