#include "data/Globals.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/ExcelFile.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/NamedCounter.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/CountryTable.h"
#include "country/RevoltDefinition.h"
#include "data/Minister.h"
#include "data/ScenarioHeader.h"
#include "data/UnitModelFiles.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/PayloadText.h"
#include "events/SessionState.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/MachineComparison.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "world/BattleEpoch.h"
#include "world/Province.h"
#include "world/UnitSprite.h"
#include "world/Weather.h"

Globals* TheGlobals = nullptr;
GameRuleSwitches GameRules;
uint8_t FreeSettingFlag = 0;

void ResetGameRules() {
  GameRules.production = GameRules.diplomacy = GameRules.technology = GameRules.intelligence = 1;
  FreeSettingFlag = 0;
}

// The province combat statistics stand from the start, so the planners' valuations sample a
// table (empty until its first hourly rebuild) even before the database is loaded.
Globals::Globals() : provinceCombatStats(std::make_unique<ProvinceCombatStats>()) {}
// The diplomatic and people lists hold raw pointers, so they are emptied by hand; the flags and
// combat statistics free themselves through their unique_ptr members.
Globals::~Globals() {
  ClearDiplomacy();
  ClearPeopleTables();
}

namespace {

// The rules' key of the authority generator's state in a saved game, and the state the file
// being read gave.
constexpr const char* kAuthorityRandomKey = "authority_random";
std::optional<uint32_t> g_savedAuthorityRandom;

using ModelList = std::vector<std::unique_ptr<DivisionModel>>;

// The index is not checked here: callers test it with IsDivisionTypeIndex first, as an outside
// value would read past the array. The lists are static, so they do not depend on a Globals object
// existing.
ModelList& UnitTypeList(int32_t type) {
  static ModelList lists[kDivisionTypeCount];
  return lists[type];
}

ModelList& BrigadeTypeList(int32_t type) {
  static ModelList lists[kBrigadeTypeCount];
  return lists[type];
}

DivisionModel* Entry(const ModelList& list, int32_t n) {
  // The empty test must come first, because the fallback below takes the front element. With three
  // models, n = 1 gives the second, while n = -1 and n = 3 both give the first.
  if (list.empty()) return nullptr;
  if (n < 0 || static_cast<size_t>(n) >= list.size()) return list.front().get();
  return list[static_cast<size_t>(n)].get();
}

bool IsDivisionTypeIndex(int32_t type) { return type >= 0 && type < kDivisionTypeCount; }
bool IsBrigadeTypeIndex(int32_t type) { return type >= 0 && type < kBrigadeTypeCount; }

float ValueAt(const float* values, int32_t count, int32_t index) {
  return index >= 0 && index < count ? values[index] : 0.0f;
}

// Reads numbers into out[0..capacity) up to and including the closing brace; further
// numbers are read and dropped, commas passed over. Stops at the end of input.
void ReadValueBlock(ScriptReader& reader, float* out, int32_t capacity) {
  ScriptFile* file = reader.file;
  if (!file) return;
  int32_t index = 0;
  for (;;) {
    if (!file->Next()) return;
    const uint32_t id = file->current.id;
    if (id == TOK_END || id == TOK_CLOSE_BRACE) return;
    if (id == TOK_NUMBER) {
      if (index < capacity) out[index] = static_cast<float>(std::strtod(file->current.text, nullptr));
      // Counts dropped numbers too, so the position stays true: with a capacity of 4 and six
      // numbers, indexes 0 to 3 are stored and 4 and 5 only counted. A block with fewer numbers
      // leaves the remaining cells of out unchanged.
      ++index;
    }
    // A nested block would otherwise end this one early.
    if (id == TOK_OPEN_BRACE) reader.SkipBlock();
  }
}

void AddAssignment(ScriptBlockNode* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}

ScriptNode* YesNo(uint8_t on) { return new ScriptKeywordNode(on ? KW_yes : KW_no); }

}  // namespace

DivisionModel* Globals::GetUnitTypeListEntry(int32_t type, int32_t n) {
  return IsDivisionTypeIndex(type) ? Entry(UnitTypeList(type), n) : nullptr;
}

DivisionModel* Globals::GetBrigadeTypeListEntry(int32_t type, int32_t n) {
  return IsBrigadeTypeIndex(type) ? Entry(BrigadeTypeList(type), n) : nullptr;
}

