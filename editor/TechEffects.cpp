/*
 * Translates the words of technology effects and component skills into display text, and fills
 * lists with the names a user can choose from. An effect is handled by its row number in
 * kTechEffects: TechEffectIndex finds that number from a word, and the other effect functions use
 * the row's Which, Value, Where and When codes to decide how each parameter is shown. Skills
 * follow the same pattern with a simpler table. Row and Skill check the bounds, so the -1 of a
 * failed search can be passed straight on and yields an empty string, zero or false. The tables
 * are constant and no call leaves state behind, so the functions can be called in any order.
 */
#include "TechEffects.h"

#include "NumberText.h"
#include "UnitClasses.h"
#include "vcl/SysUtils.h"

// Pair tables hold the file's word first and the shown name second. They are passed on as bare
// pointers without a length, so the closing null pair marks the end and new entries must go before
// it.
const TPairEntry kBranchTable[] = {{"land", "Army"}, {"naval", "Navy"}, {"air", "Airforce"}, {nullptr, nullptr}};
const TPairEntry kBuildingTable[] = {
    {"infrastructure", "Infrastructure"},
    {"ic", "IC"},
    {"land_fort", "Land fortifications"},
    {"coastal_fort", "Coastal fortifications"},
    {"air_base", "Air base"},
    {"naval_base", "Naval base"},
    {"flak", "Anti air batteries"},
    {"rocket_test", "Rocket test site"},
    {"radar_station", "Radar installation"},
    {"nuclear_reactor", "Nuclear reactor"},
    {nullptr, nullptr},
};
const TPairEntry kIndustryTable[] = {{"total", "Total"}, {"supplies", "Supplies"}, {nullptr, nullptr}};
const TPairEntry kConversionTable[] = {
    {"energy_to_oil", "Energy to oil"}, {"oil_to_rare_materials", "Oil to rares"}, {nullptr, nullptr}};
const TPairEntry kConvoyTable[] = {{"transports", "Transports"}, {"escorts", "Escorts"}, {nullptr, nullptr}};
const TPairEntry kTaskTable[] = {
    {"attack", "Attack"},
    {"rebase", "Rebase"},
    {"strat_redeploy", "Strat. redeploy"},
    {"support_attack", "Support attack"},
    {"support_defense", "Support defense"},
    {"reserves", "Reserves"},
    {"anti_partisan_duty", "Anti partisan duty"},
    {"air_superiority", "Air superiority"},
    {"ground_attack", "Ground attack"},
    {"runway_cratering", "Runway cratering"},
    {"installation_strike", "Installation strike"},
    {"interdiction", "Air interdiction"},
    {"naval_strike", "Naval strike"},
    {"port_strike", "Port strike"},
    {"convoy_air_raiding", "Convoy air raiding"},
    {"logistical_strike", "Logistical strike"},
    {"strategic_bombardment", "Strat. bombardment"},
    {"air_supply", "Air supply"},
    {"airborne_assault", "Airborne assault"},
    {"convoy_raiding", "Convoy raiding"},
    {"asw", "Anti sub. warfare"},
    {"naval_interdiction", "Naval interdiction"},
    {"shore_bombardment", "Shore bombardment"},
    {"amphibious_assault", "Amphibious assault"},
    {"sea_transport", "Sea transport"},
    {"naval_combat_patrol", "Naval combat patrol"},
    {"naval_airbase_strike", "Naval airbase strike"},
    {"naval_port_strike", "Naval port strike"},
    {"nuke", "Nuclear attack"},
    {nullptr, nullptr},
};
// The selectors are numbers kept as text, because look-ups compare words. An ordinary province id
// such as "300" has no entry, so TechEffectWhich returns it unchanged.
const TPairEntry kProvinceSelectorTable[] = {
    {"-1", "Random province"}, {"-4", "Province with nuclear reactor"}, {nullptr, nullptr}};
const TPairEntry kSideTable[] = {{"us", "Our forces"}, {"them", "Opponent forces"}, {nullptr, nullptr}};
const TPairEntry kResourceTable[] = {
    {"oil", "Oil"}, {"metal", "Metal"}, {"energy", "Energy"}, {"rare_materials", "Rare materials"}, {nullptr, nullptr}};
