// The session's loads and saves, and the pending requests of a frame.
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/OwningList.h"
#include "core/ScriptFile.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/ResearchProjects.h"
#include "data/Globals.h"
#include "scenario/SaveGameWriter.h"
#include "scenario/ScenarioReader.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "events/ConsoleSwitches.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "rules/SessionReceiver.h"
#include "shell/GameSession.h"
#include "ui/MessageLogWindow.h"
#include "ui/MoveOrderDialog.h"
#include "world/Map.h"

namespace {

int32_t (*g_saveWriter)(const char* path) = SaveGameFile;

// Widths other than 1280 and 1024 get the 800 picture: a back buffer 1600 wide is given
// gfx\load_800.bmp.
const char* LoadingPictureFor(int32_t width) {
  if (width == 1280) return "gfx\\load_1280.bmp";
  if (width == 1024) return "gfx\\load_1024.bmp";
  return "gfx\\load_800.bmp";
}

// The caller owns the picture. Without a back buffer there is nothing to draw on and the result is
// null.
std::unique_ptr<CImage> ShowLoadingPicture() {
  if (!Display::backBuffer) return nullptr;
  auto picture = std::make_unique<CImage>(LoadingPictureFor(Display::backBuffer->width), kMemorySystem);
  // Drawn and presented twice: where presenting flips between two buffers, one pass would leave
  // the old frame in the other.
  for (int i = 0; i < 2; ++i) {
    picture->BlitAt(0, 0, Display::backBuffer);
    Display::Present();
  }
  return picture;
}

// A save that failed must not pass for one that worked: the player is told, the log says which.
bool WritePendingSave(const char* path) {
  if (g_saveWriter(path) == 0) return true;
  SaveDebugLog("Saving the game to %s failed; the old file is kept.\r\n", path);
  ReportCriticalError("The game could not be saved to %s", path);
  return false;
}

}  // namespace

void SetPendingSaveWriter(int32_t (*writer)(const char* path)) { g_saveWriter = writer ? writer : SaveGameFile; }

void GameSession::Load(const char* path) {
  // A loaded game has no winner yet, whatever the last one had.
  WinnerId = kNullId;
  ConsoleSwitches.ResetForGame();
  if (TheMap) TheMap->ResetDefinition();
  delete TheMessageLogWindow;
  TheMessageLogWindow = new MessageLogWindow;
  delete CountryList;
  CountryList = new OwningList<Country>;
  ScriptFile file(path, "r");
  ScenarioReader reader(&file);
  ReadGameFile(reader);
  savedAuthorityRandom_ = RestoreSavedAuthorityRandom();
  if (ReadTempSave) {
    ScriptFile temp("temp.kqg", "r");
    ScenarioReader tempReader(&temp);
    ReadWholeScenarioFile(tempReader);
    ReadTempSave = 0;
  }
  CheckScenario();
  SyncArrivalDate = GameDate();
  if (TheGlobals && TheGlobals->techTeams.IsEmpty()) TheGlobals->LoadAllTechTeams();
  ResolveResearchTeams();
}

// Path keeps the new name even when the write fails, so a later pending save goes there too.
bool GameSession::Save(const char* path) {
  if (!SetName(path)) return false;
  return SaveGameFile(Path) == 0;
}

void GameSession::ProcessPending() {
  // Events still queued take effect before the game is written or torn down.
  if ((SavePending || LoadPending) && TheScheduler) TheScheduler->RunAll();
  if (SavePending) {
    if (TheGameTimer) TheGameTimer->Stop();
    // The saved game's header names this option file.
    if (WritePendingSave(Path)) {
      ++SavesWritten;
      if (TheUserSettings) TheUserSettings->SaveTo((std::string(Path) + ".cfg").c_str());
    }
    if (TheGameTimer) TheGameTimer->Resume();
  }
  // The load must follow the save, since Cleanup frees the game that the save writes.
  if (LoadPending) {
    std::unique_ptr<CImage> picture = ShowLoadingPicture();
    if (ChangePlayerPending) {
      // The value 1 marks the human player. With NewPlayerCountry out of range no entry holds it
      // afterwards.
      for (uint32_t& controller : CountryControllerTable)
        if (controller == 1) controller = 0;
      if (NewPlayerCountry < static_cast<uint32_t>(kCountryCount)) CountryControllerTable[NewPlayerCountry] = 1;
      // Written before Cleanup, while the old game still exists; Load reads it back because
      // ReadTempSave is still set.
      if (ReadTempSave && SaveTempFile() != 0) SaveDebugLog("Writing temp.kqg failed.\r\n");
    }
    Cleanup();
    // SetName and RequestLoad have left out '+', '?' and '*' already.
    Start();
  }
  // Cleared after a failed save as well, so a failure is not tried again on the next frame.
  SavePending = 0;
  LoadPending = 0;
  ChangePlayerPending = 0;
}
