#include "data/ScenarioHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/File.h"
#include "core/Identity.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "events/SessionState.h"

ScenarioHeader* TheScenarioHeader = nullptr;
int32_t GameLastYear = 1965;
uint32_t NationReplacementTable[kNationReplacementSlots] = {};

namespace {

const char* (*g_versionText)() = nullptr;
char g_saveFileName[256] = {};

// SetCountry compares GetText's answer with this text, trailing newline included, to tell that a
// key has no entry.
constexpr const char* kUnknownText = "UNKNOWN STRING WANTED\n";

// Takes the array by reference so its size N stays part of the type handed to CopyString. A null
// text is copied as an empty one.
template <size_t N>
void CopyCut(char (&out)[N], const char* text) {
  CopyString(text ? text : "", out);
}

// Text fields are guarded by this test, so a number or a block given for one leaves the field at
// its earlier value.
bool IsText(const Token& value) { return value.id == TOK_NAME; }
bool IsNumber(const Token& value) { return value.id == TOK_NUMBER; }

const char* TagOf(uint32_t index) { return GetCountryTagRecord(index).tag; }

// This machine's player index in the network session, which the ids it makes carry in their
// type: ids made on two machines never collide. 0 without a session.
uint32_t LocalPlayerIdIndex() {
  const NetworkFacts* net = GetNetworkFacts();
  return net && net->active && net->ownSlot > 0 ? static_cast<uint32_t>(net->ownSlot) : 0;
}

void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}

// The highest id in use of every player's id type, by type (ascending), for the types in use.
std::vector<std::pair<uint16_t, uint32_t>> HighestPlayerIds() {
  constexpr uint32_t kTypes = 4711;
  std::vector<std::pair<uint16_t, uint32_t>> highest;
  if (!IdRegistriesExist()) return highest;
  // Every registered id is visited: a flat table by type, not a search per object. The ids
  // are the registries' own, kept beside their entries: the objects lie all over memory.
  std::vector<uint32_t> top(kTypes, 0);
  // Keeps the larger id per type: ids 5, 9 and 7 of one type leave 9. Both registries feed the
  // same table, so the result covers receivers and objects together.
  auto note = [&](const TypedId& typedId) {
    // The subtraction is unsigned: a type below kFirstRuntimeIdType wraps to a huge slot, and the
    // one range test below rejects it along with types past the table.
    const uint32_t slot =
        static_cast<uint32_t>(typedId.type) - kFirstRuntimeIdType;  // copied: the record is packed
    const uint32_t id = typedId.id;
    if (slot < kTypes && id > top[slot]) top[slot] = id;
  };
  ReceiverRegistry->ForEachId(note);
  ObjectRegistry->ForEachId(note);
  // An entry of 0 means no id of that type was seen, so the type is left out. Walking the slots
  // upward gives the ascending order.
  for (uint32_t slot = 0; slot < kTypes; ++slot)
    if (top[slot] != 0) highest.emplace_back(static_cast<uint16_t>(slot + kFirstRuntimeIdType), top[slot]);
  return highest;
}

}  // namespace

void SetSaveFileName(const char* name) { CopyCut(g_saveFileName, name); }

void ScenarioHeader::InstallVersionText(const char* (*source)()) { g_versionText = source; }

// ---- SelectableNation ----

SelectableNation::SelectableNation(uint32_t index) { SetId(TypedId(3, index)); }

SelectableNation::~SelectableNation() = default;

// Derives the text key from the tag and the header's start year. A tag GER with a start in 1942
// tries GER_41_DESC, and falls back to GER_DESC when the text database lacks it. The years 1937
// and 1938, any year before 1936 and a missing header go straight to the plain key. The start date
// must therefore be known before this runs.
void SelectableNation::SetCountry(uint32_t index) {
  countryIndex = index;
  SetId(TypedId(3, index));
  const char* tag = TagOf(index);
  const int32_t year = TheScenarioHeader ? TheScenarioHeader->startDate.year : 0;
  const char* format = year >= 1945   ? "%s_45_DESC"
                       : year >= 1944 ? "%s_44_DESC"
                       : year >= 1941 ? "%s_41_DESC"
                       : year >= 1939 ? "%s_39_DESC"
                       : year == 1936 ? "%s_36_DESC"
                                      : nullptr;
  char key[sizeof description];
  if (format) std::snprintf(key, sizeof key, format, tag);
  // The null test comes first because key is still uninitialised when no year format was chosen.
  if (!format || std::strcmp(GetText(key), kUnknownText) == 0) std::snprintf(key, sizeof key, "%s_DESC", tag);
  CopyCut(description, key);
  CopyCut(countryTactics, key);
  // Reads countryIndex, which is why the index is stored at the top.
  SetPicture();
}

