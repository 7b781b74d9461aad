#include "shell/StartUp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/DataPath.h"
#include "core/File.h"
#include "core/KeywordTable.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/TrigTables.h"
#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "engine/CImage.h"
#include "engine/CImageBase.h"
#include "engine/Display.h"
#include "engine/FileReadAhead.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/SoundInterface.h"
#include "engine/VideoPlayer.h"
#include "events/TrafficStatistics.h"
#include "military/ProgressBarSprite.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Process.h"
#include "platform/ProcessMemory.h"
#include "platform/VideoStart.h"
#include "rules/RandomLeaders.h"
#include "rules/UnitNames.h"
#include "shell/DateText.h"
#include "shell/FrontEndManager.h"
#include "shell/IntroFilms.h"
#include "shell/LoadingWindow.h"
#include "shell/MainLoop.h"
#include "shell/MainWindow.h"
#include "shell/NetTestMode.h"
#include "shell/Seams.h"
#include "shell/Services.h"
#include "shell/VersionBlock.h"
#include "world/Map.h"
#include "world/MapPreload.h"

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

constexpr const char* kStartPicture = "gfx\\load_1024.bmp";

// Opening for writing and closing at once leaves an empty file.
void EmptyFile(const char* name) { File file(name, "wb"); }

// Shows the start picture; several presents so that every buffer of the screen has it.
void ShowStartPicture() {
  CImage picture(kStartPicture, kMemorySystem);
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

// What the start-up loads after the window is made, in the order it loads it.
std::vector<std::string> FilesReadAhead() {
  std::vector<std::string> names{kStartPicture};
  for (const SoundEffect& effect : kSoundEffects) names.emplace_back(effect.file);
  for (std::string& picture : MapPreload::PicturesReadAhead()) names.push_back(std::move(picture));
  names.emplace_back(kStartBackground);
  return names;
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

namespace {

// What a worker does beside the first steps: the memory the window's buffers take is backed
// ahead, the start-up fonts are decoded, the script files' keyword index is made, and the
// version text is summed from its files. Joined at the latest when it goes out of scope.
class StartUpSideWork {
 public:
  StartUpSideWork()
      : worker_([this] {
          platform::PrefaultStartUpMemory();
          // Reports nothing: the fonts' step does.
          fonts_.set_value(DecodeStartupFonts());
          // Needs nothing of the steps and shows nothing; a script file read before it is
          // made waits for it or makes it.
          BuildKeywordIndex();
          ComputeDataChecksum();
        }) {}
  ~StartUpSideWork() { Join(); }
  StartUpSideWork(const StartUpSideWork&) = delete;
  StartUpSideWork& operator=(const StartUpSideWork&) = delete;
  void Join() {
    if (worker_.joinable()) worker_.join();
  }
  // Once: waits for the fonts if the worker is still at them.
  std::vector<DecodedFont> TakeFonts() { return fontsReady_.get(); }

 private:
  std::promise<std::vector<DecodedFont>> fonts_;
  std::future<std::vector<DecodedFont>> fontsReady_ = fonts_.get_future();
  std::thread worker_;  // last: started once the members above exist
};

// The language texts, read on a worker beside the first steps, none of which reads a text. The
// tables are found and read at once; walking them waits for the language from the settings. The
// prompts of faulty tables are kept for Finish. Joined at the latest when it goes out of scope.
class TextLoad {
 public:
  TextLoad()
      : worker_([this, language = language_.get_future()]() mutable {
          TextDatabase::FindTables(tables_);
          const int64_t chosen = language.get();
          if (chosen >= 0)
            loaded_ = TheTextDatabase.ReadTables(tables_, static_cast<uint32_t>(chosen), &prompts_);
          // Finish goes on from here, without waiting for the thread's own end (its stack handed
          // back, which waits for any change to the address space elsewhere).
          done_.set_value();
        }) {}
  ~TextLoad() {
    GiveLanguage(-1);
    if (worker_.joinable()) worker_.join();
  }
  TextLoad(const TextLoad&) = delete;
  TextLoad& operator=(const TextLoad&) = delete;

  void SetLanguage(uint32_t language) { GiveLanguage(language); }

  // Once: waits for the worker, then shows the kept prompts and sets what a load sets outside
  // the database. False when the main table is missing or holds no text.
  bool Finish(uint32_t language) {
    if (finished_) return loaded_;
    finished_ = true;
    SetLanguage(language);
    workDone_.wait();
    for (const std::string& prompt : prompts_) ReportCriticalError("%s", prompt.c_str());
    prompts_.clear();
    TheTextDatabase.FinishLoad(language);
    return loaded_;
  }
  bool Finished() const { return finished_; }

 private:
  void GiveLanguage(int64_t language) {
    if (languageGiven_) return;
    languageGiven_ = true;
    language_.set_value(language);
  }

  // The worker's own until it is done.
  TextDatabase::FoundTables tables_;
  std::vector<std::string> prompts_;
  bool loaded_ = false;
  // The main thread's.
  std::promise<int64_t> language_;
  bool languageGiven_ = false;
  bool finished_ = false;
  std::promise<void> done_;
  std::future<void> workDone_ = done_.get_future();
  std::thread worker_;  // last: started once the members above exist
};

// Until it goes out of scope, a prompt on this thread first runs the work given.
class BeforeNextPromptScope {
 public:
  explicit BeforeNextPromptScope(std::function<void()> work) { SetBeforeNextPrompt(std::move(work)); }
  ~BeforeNextPromptScope() { SetBeforeNextPrompt({}); }
  BeforeNextPromptScope(const BeforeNextPromptScope&) = delete;
  BeforeNextPromptScope& operator=(const BeforeNextPromptScope&) = delete;
};

// The start-up's steps, in the order WinMain takes them.

void ReadCommandLine(const char* commandLine, int showCommand) {
  if (!ParseCommandLine(commandLine, showCommand))
    std::fprintf(stderr, "Qor2: the mod folder name is too long; no mod folder is used.\n");
}

// Until the language texts are in.
void SetFallbackDateFormats() {
  CopyString("M D, Y", DateFormat);
  CopyString("H:00 M D, Y", TimeFormat);
}

// False, after telling the user, when the map data is not of this version.
bool MapDataIsCurrent() {
  if (CheckMapDataVersion()) return true;
  platform::ShowMessageBox("Valdrake 2 Beta", "Please install the latest milestone.");
  return false;
}

void EmptyTempFiles() {
  EmptyFile("scenarios\\save games\\temp.txt");
  EmptyFile("gfx\\skins\\qel\\temp.txt");
}

// Returns the language index.
uint32_t ReadSettings() {
  SetStartupDefaults();
  return ReadSettingsFile();
}

void EmptyLogFiles() {
  EmptyFile("savedebug.txt");
  EmptyFile("invasions.txt");
  EmptyFile("history.txt");
}

void StartUserSettings() {
  StartService(Service::kUserSettings);
  if (TheUserSettings) TheUserSettings->Load();
}

// The blitters compute their blends per pixel: they need no tables.
void BuildLookupTables() { InitTrigTables(); }

// The texts of the language, then the date formats they give. Once.
void LoadTexts(TextLoad& load, uint32_t language) {
  if (load.Finished()) return;
  // The prompt names the table: without it every text of the game reads the same.
  if (!load.Finish(language))
    ReportCriticalError("TextDB Error: %s is missing or holds no text", TheTextDatabase.FailedFile());
  CopyString(GetText("DATE"), DateFormat);
  CopyString(GetText("TIME"), TimeFormat);
}

// What the script files are read with, before the first of them; the unit names come once the
// texts are in, as the letters they keep depend on the language; the keyword index is the side
// worker's.
void LoadScriptNames() {
  LoadTerrainTypes();
  LoadRandomLeaderNames();
}

// False when the video player could not be made.
// No drive is looked for: the game plays no audio tracks from a disc.
bool StartDisplay() {
  StartService(Service::kPalettes);
  StartService(Service::kDisplay);
  if (!StartService(Service::kVideoPlayer)) return false;
  StartService(Service::kInputHandler);
  return true;
}

bool SetVideoMode() {
  SaveDebugLog("About to Initialize video!\r\n");
  if (!Display::SetMode(static_cast<int32_t>(ScreenWidth), static_cast<int32_t>(ScreenHeight), 16,
                        WindowedFlag != 0)) {
    SaveDebugLog("Failed to initialize video.\r\n");
    ReportCriticalError("Fatal error: Could not initialize Video!\n");
    return false;
  }
  SaveDebugLog("Video Initialized!\r\n");
  return true;
}

// Our window's inside is the picture, so the present rectangle is the picture.
void FitPresentRectToWindow() {
  if (WindowedFlag) {
    SaveDebugLog("Set windorect!\r\n");
    Display::SetPresentRect(Rect{0, 0, static_cast<int32_t>(ScreenWidth), static_cast<int32_t>(ScreenHeight)});
    SaveDebugLog("Windorect set!\r\n");
  }
}

void ClearBackBuffer() {
  Display::backBuffer->Fill(0);
  SaveDebugLog("Backbuffer cleared\r\n");
}

void LoadFonts(StartUpSideWork& sideWork) {
  StartService(Service::kBattleProgressBitmaps);
  OfferStartupFonts(sideWork.TakeFonts());
  StartService(Service::kFonts);
  // Not taken when the fonts were in already.
  OfferStartupFonts({});
  StartService(Service::kBattleHistory);
  SaveDebugLog("Fonts Initialized!\r\n");
}

std::unique_ptr<LoadingWindow> OpenLoadingWindow() {
  StartService(Service::kSessionReceiver);
  auto loading = std::make_unique<LoadingWindow>();
  loading->Open();
  return loading;
}

void StartSound(LoadingWindow& loading) {
  ShowProgress(loading, 10, "INIT_SOUND");
  // No voice capture: nothing in the game records or plays a voice.
  SaveDebugLog("Starting to Initialize sound!\r\n");
  StartService(Service::kSoundDevice);
  for (int id = 0; id < 34; ++id) TheSoundInterface->Load(id, kSoundEffects[id].file, kSoundEffects[id].multiCopy);
  // The effects sound at the volume the player saved.
  if (TheUserSettings) TheSoundInterface->SetMasterVolume(std::clamp(TheUserSettings->effectsVolume, 0, 100));
  StartService(Service::kMusic);
  SaveDebugLog("Sound fully initialized!\r\n");
}

void StartNetwork() {
  StartService(Service::kNetworkOwner);
  SaveDebugLog("Network initialized!\r\n");
}

void LoadMainPalettes(LoadingWindow& loading) {
  ShowProgress(loading, 40, "INIT_INTERFACE");
  GetPalette("arrows.act");
  GetPalette("statusbar.act");
  ProgressBarSprite::InitPalette();
  GetPalette("blob.bmp");
  GetPalette("cred_backgroundpic_palette.bmp");
  SaveDebugLog("MainPalettes initialized!\r\n");
  // The generic buttons' and lists' piece sets "tb" and "tbsmall", loaded once at program start.
  StartService(Service::kButtonPieces);
}

void CreateCoreGraphics(LoadingWindow& loading) {
  ShowProgress(loading, 42, "INIT_INTERFACE");
  // The counters take their colours from their owners' counter palettes; the map view is made
  // with the map, which it draws.
  ResetPlayerTable();
  StartService(Service::kScreenSpans);
  StartService(Service::kDialogFrameSets);
  StartService(Service::kAnimationList);
  // The info markers' list, drawn at priority 3000 from here on.
  StartService(Service::kGameSpeedControl);
  StartService(Service::kGameScreen);
  ActiveCursorIndex = AddCursorImage("gfx\\interface\\cursor_active.bmp");
  SetCursorImage(ActiveCursorIndex);
  SaveDebugLog("Core GFX initialized!\r\n");
}

// The intro film, once, onto the screen until it ends or a click or Escape stops it; a data
// folder without it goes straight on. It plays before the timer exists, so the input that
// stops it reaches no screen behind it.
void PlayIntroFilm() {
  if (TheVideoPlayer && DataFileExists(kIntroFilm)) TheVideoPlayer->PlayVideo(kIntroFilm, true);
}

void StartGameTimer() {
  if (!StartService(Service::kGameTimer)) ReportCriticalError("Fatal error: Could not initialize timer! ");
}

void LoadGameMap(LoadingWindow& loading) {
  ShowProgress(loading, 45, "INIT_GAMEMAP_SPRITES");
  SaveDebugLog("Initialising Map!\r\n");
  if (!StartService(Service::kMap) || !TheMap->Load()) SaveDebugLog("MainInit failed!\r\n");
  SaveDebugLog("Map okay.\r\n");
}

void LoadGameDatabase(LoadingWindow& loading) {
  StartService(Service::kGlobals);
  TheGlobals->LoadDatabase();
  ShowProgress(loading, 95, "INIT_GLOBALS");
}

void StartFrontEnd(LoadingWindow& loading) {
  ShowProgress(loading, 98, "INIT_GLOBALS");
  StartService(Service::kFrontEndManager);
  TheFrontEndManager->SetScreen(0);
}

}  // namespace

int WinMain(void* /*instance*/, void* /*previousInstance*/, const char* commandLine, int showCommand) {
  platform::PrepareProcessMemory();
  // Every return below leaves the seams removed again.
  struct SeamsScope {
    SeamsScope() { InstallSeams(); }
    ~SeamsScope() { RemoveSeams(); }
  } seams;
  ReadCommandLine(commandLine, showCommand);
  ReadNetTestMode();
  SetFallbackDateFormats();
  // Not a clean run: the caller must see the failure.
  if (!MapDataIsCurrent()) return 1;
  // The window's video on an X display, on a thread of its own beside the steps below, and the
  // window too, made hidden there, of the size the settings start with (remade in its place when
  // they change it). Shown in its place below, after the texts' prompts. A return below before
  // the window stops it again.
  platform::StartVideoEarly(
      [width = ScreenWidth, height = ScreenHeight] { MakeMainWindowAhead(width, height); });
  struct EarlyVideoScope {
    ~EarlyVideoScope() { platform::EndEarlyVideo(); }
  } earlyVideo;
  // First of the workers: its tables are found before the others fill the path resolver and
  // the address space, and its start does not wait for their mappings.
  TextLoad texts;
  const MapPreload mapPreload;  // the map's large files are read and checked meanwhile
  // Started with the map's workers: a thread started earlier would slow the steps before. Nothing
  // reads the version text before the network starts.
  StartUpSideWork sideWork;
  EmptyTempFiles();
  const uint32_t language = ReadSettings();
  texts.SetLanguage(language);
  LoadCountryColours();
  EmptyLogFiles();
  StartUserSettings();
  BuildLookupTables();
  // The texts are due from here on, so a prompt of the steps below shows theirs first, and
  // they are in before the first step that reads one.
  {
    const BeforeNextPromptScope textsFirst([&texts, language] { LoadTexts(texts, language); });
    LoadScriptNames();
  }
  // The whole-screen pictures and the effects are read while the window is made; the steps
  // that use them still check them. Every return below stops the reading.
  StartFileReadAhead(FilesReadAhead());
  struct ReadAheadScope {
    ~ReadAheadScope() { EndFileReadAhead(); }
  } readAhead;
  LoadTexts(texts, language);
  LoadUnitNames();
  MainMessage = {};
  // A failed step frees what start-up has made so far, and the caller sees the failure.
  if (!CreateMainWindow()) {
    ShutdownServices();
    return 1;
  }
  if (!StartDisplay()) {
    ShutdownServices();
    ReleaseMainWindow();
    return 1;
  }
  RunIntroFilms(kIntroPollMs, kIntroTimeoutMs);
  if (!SetVideoMode()) {
    ShutdownServices();
    ReleaseMainWindow();
    return 1;
  }
  FitPresentRectToWindow();
  ClearBackBuffer();
  LoadFonts(sideWork);
  ShowStartPicture();
  SaveDebugLog("Loadimage used!\r\n");
  std::unique_ptr<LoadingWindow> loading = OpenLoadingWindow();
  StartSound(*loading);
  sideWork.Join();
  StartNetwork();
  LoadMainPalettes(*loading);
  CreateCoreGraphics(*loading);
  PlayIntroFilm();
  StartGameTimer();
  LoadGameMap(*loading);
  LoadGameDatabase(*loading);
  StartFrontEnd(*loading);
  EndFileReadAhead();
  loading.reset();
  StartNetTestMode();
  const int result = RunMainLoop();
  EndNetTestMode();
  ReleaseMainWindow();
  return result;
}
