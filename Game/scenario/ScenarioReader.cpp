#include "scenario/ScenarioReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/GlobalDataSection.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "military/BattleHistory.h"
#include "platform/PathResolver.h"
#include "rules/CombatBlock.h"
#include "rules/Convoy.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"
#include "rules/Relation.h"
#include "scenario/ScenarioSections.h"
#include "scripting/EventDatabase.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

LoadingProgress g_loadingProgress;

// One point per country read, never past 95: the last points are the start's own.
void AdvanceLoadingWindow() {
  int32_t progress = 0;
  if (!g_loadingProgress.get || !g_loadingProgress.show || !g_loadingProgress.get(&progress)) return;
  g_loadingProgress.show(std::min(progress + 1, 95), GetText("INIT_SCENARIO"));
}

void CopyCut(char (&out)[256], const char* text) { CopyString(text ? text : "", out); }

// The file's place in the data folder, for telling one file from another whatever the
// spelling of its name.
std::string Where(const char* name) { return ResolveDataFile(name).value_or(std::string()); }

bool IsOpenAbove(const ScenarioReader& reader, const std::string& where) {
  for (const ScenarioReader* r = &reader; r; r = r->includedBy)
    if (r->file && r->file->IsOpen() && Where(r->file->path) == where) return true;
  return false;
}

int32_t Include(ScenarioReader& reader) {
  char path[256];
  CopyCut(path, reader.value.text);
  const std::string where = Where(path);
  if (reader.depth + 1 >= kMaxIncludeDepth) {
    SaveDebugLog("include '%s' refused: includes nest too deep\n", path);
    return 0;
  }
  if (!where.empty() && IsOpenAbove(reader, where)) {
    SaveDebugLog("include '%s' refused: the file is being read already\n", path);
    return 0;
  }
  ScriptFile file(path, "r");  // a file that does not open reads as empty
  ScenarioReader included(&file);
  included.includedBy = &reader;
  included.depth = reader.depth + 1;
  if (ReadWholeScenarioFile(included) == -2) {
    // Only the rest of the included file is skipped; the including file goes on.
  }
  return 0;
}

// The value of a section that must be a block.
void RequireBlock(ScenarioReader& reader) {
  if (reader.value.id != TOK_OPEN_BRACE) reader.ReportParseError("No left curly");
}

}  // namespace

void InstallLoadingProgress(const LoadingProgress& progress) { g_loadingProgress = progress; }

int32_t ReadScenarioFile(ScenarioReader& reader) {
  reader.currentCountry = nullptr;
  const int32_t r = reader.ReadAssignment();
  if (r == -1 || r == -2) return r;
  if (r == 0) return -2;  // a '}' where a key belongs
  const Token& value = reader.value;
  const bool block = value.id == TOK_OPEN_BRACE;
  switch (reader.key.id) {
    case KW_country:
      if (block) ReadCountryBlock(reader);
      AdvanceLoadingWindow();
      return 0;
    case KW_province:
      if (block) ReadProvinceBlock(reader);
      return 0;
    case KW_globaldata:
      RequireBlock(reader);
      return LoadGlobalData(reader);
    case KW_eyr:
      RequireBlock(reader);
      return ReadEyrBlock(reader);
    case KW_name: {
      const char* text = GetText(value.text);
      if (std::strcmp(text, "UNKNOWN STRING WANTED\n") == 0) text = value.text;
      CopyCut(reader.name, text);
      if (TheGlobals) {
        CopyCut(TheGlobals->scenarioName, text);
        CopyCut(TheGlobals->scenarioNameKey, value.text);
        TheGlobals->panelPicture[0] = '\0';
        TheGlobals->savedCountry = 0;
      }
      return 0;
    }
    case KW_panel:
      if (TheGlobals) CopyCut(TheGlobals->panelPicture, value.text);
      return 0;
    case KW_saved:
      if (TheGlobals) TheGlobals->savedCountry = CountryIndexOfTag(value.text);
      return 0;
    case KW_map:
      RequireBlock(reader);
      if (!TheMap) return SkipBlock(reader.file) ? 0 : -1;
      return TheMap->LoadDefinition(reader);
    case KW_interface:
      RequireBlock(reader);
      return ReadInterfaceBlock(reader);
    case KW_header:
      RequireBlock(reader);
      delete TheScenarioHeader;
      TheScenarioHeader = new ScenarioHeader;
      return TheScenarioHeader->Load(reader);
    case KW_combat:
      if (!block) return -2;
      return LoadCombat(reader) == 0 ? 0 : -2;
    case KW_battlehistory: {
      if (!block) return 0;
      if (!TheBattleHistory) return SkipBlock(reader.file) ? 0 : -1;
      const int32_t read = TheBattleHistory->Read(reader);
      if (read != 0) SaveDebugLog("The battle history could not be read (%d) at line %d\n", read,
                                  reader.file ? static_cast<int>(reader.file->line + 1) : 0);
      return read == 0 ? 0 : -2;
    }
    case KW_include:
      return Include(reader);
    case KW_event:
      if (TheEventDatabase && !DataPathCandidates(value.text).empty()) TheEventDatabase->Read(value.text);
      return 0;
    case KW_history:
    case KW_sleepevent:
      if (!block) return 0;
      if (!TheEventDatabase) return SkipBlock(reader.file) ? 0 : -1;
      reader.ReadIdList(7, reader.key.id == KW_history ? TheEventDatabase->GetHistory() : TheEventDatabase->GetSleeping());
      return 0;
    default:
      reader.ReportParseError("Illegal top level object");
  }
}