void SelectableNation::SetPicture() {
  const std::string path = std::string("scenarios\\data\\propaganda_") + TagOf(countryIndex) + ".bmp";
  CopyCut(picture, FileExists(path.c_str()) ? path.c_str() : "scenarios\\data\\propaganda_min.bmp");
}

// SetCountry fills in the defaults before the block is read, so each key present overrides one and
// each absent key keeps it. Calling it afterwards would wipe the texts and picture the file gave.
int32_t SelectableNation::Load(ScriptReader& reader) {
  std::memset(victoryConditions, 0, sizeof victoryConditions);
  victoryConditionCount = 0;
  SetCountry(countryIndex);
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_avi: CopyCut(film, value.text); break;
      case KW_songs: CopyCut(songs, value.text); break;
      // Both keys write the same field; the later one in the block wins.
      case KW_desc:
      case KW_scenariotactics:
        if (IsText(value)) CopyCut(description, value.text);
        break;
      case KW_picture:
        if (IsText(value)) CopyCut(picture, value.text);
        break;
      case KW_countrytactics:
        if (IsText(value)) CopyCut(countryTactics, value.text);
        break;
      case KW_vpcondition:
        // The table holds seven; further entries are dropped.
        if (IsNumber(value) && victoryConditionCount < kVictoryConditionCount)
          victoryConditions[victoryConditionCount++] = std::atoi(value.text);
        break;
      case KW_countrydifficulty: difficultyRating = std::atoi(value.text); break;
      case KW_countryeconomy: economyRating = std::atoi(value.text); break;
      case KW_countrymilitary: militaryRating = std::atoi(value.text); break;
      case KW_countrydiplomacy: diplomacyRating = std::atoi(value.text); break;
      case KW_bottom: bottom = value.id == KW_yes ? 1 : 0; break;
      case KW_playername:
        if (IsText(value)) CopyCut(playerName, value.text);
        break;
      default: reader.ReportParseError("Selectable Nation : Unexpected field");
    }
  });
}

ScriptBlockNode* SelectableNation::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  Add(block, KW_songs, new ScriptStringNode(songs));
  Add(block, KW_desc, new ScriptStringNode(description));
  Add(block, KW_picture, new ScriptStringNode(picture));
  Add(block, KW_countrytactics, new ScriptStringNode(countryTactics));
  // Written only when set: a nation read without the key keeps the default of 0.
  if (bottom) Add(block, KW_bottom, new ScriptBoolNode(true));
  return block;
}

const char* SelectableNation::LoadDescription() {
  // File opens only inside the data folder (mod folder first): a name that leaves it fails.
  File file;
  std::vector<char> text;
  // Open returns zero on success. A size of 0xFFFFFFFF is turned away before it can reach resize,
  // and a failed read drops the buffer, so each of these cases ends in an empty text.
  if (!file.Open(description) && file.size != 0xFFFFFFFFu) {
    text.resize(file.size);
    if (!text.empty() && !file.Read(text.data(), static_cast<uint32_t>(text.size()))) text.clear();
  }
  // Without a zero byte the search stops at the end and the whole file is the text; the bytes
  // "abc", zero, "de" give length 3. The extra byte allocated next holds the terminator.
  const size_t length = std::find(text.begin(), text.end(), '\0') - text.begin();
  descriptionText = std::make_unique<char[]>(length + 1);
  if (length) std::memcpy(descriptionText.get(), text.data(), length);
  descriptionText[length] = '\0';
  return descriptionText.get();
}

// ---- ScenarioHeader ----

ScenarioHeader::~ScenarioHeader() { DeleteNations(); }

