// One line for the player per effect command: what it will do, in the language's texts.
// Describing changes nothing in the game.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/NamedObject.h"
#include "core/TextDatabase.h"
#include "data/CommandHost.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "events/EventRouting.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "rules/Development.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

// A command type and the text key of its line. The tables below group types by the arguments their
// texts take, so a row put in the wrong table hands its text the wrong arguments.
struct Keyed {
  int32_t type;
  const char* key;
};

// The first match wins. Null means the type is not in this table, which lets the caller try the
// next one.
const char* Find(const Keyed* table, size_t n, int32_t type) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].type == type) return table[i].key;
  return nullptr;
}
// Needs the array itself, since the row count comes from its size; a pointer to the rows would
// give a wrong count.
#define QOR_FIND(table, type) Find(table, sizeof(table) / sizeof(table[0]), type)

// These texts are returned as they stand, without passing through the formatter.
const Keyed kNoArguments[] = {{-1, "EE_NO_EFFECT"}, {269, "EE_NO_EFFECT"}, {271, "EE_NO_EFFECT"},
                              {272, "EE_NO_EFFECT"}, {274, "EE_NO_EFFECT"}, {38, "EE_ENDGAME"},
                              {53, "EE_REGIME_FALLS"}, {55, "EE_MINISTER_SKILL"}, {57, "EE_CIVIL_WAR"},
                              {61, "EE_RESEARCH_SABOTAGED"}, {228, "EE_LEAVE_ALLIANCE"}, {229, "EE_END_PUPPET"},
                              {234, "EE_ALLOW_CONVOY_ESCORTS"}};
// Here the text is an argument of "%s", not the format, so a percent sign in it is not taken as a
// placeholder.
const Keyed kPlainText[] = {{134, "EE_ALLOW_DIG_IN"}, {140, "EE_MISSILE_CARRIER"}, {143, "EE_ABOMB_ALLOWED"},
                            {158, "EE_NUKE_PROD"}, {255, "EE_ALLOW_GAS_ATTACK"}, {256, "EE_ALLOW_GAS_PROTECTION"}};
// The name comes from the object of identity type 9 whose id is in which. Without such an object
// the line is empty.
const Keyed kMinisterNamed[] = {{39, "EE_HOS"}, {40, "EE_HOG"}, {41, "EE_FGNMIN"}, {42, "EE_ARMMIN"},
                                {43, "EE_SECMIN"}, {44, "EE_INTMIN"}, {45, "EE_STAFF"}, {46, "EE_CARMY"},
                                {47, "EE_CNAVY"}, {48, "EE_CAIR"}, {49, "EE_MINISTER"}, {28, "EE_SMINISTER"},
                                {64, "EE_MINISTER_LOY"}};
const Keyed kTeamNamed[] = {{29, "EE_STEAM"}, {30, "EE_WTEAM"}};
const Keyed kLeaderNamed[] = {{27, "EE_SLEADER"}, {9, "EE_WAKE_LEADER"}, {63, "EE_LEADER_LOY"}};
const Keyed kEventNamed[] = {{17, "EE_TRIGGER"}, {31, "EE_SLEEP"}};
const Keyed kTechNamed[] = {{60, "EE_GAIN_TECH"}, {226, "EE_START_RESEARCH"}, {227, "EE_PRIO_RESEARCH"},
                            {254, "EE_INFO_MAY_CAUSE"}, {257, "EE_ACTIVATE_TECH"}};
// An unknown province leaves a blank name, but the line is still given.
const Keyed kProvinceNamed[] = {{0, "EE_N_REVOLT"}, {20, "EE_CAPITAL"}, {22, "EE_ADDCORE"}, {23, "EE_REMCORE"}};
// Named by table index, so the country need not be in play; the two types of kCountryInPlayNamed
// give no line unless it is.
const Keyed kCountryNamed[] = {{10, "EE_TAG"}, {32, "EE_WAR"}, {34, "EE_INDY"}, {35, "EE_PROTECT"},
                               {91, "EE_PEACE"}, {93, "EE_ACCESS"}, {94, "EE_MAKE_PUPPET"},
                               {95, "EE_COUP_NATION"}, {230, "EE_END_MASTERY"}, {231, "EE_END_ACCESS"}};
