#include "shell/GameSession.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "data/ScenarioHeader.h"
#include "events/CKQEvent.h"
#include "events/ConsoleSwitches.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "scenario/SaveGameWriter.h"
#include "world/UnitSprite.h"

GameSession* TheGameSession = nullptr;
char ScenarioName[256] = {};

namespace {

constexpr char kScenarioFolder[] = "scenarios";
constexpr char kTutorialFolder[] = "tutorial";

std::string WithoutWildcards(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p)
    if (*p != '+' && *p != '?' && *p != '*') out += *p;
  return out;
}

// Starts with the folder's name and a separator, in any letter case.
bool StartsInFolder(const std::string& path, const char* name) {
  const size_t folder = std::strlen(name);
  if (path.size() <= folder + 1) return false;
  for (size_t i = 0; i < folder; ++i)
    if (std::tolower(static_cast<unsigned char>(path[i])) != name[i]) return false;
  return path[folder] == '\\' || path[folder] == '/';
}

// Inside the scenarios folder (or the tutorial's chapters): it starts there, is not absolute
// and climbs out by no "..".
bool StaysInScenarios(const std::string& path) {
  size_t folder = 0;
  if (StartsInFolder(path, kScenarioFolder)) folder = sizeof kScenarioFolder - 1;
  else if (StartsInFolder(path, kTutorialFolder)) folder = sizeof kTutorialFolder - 1;
  else return false;
  size_t start = folder + 1;
  for (;;) {
    const size_t end = path.find_first_of("\\/", start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == ".." || part.find(':') != std::string::npos) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Into Path when it stays in the folder and fits with its terminator.
bool StorePath(char (&out)[GameSession::kPathSize], const std::string& path) {
  if (path.size() >= GameSession::kPathSize || !StaysInScenarios(path)) {
    SaveDebugLog("refused game file name '%.300s'\r\n", path.c_str());
    return false;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

GameSession::GameSession(const char* path, uint32_t seed) : Seed(seed) {
  // A faulty sprite set is refused before anything of the game is read.
  EnsureUnitSpriteSets();
  StorePath(Path, path ? path : "");
  Start();
}

GameSession::~GameSession() {
  if (loaded_) Cleanup();
}

ScriptBlockNode* GameSession::ToScriptNode() { return new ScriptBlockNode; }

void GameSession::Read(ScriptReader& /*reader*/) {}

int GameSession::HandleEvent(CKQEvent* event) {
  switch (event->GetType()) {
    case CKQEVT_GAME_END:
      gameOver = true;
      break;
    case CKQEVT_GAME_STARTED:
      started = true;
      // Seeing everything is for the set-up only: the game itself starts in its fog.
      ConsoleSwitches.noFog = 0;
      break;
    case CKQEVT_TIMER_DAY:
      // Machines that drift apart show it in their logs from the first day on.
      if (started && IsMultiplayerGame()) {
        const GameDate date = GetGameDate();
        SaveDebugLog("Game state checksum %d-%02d-%02d: %08x\n", date.year, date.month + 1, date.day + 1,
                     GameStateChecksum());
      }
      break;
    default:
      break;
  }
  return 0;
}

bool GameSession::SetName(const char* name) {
  const std::string path = WithoutWildcards(name);
  if (path.empty()) {
    Path[0] = '\0';
    return true;
  }
  return StorePath(Path, path);
}

bool GameSession::RequestLoad(const char* name, uint32_t newPlayerCountry, uint8_t readTempSaveFlag) {
  if (!StorePath(Path, WithoutWildcards((std::string(kScenarioFolder) + "\\" + (name ? name : "")).c_str())))
    return false;
  LoadPending = 1;
  ChangePlayerPending = 1;
  NewPlayerCountry = newPlayerCountry;
  ReadTempSave = readTempSaveFlag;
  return true;
}

int32_t ApplyEndDateChoice(int32_t choice) {
  static constexpr int32_t kYears[] = {1940, 1946, 1952, 1958, 1964};
  int32_t year = 0;
  if (choice >= 0 && choice <= 4)
    year = kYears[choice];
  else if (choice >= kYears[0] && choice <= 1964)
    year = choice;  // a scenario's end-date setting holds the year itself
  if (year) {
    GameLastYear = year;
    return year;
  }
  if (choice > 1964) GameLastYear = 1964;
  return 1965;
}

void ClearCountries() { ClearCountryTable(); }

bool SetScenarioName(const char* name) {
  const char* text = name ? name : "";
  CopyString(text, ScenarioName);
  return std::strlen(text) < sizeof ScenarioName;
}