// Clearing each slot makes GetNation report nothing offered there, and lets the destructor run
// after an explicit call without deleting twice.
void ScenarioHeader::DeleteNations() {
  for (SelectableNation*& nation : nations) {
    delete nation;
    nation = nullptr;
  }
}

// The new index's own nation is deleted first, since the table owns its entries and the slot is
// about to be overwritten. SetCountry then rederives description, tactics and picture for the new
// tag, replacing what the nation's block had set.
void ScenarioHeader::MoveNation(uint32_t newIndex, uint32_t oldIndex) {
  const uint32_t count = static_cast<uint32_t>(kCountryCount);
  if (newIndex == oldIndex || newIndex >= count || oldIndex >= count || !nations[oldIndex]) return;
  delete nations[newIndex];
  nations[newIndex] = nations[oldIndex];
  nations[oldIndex] = nullptr;
  nations[newIndex]->SetCountry(newIndex);
  // Every used position: a nation listed past the first 32 must follow its tag too.
  for (uint32_t i = 0; i < nationCount; ++i)
    if (nationList[i] == oldIndex) nationList[i] = newIndex;
}

int32_t ScenarioHeader::Load(ScriptReader& reader) {
  combat = tutorial = saved = 0;
  optionMode = 0;
  aiAggressiveness = difficulty = gameSpeed = shareCountry = -1;
  democracyWar = endYear = icTakeover = teamTakeover = -1;
  tutorialFile[0] = '\0';
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    const bool yes = value.id == KW_yes;
    const bool block = value.id == TOK_OPEN_BRACE;
    const int32_t number = std::atoi(value.text);
    switch (reader.key.id) {
      case KW_name:
        if (IsText(value)) CopyCut(name, value.text);
        break;
      case KW_startdate:
        if (block && Date::Load(startDate, reader) != 0) return 0;
        break;
      case KW_enddate: {
        static constexpr int32_t kYears[] = {1940, 1946, 1952, 1958, 1964};
        if (number >= 0 && number <= 4) {
          endYear = kYears[number];
          GameLastYear = endYear;
        } else {
          endYear = std::min(number, 1964);
        }
        break;
      }
      case KW_desc:
      case KW_picture:
      case KW_which:
        if (block && !reader.SkipBlock()) return 0;
        break;
      case KW_selectable:
        if (block) reader.ReadTagList(selectable);
        break;
      case KW_tutorial: tutorial = yes; break;
      case KW_startyear:
      case KW_endyear:
      case KW_optionmode: optionMode = number; break;
      case KW_combat: combat = yes; break;
      case KW_optionfile:
        if (IsText(value)) CopyCut(optionFile, value.text);
        break;
      case KW_saved: saved = 1; break;
      case KW_option: {
        if (!block) break;
        ScenarioOption option;
        option.Read(reader);
        if (TheUserSettings) TheUserSettings->AddOption(option);
        break;
      }
      case KW_set_ai_aggresive: aiAggressiveness = number; break;
      case KW_set_difficulty: difficulty = number; break;
      case KW_set_gamespeed: gameSpeed = number; break;
      case KW_tutorialfile:
        if (IsText(value)) CopyCut(tutorialFile, value.text);
        break;
      case KW_free: free = yes; break;
      case KW_share_country: shareCountry = number; break;
      case KW_democracy_war: democracyWar = number; break;
      case KW_ictakeover: icTakeover = number; break;
      case KW_teamtakeover: teamTakeover = number; break;
      case KW_id: {
        if (!block) break;
        TypedId last;
        last.Read(reader);
        // Ids made from here on carry this machine's player number, whatever comes first.
        if (!IdRegistriesExist()) InitIdRegistries(kNullId, LocalPlayerIdIndex());
        InitIdRegistries(last, 0);
        break;
      }
      default: {
        const uint32_t index = FindCountryByTag(reader.key.text);
        if (index == 0) reader.ReportParseError("ScenarioInfo : Unexpected field");
        // A tag whose value is no block offers nothing.
        if (!block) break;
        auto nation = std::make_unique<SelectableNation>(index);
        nation->countryIndex = index;
        nation->Load(reader);
        // A tag offered again replaces the nation it offered before, at its position.
        const bool listed = nations[index] != nullptr;
        delete nations[index];
        nations[index] = nation.release();
        uint32_t position = listed ? 0 : nationCount;
        while (listed && position < nationCount && nationList[position] != index) ++position;
        if (!listed) nationList[nationCount++] = index;
        // The multiplayer set-up may have given this position's nation another country.
        if (position < static_cast<uint32_t>(kNationReplacementSlots) && NationReplacementTable[position] != 0)
          MoveNation(NationReplacementTable[position], index);
        break;
      }
    }
    return kReadOn;
  });
  // The selectable countries by display name; index 0 is no country.
  std::vector<uint32_t> sorted;
  for (auto it = selectable.Begin(); it.IsValid();) {
    const uint32_t index = it.Next().Get();
    if (index != 0) sorted.push_back(index);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](uint32_t a, uint32_t b) {
    return std::strcmp(GetCountryName(a), GetCountryName(b)) < 0;
  });
  selectable.RemoveAll();
  for (uint32_t index : sorted) selectable.AddTail(index);
  if (!IdRegistriesExist()) InitIdRegistries(kNullId, LocalPlayerIdIndex());
  return 0;
}

