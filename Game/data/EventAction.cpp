/*
 * Reads action blocks and the commands inside them, and translates command keywords to numeric
 * types and back. EventAction::Read creates an EventCommand for each command block, hands it to
 * the action's list and lets it read itself from the same reader. The command finds its type
 * through a keyword-indexed table built on first use, and turns its operands into numbers through
 * a chain of lookups. That chain looks at the type read so far, so a type key has to stand before
 * the operands whose meaning depends on it.
 */
#include "data/EventAction.h"

#include <array>
#include <cstring>

#include "core/CountryTagLookup.h"
#include "core/FloatConversion.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/DomesticPolicy.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "rules/Development.h"
#include "world/Weather.h"

namespace {

struct CommandKeyword {
  int32_t type;
  const char* keyword;
};

// Order matters where a type or keyword occurs twice: both directions take the first entry. Type
// 105 is therefore written back from its first line, while either of its words reads as 105. The
// numbers have gaps (nothing for 2 to 5), so a type is not a position in this array. Types must be
// non-negative and fit in 16 bits, as the lookup table stores them as int16_t with -1 for none.
const CommandKeyword kCommandKeywords[] = {
    {0, "revolt"}, {1, "revoltrisk"}, {6, "alliance"}, {7, "inherit"}, {8, "manpowerpool"}, {9, "wakeleader"},
    {10, "country"}, {11, "relation"}, {12, "set_relation"}, {13, "population"}, {14, "province_manpower"},
    {15, "mine"}, {17, "trigger"}, {18, "vp"}, {20, "capital"}, {22, "addcore"}, {23, "removecore"},
    {24, "secedeprovince"}, {25, "control"}, {26, "province_revoltrisk"}, {27, "sleepleader"},
    {28, "sleepminister"}, {29, "sleepteam"}, {30, "waketeam"}, {31, "sleepevent"}, {32, "war"},
    {33, "ai_prepare_war"}, {34, "independence"}, {35, "protect"}, {36, "switch"}, {37, "songs"},
    {38, "endgame"}, {39, "HeadOfState"}, {40, "HeadOfGovernment"}, {41, "ForeignMinister"},
    {42, "ArmamentMinister"}, {43, "MinisterOfSecurity"}, {44, "MinisterOfIntelligence"}, {45, "ChiefOfStaff"},
    {46, "ChiefOfArmy"}, {47, "ChiefOfNavy"}, {48, "ChiefOfAir"}, {49, "minister"}, {50, "belligerence"},
    {51, "purge"}, {52, "dissent"}, {53, "regime_falls"}, {54, "set_leader_skill"}, {55, "set_minister_skill"},
    {56, "resistance"}, {57, "civil_war"}, {59, "steal_tech"}, {60, "gain_tech"}, {61, "research_sabotaged"},
    {72, "convoy"}, {73, "supplies"}, {74, "oilpool"}, {75, "energypool"}, {76, "convoypool"},
    {77, "metalpool"}, {78, "rarematerialspool"}, {79, "province_keypoints"}, {80, "free_transport"},
    {81, "free_escort"}, {82, "free_supplies"}, {83, "free_ic"}, {84, "free_manpower"}, {85, "free_oil"},
    {86, "free_energy"}, {87, "free_money"}, {88, "free_metal"}, {89, "free_rare_materials"}, {90, "money"},
    {91, "peace"}, {93, "access"}, {94, "make_puppet"}, {95, "coup_nation"}, {96, "switch_allegiance"},
    {97, "delete_unit"}, {98, "soft_attack"}, {99, "hard_attack"}, {100, "air_attack"}, {101, "sub_attack"},
    {102, "convoy_attack"}, {103, "naval_attack"}, {104, "strategic_attack"}, {105, "defensiveness"},
    {105, "ground_defense"},  // the technology editor's name of the same value; written back as defensiveness
    {106, "toughness"}, {107, "softness"}, {108, "suppression"}, {109, "morale"}, {110, "air_defense"},
    {111, "naval_defense"}, {112, "build_cost"}, {113, "build_time"}, {114, "manpower"}, {115, "speed"},
    {116, "max_organization"}, {117, "transport_weight"}, {118, "supply_consumption"},
    {119, "fuel_consumption"}, {120, "range"}, {121, "visibility"}, {122, "air_detection"},
    {123, "sub_detection"}, {124, "surface_detection"}, {125, "aircraft_capacity"},
    {126, "transport_capacity"}, {127, "speed_cap_art"}, {128, "speed_cap_eng"}, {129, "speed_cap_aa"},
    {130, "speed_cap_at"}, {131, "new_model"}, {132, "activate_unit_type"}, {133, "deactivate_unit_type"},
    {134, "allow_dig_in"}, {135, "allow_building"}, {136, "building_prod_mod"}, {137, "convoy_prod_mod"},
    {138, "relative_manpower"}, {139, "nuclear_carrier"}, {140, "missile_carrier"}, {141, "max_reactor_size"},
    {142, "nuke_damage"}, {143, "abomb_production"}, {144, "minisub_bonus"}, {145, "surprise"},
    {146, "intelligence"}, {147, "army_detection"}, {148, "AA_batteries"}, {149, "industrial_multiplier"},
    {150, "industrial_modifier"}, {151, "land_fort_eff"}, {152, "coast_fort_eff"}, {153, "convoy_def_eff"},
    {154, "ground_def_eff"}, {155, "hq_supply_eff"}, {156, "sce_frequency"}, {157, "carrier_level"},
    {158, "double_nuke_prod"}, {159, "blizzard_attack"}, {160, "snow_attack"}, {161, "frozen_attack"},
    {162, "rain_attack"}, {163, "storm_attack"}, {164, "muddy_attack"}, {165, "night_attack"},
    {166, "desert_attack"}, {167, "mountain_attack"}, {168, "hill_attack"}, {169, "forest_attack"},
    {170, "jungle_attack"}, {171, "swamp_attack"}, {172, "urban_attack"}, {173, "river_attack"},
    {174, "shore_attack"}, {175, "paradrop_attack"}, {176, "fort_attack"}, {177, "blizzard_defense"},
    {178, "snow_defense"}, {179, "frozen_defense"}, {180, "rain_defense"}, {181, "storm_defense"},
    {182, "muddy_defense"}, {183, "night_defense"}, {184, "desert_defense"}, {185, "mountain_defense"},
    {186, "hill_defense"}, {187, "forest_defense"}, {188, "jungle_defense"}, {189, "swamp_defense"},
    {190, "urban_defense"}, {191, "blizzard_move"}, {192, "snow_move"}, {193, "frozen_move"},
    {194, "rain_move"}, {195, "storm_move"}, {196, "muddy_move"}, {197, "night_move"}, {198, "desert_move"},
    {199, "mountain_move"}, {200, "hill_move"}, {201, "forest_move"}, {202, "jungle_move"},
    {203, "swamp_move"}, {204, "urban_move"}, {205, "deactivate"}, {206, "ai"}, {207, "build_division"},
    {208, "construct"}, {209, "add_division"}, {210, "add_corps"}, {211, "damage_division"},
    {212, "remove_division"}, {213, "activate_division"}, {214, "disorg_division"}, {215, "counterattack"},
    {216, "assault"}, {217, "encirclement"}, {218, "ambush"}, {219, "delay"}, {220, "tactical_withdrawal"},
    {221, "breakthrough"}, {222, "enable_task"}, {223, "domestic"}, {224, "set_domestic"},
    {225, "change_policy"}, {228, "leave_alliance"}, {229, "end_puppet"}, {230, "end_mastery"},
    {231, "end_access"}, {232, "guarantee"}, {233, "end_guarantee"}, {234, "allow_convoy_escorts"},
    {235, "transport_pool"}, {236, "escort_pool"}, {237, "peacetime_ic_mod"}, {238, "non_aggression"},
    {239, "end_non_aggression"}, {240, "end_trades"}, {241, "trade"}, {242, "trade_resource"},
    {243, "resource"}, {244, "extra_tc"}, {245, "tc_mod"}, {246, "tc_occupied_mod"}, {247, "attrition_mod"},
    {248, "trickleback_mod"}, {249, "max_amphib_mod"}, {250, "supply_dist_mod"}, {251, "repair_mod"},
    {252, "scrap_model"}, {253, "research_mod"}, {254, "info_may_cause"}, {255, "gas_attack"},
    {256, "gas_protection"}, {257, "activate"}, {258, "task_efficiency"}, {259, "radar_eff"},
    {260, "add_prov_resource"}, {261, "max_positioning"}, {262, "min_positioning"}, {263, "start_pattern"},
    {264, "add_to_pattern"}, {265, "end_pattern"}, {266, "set_ground"}, {267, "lock_division"},
    {268, "unlock_division"}, {269, "setflag"}, {271, "clrflag"}, {272, "local_setflag"},
    {274, "local_clrflag"},
};

// Command types by keyword id: the table above turned round once.
const std::array<int16_t, kKeywordIdCount>& TypeByKeyword() {
  // Built on the first call and kept for the rest of the run, so later changes to the keyword ids
  // would not be picked up.
  static const std::array<int16_t, kKeywordIdCount> table = [] {
    std::array<int16_t, kKeywordIdCount> t;
    // Zero can't mark an empty slot, because 0 is the type of revolt.
    t.fill(-1);
    for (const CommandKeyword& k : kCommandKeywords) {
      const uint32_t id = FindKeyword(k.keyword, std::strlen(k.keyword));
      // An id of 0 or one beyond the array is passed over, which leaves that keyword without a
      // type. The test for a negative slot lets the first entry of a repeated id stand.
      if (id > 0 && id < kKeywordIdCount && t[id] < 0) t[id] = static_cast<int16_t>(k.type);
    }
    return t;
  }();
  return table;
}

// Ids past the table's end answer -1, the same as keywords that name no command, so callers need
// only one check.
int32_t TypeOfKeywordId(uint32_t id) { return id < kKeywordIdCount ? TypeByKeyword()[id] : -1; }

bool IsNumber(const Token& t) { return t.id == TOK_NUMBER || t.id == TOK_FLOAT; }

// The operand keywords every command knows, after the tables of the other folders.
struct OperandWord {
  uint32_t keyword;
  int32_t value;
};
// The values overlap on purpose of use: land, oil, now and elite all give 0, and only the
// command's type tells them apart. The entry for supplies gives 8, but a resource command gets 5
// for it in ParseWhichOrValue.
const OperandWord kOperandWords[] = {
    {KW_land, 0},        {KW_naval, 1},         {KW_air, 2},           {KW_oil, 0},
    {KW_energy, 1},      {KW_metal, 2},         {KW_rare_materials, 3}, {KW_money, 4},
    {KW_now, 0},         {KW_on_upgrade, 1},    {KW_us, 3},            {KW_them, 4},
    {KW_energy_to_oil, 5}, {KW_oil_to_rare_materials, 6}, {KW_total, 7}, {KW_supplies, 8},
    {KW_fascist, 9},     {KW_communist, 10},    {KW_elite, 0},         {KW_relative, 1},
};

// These numbers repeat those in kCommandKeywords and must be changed together with them, since the
// operand rules below compare against them.
constexpr int32_t kCommandSwitch = 36;
constexpr int32_t kCommandSongs = 37;
constexpr int32_t kCommandConvoyProdMod = 137;
constexpr int32_t kCommandAi = 206;
constexpr int32_t kCommandAddDivision = 209;
constexpr int32_t kCommandAddCorps = 210;
constexpr int32_t kCommandRemoveDivision = 212;
constexpr int32_t kCommandEnableTask = 222;
constexpr int32_t kCommandResource = 243;
constexpr int32_t kCommandSetFlag = 269;
constexpr int32_t kCommandClrFlag = 271;
constexpr int32_t kCommandLocalSetFlag = 272;
constexpr int32_t kCommandLocalClrFlag = 274;

// The types whose which operand is kept as text in name instead of becoming a number.
// remove_division is absent because it takes either form; ParseWhichOrValue decides that by the
// token.
bool IsTextCommand(int32_t type) {
  switch (type) {
    case kCommandSwitch:
    case kCommandSongs:
    case kCommandAi:
    case kCommandAddDivision:
    case kCommandAddCorps:
    case kCommandSetFlag:
    case kCommandClrFlag:
    case kCommandLocalSetFlag:
    case kCommandLocalClrFlag: return true;
    default: return false;
  }
}

}  // namespace