void ReadConvoys() {
  // Emptied first: a second file read into the game (the temporary save) lists each once.
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) {
      p->ClearConvoys();
      p->convoy_countries.RemoveAll();
    }
  Province::NoteConvoyCountriesChanged();
  for (Country* c : CountryTable) {
    if (!c) continue;
    for (const ListNode<RegisteredObject*>* n = c->convoys.GetHead(); n; n = n->next) {
      auto* convoy = n->deleted ? nullptr : dynamic_cast<Convoy*>(n->value);
      if (!convoy) continue;
      for (const ListNode<uint32_t>* r = convoy->route.GetHead(); r; r = r->next)
        if (Province* p = r->deleted ? nullptr : GetProvince(r->value)) p->AddConvoy(convoy);
    }
  }
}

int32_t ReadWholeScenarioFile(ScenarioReader& reader) {
  // Every country looks for its own pictures: each folder is listed once for the whole game.
  platform::ListingScope listing;
  // Every relation names its country by tag; the table does not change while a file is read.
  const CountryTagIndex tags;
  ForgetSavedAuthorityRandom();
  for (;;) {
    const int32_t r = ReadScenarioFile(reader);
    if (r == -1) {
      ReadConvoys();
      RestoreSavedAuthorityRandom();
      return 0;
    }
    if (r == -2) {
      DebugTrace("got a parsing error at line %d\n", reader.file ? static_cast<int>(reader.file->line + 1) : 0);
      return -2;
    }
  }
}

int32_t ReadScenarioPreview(ScenarioReader& reader) {
  int32_t r = 0;
  for (int i = 0; i < 3; ++i) {
    // Only the entries a list shows: a world section read here would be read again by
    // the game (its objects registered twice).
    if (reader.file) {
      const uint32_t next = reader.file->Peek().id;
      if (next != KW_name && next != KW_panel && next != KW_saved && next != KW_header) return -1;
    }
    r = ReadScenarioFile(reader);
  }
  return r;
}

void ReadGameLoadTables() {
  LoadDifficultyTable();
  LoadIdeologyMatrix();
  ReadBuildingCosts();
  LoadConvoyCosts();
  LoadDiplomaticActionCosts();
  LoadSpyActionCosts();
  if (TheGlobals) {
    TheGlobals->ReadResourceValues();
    TheGlobals->ReadMiscFile();
  }
}

int32_t ReadGameFile(ScenarioReader& reader) {
  // A saved game's rules block sets them again; convoy keeps its value.
  ResetGameRules();
  ReadGameLoadTables();
  return ReadWholeScenarioFile(reader);
}