// A single entry is enough because this parameter is a flag: the word is either present or it is
// not.
const TPairEntry kRelativeTable[] = {{"relative", "Relative"}, {nullptr, nullptr}};
// The word "now" is also compared literally in TechEffectIsImmediate, so the two must stay in
// step.
const TPairEntry kWhenTable[] = {{"now", "Immediately"}, {"on_upgrade", "On upgrade"}, {nullptr, nullptr}};

namespace {

// After the word and the name come the codes Which, Value, Where and When, with 0 meaning that the
// effect lacks that parameter. For example, build_time has 1, 2, 1, 1: its target is a unit class,
// its value is a plain number or a percentage, it accepts the relative flag, and it takes a time
// of effect. Row order matters, since the row number is the effect's index and also its place in
// the list filled by TechEffectGetNames.
const TTechEffectRow kTechEffects[] = {
    {"activate_unit_type", "Activate unit class", 1, 0, 0, 0},
    {"deactivate_unit_type", "Deactivate unit class", 1, 0, 0, 0},
    {"nuclear_carrier", "Nuclear carrier", 9, 0, 0, 0},
    {"new_model", "New model", 1, 1, 0, 0},
    {"scrap_model", "Make model obsolete", 1, 1, 0, 0},
    {"build_time", "Build time", 1, 2, 1, 1},
    {"build_cost", "Build cost", 1, 2, 1, 1},
    {"manpower", "Manpower", 1, 2, 0, 1},
    {"allow_dig_in", "Allow digging in", 0, 0, 0, 0},
    {"allow_convoy_escorts", "Allow convoy escorts", 0, 0, 0, 0},
    {"allow_building", "Allow building", 11, 0, 0, 0},
    {"building_prod_mod", "Building production efficiency", 11, 4, 0, 0},
    {"convoy_prod_mod", "Convoy production efficiency", 14, 4, 0, 0},
    {"relative_manpower", "Manpower growth", 0, 4, 0, 0},
    {"industrial_modifier", "Industrial production", 12, 4, 0, 0},
    {"industrial_multiplier", "Industrial conversion", 13, 5, 0, 0},
    {"add_prov_resource", "Add resource to province", 16, 2, 2, 0},
    {"enable_task", "Enable task", 15, 0, 0, 0},
    {"task_efficiency", "Task efficiency", 15, 5, 0, 0},
    {"hq_supply_eff", "HQ supply efficiency", 0, 4, 0, 0},
    {"info_may_cause", "Info: may lead to technology", 10, 0, 0, 0},
    {"deactivate", "Deactivate technology", 10, 0, 0, 0},
    {"activate", "Activate technology", 10, 0, 0, 0},
    {"AA_batteries", "AA batteries efficiency", 0, 4, 0, 0},
    {"tc_mod", "TC efficiency", 0, 4, 0, 0},
    {"tc_occupied_mod", "Occupied TC efficiency", 0, 4, 0, 0},
    {"attrition_mod", "Attrition reducion efficiency", 0, 4, 0, 0},
    {"supply_dist_mod", "Supply distribution efficiency", 0, 4, 0, 0},
    {"repair_mod", "Repair efficiency", 0, 4, 0, 0},
    {"research_mod", "Research efficiency", 0, 4, 0, 0},
    {"radar_eff", "Radar efficiency", 0, 4, 0, 0},
    {"max_reactor_size", "Max. reactor size", 0, 2, 0, 0},
    {"abomb_production", "Allow a-bomb production", 0, 0, 0, 0},
    {"double_nuke_prod", "Double a-bomb production", 0, 0, 0, 0},
    {"surprise", "Surprise", 8, 4, 0, 0},
    {"army_detection", "Army detection", 17, 4, 0, 0},
    {"intelligence", "Intelligence", 17, 4, 0, 0},
    {"soft_attack", "Soft attack", 6, 2, 0, 1},
    {"hard_attack", "Hard attack", 6, 2, 0, 1},
    {"ground_defense", "Ground defense", 3, 2, 0, 1},
    {"air_attack", "Air attack", 1, 2, 0, 1},
    {"air_defense", "Air defense", 1, 2, 0, 1},
    {"speed", "Max speed", 1, 2, 0, 1},
    {"supply_consumption", "Supply consumption", 1, 3, 0, 1},
    {"fuel_consumption", "Fuel consumption", 1, 3, 0, 1},
    {"transport_weight", "Transport weight", 3, 2, 0, 1},
    {"speed_cap_art", "Speed cap art", 3, 2, 0, 1},
    {"speed_cap_eng", "Speed cap eng", 3, 2, 0, 1},
    {"speed_cap_at", "Speed cap AT", 3, 2, 0, 1},
    {"speed_cap_aa", "Speed cap AA", 3, 2, 0, 1},
    {"strategic_attack", "Strategic attack", 4, 2, 0, 1},
    {"naval_attack", "Naval attack", 5, 2, 0, 1},
    {"surface_detection", "Surface detection", 5, 2, 0, 1},
    {"air_detection", "Air detection", 5, 2, 0, 1},
    {"range", "Max range", 5, 2, 0, 1},
    {"transport_capacity", "Transport capacity", 5, 2, 0, 1},
    {"shore_attack", "Shore attack", 2, 2, 0, 1},
    {"naval_defense", "Naval defense", 2, 2, 0, 1},
    {"visibility", "Visibility", 2, 2, 0, 1},
    {"minisub_bonus", "Minisub attack", 2, 2, 0, 1},
    {"sce_frequency", "Combat event chance", 0, 3, 0, 0},
    {"counterattack", "Counter attack", 0, 4, 0, 0},
    {"assault", "Assault", 0, 4, 0, 0},
    {"encirclement", "Encirclement", 0, 4, 0, 0},
    {"ambush", "Ambush", 0, 4, 0, 0},
    {"delay", "Delay", 0, 4, 0, 0},
    {"tactical_withdrawal", "Tactical withdrawal", 0, 4, 0, 0},
    {"breakthrough", "Breakthrough", 0, 4, 0, 0},
    {"max_organization", "Max organisation", 7, 4, 0, 0},
    {"morale", "Morale", 7, 4, 0, 0},
    {"min_positioning", "Min. positioning", 2, 5, 0, 0},
    {"max_positioning", "Max. positioning", 2, 5, 0, 0},
    {"convoy_def_eff", "Convoy defense efficiency", 0, 5, 0, 0},
    {"night_attack", "Night attack", 1, 4, 0, 0},
    {"snow_attack", "Snow attack", 1, 4, 0, 0},
    {"rain_attack", "Rain attack", 1, 4, 0, 0},
    {"blizzard_attack", "Blizzard attack", 3, 4, 0, 0},
    {"storm_attack", "Storm attack", 3, 4, 0, 0},
    {"frozen_attack", "Frozen attack", 3, 4, 0, 0},
    {"muddy_attack", "Muddy attack", 3, 4, 0, 0},
    {"hill_attack", "Hill attack", 3, 4, 0, 0},
    {"mountain_attack", "Mountain attack", 3, 4, 0, 0},
    {"swamp_attack", "Swamp attack", 3, 4, 0, 0},
    {"desert_attack", "Desert attack", 3, 4, 0, 0},
    {"forest_attack", "Forest attack", 3, 4, 0, 0},
    {"urban_attack", "Urban attack", 3, 4, 0, 0},
    {"river_attack", "River attack", 3, 4, 0, 0},
    {"shore_attack", "Shore attack", 3, 4, 0, 0},
    {"paradrop_attack", "Paradrop attack", 3, 4, 0, 0},
    {"night_defense", "Night defense", 1, 4, 0, 0},
    {"snow_defense", "Snow defense", 3, 4, 0, 0},
    {"rain_defense", "Rain defense", 3, 4, 0, 0},
    {"blizzard_defense", "Blizzard defense", 3, 4, 0, 0},
    {"storm_defense", "Storm defense", 3, 4, 0, 0},
    {"frozen_defense", "Frozen defense", 3, 4, 0, 0},
    {"muddy_defense", "Muddy defense", 3, 4, 0, 0},
    {"hill_defense", "Hill defense", 3, 4, 0, 0},
    {"mountain_defense", "Mountain defense", 3, 4, 0, 0},
    {"swamp_defense", "Swamp defense", 3, 4, 0, 0},
    {"desert_defense", "Desert defense", 3, 4, 0, 0},
    {"forest_defense", "Forest defense", 3, 4, 0, 0},
    {"urban_defense", "Urban defense", 3, 4, 0, 0},
    {"night_move", "Night move", 1, 4, 0, 0},
    {"snow_move", "Snow move", 1, 4, 0, 0},
    {"rain_move", "Rain move", 1, 4, 0, 0},
    {"blizzard_move", "Blizzard move", 1, 4, 0, 0},
    {"storm_move", "Storm move", 1, 4, 0, 0},
    {"frozen_move", "Frozen move", 3, 4, 0, 0},
    {"muddy_move", "Muddy move", 3, 4, 0, 0},
    {"hill_move", "Hill move", 3, 4, 0, 0},
    {"mountain_move", "Mountain move", 3, 4, 0, 0},
    {"swamp_move", "Swamp move", 3, 4, 0, 0},
    {"desert_move", "Desert move", 3, 4, 0, 0},
    {"forest_move", "Forest move", 3, 4, 0, 0},
    {"urban_move", "Urban move", 3, 4, 0, 0},
    {"river_crossing", "River crossing", 3, 4, 0, 0},
};

// The columns are the word, the full name and a short name, which repeats the full one where no
// abbreviation is used. Row order defines the skill index.
const TSkillRow kComponentSkills[] = {
    {"artillery", "Artillery", "Artillery"},
    {"mechanics", "Mechanics", "Mechanics"},
    {"electronics", "Electronics", "Electronics"},
    {"chemistry", "Chemistry", "Chemistry"},
    {"training", "Training", "Training"},
    {"general_equipment", "General equipment", "General equipment"},
    {"rocketry", "Rocketry", "Rocketry"},
    {"naval_engineering", "Naval engineering", "Naval engineering"},
    {"aeronautics", "Aeronautics", "Aeronautics"},
    {"nuclear_physics", "Nuclear physics", "Nuclear physics"},
    {"nuclear_engineering", "Nuclear engineering", "Nuclear engineering"},
    {"management", "Management", "Management"},
    {"industrial_engineering", "Industrial engineering", "Ind. engineering"},
    {"mathematics", "Mathematics", "Mathematics"},
    {"small_unit_tactics", "Small unit tactics", "Small unit tactics"},
    {"large_unit_tactics", "Large unit tactics", "Large unit tactics"},
    {"centralized_execution", "Centralized execution", "Centralized exec"},
    {"decentralized_execution", "Decentralized execution", "Decentralized exec"},
    {"technical_efficiency", "Technical efficiency", "Tech efficiency"},
    {"individual_courage", "Individual courage", "Individual courage"},
    {"infantry_focus", "Infantry focus", "Infantry focus"},
    {"combined_arms_focus", "Combined arms focus", "Combined arms"},
    {"large_unit_focus", "Large unit focus", "Large unit focus"},
    {"naval_artillery", "Naval artillery", "Naval artillery"},
    {"naval_training", "Naval training", "Naval training"},
    {"aircraft_testing", "Aircraft testing", "Aircraft testing"},
    {"fighter_tactics", "Fighter tactics", "Fighter tactics"},
    {"bomber_tactics", "Bomber tactics", "Bomber tactics"},
    {"carrier_tactics", "Carrier tactics", "Carrier tactics"},
    {"submarine_tactics", "Submarine tactics", "Sub tactics"},
    {"large_taskforce_tactics", "Large taskforce tactics", "Large taskforce"},
    {"small_taskforce_tactics", "Small taskforce tactiks", "Small taskforce"},
    {"seamanship", "Seamanship", "Seamanship"},
    {"piloting", "Piloting", "Piloting"},
};

// The counts come from the arrays themselves, so these two tables need no closing null row, unlike
// the pair tables.
constexpr int kEffectCount = static_cast<int>(sizeof kTechEffects / sizeof kTechEffects[0]);
constexpr int kSkillCount = static_cast<int>(sizeof kComponentSkills / sizeof kComponentSkills[0]);
// Pins the table size: adding or removing a row stops the build until this number is changed too,
// which guards against a row lost by accident.
static_assert(kEffectCount == 116);
static_assert(kSkillCount == 34);

// The single bounds check for effect numbers. The pointer refers to a static table, so it stays
// valid for the whole run; null means there is no such effect.
const TTechEffectRow* Row(int index) { return index >= 0 && index < kEffectCount ? &kTechEffects[index] : nullptr; }
const TSkillRow* Skill(int index) { return index >= 0 && index < kSkillCount ? &kComponentSkills[index] : nullptr; }

// The pair table a "which" kind from 11 on names its targets from.
const TPairEntry* WhichTable(int kind) {
  // Kind 8 also has a table, although it lies below 11. Kind 7 is absent because it mixes branches
  // with unit classes, so its callers handle it themselves.
  switch (kind) {
    case 8: return kBranchTable;
    case 11: return kBuildingTable;
    case 12: return kIndustryTable;
    case 13: return kConversionTable;
    case 14: return kConvoyTable;
    case 15: return kTaskTable;
    case 16: return kProvinceSelectorTable;
    case 17: return kSideTable;
    default: return nullptr;
  }
}

// The name paired with the word, or the word itself when the table does not hold it.
std::string FromPair(const TPairEntry* table, const std::string& word) {
  const int i = PairTableIndex(table, word);
  return i >= 0 ? table[i].Name : word;
}

// An unknown class word gives an empty string here, whereas FromPair would hand the word back.
std::string UnitClassShown(const std::string& word) {
  const int i = UnitClassIndex(word, true);
  return i >= 0 ? UnitClassName(i, true) : std::string();
}

std::string Percent(int value, bool percentSign) {
  // The plus flag forces a sign and the doubled percent sign prints one, so 5 becomes "+5 %" and
  // -5 becomes "-5 %". Without percentSign the results are "5" and "-5", which suits a field where
  // the number is edited.
  return percentSign ? vcl::Format("%+d %%", value) : vcl::Format("%d", value);
}

}  // namespace