int32_t Globals::GetUnitTypeListCount(int32_t type) {
  return IsDivisionTypeIndex(type) ? static_cast<int32_t>(UnitTypeList(type).size()) : 0;
}

int32_t Globals::GetBrigadeTypeListCount(int32_t type) {
  return IsBrigadeTypeIndex(type) ? static_cast<int32_t>(BrigadeTypeList(type).size()) : 0;
}

void Globals::AppendUnitTypeModel(int32_t type, DivisionModel* model) {
  // Ownership is taken before the checks, so a rejected model is freed on return instead of
  // leaking.
  std::unique_ptr<DivisionModel> owned(model);
  if (IsDivisionTypeIndex(type) && owned) UnitTypeList(type).push_back(std::move(owned));
}

void Globals::AppendBrigadeTypeModel(int32_t type, DivisionModel* model) {
  std::unique_ptr<DivisionModel> owned(model);
  if (IsBrigadeTypeIndex(type) && owned) BrigadeTypeList(type).push_back(std::move(owned));
}

// Frees the models themselves, so pointers obtained earlier from the GetUnitTypeListEntry and
// GetBrigadeTypeListEntry calls are dangling afterwards.
void Globals::ClearUnitModels() {
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) UnitTypeList(t).clear();
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t) BrigadeTypeList(t).clear();
}

void Globals::LoadDatabase() {
  // The figures' frame sets, read once for the whole program, when the first game starts.
  if (!AreUnitSpriteSetsLoaded()) OweUnitSpriteSets();
  ReadUnitModifiers();
  delete TheScenarioHeader;
  TheScenarioHeader = new ScenarioHeader;
  LoadRevoltDefinitions();
  // Turns the definitions around: each country lists its minimum provinces, and here each of those
  // provinces learns which countries may claim it, in ascending country order. The provinces must
  // therefore exist already; an id without a province is skipped.
  for (uint32_t country = 0; country < kCountryCount; ++country) {
    for (auto it = RevoltDefinitions[country].minimum.Begin(); it.IsValid(); it.Next()) {
      if (Province* p = GetProvince(static_cast<uint32_t>(it.Get()))) p->revoltCandidates.AddTail(country);
    }
  }
  LoadUnitModelFiles();
  provinceCombatStats = std::make_unique<ProvinceCombatStats>();
}

void Globals::Unload() {
  FreeUnitSpriteSets();
  delete TheScenarioHeader;
  TheScenarioHeader = nullptr;
  ClearUnitModels();
  DeleteFlags();
  // Leaves the pointer null, which is why the hourly event code tests it before use.
  provinceCombatStats.reset();
}

void Globals::ReadUnitModifiers() {
  // Cleared first, so a missing file, a short file or a comment row leaves zeros rather than
  // values from an earlier read.
  std::memset(unitModifiers, 0, sizeof unitModifiers);
  ExcelFile file("db\\units\\modifiers.csv");
  if (!file.IsOpen()) return;
  // The header line is counted by CountLines but holds no data, hence the minus one; it is skipped
  // just below.
  const int32_t rows = static_cast<int32_t>(file.CountLines()) - 1;
  file.SkipLines(1);
  char label[64];
  for (int32_t r = 0; r < rows; ++r) {
    if (!file.ReadString(label)) break;
    if (std::strcmp(label, "#") != 0 && std::strcmp(label, "EOF") != 0) {
      char field[ExcelFile::kMaxNumberField + 1];
      // File columns are unit types and file rows are modifiers, so the indexes swap on storing:
      // after the label, the third number (c = 2) of the fifth data row (r = 4) goes to
      // unitModifiers[2][4].
      for (int32_t c = 0; c < kUnitModifierTypes; ++c) {
        // Emptied before each read so that a read that stores nothing cannot repeat the previous
        // column's number.
        field[0] = '\0';
        file.ReadString(field);
        // Rows beyond the table are read and dropped.
        if (r < kUnitModifierRows) unitModifiers[c][r] = static_cast<int16_t>(std::atoi(field));
      }
    }
    // The rest of the line; a field that ended it already leaves nothing to skip.
    if (!file.AtLineStart()) file.SkipLines(1);
  }
}

int16_t Globals::GetUnitModifier(int32_t type, int32_t row) const {
  if (type < 0 || type >= kUnitModifierTypes || row < 0 || row >= kUnitModifierRows) return 0;
  return unitModifiers[type][row];
}