const Keyed kCountryInPlayNamed[] = {{6, "EE_ALL"}, {7, "EE_INHERIT"}};
// For these, which holds the identity's type and value its id, unlike the tables above where the
// type is fixed and which is the id.
const Keyed kDivisionNamed[] = {{212, "EE_REMOVE_DIVISION"}, {267, "EE_LOCK_DIVISION"}, {268, "EE_UNLOCK_DIVISION"}};
const Keyed kNearestAmount[] = {{52, "EE_DISSENT"}, {73, "EE_SUPPLY_POOL"}, {74, "EE_OIL_POOL"},
                                {75, "EE_ENERGY_POOL"}, {76, "EE_CONVOY_POOL"}, {77, "EE_METAL_POOL"},
                                {78, "EE_RARE_MATERIALS_POOL"}};
const Keyed kRealAmount[] = {{90, "EE_MONEY"}, {80, "EE_FREE_TRANSPORT"}, {81, "EE_FREE_ESCORT"},
                             {82, "EE_FREE_SUPPLIES"}, {83, "EE_FREE_IC"}, {84, "EE_FREE_MP"},
                             {85, "EE_FREE_OIL"}, {86, "EE_FREE_ENERGY"}, {87, "EE_FREE_MONEY"},
                             {88, "EE_FREE_METAL"}, {89, "EE_FREE_RAREMAT"}, {156, "EE_HQ_COMBAT_EVENT_CHANCE"},
                             {249, "EE_MAX_AMPHIB_MOD"}, {259, "EE_RADAR_EFF"}};
const Keyed kSignedReal[] = {{215, "EE_COUNTERATTACK"}, {216, "EE_ASSAULT"}, {217, "EE_ENCIRCLEMENT"},
                             {218, "EE_AMBUSH"}, {219, "EE_DELAY"}, {220, "EE_TACTICAL_WITHDRAWAL"},
                             {221, "EE_BREAKTHROUGH"}, {155, "EE_HQ_SUPPLY_EFF"}, {237, "EE_PEACETIME_IC_MOD"},
                             {245, "EE_TC_MOD"}, {246, "EE_TC_OCCUPIED_MOD"}, {247, "EE_ATTRITION_MOD"},
                             {248, "EE_TRICKLEBACK_MOD"}, {250, "EE_SUPPLY_DIST_MOD"}, {251, "EE_REPAIR_MOD"},
                             {253, "EE_RESEARCH_MOD"}};
// The province is in which and the change in value, cut to a whole number.
const Keyed kProvinceChange[] = {{13, "EE_POP"}, {14, "EE_P_MAN"}, {15, "EE_P_MINE"}, {26, "EE_P_RR"}};
// The first country is in which and the second in where; both must be in play or the line is
// empty.
const Keyed kTwoCountries[] = {{232, "EE_GUARANTEE"}, {233, "EE_END_GUARANTEE"}, {238, "EE_NON_AGGRESSION"},
                               {239, "EE_END_NON_AGGRESSION"}, {240, "EE_END_TRADES"}, {241, "EE_TRADE"}};
// Unit-type modifiers: "%s: %s %s%d %s".
const Keyed kUnitInteger[] = {{98, "EE_SOFT_ATTACK"}, {99, "EE_HARD_ATTACK"}, {100, "EE_AIR_ATTACK"},
                              {101, "EE_SUB_ATTACK"}, {102, "EE_CONVOY_ATTACK"}, {103, "EE_NAVAL_ATTACK"},
                              {104, "EE_STRATEGIC_ATTACK"}, {105, "EE_GROUND_DEFENSE"}, {110, "EE_AIR_DEFENSE"},
                              {111, "EE_NAVAL_DEFENSE"}, {114, "EE_REQ_MANPOWER"}, {117, "EE_WEIGHT"},
                              {120, "EE_RANGE"}, {121, "EE_VISIBILITY"}, {125, "EE_AIRCRAFT_CAPACITY"},
                              {126, "EE_TRANSPORT_CAPACITY"}};
const Keyed kUnitPercent[] = {{109, "EE_MORALE"}, {116, "EE_MAX_ORG"}};
// These carry no plus sign, unlike the ones in kUnitSignedValue.
const Keyed kUnitValue[] = {{115, "EE_SPEED"}, {118, "EE_SUPPLY_CONSUMPTION"}, {119, "EE_FUEL_CONSUMPTION"}};
const Keyed kUnitSignedValue[] = {{122, "EE_AIR_DETECTION"}, {123, "EE_SUB_DETECTION"},
                                  {124, "EE_SURFACE_DETECTION"}, {127, "EE_SPEED_CAP_ART"},
                                  {128, "EE_SPEED_CAP_ENG"}, {129, "EE_SPEED_CAP_AA"}, {130, "EE_SPEED_CAP_AT"}};