int TechEffectCount() { return kEffectCount; }

int TechEffectIndex(const char* word) {
  // The null test must come first, because the second test reads the first character. An empty
  // word counts as not found.
  if (!word || !*word) return -1;
  // The comparison ignores case, so "aa_batteries" finds AA_batteries. The first match wins:
  // shore_attack stands in two rows, and the word leads to the earlier one, with Which 2 and Value
  // 2. The later row, with 3 and 4, is reached by its number, for instance from a position in the
  // names list.
  for (int i = 0; i < kEffectCount; ++i)
    if (vcl::StrIComp(kTechEffects[i].Token, word) == 0) return i;
  return -1;
}

int TechEffectIndex(const std::string& word) { return TechEffectIndex(word.c_str()); }

std::string TechEffectToken(int index) { return Row(index) ? Row(index)->Token : std::string(); }
std::string TechEffectName(int index) { return Row(index) ? Row(index)->Name : std::string(); }
// A result of 0 means either that the effect has no such parameter or that the index is invalid;
// the caller cannot tell the two apart from this value. The same holds for the three functions
// below.
int TechEffectWhichParam(int index) { return Row(index) ? Row(index)->Which : 0; }
int TechEffectAllowWhen(int index) { return Row(index) ? Row(index)->When : 0; }
int TechEffectValueKind(int index) { return Row(index) ? Row(index)->Value : 0; }
int TechEffectWhereKind(int index) { return Row(index) ? Row(index)->Where : 0; }
// The Where column serves two purposes: 1 stands for the relative flag and 2 for a resource, so
// one effect cannot have both.
bool TechEffectAllowRelative(int index) { return Row(index) && Row(index)->Where == 1; }