void Globals::ReadMiscFile() {
  ScriptFile file("db\\misc.txt", "r");
  ScriptReader reader(&file);
  reader.ReadFile([&] {
    // An unknown key leaves the size at 0, with which ReadValueBlock stores nothing and so never
    // writes through the null list.
    float* list = nullptr;
    int32_t size = 0;
    switch (reader.key.id) {
      case KW_economy: list = economyValues, size = kEconomyValueCount; break;
      case KW_combat: list = combatValues, size = kCombatValueCount; break;
      case KW_research: list = researchValues, size = kResearchValueCount; break;
      default: reader.ReportParseError("Unknown Type 'misc.txt'");
    }
    if (reader.value.id == TOK_OPEN_BRACE) ReadValueBlock(reader, list, size);
  });
}

void Globals::ReadResourceValues() {
  ExcelFile file("db\\resource_values.csv");
  if (!file.IsOpen()) return;
  const uint32_t lines = file.CountLines();
  file.SkipLines(1);
  char word[64];
  // The count includes the header already skipped, so it is only an upper bound; the loop normally
  // ends at a failed read or the "EOF" word.
  for (uint32_t i = 0; i < lines; ++i) {
    if (!file.ReadString(word)) return;
    if (std::strcmp(word, "EOF") == 0) return;
    if (std::strcmp(word, "#") != 0) {
      // Rows are matched by name, so their order in the file is free. The index chosen here fixes
      // the order of resourceValues, which GetResourceValue callers rely on.
      int32_t index = -1;
      switch (ClassifyWord(word, std::strlen(word))) {
        case KW_oil: index = 0; break;
        case KW_energy: index = 1; break;
        case KW_metal: index = 2; break;
        case KW_rare_materials: index = 3; break;
        case KW_money: index = 4; break;
        case KW_supplies: index = 5; break;
        default: break;
      }
      double value = 0.0;
      // The number is read even when the name is unknown, but only a known name with a readable
      // number changes the table; otherwise the old value stays.
      const bool read = file.ReadDouble(value);
      if (read && index >= 0) resourceValues[index] = static_cast<float>(value);
    }
    // When the number was the last field, the reader already stands on the next row, and an
    // unconditional skip would lose that row.
    if (!file.AtLineStart()) file.SkipLines(1);
  }
}

float Globals::GetMiscEconomy(int32_t index) const { return ValueAt(economyValues, kEconomyValueCount, index); }
float Globals::GetMiscCombat(int32_t index) const { return ValueAt(combatValues, kCombatValueCount, index); }
float Globals::GetMiscResearch(int32_t index) const {
  return ValueAt(researchValues, kResearchValueCount, index);
}
float Globals::GetResourceValue(int32_t index) const {
  return ValueAt(resourceValues, kResourceValueCount, index);
}

void Globals::CreateFlags() { flags = std::make_unique<NamedCounterDictionary>(); }
void Globals::DeleteFlags() { flags.reset(); }

int32_t ReadRules(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const uint8_t on = reader.value.id == KW_yes ? 1 : 0;
    switch (reader.key.id) {
      case KW_production: GameRules.production = on; break;
      case KW_diplomacy: GameRules.diplomacy = on; break;
      case KW_technology: GameRules.technology = on; break;
      case KW_convoy: GameRules.convoy = on; break;
      case KW_intelligence: GameRules.intelligence = on; break;
      default:
        if (reader.value.id == TOK_OPEN_BRACE) {
          reader.SkipBlock();
        } else if (reader.key.id == TOK_NAME && std::strcmp(reader.key.text, kAuthorityRandomKey) == 0 &&
                   (reader.value.id == TOK_NUMBER || reader.value.id == TOK_FLOAT)) {
          // Where the authority's own draws stood; a game saved without it keeps the seed's start.
          g_savedAuthorityRandom = static_cast<uint32_t>(std::strtoll(reader.value.text, nullptr, 10));
        }
        break;
    }
  });
}

void ForgetSavedAuthorityRandom() { g_savedAuthorityRandom.reset(); }

std::optional<uint32_t> RestoreSavedAuthorityRandom() {
  if (g_savedAuthorityRandom) platform::AuthorityRandom().Seed(*g_savedAuthorityRandom);
  return g_savedAuthorityRandom;
}