// Indexed directly by a command's which, so the order is fixed and a new key can go only at the
// end.
const char* const kWhichTypeKeys[] = {"WHICH_TYPE_LAND", "WHICH_TYPE_NAVAL", "WHICH_TYPE_AIR", "EE_US",
                                      "EE_THEM", "EE_ENERGY_TO_OIL", "EE_OIL_TO_RARE_MATERIALS", "EE_TOTAL",
                                      "EE_SUPPLIES", "ALIGN_F", "ALIGN_C", "ALIGN_D"};
// Indexed by resource number 0 to 5, in the order in which the trade preferences keep their
// prices. The convoy command's cargo bits follow another order and have their own table.
const char* const kResourceKeys[] = {"RESOURCE_OIL", "RESOURCE_ENERGY", "RESOURCE_METAL",
                                     "RESOURCE_RARE_MATERIALS", "RESOURCE_MONEY", "RESOURCE_SUPPLY"};

const char* T(const char* key) { return GetText(key); }

// The key is looked up first and the text found becomes the format; Printf takes its format
// directly.
std::string Fmt(const char* key, std::initializer_list<FormatArg> args) { return FormatCheckedArgs(T(key), args); }

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nearest(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }
// Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
int Trunc(float v) { return static_cast<int>(v); }
// Judged by the rounded number, so 0.4, shown as 0, gets no plus. A negative number brings its own
// minus when printed.
const char* Sign(float v) { return Nearest(v) > 0 ? "+" : ""; }
// Judged by the value itself, before any rounding or cutting.
const char* StrictSign(float v) { return v > 0.0f ? "+" : ""; }

// Gives an empty text for an index outside the table, so a line can still be built around it.
const char* CountryName(int32_t index) { return index >= 0 && index < kCountryCount ? GetCountryName(static_cast<uint32_t>(index)) : ""; }

// The name of the country object in play; null when the entry is empty.
const char* InPlay(int32_t index) {
  const Country* c = GetCountryByIndex(index);
  return c ? c->GetName() : nullptr;
}

const char* ProvinceName(int32_t id) {
  // Checked while still signed: cast first, -1 would turn into a huge index.
  if (id < 0 || id >= static_cast<int32_t>(kProvinceCount)) return "";
  const Province* p = GetProvince(static_cast<uint32_t>(id));
  return p ? p->GetName() : "";
}

// The name of the object with the identity; null when there is none.
const char* ObjectName(int32_t type, int32_t id) {
  // The identity keeps 16 bits of type and 32 of id. Without this check a type of 65537 would be
  // cut to 1 and could find an unrelated object.
  if (type < 0 || type > 0xFFFF || id < 0) return nullptr;
  const TypedId typed(static_cast<uint16_t>(type), static_cast<uint32_t>(id));
  // Three places are asked in turn: objects, receivers and, for type 7, scripted events. The cast
  // gives null both for a missing object and for one without a name, so either case moves on to
  // the next place.
  if (auto* named = dynamic_cast<NamedObject*>(FindObject(typed))) return named->GetName();
  if (auto* named = dynamic_cast<NamedObject*>(FindReceiver(typed))) return named->GetName();
  if (type == 7)
    if (NamedObject* scripted = FindScriptedEvent(typed)) return scripted->GetName();
  return nullptr;
}

// A missing name gives an empty line instead of a sentence with a hole in it. Callers that want
// the sentence anyway put in a blank or "-1" themselves and call Fmt.
std::string Named(const char* key, const char* name) { return name ? Fmt(key, {name}) : std::string(); }

// A type's name: the empty text for a number that names no type.
std::string OrEmpty(const char* text) { return text ? text : ""; }

// The brigade flag outranks the category flag, and with neither set which is a division type. With
// ignoreBrigade a brigade command is read by the other two rules.
std::string UnitName(const EventCommand& c, bool ignoreBrigade = false) {
  if (c.brigadeFlag && !ignoreBrigade) return OrEmpty(GetBrigadeTypeShortName(c.which));
  if (c.categoryFlag) return EventCommand::WhichTypeText(c.which);
  return OrEmpty(GetDivisionTypeShortName(c.which));
}

// A when of 1 means on upgrade; every other value reads as now.
const char* WhenText(const EventCommand& c) { return T(c.when == 1 ? "EE_ON_UPGRADE" : "EE_NOW"); }

const char* ResourceText(int32_t index) { return index >= 0 && index < 6 ? T(kResourceKeys[index]) : ""; }

const char* SliderEnd(int32_t slider, bool left) {
  if (slider < 0 || slider >= kPolicySliderCount) return "";
  const char* name = left ? GetPolicyLeftName(slider) : GetPolicyRightName(slider);
  return name ? name : "";
}