// Gives the kind of value as the user sees it, while TechEffectValueKind gives the kind as stored.
// The relative argument is taken on trust and not checked against the row's Where code.
int TechEffectValueParam(int index, bool relative) {
  const TTechEffectRow* row = Row(index);
  if (!row) return 0;
  // Stored kind 5 and a relative kind 2 are both shown as whole percentages, so they are reported
  // as 4. For build_cost the result is 4 when relative and 2 otherwise; for task_efficiency it is
  // 4 in both cases. Code that must write the value back needs the stored kind, because 5 is
  // parsed differently from 4.
  if (row->Value == 5 || (row->Value == 2 && relative)) return 4;
  return row->Value;
}

std::string TechEffectWhich(int index, const std::string& word) {
  const TTechEffectRow* row = Row(index);
  if (!row) return std::string();
  switch (row->Which) {
    case 0: return std::string();
    case 7:
      // Kind 7 accepts a branch or a unit class, so the branch table is tried first: "land" gives
      // "Army", and a word not found there is looked up as a class.
      if (PairTableIndex(kBranchTable, word) >= 0) return FromPair(kBranchTable, word);
      return UnitClassShown(word);
    // No table here knows technologies, so the word is returned as it stands and the caller can
    // look up a readable name.
    case 10: return word;
    // The class kinds differ in what TechEffectGetWhichNames offers, not in how a word is shown. A
    // class outside the offered group is still displayed by name.
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: return UnitClassShown(word);
    // The kinds that arrive here from the table are 8 and 11 to 17, and WhichTable has an entry
    // for each of them, so FromPair does not receive null. A new kind needs a case there or here.
    default: return FromPair(WhichTable(row->Which), word);
  }
}