int32_t CommandTypeFromKeyword(const char* text) { return text ? TypeOfKeywordId(ClassifyName(text)) : -1; }

// A linear scan that stops at the first match: 105 gives "defensiveness", and 2, which has no
// entry, gives null.
const char* CommandTypeToKeyword(int32_t type) {
  for (const CommandKeyword& k : kCommandKeywords)
    if (k.type == type) return k.keyword;
  return nullptr;
}

int32_t EventCommand::ParseType(ScriptReader* reader, const Token& word) {
  const int32_t type = TypeOfKeywordId(word.id);
  if (type >= 0) return type;
  if (reader) reader->ReportParseError("Illegal Command Type");
  return kCommandVp;
}

// The first lookup that recognises the word wins, so the order of the tests is part of the
// script's meaning; moving one can change the number a word gives. The lookups also differ in what
// they return for no match, and each test must compare with its own value.
float EventCommand::ParseWhichOrValue(ScriptReader* reader, const Token& word, bool isWhich) {
  const uint32_t id = word.id;
  // Index 0 counts as "not a tag". A tag is tested ahead of the text commands, so it gives a
  // country index even there and leaves name untouched.
  if (const uint32_t country = CountryIndexOfTag(word.text)) return static_cast<float>(country);
  if (isWhich) {
    // The text goes to name and which becomes 0. For remove_division a number falls through to the
    // numeric path instead.
    if (IsTextCommand(type) || (type == kCommandRemoveDivision && !IsNumber(word))) {
      CopyString(word.text, name);
      return 0.0f;
    }
    if (type == kCommandConvoyProdMod) return static_cast<float>(GetConvoyKindFromKeyword(id));
  }
  // The result is taken as it comes for this type, even 0, whereas the general mission lookup
  // further down treats 0 as no match and goes on.
  if (type == kCommandEnableTask) return static_cast<float>(MissionFromKeyword(id));
  // Results travel as float, so whole numbers are exact only up to 16777216; 16777217 would come
  // back as 16777216.
  if (IsNumber(word)) return static_cast<float>(ParseFloat(word.text));
  // No match is 7 here, equal to kPolicySliderCount, because 0 is a real slider.
  if (const int32_t slider = GetPolicySliderIndex(id); slider < kPolicySliderCount) return static_cast<float>(slider);
  if (const int32_t division = DivisionTypeFromKeyword(id); division != kNoDivisionType)
    return static_cast<float>(division);
  if (const int32_t brigade = BrigadeTypeFromKeyword(id); brigade != kNoBrigadeType) {
    // Division and brigade types both come back as plain numbers, so this flag is what tells a
    // brigade operand from a division operand afterwards.
    brigadeFlag = 1;
    return static_cast<float>(brigade);
  }
  if (const int32_t kind = GetImprovementKindFromKeyword(id); kind != 0) return static_cast<float>(kind);
  if (const uint32_t mission = MissionFromKeyword(id); mission != 0) return static_cast<float>(mission);
  // Here 7 means no match, so a weather of 0 is accepted, unlike the two lookups above.
  if (const int32_t weather = WeatherFromKeyword(id); weather != 7) return static_cast<float>(weather);
  if (id == KW_transports) return 0.0f;
  if (id == KW_escorts) return 1.0f;
  for (const OperandWord& w : kOperandWords) {
    if (w.keyword != id) continue;
    // The values 0, 1 and 2 are shared with oil, energy and metal; the flag records that a class
    // word was meant.
    if (id == KW_land || id == KW_naval || id == KW_air) categoryFlag = 1;
    // Works only when the type key came first: "type = resource" then "which = supplies" gives 5,
    // the reverse order gives 8.
    if (id == KW_supplies && type == kCommandResource) return 5.0f;
    return static_cast<float>(w.value);
  }
  if (reader) reader->ReportParseError("Unrecognisable which or value");
  return 0.0f;
}