// The local player's country; null when no country is played here.
const Country* LocalCountry() {
  // The first existing country whose controller entry is 1 is taken, so the answer follows the
  // table's order.
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryControllerTable[i] == 1 && CountryTable[i]) return CountryTable[i];
  return nullptr;
}

std::string DomesticCurrent(int32_t slider) {
  const Country* local = LocalCountry();
  // Without a local player the slider stands nowhere: 0.
  return Fmt("EE_DOMESTIC_CURRENT", {local && slider >= 0 && slider < kPolicySliderCount ? local->GetDomesticSlider(slider) : 0});
}

std::string WeatherName(int32_t weather) {
  const char* name = GetWeatherName(weather);
  return name ? name : "";
}

// The amount of build_cost and build_time: a share of the first model's when where is set.
double BuildAmount(const EventCommand& c, bool cost) {
  // With where at 0 the value is already an absolute amount.
  if (c.where == 0) return c.value;
  const DivisionModel* first = c.brigadeFlag ? Globals::GetBrigadeTypeListEntry(c.which, 0)
                                             : Globals::GetUnitTypeListEntry(c.which, 0);
  // A type without a first model shows the share as given.
  if (!first) return c.value;
  // The value is a percentage here: 10 on a first model with a build time of 120 gives 120 * 10 *
  // 0.01 = 12 days, and -25 on a cost of 8 gives -2.
  return static_cast<double>(c.value) * (cost ? first->cost : static_cast<float>(first->buildtime)) * 0.01;
}

// For lines whose layout is fixed in the code, with the translated words passed as arguments.
std::string Printf(const char* format, std::initializer_list<FormatArg> args) { return FormatCheckedArgs(format, args); }

// The unit type's short name and the local player's name of its model (none without a local
// player), a brigade's when the command says so.
std::pair<std::string, std::string> TypeAndModel(const EventCommand& c) {
  // The model number is in value and the type in which; the model's name is asked of the local
  // player's country.
  const Country* local = LocalCountry();
  if (c.brigadeFlag)
    return {OrEmpty(GetBrigadeTypeShortName(c.which)), local ? local->GetBrigadeModelName(c.which, Trunc(c.value)) : ""};
  return {OrEmpty(GetDivisionTypeShortName(c.which)), local ? local->GetModelName(c.which, Trunc(c.value)) : ""};
}

std::string DescribeTechModifier(const EventCommand& c) {
  const float v = c.value;
  switch (c.type) {
    case 138: return Printf("%s %+.1f\\%%", {T("TOVV_MANPOWER"), static_cast<double>(v)});
    case 141: return Printf("%s %d", {T("EE_MAX_REACTOR_SIZE"), Nearest(v)});
    case 144: return Printf("%s %d", {T("EE_MINISUB_BONUS"), Nearest(v)});
    case 142: return Printf("%s%.0f\\%%", {T("EE_NUKE_DAMAGE"), static_cast<double>(v)});
    case 145:
    case 146:
    case 147: {
      const char* key = c.type == 145 ? "EE_SURPRISE" : c.type == 146 ? "EE_INTELLIGENCE" : "EE_ARMY_DETECTION";
      const std::string which = EventCommand::WhichTypeText(c.which);
      return Printf("%s %s %s%d\\%%", {T(key), which.c_str(), Sign(v), Nearest(v)});
    }
    case 148: return Printf("%s %s%d", {T("EE_AA_BATTERIES"), Sign(v), Nearest(v)});
    case 149: {
      const std::string which = EventCommand::WhichTypeText(c.which);
      const std::string amount = EventCommand::ValueText(v);
      return Printf("%s %s: %s", {T("EE_INDUSTRIAL_MULTIPLIER"), which.c_str(), amount.c_str()});
    }
    case 150: {
      const std::string which = EventCommand::WhichTypeText(c.which);
      return Printf("%s %s: %s%d\\%%", {T("EE_INDUSTRIAL_MODIFIER"), which.c_str(), Sign(v), Nearest(v)});
    }
    case 151: return Printf("%s: %s%d\\%%", {T("EE_LAND_FORT_EFF"), Sign(v), Nearest(v)});
    case 152: return Printf("%s: %s%d\\%%", {T("EE_COAST_FORT_EFF"), Sign(v), Nearest(v)});
    case 153: return Printf("%s: %+.0f\\%%", {T("EE_CONVOY_DEF_EFF"), static_cast<double>(v) * 100.0});
    case 154: return Printf("%s: %+.1f\\%%", {T("EE_GROUND_DEF_EFF"), static_cast<double>(v)});
    case 157: return Printf("%s: %d", {T("EE_CARRIER_LEVEL"), Nearest(v)});
    default: return {};
  }
}