std::string TechEffectValue(int index, const std::string& text, bool relative, bool percentSign) {
  const TTechEffectRow* row = Row(index);
  if (!row) return std::string();
  // The percentSign argument matters just where Percent is called; the other kinds ignore it. Kind
  // 0 falls to the default and gives an empty string even if the text is filled.
  switch (row->Value) {
    case 1: return text;
    // With build_cost and the text "-10", a relative value shows as "-10 %" when the sign is
    // wanted, while an absolute one returns the text untouched, without parsing it.
    case 2: return relative ? Percent(ParseInt(text), percentSign) : text;
    case 3: return FormatFixedPoint(ParseFpInt3(text), 3, false, true, false);
    case 4: return Percent(ParseInt(text), percentSign);
    // Differs from kind 4 in the parser alone. Both end in Percent, so the two look alike once
    // shown.
    case 5: return Percent(ParseFpInt2(text), percentSign);
    default: return std::string();
  }
}

// The row decides which table the word is looked up in. For a row whose Where code is 0, the word
// is ignored and the result is empty.
std::string TechEffectWhere(int index, const std::string& word) {
  const TTechEffectRow* row = Row(index);
  if (!row) return std::string();
  if (row->Where == 1) return PairTableName(kRelativeTable, word);
  if (row->Where == 2) return PairTableName(kResourceTable, word);
  return std::string();
}

