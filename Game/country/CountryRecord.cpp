#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/DataPath.h"
#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptBlockMemo.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryRecordWriter.h"
#include "country/CountryTag.h"
#include "country/PreferenceFileChoice.h"
#include "country/PreferenceSync.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/ResourceBundle.h"

namespace {

// The countries that fall back to the major powers' preference file.
constexpr uint32_t kMajorDefaultAI[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13, 44, 45, 46, 49, 52};

// Asked by ChooseAIFile as its last step, when no file named after the country's tag exists.
bool IsMajorDefaultAI(uint32_t index) {
  for (uint32_t i : kMajorDefaultAI)
    if (i == index) return true;
  return false;
}

// Refuses separators, drive colons and ".." at any place in the name, so "a..b.ai" fails too. The
// length test leaves room for the terminating zero, so the later copy into ai_file cannot cut the
// name. An empty name would pass; LoadAIFile deals with that case before asking.
bool IsBareFileName(const char* name) {
  return !std::strpbrk(name, "\\/:") && !std::strstr(name, "..") && std::strlen(name) < sizeof Country::ai_file;
}

bool AIFileExists(const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "ai\\%s", name);
  return DataFileExists(path);
}

// The file's bytes as they are; empty when it does not open.
std::string DataFileText(const char* path) {
  std::string text;
  if (std::FILE* in = OpenDataFile(path, "rb")) {
    char block[4096];
    // The count from fread decides how much is appended, not a terminator, so zero bytes in the
    // file are kept. A count of 0, at the end or on a read error, ends the loop.
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
    std::fclose(in);
  }
  return text;
}

}  // namespace