ScriptBlockNode* WriteRules() {
  auto* block = new ScriptBlockNode;
  AddAssignment(block, KW_production, YesNo(GameRules.production));
  AddAssignment(block, KW_diplomacy, YesNo(GameRules.diplomacy));
  AddAssignment(block, KW_technology, YesNo(GameRules.technology));
  AddAssignment(block, KW_convoy, YesNo(GameRules.convoy));
  AddAssignment(block, KW_intelligence, YesNo(GameRules.intelligence));
  // The authority's draws go on where they stood. A key of its own inside the rules, whose
  // readers pass over a key they do not know; the machines' comparison leaves it out, as only
  // the authority draws from it.
  if (!MachineComparison::Active())
    block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(kAuthorityRandomKey),
                                             new ScriptIntNode(static_cast<int32_t>(platform::AuthorityRandom().State()))));
  return block;
}

int32_t Globals::ReadGlobals(ScriptReader& reader) {
  // Both values are set only by entries that may be absent, so they are reset here; otherwise the
  // previous scenario's settings would carry over.
  dormantLeaders = 0;
  FreeSettingFlag = 0;
  reader.ReadBlock(CutBlock::Keep, [&] {
    const bool block = reader.value.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_alliance:
      case KW_war:
      case KW_treaty:
        if (!block) reader.ReportParseError("No Left Curly");
        ReadDiplomaticEntry(reader, reader.key.id);
        break;
      case KW_allies:
      case KW_axis:
      case KW_comintern:
        // Unlike the alliance, war and treaty keys above, a standing alliance without a block is
        // not an error and is simply ignored.
        if (block) ReadDiplomaticEntry(reader, reader.key.id);
        break;
      case KW_weather:
        if (block) ReadWeatherBlock(reader);
        break;
      case KW_sunk:
        if (block) {
          // A sunk ship has no owner; it joins the list before it reads its block.
          auto* ship = new Ship(kNullId, nullptr);
          AddSunkShip(ship);
          ship->Load(reader);
        }
        break;
      case KW_minister:
        if (block) {
          auto* minister = new Minister();
          // The list owns the minister before its block is read, so one whose block is cut short
          // is still freed with the list.
          ministers.AddTail(minister);
          minister->Load(reader);
        }
        break;
      case KW_rules:
        if (block) ReadRules(reader);
        break;
      case KW_startdate:
        if (!block) reader.ReportParseError("No Left Curly");
        // Begins from a default date, so nothing of an earlier scenario's start date remains. The
        // timer, if there is one, is then moved to the date just read.
        startDate = GameDate();
        Date::Load(startDate, reader);
        if (TheGameTimer) TheGameTimer->SetDate(startDate);
        break;
      case KW_enddate:
        if (!block) reader.ReportParseError("No Left Curly");
        Date::Load(endDate, reader);
        break;
      case KW_desc:
        // The mere presence of the key sets the flag; its value is not looked at, and a block is
        // skipped.
        FreeSettingFlag = 1;
        if (block) reader.SkipBlock();
        break;
      case KW_flags:
        if (!block) break;
        // An existing dictionary is reused and read into; one is made only when none stands yet.
        if (!flags) CreateFlags();
        flags->Read(reader);
        break;
      case KW_dormant_leaders:
        dormantLeaders = reader.value.id == KW_yes ? 1 : 0;
        break;
      default: reader.ReportParseError("Globals : Unexpected field");
    }
  });
  // A scenario without ministers or leaders of its own takes the tables'.
  if (TheScenarioHeader && !TheScenarioHeader->IsSavedGame()) {
    // Runs after the whole section is read, because only then is it known whether the file brought
    // its own people. The two lists are tested separately: a scenario with ministers but no
    // leaders gets only the leaders from the tables.
    if (ministers.IsEmpty()) LoadAllMinisters();
    if (leaders.IsEmpty()) LoadAllLeaders();
  }
  return 0;
}

ScriptBlockNode* Globals::WriteGlobals() const {
  auto* block = new ScriptBlockNode;
  AddAssignment(block, KW_startdate, Date::Save(TheGameTimer ? TheGameTimer->date : startDate));
  AddAssignment(block, KW_enddate, Date::Save(endDate));
  AddAssignment(block, KW_rules, WriteRules());
  if (FreeSettingFlag) AddAssignment(block, KW_desc, new ScriptStringNode("fantasy"));
  WriteTreatiesAndAlliances(block);
  AddAssignment(block, KW_weather, WeatherBlockToScriptNode());
  WriteWars(block);
  // Only the machine with authority tests the events' flags, which adds those it lacks with 0:
  // the machines are compared without them.
  if (flags) AddAssignment(block, KW_flags, flags->ToScriptNode(MachineComparison::Active()));
  for (ListNode<SunkShip*>* n = SunkShipList().GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ship) AddAssignment(block, KW_sunk, n->value->ship->Save());
  return block;
}