std::string TechEffectWhen(int index, const std::string& word) {
  const TTechEffectRow* row = Row(index);
  // A row without a time of effect gives an empty string whatever the word says.
  return row && row->When ? PairTableName(kWhenTable, word) : std::string();
}

bool TechEffectIsRelative(int index, const std::string& word) {
  const TTechEffectRow* row = Row(index);
  // The row must allow the flag as well as the word being present. With the word "relative",
  // build_time gives true, but soft_attack gives false because its Where code is 0.
  return row && row->Where == 1 && vcl::SameTextAscii(word, "relative");
}

bool TechEffectIsImmediate(int index, const std::string& word) {
  const TTechEffectRow* row = Row(index);
  // Follows the same rule as the relative flag: "now" counts for manpower, whose When code is 1,
  // but not for morale, where it is 0.
  return row && row->When && vcl::SameTextAscii(word, "now");
}

int TechEffectGetNames(vcl::TStrings* list) {
  if (!list) return 0;
  // Names are appended and the list is not cleared first. A position in the list therefore equals
  // the effect index only if the list was empty and unsorted before the call.
  for (int i = 0; i < kEffectCount; ++i) list->Add(kTechEffects[i].Name);
  return kEffectCount;
}

// Appends the possible targets of the effect and returns how many were added, so a caller can tell
// from 0 that there is nothing to choose.
int TechEffectGetWhichNames(int index, vcl::TStrings* list) {
  const TTechEffectRow* row = Row(index);
  if (!row || !list) return 0;
  // These helpers add the classes of one service to the list and return the number added, so the
  // sums below are counts while the filling happens as a side effect.
  auto models = [list](TModelService s) { return AddClassTableNames(kModelClasses, list, s); };
  auto brigades = [list](TModelService s) { return AddClassTableNames(kBrigadeClasses, list, s); };
  // Air force brigades are not requested here or in any of the cases below, which is why kind 4
  // consists of models alone.
  auto anyClass = [&] { return models(msArmy) + models(msNavy) + models(msAirForce) + brigades(msArmy) + brigades(msNavy); };
  switch (row->Which) {
    case 1: return anyClass();
    case 2: return models(msNavy) + brigades(msNavy);
    case 3: return models(msArmy) + brigades(msArmy);
    case 4: return models(msAirForce);
    case 5: return models(msNavy) + models(msAirForce) + brigades(msNavy);
    case 6: return models(msArmy) + models(msAirForce) + brigades(msArmy);
    case 7: {
      // The branches are added in a statement of their own, which guarantees that they stand
      // before the unit classes in the list.
      const int n = AddPairTableNames(kBranchTable, list);
      return n + anyClass();
    }
    // Used by nuclear_carrier, whose choice is narrowed to two model classes. The fixed result
    // must match the number of Add calls above it.
    case 9:
      list->Add(ModelClassName(ModelClassIndex("flying_bomb", true), true));
      list->Add(ModelClassName(ModelClassIndex("flying_rocket", true), true));
      return 2;
    default:
      // Kinds 0 and 10 also arrive here, and for them WhichTable returns null, so
      // AddPairTableNames has to accept a null table.
      return AddPairTableNames(WhichTable(row->Which), list);
  }
}