namespace {

bool IsNumber(const Token& t) { return t.id == TOK_NUMBER || t.id == TOK_FLOAT; }
// Converts whatever text the token holds; callers that must keep the old value on a non-number ask
// IsNumber first.
float FloatOf(const Token& t) { return static_cast<float>(ParseFloat(t.text)); }
// atoi stops at the first character that is no digit: "3.7" gives 3, a plain word gives 0.
int32_t IntOf(const Token& t) { return std::atoi(t.text); }
// Only the keyword yes sets a flag; no, a number or another word clears it.
uint8_t FlagOf(const Token& t) { return t.id == KW_yes ? 1 : 0; }

void AddFloat(ScriptChildSink* block, uint32_t key, float value) { block->AddFloat(key, value); }
void AddInt(ScriptChildSink* block, uint32_t key, int32_t value) { block->AddInt(key, value); }
void AddFlag(ScriptChildSink* block, uint32_t key, uint8_t value) {
  block->AddWord(key, value != 0 ? KW_yes : KW_no);
}
const char* TagOf(uint32_t index) { return GetCountryTagRecord(index).tag; }

// A date block that must open with a brace.
int32_t LoadBracedDate(GameDate& date, ScriptReader& reader) {
  if (reader.value.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left curly");
  return Date::Load(date, reader);
}

struct KeptPreferences {
  std::unique_ptr<AIPreferences> prefs;
};

// A saved game writes the preferences of every country, most of them the same text. Read into
// the defaults, the same bytes give the same values: the file's first such block is read, the
// others take a copy.
void ReadIntoDefaults(ScriptReader& reader, AIPreferences& prefs) {
  // One memo per thread, so threads that load side by side need no lock around it.
  thread_local ScriptBlockMemo<KeptPreferences> memo;
  memo.Take(
      reader,
      [&reader](KeptPreferences& kept) {
        // A fresh object, so that the kept values are the defaults plus this block, untouched by
        // any one country.
        kept.prefs = std::make_unique<AIPreferences>();
        kept.prefs->Read(reader);
      },
      [&prefs](const KeptPreferences& kept) {
        prefs.AssignValues(*kept.prefs);
        // The task-force types are dated by the hour they are read.
        if (!(kept.prefs->air_marshal.GetTaskForceTypesDate() == GameDate()))
          prefs.air_marshal.SetTaskForceTypesDate(GetGameDate());
      });
}

// The place in this table is the index into combat_event_chances, for reading and for writing.
// Reordering the keys would move each chance to another element.
constexpr uint32_t kTacticKeys[7] = {KW_counterattack, KW_assault, KW_encirclement, KW_ambush,
                                     KW_delay, KW_tactical_withdrawal, KW_breakthrough};

// The six stockpiles with their copies (the copy's place in previous_stockpiles).
struct Stockpile {
  uint32_t key;
  float Country::*field;
  int copy;
};
// Copies 0 to 5 belong to these six; element 6 of previous_stockpiles is manpower's and is set in
// LoadScalarKey.
constexpr Stockpile kStockpiles[] = {{KW_oil, &Country::oil, 0},
                                     {KW_metal, &Country::metal, 1},
                                     {KW_energy, &Country::energy, 2},
                                     {KW_rare_materials, &Country::rare_materials, 3},
                                     {KW_supplies, &Country::supplies, 4},
                                     {KW_money, &Country::money, 5}};

// Plain float keys: read as any value, written always.
struct FloatKey {
  uint32_t key;
  float Country::*field;
};
// The order of rows is free, as the writer names its keys itself. A new row is read at once but
// reaches a saved game only when WriteCountryRecord gets a line for it as well. ScalarSlot keeps
// the row number in a uint8_t, so a table may not grow past 256 rows.
constexpr FloatKey kFloatKeys[] = {
    {KW_belligerence, &Country::belligerence},   {KW_land_fort_eff, &Country::land_fort_eff},
    {KW_coast_fort_eff, &Country::coast_fort_eff}, {KW_ground_def_eff, &Country::ground_def_eff},
    {KW_convoy_def_eff, &Country::convoy_def_eff}, {KW_energy_to_oil, &Country::energy_to_oil},
    {KW_oil_to_rare_materials, &Country::oil_to_rare_materials},
    {KW_industrial_modifier, &Country::industrial_modifier}, {KW_supply_modifier, &Country::supply_modifier},
    {KW_AA_efficiency, &Country::AA_efficiency},   {KW_intelligence, &Country::intelligence},
    {KW_enemy_intelligence, &Country::enemy_intelligence}, {KW_army_detection, &Country::army_detection},
    {KW_enemy_army_detection, &Country::enemy_army_detection}, {KW_land_surprise, &Country::land_surprise},
    {KW_naval_surprise, &Country::naval_surprise}, {KW_air_surprise, &Country::air_surprise},
    {KW_hq_supply_eff, &Country::hq_supply_eff},   {KW_sce_frequency, &Country::sce_frequency},
    {KW_consumer, &Country::consumer},             {KW_supply, &Country::supply},
    {KW_production, &Country::production},         {KW_reinforcement, &Country::reinforcement},
    {KW_upgrading, &Country::upgrading},           {KW_relative_manpower, &Country::relative_manpower},
    {KW_nuke_damage, &Country::nuke_damage},       {KW_tc_mod, &Country::tc_mod},
    {KW_tc_occupied_mod, &Country::tc_occupied_mod}, {KW_attrition_mod, &Country::attrition_mod},
    {KW_trickleback_mod, &Country::trickleback_mod}, {KW_supply_dist_mod, &Country::supply_dist_mod},
    {KW_repair_mod, &Country::repair_mod},         {KW_research_mod, &Country::research_mod},
    {KW_radar_eff, &Country::radar_eff},           {KW_peacetime_ic_mod, &Country::peacetime_ic_mod},
};

struct IntKey {
  uint32_t key;
  int32_t Country::*field;
};
// nuke is a mission keyword as well: Load takes "nuke = yes" before this table is asked, so just
// the count arrives here.
constexpr IntKey kIntKeys[] = {{KW_minisub_bonus, &Country::minisub_bonus}, {KW_nuke, &Country::nuke},
                               {KW_carrier_level, &Country::carrier_level},
                               {KW_max_reactor_size, &Country::max_reactor_size}, {KW_extra_tc, &Country::extra_tc}};

struct FlagKey {
  uint32_t key;
  uint8_t Country::*field;
};
constexpr FlagKey kFlagKeys[] = {
    {KW_allow_convoy_escorts, &Country::allow_convoy_escorts}, {KW_allow_dig_in, &Country::allow_dig_in},
    {KW_abomb_production, &Country::abomb_production}, {KW_missile_carrier, &Country::missile_carrier},
    {KW_nuclear_carrier, &Country::nuclear_carrier},   {KW_double_nuke_prod, &Country::double_nuke_prod},
    {KW_gas_attack, &Country::gas_attack},             {KW_gas_protection, &Country::gas_protection}};

// Which of the tables above holds a keyword and where: a record has thousands of keys, each
// looked up here first. A keyword in more than one table is the first table's, in the order
// float, whole, flag, stockpile, tactic.
enum class ScalarTable : uint8_t { kNone, kFloat, kInt, kFlag, kStockpile, kTactic };
// A default slot means that no table holds the keyword.
struct ScalarSlot {
  ScalarTable table = ScalarTable::kNone;
  uint8_t index = 0;
};
// Keyword ids index the slots directly. An id of 2048 or more would be neither entered nor found,
// and its key would pass by the tables as if it had no row.
constexpr uint32_t kScalarSlots = 2048;
static_assert(KW_extra_convoys_peace < kScalarSlots);

// The slots are filled on the first call, once even when several threads arrive together, and are
// not freed, so returned references stay valid for the rest of the run.
const ScalarSlot& ScalarSlotOf(uint32_t key) {
  static const auto* const slots = [] {
    auto* table = new ScalarSlot[kScalarSlots];
    const auto enter = [table](uint32_t k, ScalarTable kind, size_t index) {
      // A slot that is already taken is left alone, which makes the order of the five loops below
      // the order of precedence.
      if (k < kScalarSlots && table[k].table == ScalarTable::kNone)
        table[k] = {kind, static_cast<uint8_t>(index)};
    };
    for (size_t i = 0; i < std::size(kFloatKeys); ++i) enter(kFloatKeys[i].key, ScalarTable::kFloat, i);
    for (size_t i = 0; i < std::size(kIntKeys); ++i) enter(kIntKeys[i].key, ScalarTable::kInt, i);
    for (size_t i = 0; i < std::size(kFlagKeys); ++i) enter(kFlagKeys[i].key, ScalarTable::kFlag, i);
    for (size_t i = 0; i < std::size(kStockpiles); ++i) enter(kStockpiles[i].key, ScalarTable::kStockpile, i);
    for (size_t i = 0; i < std::size(kTacticKeys); ++i) enter(kTacticKeys[i], ScalarTable::kTactic, i);
    return table;
  }();
  // The function returns a reference, so the empty answer needs static storage to outlive the
  // call.
  static constexpr ScalarSlot kNone{};
  return key < kScalarSlots ? slots[key] : kNone;
}

// Assignments up to the closing brace (consumed), their values passed over.
void SkipLossBlock(ScriptReader& reader) {
  // Each inner block is consumed by a call of its own. Without the recursion the first inner
  // closing brace would be taken for the end of the outer block.
  reader.ReadBlock(CutBlock::Keep, [&] {
    if (reader.value.id == TOK_OPEN_BRACE) SkipLossBlock(reader);
  });
}

}  // namespace

// Returns true when the key is one of its own, even if the value was unusable and nothing was
// stored; false hands the key on to Load. Plain fields go through the tables; the switch is for
// keys that need a check, a conversion or a second field.
bool Country::LoadScalarKey(ScriptReader& reader) {
  const Token& value = reader.value;
  const uint32_t key = reader.key.id;
  const ScalarSlot& slot = ScalarSlotOf(key);
  switch (slot.table) {
    case ScalarTable::kFloat:
      this->*kFloatKeys[slot.index].field = FloatOf(value);
      return true;
    case ScalarTable::kInt:
      this->*kIntKeys[slot.index].field = IntOf(value);
      return true;
    case ScalarTable::kFlag:
      this->*kFlagKeys[slot.index].field = FlagOf(value);
      return true;
    case ScalarTable::kStockpile: {
      const Stockpile& k = kStockpiles[slot.index];
      // The stockpile and its previous copy start equal, so a freshly read record shows no change
      // between the two.
      this->*k.field = previous_stockpiles[k.copy] = FloatOf(value);
      return true;
    }
    case ScalarTable::kTactic:
      combat_event_chances[slot.index] = FloatOf(value);
      return true;
    case ScalarTable::kNone:
      break;
  }
  switch (key) {
    case KW_capital:
      // One number sets both fields; any other value leaves both as they were.
      if (IsNumber(value)) capital = current_capital = static_cast<uint32_t>(IntOf(value));
      return true;
    case KW_regular_id: regular_id = FindCountryByTag(value.text); return true;
    case KW_intrinsic_gov_type: intrinsic_gov_type = IdeologyFromKeyword(value.id); return true;
    case KW_dissent: {
      // Held to 0 to 100: 130 becomes 100, -5 becomes 0, and 42.5 stays.
      const float d = FloatOf(value);
      dissent = d > 100.0f ? 100.0f : d < 0.0f ? 0.0f : d;
      return true;
    }
    case KW_revolt:
      // The writer puts this whole number out as a float, so IsNumber has to admit the float token
      // too; atoi then takes the whole part.
      if (IsNumber(value)) revolt = IntOf(value);
      return true;
    case KW_revoltrisk:
      if (IsNumber(value)) revoltrisk = IntOf(value);
      return true;
    case KW_transports:
      if (IsNumber(value)) transports = FloatOf(value);
      return true;
    case KW_escorts:
      if (IsNumber(value)) escorts = FloatOf(value);
      return true;
    case KW_manpower:
      if (IsNumber(value)) manpower = FloatOf(value);
      // Set even when the value was no number, so manpower and its previous copy are equal after
      // this key in either case.
      previous_stockpiles[6] = manpower;
      return true;
    // Written as a float, hence parsed as one and cut to a whole number: 3.9 becomes 3.
    case KW_max_amphib_mod: max_amphib_mod = static_cast<int32_t>(ParseFloat(value.text)); return true;
    case KW_puppet: relations.master = FindCountryByTag(value.text); return true;
    // The key comes once per country, each setting one flag. The remainder keeps the index inside
    // the array.
    case KW_control: military_control[FindCountryByTag(value.text) % kCountryCount] = 1; return true;
    // Slot 5 is the one that WriteCountryRecord asks for with GetPoints(5).
    case KW_vp:
      // Added once: setting the total first as well would count the points twice.
      if (IsNumber(value)) base_vp.AddPoints(5, FloatOf(value));
      return true;
    // Taken here so that it is not reported as unexpected; what the block holds is dropped.
    case KW_civil_war:
      if (value.id == TOK_OPEN_BRACE) SkipLossBlock(reader);
      return true;
    default: return false;
  }
}

int32_t Country::Load(ScriptReader& reader, bool made) {
  RecordLoadState state;
  state.madeHere = made;
  // A cut or broken block ends the file's reading with it; the closing steps do not run.
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& value = reader.value;
    // yes or no after a mission's keyword is that mission's permission (nuke = yes; nuke = 2 is a count).
    if (value.id == KW_yes || value.id == KW_no) {
      const uint32_t mission = MissionFromKeyword(reader.key.id);
      if (mission != 0 && mission < static_cast<uint32_t>(kMissionIds)) {
        enabled_tasks[mission] = value.id == KW_yes ? 1 : 0;
        return kReadOn;
      }
    }
    if (LoadScalarKey(reader)) return kReadOn;
    switch (reader.key.id) {
      case KW_ai:
        if (value.id == TOK_OPEN_BRACE) {
          ai_file[0] = '\0';
          if (state.madeHere && !state.hadAI)
            ReadIntoDefaults(reader, *ai_preferences);
          else
            ai_preferences->Read(reader);
        } else if (value.id == TOK_NAME) {
          LoadAIFile(value.text);
        } else {
          reader.ReportParseError("No filename");
        }
        state.hadAI = true;
        break;
      case KW_policy:
        if (value.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left curly");
        policy->Load(reader);
        break;
      case KW_war:
        if (value.id == TOK_OPEN_BRACE && Date::Load(war_date, reader) != 0) return -1;
        break;
      case KW_nukedate:
        if (value.id == TOK_OPEN_BRACE && Date::Load(nukedate, reader) != 0) return -1;
        break;
      case KW_lastpeace:
        if (LoadBracedDate(lastpeace, reader) != 0) return -1;
        break;
      case KW_revoltriskdate:
        if (LoadBracedDate(revoltriskdate, reader) != 0) return -1;
        break;
      case KW_diplomacy:
        if (value.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left curly");
        if (relations.Load(reader) != 0) return -1;
        break;
      case KW_free:
        if (value.id == TOK_OPEN_BRACE) ReadResourceBundle(reader, free);
        break;
      case KW_can_upgrade:
        if (value.id == TOK_OPEN_BRACE) {
          UpgradePrefs permissions;
          permissions.Read(reader);
          std::copy(std::begin(permissions.divisions), std::end(permissions.divisions), can_upgrade_unit_type);
          std::copy(std::begin(permissions.brigades), std::end(permissions.brigades), can_upgrade_brigade_type);
        }
        break;
      case KW_combatlosses:
      case KW_attritionlosses:
      case KW_disbandlosses:
        if (value.id == TOK_OPEN_BRACE) SkipLossBlock(reader);
        break;
      default:
        if (LoadMilitaryTable(reader)) break;
        if (LoadRecordListKey(reader, state)) break;
        if (const int32_t position = PositionFromKeyword(reader.key.id); position >= 0 && position < kCabinetPositions) {
          TypedId id;
          if (value.id == TOK_OPEN_BRACE) id.Read(reader);
          ministers[position] = id;
          break;
        }
        reader.ReportParseError("Country : Unexpected field");
    }
    return kReadOn;
  });
  if (read != 0) return 0;
  FinishRecordLoad(reader, state);
  return 0;
}

// Filled by the same writer as a stream, so there is one list of keys to maintain.
ScriptBlockNode* Country::ToScriptNode() const {
  return BlockOf([this](ScriptChildSink& record) { WriteCountryRecord(*this, record); });
}

void WriteCountryRecord(const Country& c, ScriptChildSink& record) {
  ScriptChildSink* block = &record;
  block->WillHoldMany();
  block->AddId(KW_tag, *c.GetTypedId());
  c.ai_preferences->WriteKeptRecord(*block, KW_ai);
  AddInt(block, KW_capital, static_cast<int32_t>(c.capital));
  if (c.regular_id != 0) block->AddString(KW_regular_id, TagOf(c.regular_id));
  if (c.intrinsic_gov_type != 4)
    block->AddWord(KW_intrinsic_gov_type, IdeologyToKeyword(c.intrinsic_gov_type));
  block->AddBlock(KW_policy, [&c](ScriptChildSink& policy) { c.policy->WriteRecord(policy); });
  AddFloat(block, KW_belligerence, c.belligerence);
  AddFloat(block, KW_dissent, c.dissent);
  Date::Write(*block, KW_war, c.war_date);
  Date::Write(*block, KW_lastpeace, c.lastpeace);
  // The loss records hold nothing yet.
  for (uint32_t key : {KW_combatlosses, KW_attritionlosses, KW_disbandlosses})
    block->AddBlock(key, [](ScriptChildSink&) {});
  AddFloat(block, KW_revolt, static_cast<float>(c.revolt));
  AddInt(block, KW_revoltrisk, c.revoltrisk);
  Date::Write(*block, KW_revoltriskdate, c.revoltriskdate);
  AddFloat(block, KW_land_fort_eff, c.land_fort_eff);
  AddFloat(block, KW_coast_fort_eff, c.coast_fort_eff);
  AddFloat(block, KW_ground_def_eff, c.ground_def_eff);
  AddFloat(block, KW_convoy_def_eff, c.convoy_def_eff);
  AddFloat(block, KW_energy_to_oil, c.energy_to_oil);
  AddFloat(block, KW_oil_to_rare_materials, c.oil_to_rare_materials);
  AddFloat(block, KW_industrial_modifier, c.industrial_modifier);
  AddFloat(block, KW_supply_modifier, c.supply_modifier);
  AddInt(block, KW_minisub_bonus, c.minisub_bonus);
  AddFloat(block, KW_AA_efficiency, c.AA_efficiency);
  AddInt(block, KW_nuke, c.nuke);
  Date::Write(*block, KW_nukedate, c.nukedate);
  AddInt(block, KW_carrier_level, c.carrier_level);
  AddFloat(block, KW_intelligence, c.intelligence);
  AddFloat(block, KW_enemy_intelligence, c.enemy_intelligence);
  AddFloat(block, KW_army_detection, c.army_detection);
  AddFloat(block, KW_enemy_army_detection, c.enemy_army_detection);
  AddFloat(block, KW_land_surprise, c.land_surprise);
  AddFloat(block, KW_naval_surprise, c.naval_surprise);
  AddFloat(block, KW_air_surprise, c.air_surprise);
  AddFloat(block, KW_hq_supply_eff, c.hq_supply_eff);
  AddFloat(block, KW_sce_frequency, c.sce_frequency);
  for (int i = 0; i < 7; ++i) AddFloat(block, kTacticKeys[i], c.combat_event_chances[i]);
  if (c.relations.master != 0) block->AddString(KW_puppet, TagOf(c.relations.master));
  if (c.double_nuke_prod) AddFlag(block, KW_double_nuke_prod, c.double_nuke_prod);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (c.military_control[i]) block->AddString(KW_control, TagOf(i));
  c.SaveRecordPeople(*block);
  AddFloat(block, KW_manpower, c.manpower);
  block->AddBlock(KW_free, [&c](ScriptChildSink& bundle) { c.free.WriteRecord(bundle); });
  AddFloat(block, KW_oil, c.oil);
  AddFloat(block, KW_supplies, c.supplies);
  AddFloat(block, KW_rare_materials, c.rare_materials);
  AddFloat(block, KW_metal, c.metal);
  AddFloat(block, KW_energy, c.energy);
  AddFloat(block, KW_money, c.money);
  AddFloat(block, KW_consumer, c.consumer);
  AddFloat(block, KW_supply, c.supply);
  AddFloat(block, KW_production, c.production);
  AddFloat(block, KW_reinforcement, c.reinforcement);
  AddFloat(block, KW_upgrading, c.upgrading);
  AddFloat(block, KW_transports, c.transports);
  AddFloat(block, KW_escorts, c.escorts);
  AddFloat(block, KW_relative_manpower, c.relative_manpower);
  if (c.allow_convoy_escorts) AddFlag(block, KW_allow_convoy_escorts, 1);
  if (c.allow_dig_in) AddFlag(block, KW_allow_dig_in, 1);
  if (c.abomb_production) AddFlag(block, KW_abomb_production, 1);
  if (c.max_reactor_size > 1) AddInt(block, KW_max_reactor_size, c.max_reactor_size);
  if (c.nuke_damage > 1.0f) AddFloat(block, KW_nuke_damage, c.nuke_damage);
  AddFlag(block, KW_missile_carrier, c.missile_carrier);
  AddFlag(block, KW_nuclear_carrier, c.nuclear_carrier);
  if (c.base_vp.GetPoints(5) != 0.0f) AddFloat(block, KW_vp, c.base_vp.GetPoints(5));
  if (c.extra_tc != 0) AddInt(block, KW_extra_tc, c.extra_tc);
  // The modifiers below are written only away from their neutral 1.
  const auto modifier = [block](uint32_t key, float value) {
    if (value != 1.0f) AddFloat(block, key, value);
  };
  modifier(KW_tc_mod, c.tc_mod);
  modifier(KW_tc_occupied_mod, c.tc_occupied_mod);
  modifier(KW_attrition_mod, c.attrition_mod);
  modifier(KW_trickleback_mod, c.trickleback_mod);
  if (c.max_amphib_mod != 3) AddFloat(block, KW_max_amphib_mod, static_cast<float>(c.max_amphib_mod));
  modifier(KW_supply_dist_mod, c.supply_dist_mod);
  modifier(KW_repair_mod, c.repair_mod);
  modifier(KW_research_mod, c.research_mod);
  modifier(KW_radar_eff, c.radar_eff);
  modifier(KW_peacetime_ic_mod, c.peacetime_ic_mod);
  if (c.gas_attack) AddFlag(block, KW_gas_attack, 1);
  if (c.gas_protection) AddFlag(block, KW_gas_protection, 1);
  c.SaveMilitaryTables(*block);
  for (uint32_t mission = 3; mission < static_cast<uint32_t>(kMissionIds); ++mission)
    if (c.enabled_tasks[mission]) block->AddWord(MissionToKeyword(mission), KW_yes);
  // The upgrade permissions the preferences passed: only the refused types, so a country that
  // may upgrade everything writes nothing.
  bool refused = false;
  for (uint8_t allowed : c.can_upgrade_unit_type) refused = refused || !allowed;
  for (uint8_t allowed : c.can_upgrade_brigade_type) refused = refused || !allowed;
  if (refused)
    block->AddBlock(KW_can_upgrade, [&c](ScriptChildSink& permissions) {
      for (int32_t t = 0; t < kDivisionTypes; ++t)
        if (!c.can_upgrade_unit_type[t]) permissions.AddWord(DivisionTypeKeywordId(t), KW_no);
      for (int32_t t = 0; t < kBrigadeTypes; ++t)
        if (!c.can_upgrade_brigade_type[t]) permissions.AddWord(BrigadeTypeKeywordId(t), KW_no);
    });
  block->AddBlock(KW_diplomacy, [&](ScriptChildSink& diplomacy) { c.relations.WriteRecord(diplomacy); });
  c.SaveRecordLists(*block);
}

// Calls ChooseAIFile for an empty name, and that calls back with a name that is not empty, so the
// two cannot go round in circles.
void Country::LoadAIFile(const char* name) {
  if (!IsAuthority()) return;
  if (!name || !*name) {
    ChooseAIFile();
    return;
  }
  // Names come from scenarios, saved games, events and the console: only a bare name of the
  // ai folder is opened.
  if (!IsBareFileName(name)) {
    ReportCriticalError("Can't open 'ai\\%s'", name);
    return;
  }
  // Stored before the file is looked for: when it is missing, ai_file holds the new name and the
  // preferences stay as they are. A name refused above changes neither.
  std::snprintf(ai_file, sizeof ai_file, "%s", name);
  char path[300];
  std::snprintf(path, sizeof path, "ai\\%s", ai_file);
  if (!DataFileExists(path)) {
    ReportCriticalError("Can't open 'ai\\%s'", ai_file);
    return;
  }
  ScriptFile file(path, "r");
  ScriptReader reader(&file);
  if (IsNetworkActive() && HasGameStarted()) {
    // The other machines' rules read the preferences too: every machine reads the file's text
    // at the same point of the game. Read here first, a bad key is told with the file's name.
    AIPreferences checked;
    // What lands in checked is thrown away. This country's own preferences are not touched here;
    // the raw text goes to PreferenceSync instead.
    checked.Read(reader);
    PreferenceSync::ShareFileText(*this, DataFileText(path), IsComputerControlled());
    return;
  }
  ai_preferences->Read(reader);
  if (IsComputerControlled() && HasGameStarted()) PreferenceSync::PassUpgradePermissions(*this, true);
}

void Country::ChooseAIFile() {
  if (!IsAuthority()) return;
  const std::string name =
      PreferenceFileFor(tag, GetGameDate().year, [](const std::string& file) { return AIFileExists(file.c_str()); });
  if (!name.empty()) return LoadAIFile(name.c_str());
  LoadAIFile(IsMajorDefaultAI(GetIndex()) ? "default.ai" : "minor_default.ai");
}

// A country without a leaders file is no error and gives 0; otherwise the result is that of
// reading the list.
int32_t Country::LoadLeadersFile(ScriptReader& reader) {
  char path[sizeof tag + 32];
  std::snprintf(path, sizeof path, "db\\leaders\\leaders%s", tag);
  if (!DataFileExists(path)) return 0;
  ScriptFile file(path, "r");
  // The reader is lent this local file and must get its own back before the function returns, or
  // it would point at a destroyed object.
  ScriptFile* own = std::exchange(reader.file, &file);
  const int32_t result = leaders.Read(reader);
  reader.file = own;
  // Leaders that already have a country keep it; the others become this country's.
  for (ListNode<Leader*>* n = leaders.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->country) n->value->SetCountry(this);
  return result;
}