std::string DescribeUnitModifier(const EventCommand& c, bool& described) {
  described = true;
  const float v = c.value;
  const std::string unit = UnitName(c);
  if (const char* key = QOR_FIND(kUnitInteger, c.type))
    return Printf("%s: %s %s%d %s", {unit.c_str(), T(key), Sign(v), Nearest(v), WhenText(c)});
  if (const char* key = QOR_FIND(kUnitPercent, c.type))
    return Printf("%s: %s %s%d(\\%%) %s", {unit.c_str(), T(key), Sign(v), Nearest(v), WhenText(c)});
  if (const char* key = QOR_FIND(kUnitValue, c.type)) {
    const std::string amount = EventCommand::ValueText(v);
    return Printf("%s: %s %s %s", {unit.c_str(), T(key), amount.c_str(), WhenText(c)});
  }
  if (const char* key = QOR_FIND(kUnitSignedValue, c.type)) {
    const std::string name = c.type >= 127 ? UnitName(c, true) : unit;
    const std::string amount = EventCommand::ValueText(v);
    return Printf("%s: %s %s%s %s", {name.c_str(), T(key), Sign(v), amount.c_str(), WhenText(c)});
  }
  switch (c.type) {
    case 112:
      return Printf("%s: %s %+.1f %s %s", {unit.c_str(), T("EE_BUILD_COST"), BuildAmount(c, true), T("T_IC"), WhenText(c)});
    case 113: {
      const double amount = BuildAmount(c, false);
      return Printf("%s: %s %s%d %s %s", {unit.c_str(), T("EE_BUILD_TIME"), Sign(v),
                                          static_cast<int>(std::nearbyint(amount)), T("T_DAYS"), WhenText(c)});
    }
    case 132:
    case 133: {
      const char* name = c.brigadeFlag ? GetBrigadeTypeShortName(c.which) : GetDivisionTypeShortName(c.which);
      return Printf("%s: %s", {T(c.type == 132 ? "EE_ACTIVATE_UNIT_TYPE" : "EE_DEACTIVATE_UNIT_TYPE"), name});
    }
    default: break;
  }
  if (c.type >= 159 && c.type <= 204) {
    const char* keyword = CommandTypeToKeyword(c.type);
    std::string key = "EE_";
    for (const char* p = keyword ? keyword : ""; *p; ++p) key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return Printf("%s: %s %s%d\\%%", {GetDivisionTypeShortName(c.which), T(key.c_str()), Sign(v), Nearest(v)});
  }
  std::string tech = DescribeTechModifier(c);
  described = !tech.empty();
  return tech;
}

}  // namespace