int TechEffectGetWhereNames(int index, vcl::TStrings* list) {
  const TTechEffectRow* row = Row(index);
  // Just the resource kind offers a list. A relative flag is a yes or no choice, so Where code 1
  // returns 0 here although TechEffectWhere has a name for it.
  if (!row || row->Where != 2) return 0;
  return AddPairTableNames(kResourceTable, list);
}

int ComponentSkillCount() { return kSkillCount; }

int ComponentSkillIndex(const char* word) {
  if (!word || !*word) return -1;
  // Ignores case like the effect search. The words in this table are distinct, so row order
  // affects the index but not which skill is found.
  for (int i = 0; i < kSkillCount; ++i)
    if (vcl::StrIComp(kComponentSkills[i].Token, word) == 0) return i;
  return -1;
}

int ComponentSkillIndex(const std::string& word) { return ComponentSkillIndex(word.c_str()); }
std::string ComponentSkillToken(int index) { return Skill(index) ? Skill(index)->Token : std::string(); }
std::string ComponentSkillName(int index) { return Skill(index) ? Skill(index)->Name : std::string(); }
std::string ComponentSkillShortName(int index) { return Skill(index) ? Skill(index)->ShortName : std::string(); }
// Goes from word to index to name. "industrial_engineering" is found at index 12 and gives
// "Industrial engineering"; an unknown word becomes -1, which Skill rejects, so the result is
// empty and not the word itself.
std::string ComponentSkillName(const std::string& word) { return ComponentSkillName(ComponentSkillIndex(word)); }
std::string ComponentSkillShortName(const std::string& word) {
  // Takes the same route but reads the short column, so the word "industrial_engineering" gives
  // "Ind. engineering".
  return ComponentSkillShortName(ComponentSkillIndex(word));
}

int ComponentSkillGetNames(vcl::TStrings* list) {
  if (!list) return 0;
  // Adds the full names, not the short ones, in index order and after whatever the list already
  // holds. To turn a list position back into a skill index, start with an empty, unsorted list.
  for (int i = 0; i < kSkillCount; ++i) list->Add(kComponentSkills[i].Name);
  return kSkillCount;
}
