#include "shell/StartUp.h"

#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/File.h"
#include "core/KeywordTable.h"
#include "core/Log.h"
#include "engine/PriorityList.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/TrigTables.h"
#include "engine/CImage.h"
#include "engine/CImageBase.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/Palette.h"
#include "engine/SoundInterface.h"
#include "engine/VideoPlayer.h"
#include "events/GameTimer.h"
#include "events/TrafficStatistics.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Process.h"
#include "shell/AppWindow.h"
#include "shell/DateText.h"
#include "shell/FrontEndManager.h"
#include "shell/IntroFilms.h"
#include "shell/LoadingWindow.h"
#include "shell/MainLoop.h"
#include "shell/MainWindow.h"
#include "shell/Seams.h"
#include "shell/VersionBlock.h"
#include "ui/GameScreen.h"
#include "core/UserSettings.h"

namespace {

struct SoundEffect {
  const char* file;
  bool multiCopy;
};
// The effects by id; the ids are what every sound-playing caller passes.
constexpr SoundEffect kSoundEffects[34] = {
    {"sfx\\wave\\CBA1.wav", true},   {"sfx\\wave\\CBA2.wav", true},   {"sfx\\wave\\CBA3.wav", true},
    {"sfx\\wave\\CGFB1.wav", true},  {"sfx\\wave\\CGFB2.wav", true},  {"sfx\\wave\\CGFB3.wav", true},
    {"sfx\\wave\\CGFI1.wav", true},  {"sfx\\wave\\CGFI2.wav", true},  {"sfx\\wave\\CGFI3.wav", true},
    {"sfx\\wave\\CGFP1.wav", true},  {"sfx\\wave\\CGFP2.wav", true},  {"sfx\\wave\\CGFP3.wav", true},
    {"sfx\\wave\\CGFT1.wav", false}, {"sfx\\wave\\CGFT2.wav", false}, {"sfx\\wave\\CNB1.wav", false},
    {"sfx\\wave\\CRI1.wav", false},  {"sfx\\wave\\CRTA.wav", false},  {"sfx\\wave\\CSA1.wav", false},
    {"sfx\\wave\\CSA2.wav", false},  {"sfx\\wave\\GBME.wav", false},  {"sfx\\wave\\GCMI.wav", false},
    {"sfx\\wave\\GEC1.wav", false},  {"sfx\\wave\\GFB1.wav", false},  {"sfx\\wave\\GMWO.wav", false},
    {"sfx\\wave\\GSB1.wav", false},  {"sfx\\wave\\GVC1.wav", false},  {"sfx\\wave\\UAFM1.wav", false},
    {"sfx\\wave\\UAFS1.wav", false}, {"sfx\\wave\\UAM1.wav", false},  {"sfx\\wave\\UAS1.wav", false},
    {"sfx\\wave\\UNM1.wav", false},  {"sfx\\wave\\UNS1.wav", false},  {"sfx\\wave\\UTFR.wav", false},
    {"sfx\\wave\\UUFB.wav", false},
};

// Opening for writing and closing at once leaves an empty file.
void EmptyFile(const char* name) { File file(name, "wb"); }

// Shows the start picture; several presents so that every buffer of the screen has it.
void ShowStartPicture() {
  CImage picture("gfx\\load_1024.bmp", kMemorySystem);
  for (int i = 0; i < 3; ++i) {
    picture.BlitAt(0, 0, Display::backBuffer);
    Display::Present();
  }
  SaveDebugLog("Loadimage!\r\n");
  for (int i = 0; i < 2; ++i) {
    picture.BlitAt(0, 0, Display::backBuffer);
    Display::Present();
  }
}

// Sets the loading window's percentage and text and draws it.
void ShowProgress(LoadingWindow& window, int32_t progress, const char* textKey) {
  window.progress = progress;
  window.SetText(GetText(textKey));
  window.Draw(0);
}

}  // namespace