// Not const, because it also stores the save's option file name in the header. The start date is
// written ahead of the nation blocks, the order in which reading them back needs it.
ScriptBlockNode* ScenarioHeader::ToScriptNode() {
  auto* block = new ScriptBlockNode;
  Add(block, KW_name, new ScriptStringNode(name));
  Add(block, KW_which, new ScriptStringNode(g_versionText ? g_versionText() : ""));
  Add(block, KW_tutorial, new ScriptBoolNode(tutorial != 0));
  // A saved tutorial must read its own chapter's script back.
  if (tutorialFile[0]) Add(block, KW_tutorialfile, new ScriptStringNode(tutorialFile));
  // The current game date is saved as the start date, so a loaded save resumes on the day it was
  // made.
  Add(block, KW_startdate, Date::Save(GetGameDate()));
  Add(block, KW_saved, new ScriptBoolNode(true));
  Add(block, KW_combat, new ScriptBoolNode(combat != 0));
  Add(block, KW_free, new ScriptBoolNode(free != 0));
  Add(block, KW_optionmode, new ScriptIntNode(optionMode));
  // Stands in when no user settings exist, so the option keys are written with default values
  // rather than left out.
  const UserSettings defaults;
  const UserSettings& settings = TheUserSettings ? *TheUserSettings : defaults;
  const std::pair<uint32_t, int32_t> options[] = {
      {KW_set_ai_aggresive, settings.aiAggressiveness},
      {KW_set_difficulty, settings.difficulty},
      {KW_set_gamespeed, static_cast<int32_t>(settings.gameSpeed)},
      {KW_share_country, settings.shareCountry},
      {KW_democracy_war, settings.democracyWar},
      {KW_enddate, settings.endDate},
      {KW_ictakeover, settings.icTakeover},
      {KW_teamtakeover, settings.teamTakeover},
  };
  for (const auto& [key, option] : options) Add(block, key, new ScriptIntNode(option));
  // A save file name of "autumn" gives "autumn.cfg".
  CopyCut(optionFile, (std::string(g_saveFileName) + ".cfg").c_str());
  Add(block, KW_optionfile, new ScriptStringNode(optionFile));
  auto* countries = new ScriptBlockNode;
  for (auto it = selectable.Begin(); it.IsValid();) countries->AddChild(new ScriptIdNode(TypedId(3, it.Next().Get())));
  Add(block, KW_selectable, countries);
  for (const auto& [type, id] : HighestPlayerIds()) Add(block, KW_id, new ScriptIdNode(TypedId(type, id)));
  for (uint32_t i = 0; i < nationCount; ++i) {
    const uint32_t index = nationList[i];
    // Skips a listed position whose nation has been deleted or whose country is not in the country
    // table.
    if (!nations[index] || !GetCountryByIndex(static_cast<int32_t>(index))) continue;
    block->AddChild(new ScriptAssignmentNode(new ScriptIdNode(TypedId(3, index)), nations[index]->ToScriptNode()));
  }
  return block;
}