int32_t EventCommand::Read(ScriptReader& reader) {
  value = valueAsRead = 0.0f;
  which = when = where = whichAsRead = whereAsRead = 0;
  whichToken = 0;
  brigadeFlag = 0;
  // With -1 no type-specific operand rule applies until the type key is met; the field's default
  // of 0 would mean revolt.
  type = -1;
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_type: type = ParseType(&reader, v); break;
      case KW_value: value = valueAsRead = ParseWhichOrValue(&reader, v, false); break;
      case KW_when: when = TruncateToInt32(ParseWhichOrValue(&reader, v, false)); break;
      // SetWhere later changes where alone, so whereAsRead still holds the number from the script.
      case KW_where: where = whereAsRead = TruncateToInt32(ParseWhichOrValue(&reader, v, false)); break;
      case KW_which:
        which = whichAsRead = TruncateToInt32(ParseWhichOrValue(&reader, v, true));
        // The keyword id is kept because the number alone is ambiguous: land and oil both read as
        // 0.
        whichToken = v.id;
        break;
      default: reader.ReportParseError("unknown lhs in command");
    }
    return kReadOn;
  });
}

CommandList::~CommandList() { DeleteAll(); }

// The commands are deleted while the nodes still link them, and RemoveAll then drops the nodes so
// that no pointer to a deleted command stays behind. An empty list passes straight through the
// loop.
void CommandList::DeleteAll() {
  for (auto* node = GetHead(); node; node = node->next) delete node->value;
  RemoveAll();
}

// A repeated name or ai_chance overwrites the earlier one, while each command block adds another
// command in file order.
int32_t EventAction::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    switch (reader.key.id) {
      case KW_name: name = GetTextOrKey(reader.value.text); break;
      case KW_ai_chance: aiChance = TextToInt(reader.value.text); break;
      case KW_command: {
        // The block is read whatever follows the '=', as the other block readers do.
        auto* command = new EventCommand();
        // Added before it is read, so the list already owns the command if reading fails, and its
        // destructor frees it.
        commands.AddTail(command);
        // The nested read moves the same reader on, so reader.key and reader.value no longer
        // describe this entry afterwards. A failure means the input ended inside the command, so
        // the action's own closing brace can't follow either and -1 is passed up.
        if (command->Read(reader) != 0) return -1;
        break;
      }
      default: reader.ReportParseError("unknown lhs in command");
    }
    return kReadOn;
  });
}