int Globals::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_GAME_STARTED) {
    // The relations' trade and non-aggression flags are derived from the treaty list, so they are
    // set before play begins.
    RebuildTreatyFlags();
    // The people the tables gave every country join it before the first hour.
    AssignLeaders();
    AssignTechTeams();
    // A saved game keeps both sides as saved: on a sixth day they are a drift step apart
    // until the next day, and matching them would change the game by loading it.
    if (!TheScenarioHeader || !TheScenarioHeader->IsSavedGame()) MatchRelationValues();
  } else if (type == CKQEVT_TIMER_DAY) {
    // The order matters: the day's arrays are emptied before the agreements fill them, and the
    // rebuild drops treaties of countries out of play before any delivery is made.
    ClearDailyTradeArrays();
    RebuildTreatyFlags();
    ApplyTradeAgreements();
  } else if (type == CKQEVT_TIMER_HOUR) {
    ExpireCombatEvents();
    if (provinceCombatStats) {
      // Ageing comes before the rebuild, so it acts on what the table held up to this hour.
      provinceCombatStats->AgeAll();
      provinceCombatStats->Rebuild();
    }
    // With the hour divisible by 6, the weather moves at hours 0, 6, 12 and 18. The random number
    // is taken from the event instead of being drawn here.
    if (const auto* hour = RecordOf<TimerHourPayload>(event); hour && TheGameTimer && TheGameTimer->date.hour % 6 == 0)
      UpdateWeather(static_cast<int32_t>(hour->randomValue));
  } else if (type == CKQEVT_SET_FLAG || type == CKQEVT_INC_FLAG) {
    SetFlagFromEvent(event);
  }
  // Offered last and for each event type, including those handled above, so the records see the
  // state already updated for this event.
  return OfferToDiplomaticRecords(event);
}

void Globals::SetFlagFromEvent(CKQEvent* event) {
  const auto* record = RecordOf<SetFlagPayload>(event);
  // Without a flags dictionary, that is before CreateFlags or after DeleteFlags, flag events are
  // ignored.
  if (!record || !flags) return;
  // The flag commands run on the machine with authority: another player's flag is refused.
  if (!IsFromHostOrLocal(*event)) {
    SaveDebugLog("Flag event from player %u dropped\n", event->fromPlayer);
    return;
  }
  // A record from the network need not be terminated: the name is read within its field.
  const std::string name(BoundedText(record->name));
  // Both event types share one record; for a set its value replaces the flag's, for the other it
  // is passed on as an amount to add.
  if (event->GetType() == CKQEVT_SET_FLAG)
    flags->SetValue(name.c_str(), record->value);
  else
    flags->AddValue(name.c_str(), record->value);
}

void Globals::ExpireCombatEvents() {
  // The provinces with battles, in id order, kept while the battle epoch stays: every province
  // whose first battle begins or last one ends moves it. The hourly walk then reads only their
  // records instead of one line of every record.
  static std::vector<uint32_t> withBattles;
  static uint32_t keptEpoch = 0;
  // The array's address is compared as well as the epoch, so a replaced province array forces a
  // new list even if the epoch number is the same. It also makes the first call with a loaded map
  // build the list when the epoch is still 0.
  static const Province* keptArray = nullptr;
  if (keptEpoch != GetBattleEpoch() || keptArray != ProvinceArray) {
    withBattles.clear();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (const Province* p = GetProvince(id); p && p->combats) withBattles.push_back(id);
    keptEpoch = GetBattleEpoch();
    keptArray = ProvinceArray;
  }
  // Ids are kept instead of pointers, and both the province and its battle list are tested again
  // before use.
  for (uint32_t id : withBattles) {
    const Province* p = GetProvince(id);
    if (!p || !p->combats) continue;
    for (auto* n = p->combats->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) n->value->ExpireCombatEvent();
  }
}

// These free versions let callers read a value without testing TheGlobals themselves.
float GetMiscEconomy(int32_t index) { return TheGlobals ? TheGlobals->GetMiscEconomy(index) : 0.0f; }
float GetMiscCombat(int32_t index) { return TheGlobals ? TheGlobals->GetMiscCombat(index) : 0.0f; }