bool RunIntroFilms(uint32_t pollMs, uint32_t timeoutMs) {
  // Only a player that is part of the data folder is ever started.
  auto player = platform::ResolveExisting(kIntroPlayer);
  if (!player) return false;
  std::vector<std::string> args;
  std::string word;
  for (const char* p = kIntroCommandLine;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) args.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  const int64_t process = platform::StartProcess(*player, args, platform::GetDataRoot());
  if (process == 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  uint32_t code = 0;
  while (platform::GetProcessExitCode(process, code) && code == platform::kStillActive) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // A player that never ends must not keep the game from starting.
      platform::TerminateProcess(process);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return true;
}

int WinMain(void* /*instance*/, void* /*previousInstance*/, const char* commandLine, int showCommand) {
  // Every return below leaves the seams removed again.
  struct SeamsScope {
    SeamsScope() { InstallSeams(); }
    ~SeamsScope() { RemoveSeams(); }
  } seams;
  // 1: command line.
  if (!ParseCommandLine(commandLine, showCommand))
    std::fprintf(stderr, "Qor2: the mod folder name is too long; no mod folder is used.\n");
  // 2: the date formats until the language texts are in.
  CopyString("M D, Y", DateFormat);
  CopyString("H:00 M D, Y", TimeFormat);
  // 3: the map data must be of this version.
  if (!CheckMapDataVersion()) {
    platform::ShowMessageBox("Valdrake 2 Beta", "Please install the latest milestone.");
    // Not a clean run: the caller must see the failure.
    return 1;
  }
  // 4.
  EmptyFile("scenarios\\save games\\temp.txt");
  EmptyFile("gfx\\skins\\qel\\temp.txt");
  // 5, 6.
  SetStartupDefaults();
  const uint32_t language = ReadSettingsFile();
  // 7. PENDING(countries): LoadCountryColours.
  // 8.
  ComputeDataChecksum();
  // 9: NetlogMutex is a program-wide object.
  // 10.
  EmptyFile("savedebug.txt");
  EmptyFile("invasions.txt");
  EmptyFile("history.txt");
  // 11. PENDING(user settings): load config.kq into the record.
  TheUserSettings = new UserSettings;
  // 12. PENDING(engine): BuildBlendTables.
  InitTrigTables();
  // 13.
  if (!TheTextDatabase.LoadAll(language)) ReportCriticalError("TextDB Error");
  // 14.
  CopyString(GetText("DATE"), DateFormat);
  CopyString(GetText("TIME"), TimeFormat);
  // 15. PENDING(map, rules): LoadTerrainTypes, LoadRandomLeaders, LoadUnitNames.
  BuildKeywordIndex();
  // 16.
  MainMessage = {};
  // 17.
  if (!CreateMainWindow()) return 0;
  // 19. PENDING: FindCdDrive.
  Display::Init(false);
  TheVideoPlayer = new VideoPlayer;
  TheInputHandler = new InputHandler;
  // 20.
  RunIntroFilms(kIntroPollMs, kIntroTimeoutMs);
  // 21.
  SaveDebugLog("About to Initialize video!\r\n");
  if (!Display::SetMode(static_cast<int32_t>(ScreenWidth), static_cast<int32_t>(ScreenHeight), 16,
                        WindowedFlag != 0)) {
    SaveDebugLog("Failed to initialize video.\r\n");
    ReportCriticalError("Fatal error: Could not initialize Video!\n");
    ShutdownGame();
    ReleaseMainWindow();
    return 0;
  }
  SaveDebugLog("Video Initialized!\r\n");
  // 22: our window's inside is the picture, so the present rectangle is the picture.
  if (WindowedFlag) {
    SaveDebugLog("Set windorect!\r\n");
    Display::SetPresentRect(Rect{0, 0, static_cast<int32_t>(ScreenWidth), static_cast<int32_t>(ScreenHeight)});
    SaveDebugLog("Windorect set!\r\n");
  }
  // 23.
  Display::backBuffer->Fill(0);
  SaveDebugLog("Backbuffer cleared\r\n");
  // 24, 25. PENDING(military): LoadBattleProgressBitmaps.
  LoadStartupFonts();
  SaveDebugLog("Fonts Initialized!\r\n");
  // 26.
  ShowStartPicture();
  SaveDebugLog("Loadimage used!\r\n");
  // 27. PENDING(rules): SessionReceiver.
  auto loadingWindow = std::make_unique<LoadingWindow>();
  LoadingWindow& loading = *loadingWindow;
  loading.Open();
  ShowProgress(loading, 10, "INIT_SOUND");
  // PENDING(network): VoiceCapture. PENDING(user settings): the effects volume.
  SaveDebugLog("Starting to Initialize sound!\r\n");
  CreateSoundDevice();
  for (int id = 0; id < 34; ++id) TheSoundInterface->Load(id, kSoundEffects[id].file, kSoundEffects[id].multiCopy);
  StartMusic();
  SaveDebugLog("Sound fully initialized!\r\n");
  // 28. PENDING(network): NetworkOwner.
  SaveDebugLog("Network initialized!\r\n");
  // 29.
  ShowProgress(loading, 40, "INIT_INTERFACE");
  GetPalette("arrows.act");
  GetPalette("statusbar.act");
  GetPalette("blob.bmp");
  GetPalette("cred_backgroundpic_palette.bmp");
  SaveDebugLog("MainPalettes initialized!\r\n");
  // PENDING(widgets): LoadListBitmaps.
  // 30.
  ShowProgress(loading, 42, "INIT_INTERFACE");
  // PENDING: BuildCounterColours, ResetPlayerTable, the MapView, GameSpeedControl.
  CreateScreenSpans();
  CreateDialogFrameSets();
  // The generic buttons' piece sets, loaded once at program start.
  CreateGenericButtonPieces();
  AnimationList = new PriorityList;
  TheGameScreen = new GameScreen;
  ActiveCursorIndex = AddCursorImage("gfx\\interface\\cursor_active.bmp");
  SetCursorImage(ActiveCursorIndex);
  SaveDebugLog("Core GFX initialized!\r\n");
  // 31.
  if (!GameTimer::Create(15)) ReportCriticalError("Fatal error: Could not initialize timer! ");
  // 32. PENDING(map): Map::Load.
  ShowProgress(loading, 45, "INIT_GAMEMAP_SPRITES");
  SaveDebugLog("Initialising Map!\r\n");
  SaveDebugLog("Map okay.\r\n");
  // 33. PENDING(database): LoadDatabase.
  ShowProgress(loading, 95, "INIT_GLOBALS");
  // 34.
  ShowProgress(loading, 98, "INIT_GLOBALS");
  TheFrontEndManager = new FrontEndManager;
  TheFrontEndManager->SetScreen(0);
  loadingWindow.reset();
  // 35.
  const int result = RunMainLoop();
  ReleaseMainWindow();
  return result;
}