// Prints a number with five significant digits and no trailing zeros, but keeps the decimal point:
// 2.5 gives "2.5", 150 gives "150." and 0.05 gives "5.e-002".
std::string EventCommand::ValueText(float v) {
  char exp[32];
  // The exponent is read from the number already rounded to five digits. 99999.7 becomes
  // 1.0000e+05 and so takes the exponent form, where its unrounded size would have chosen the
  // plain one.
  std::snprintf(exp, sizeof exp, "%.4e", static_cast<double>(v));
  const char* e = std::strchr(exp, 'e');
  // Infinity and NaN print without an e; they get exponent 0 and pass through the plain branch as
  // text.
  const int exponent = e ? std::atoi(e + 1) : 0;
  char out[48];
  // The plain form covers exponents -1 to 4. The number of decimals is 4 minus the exponent, which
  // keeps five significant digits: 150 has exponent 2 and prints as 150.00.
  if (exponent >= -1 && exponent <= 4) {
    // The # keeps the point even with no decimals. Without it 10000 would print without one, and
    // stripping zeros would leave "1"; with it the stripping stops at "10000.".
    std::snprintf(out, sizeof out, "%#.*f", 4 - exponent, static_cast<double>(v));
    std::string text = out;
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
  }
  // Takes the part before the e, so stripping zeros cannot touch the exponent.
  std::string mantissa(exp, e ? static_cast<size_t>(e - exp) : std::strlen(exp));
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  // The sign is written separately and the exponent padded to three digits, so the digits come
  // from its absolute value.
  std::snprintf(out, sizeof out, "%se%c%03d", mantissa.c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

std::string EventCommand::WhichTypeText(int32_t which) {
  // Negative numbers are ruled out first, then those past the end of the table, before which is
  // used as an index.
  if (which < 0 || which >= static_cast<int32_t>(sizeof kWhichTypeKeys / sizeof kWhichTypeKeys[0]))
    return "Unknown Which Type";
  return T(kWhichTypeKeys[which]);
}

// Tries the tables by argument shape, then the single cases, then the unit and technology
// modifiers. No type stands both in a table here and in the switch, so the order of these steps
// decides no result. An empty string means there is nothing to show, mostly because a named object
// or country was not found.
std::string EventCommand::Describe() const {
  const EventCommand& c = *this;
  const float v = value;
  if (const char* key = QOR_FIND(kNoArguments, type)) return T(key);
  if (const char* key = QOR_FIND(kPlainText, type)) return Printf("%s", {T(key)});
  if (const char* key = QOR_FIND(kMinisterNamed, type)) return Named(key, ObjectName(9, which));
  if (const char* key = QOR_FIND(kTeamNamed, type)) return Named(key, ObjectName(10, which));
  if (const char* key = QOR_FIND(kLeaderNamed, type)) {
    // Type 27 finds its leader through FindLeaderById; the other leader commands go through
    // ObjectName with the same identity type 6.
    const Leader* leader = type == 27 ? FindLeaderById(TypedId(6, static_cast<uint32_t>(which))) : nullptr;
    return Named(key, type == 27 ? (leader ? leader->GetName() : nullptr) : ObjectName(6, which));
  }
  if (const char* key = QOR_FIND(kEventNamed, type)) return Named(key, ObjectName(7, which));
  if (const char* key = QOR_FIND(kTechNamed, type)) return Named(key, ObjectName(17, which));
  if (const char* key = QOR_FIND(kProvinceNamed, type)) return Fmt(key, {ProvinceName(which)});
  if (const char* key = QOR_FIND(kCountryNamed, type)) return Fmt(key, {CountryName(which)});
  if (const char* key = QOR_FIND(kCountryInPlayNamed, type)) return Named(key, InPlay(which));
  if (const char* key = QOR_FIND(kDivisionNamed, type)) return Named(key, ObjectName(which, Trunc(v)));
  if (const char* key = QOR_FIND(kNearestAmount, type)) return Fmt(key, {Nearest(v)});
  if (const char* key = QOR_FIND(kRealAmount, type)) return Fmt(key, {static_cast<double>(v)});
  if (const char* key = QOR_FIND(kSignedReal, type)) return Fmt(key, {Sign(v), static_cast<double>(v)});
  if (const char* key = QOR_FIND(kProvinceChange, type)) return Fmt(key, {ProvinceName(which), StrictSign(v), Trunc(v)});
  if (const char* key = QOR_FIND(kTwoCountries, type)) {
    // Both names are fetched before either is used, since one missing country already drops the
    // line.
    const char* a = InPlay(which);
    const char* b = InPlay(where);
    return a && b ? Fmt(key, {a, b}) : std::string();
  }
  switch (type) {
    case 205: {
      // The technology's name goes on a second line, under the heading.
      const char* tech = ObjectName(17, which);
      return tech ? Printf("%s:\n %s", {T("EE_DEACTIVATE_TECH"), tech}) : std::string();
    }
    case 207: return Fmt("EE_BUILD_DIVISION", {GetDivisionTypeName(which)});
    case 139: return Fmt("EE_NUCLEAR_CARRIER_NEW", {GetDivisionTypeName(which)});
    // Here the division type is in value, not in which as for 207 and 139.
    case 209: return Fmt("EE_ADD_DIVISION", {GetDivisionTypeName(Trunc(v))});
    case 222: return Fmt("EE_ENABLE_TASK", {GetMissionName(static_cast<uint32_t>(which))});
    case 135: return Fmt("EE_ALLOW_BUILDING", {GetImprovementText(which)});
    case 97: {
      // A unit that is not found is shown as "-1", so the line still appears.
      const char* unit = which < 0 ? nullptr : ObjectName(which, Trunc(v));
      return Fmt("EE_DELETE_UNIT", {unit ? unit : "-1"});
    }
    case 8: return Fmt("EE_MANPOWER", {StrictSign(v), Trunc(v)});
    case 18: return Fmt("EE_VP", {StrictSign(v), Trunc(v)});
    case 244: return Fmt("EE_EXTRA_TC", {Sign(v), Nearest(v)});
    // A which below 1 is shown as 12; a which of 6 is shown as 6.
    case 1: return Fmt("EE_RRISK", {StrictSign(v), Trunc(v), which < 1 ? 12 : which});
    case 11: return Fmt("EE_RELATION", {CountryName(which), StrictSign(v), Trunc(v)});
    case 50: return Fmt("EE_BELLIGERENCE", {CountryName(which), StrictSign(v), static_cast<double>(v)});
    case 12: return Fmt("EE_SET_RELATION", {CountryName(which), Trunc(v)});
    case 235:
    case 236: {
      // Both pool commands need the country in play, otherwise the line is empty.
      const char* country = InPlay(which);
      return country ? Fmt(type == 235 ? "EE_TRANSPORT_POOL" : "EE_ESCORT_POOL", {country, Trunc(v)}) : std::string();
    }
    case 79: return Fmt("EE_KEYPOINTS", {ProvinceName(which), Nearest(v)});
    case 54:
    case 65:
    case 66: {
      // Type 66 names an object of identity type 9, the other two one of type 6. An unknown one
      // leaves a blank name and keeps the line.
      const char* name = ObjectName(type == 66 ? 9 : 6, which);
      const char* key = type == 54 ? "EE_LEADER_SKILL" : type == 65 ? "EE_SET_LEADER_LOY" : "EE_SET_MINISTER_LOY";
      return Fmt(key, {name ? name : "", Nearest(v)});
    }
    case 92:
      // Any nonzero whichToken picks the text that names a country; with 0 the text takes the
      // amount alone.
      return whichToken != 0 ? Fmt("EE_WAR_ENTRY", {CountryName(which), Nearest(v)})
                             : Fmt("EE_WAR_ENTRY_US", {Nearest(v)});
    // The amount comes before the country here, the reverse of the relation lines.
    case 62: return Fmt("EE_DETECT_UNITS", {Nearest(v), CountryName(which)});
    case 51: return Fmt("EE_PURGE", {which, Nearest(v)});
    case 19: {
      const char* country = InPlay(which);
      return country ? Fmt("EE_CB", {country, static_cast<double>(v)}) : std::string();
    }
    case 136: return Fmt("EE_BUILDING_PROD_MOD", {GetImprovementText(which), static_cast<double>(v)});
    case 137: return Fmt("EE_CONVOY_PROD_MOD", {GetConvoyCargoText(which), static_cast<double>(v)});
    case 258:
      // The value is a fraction: 0.5 is shown as 50. The positioning limits below are scaled the
      // same way.
      return Fmt("EE_TASK_EFFICIENCY", {GetMissionName(static_cast<uint32_t>(which)), static_cast<double>(v) * 100.0});
    case 261:
    case 262:
      return Fmt(type == 261 ? "EE_MAX_POSITIONING" : "EE_MIN_POSITIONING",
                 {GetDivisionTypeShortName(which), static_cast<double>(v) * 100.0});
    case 24:
    case 25: {
      const char* country = InPlay(which);
      // The province is in value and the country in which; both types share this text.
      return country ? Fmt("EE_SECEDE", {ProvinceName(Trunc(v)), country}) : std::string();
    }
    case 59: {
      // The technology's id is in value, rounded rather than cut, because which already holds the
      // country.
      const char* tech = ObjectName(17, Nearest(v));
      return Fmt("EE_STEAL_TECH", {tech ? tech : "", CountryName(which)});
    }
    case 96: {
      const char* unit = which == -1 ? nullptr : ObjectName(which, Trunc(v));
      return Fmt("EE_SWITCH_ALLEGIANCE", {unit ? unit : "-1", CountryName(where)});
    }
    case 213: {
      // The division's identity is split over which and value, which leaves where for the
      // province.
      const char* division = ObjectName(which, Trunc(v));
      return division ? Fmt("EE_ACTIVATE_DIVISION", {division, ProvinceName(where)}) : std::string();
    }
    // The name is taken from the command itself; no object is looked up.
    case 210: return Fmt("EE_ADD_CORPS", {name, ProvinceName(where)});
    case 72: {
      std::string cargo;
      // when is a set of bits, and the names are joined in this table's order: 5 is 1 + 4 and
      // lists oil, then energy. With no bit set the cargo text is empty.
      const struct {
        int32_t bit;
        const char* key;
      } kinds[] = {{1, "RESOURCE_OIL"}, {2, "RESOURCE_METAL"}, {4, "RESOURCE_ENERGY"}, {8, "RESOURCE_RARE_MATERIALS"},
                   {16, "RESOURCE_SUPPLY"}};
      for (const auto& k : kinds)
        if (when & k.bit) cargo += (cargo.empty() ? "" : ", ") + std::string(T(k.key));
      return Fmt("EE_N_CONVOY", {cargo.c_str(), ProvinceName(which), ProvinceName(Trunc(v))});
    }
    case 223:
    case 225:
      // The sign picks the end of the slider and the amount is shown without it: -2 gives 2 toward
      // the right end, while 0 counts as left. The slider's current position follows.
      return Fmt("EE_DOMESTIC", {std::abs(Nearest(v)), SliderEnd(which, v >= 0.0f)}) + DomesticCurrent(which);
    // Always worded from the left end, so the value keeps its sign.
    case 224: return Fmt("EE_SET_DOMESTIC", {SliderEnd(which, true), Nearest(v)}) + DomesticCurrent(which);
    case 242:
      // The sign chooses between two texts, so the number goes in without it: -3.7 takes the
      // negative text with 3.
      return Fmt(v < 0.0f ? "EE_TRADE_RESOURCE_NEG" : "EE_TRADE_RESOURCE_POS", {std::abs(Trunc(v)), ResourceText(which)});
    case 243: return Fmt("EE_RESOURCE", {ResourceText(which), Sign(v), static_cast<double>(v)});
    case 260: {
      // whichAsRead matters only if which names no province: -4 then shows the reactor text,
      // anything else a blank place.
      const char* place = which > 0 ? ProvinceName(which) : whichAsRead == -4 ? T("QORPP_NUCLEAR_REACTOR") : "";
      return Fmt("EE_ADD_PROV_RESOURCE", {ResourceText(where), place, static_cast<double>(v)});
    }
    case 208: return Fmt("EE_BUILD_IMPROVEMENT", {GetImprovementText(which), ProvinceName(where), Sign(v), Trunc(v)});
    case 211:
    case 214: {
      // where is the amount here, with its sign turned round: -10 is shown as +10, and 10 as -10.
      const char* division = ObjectName(which, Trunc(v));
      if (!division) return {};
      return Fmt(type == 211 ? "EE_DAMAGE_DIVISION" : "EE_DISORG_DIVISION", {division, -where > 0 ? "+" : "", -where});
    }
    // The temporary string lives until the whole expression ends, so c_str() is still valid inside
    // Fmt.
    case 263: return Fmt("EE_NEW_PATTERN", {WeatherName(when).c_str(), ProvinceName(where)});
    case 264: return Fmt("EE_PATTERN_CHANGE", {ProvinceName(where), WeatherName(when).c_str()});
    // Same text as 266, but here the weather is in when and the province in where; 266 has them in
    // value and which.
    case 266: return Fmt("EE_PATTERN_CHANGE", {ProvinceName(which), WeatherName(Trunc(v)).c_str()});
    case 131: {
      const auto [typeName, model] = TypeAndModel(c);
      return Printf("%s %s: %s", {typeName.c_str(), T("EE_NEW_MODEL"), model.c_str()});
    }
    case 252: {
      const auto [typeName, model] = TypeAndModel(c);
      return Fmt("EE_SCRAP_MODEL", {typeName.c_str(), model.c_str()});
    }
    case 265: {
      // The bounds come before the casts, since turning a float outside the target's range into an
      // integer is undefined. Written as a negation, the test also turns away NaN, for which both
      // comparisons are false.
      const auto* pattern = which < 0 || which > 0xFFFF || !(v >= 0.0f && v < 4.0e9f)
                                ? nullptr
                                : dynamic_cast<const WeatherPattern*>(
                                      FindObject(TypedId(static_cast<uint16_t>(which), static_cast<uint32_t>(v))));
      if (!pattern) return {};
      // The pattern is named by the weather in its centre province, so the object itself is needed
      // here and not just its name.
      const int32_t province = pattern->centre;
      const Province* p = province >= 0 && province < static_cast<int32_t>(kProvinceCount)
                              ? GetProvince(static_cast<uint32_t>(province))
                              : nullptr;
      return Fmt("EE_END_PATTERN", {WeatherName(p ? p->weather : -1).c_str(), ProvinceName(province)});
    }
    case 36: {
      // The name only: the running game's state stays as it is.
      CommandHost* host = GetCommandHost();
      // Without a host the title stays empty and the line is still given.
      const std::string title = host ? host->PeekScenarioName(name) : std::string();
      return Fmt("EE_CHANGE_CAMPAIGN", {title.c_str()});
    }
    case 33:
    // Deliberately silent: left to the default, these two would run on to the not-yet-described
    // text at the end.
    case 37: return {};
    default: break;
  }
  bool described = false;
  // Comes last because it takes any type and reports through the flag whether it knew it.
  std::string text = DescribeUnitModifier(c, described);
  if (described) return text;
  // Reached by a type that no table or case lists, such as 2.
  return "A Not-yet described Event Command";
}
