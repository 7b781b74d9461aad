/*
 * Runs the front end as a chain of screens of which one at a time is current. Update hands events
 * to it; once it answers 1, its results are read, the screen is deleted and its successor is built
 * by id. Going forward puts the finished screen's id on a bounded back stack, going back takes the
 * newest id off again. Starting a game builds no successor: the chosen path and seed stay behind
 * in the manager and active stays 0. Everything needed from a screen must be read before
 * CloseScreen deletes it.
 */
#include "shell/FrontEndManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/MessageDialog.h"
#include "shell/ClientSetupScreen.h"
#include "shell/ConnectionScreens.h"
#include "shell/CreditsScreen.h"
#include "shell/EndGameScreens.h"
#include "shell/FrontEndScreen.h"
#include "shell/HostSetupScreen.h"
#include "shell/LobbyScreen.h"
#include "shell/MainMenuScreen.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "shell/TutorialChapterScreen.h"
#include "ui/GameScreen.h"

FrontEndManager* TheFrontEndManager = nullptr;

namespace {

constexpr const char* kFrontEndBackground = "GFX\\interface\\frontend\\bg_frontend.bmp";
constexpr const char* kTutorialBackground = "GFX\\interface\\frontend\\bg_tutorial.bmp";
constexpr int32_t kLobbyFailureDelay = 666;

}  // namespace

// Unsigned multiplication wraps modulo 2^32, so a large product is no error: 3000000000 times 2
// goes on as 1705032704.
uint32_t SeedFromTime(const SystemTimeFields& t) {
  const uint16_t fields[] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
  uint32_t seed = 1;
  for (uint16_t f : fields) seed *= f == 0 ? 1u : f;
  return seed;
}

SystemTimeFields CurrentUtcTime() {
  using namespace std::chrono;
  // All fields come from this one reading; separate readings could straddle midnight and pair the
  // old day with the new hour.
  const auto now = system_clock::now();
  const auto today = floor<days>(now);
  const year_month_day date{today};
  const hh_mm_ss<milliseconds> time{floor<milliseconds>(now - today)};
  SystemTimeFields t;
  t.year = static_cast<uint16_t>(static_cast<int>(date.year()));
  t.month = static_cast<uint16_t>(static_cast<unsigned>(date.month()));
  // c_encoding counts from Sunday as 0 to Saturday as 6.
  t.dayOfWeek = static_cast<uint16_t>(weekday{today}.c_encoding());
  t.day = static_cast<uint16_t>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<uint16_t>(time.hours().count());
  t.minute = static_cast<uint16_t>(time.minutes().count());
  t.second = static_cast<uint16_t>(time.seconds().count());
  t.milliseconds = static_cast<uint16_t>(time.subseconds().count());
  return t;
}

FrontEndManager::FrontEndManager() { SetName("d"); }

FrontEndManager::~FrontEndManager() { CloseScreen(); }

void FrontEndManager::ChooseSeed() { chosenSeed = SeedFromTime(CurrentUtcTime()); }

void FrontEndManager::PushHistory(int32_t id) {
  // A full stack forgets its oldest screen.
  if (historyDepth >= kHistorySize) {
    // The ranges overlap, hence memmove. With ten ids stored, entries 1..9 move to 0..8, the depth
    // becomes 9 and the new id lands in slot 9.
    std::memmove(history, history + 1, sizeof history - sizeof history[0]);
    historyDepth = kHistorySize - 1;
  }
  history[historyDepth++] = static_cast<uint32_t>(id);
}

int32_t FrontEndManager::PopHistory() {
  // With nothing to go back to, the main menu is the way back.
  if (historyDepth == 0) return kMainMenuScreenId;
  return static_cast<int32_t>(history[--historyDepth]);
}

void FrontEndManager::CloseScreen() {
  delete currentScreen;
  // Both pointers are cleared after their delete, so a second call, such as the destructor's after
  // Shutdown, does nothing.
  currentScreen = nullptr;
  // The set-up screen has told the screen it was handed that it is done with it.
  delete handedOverScreen;
  handedOverScreen = nullptr;
}

// Unlike the main menu case of SetScreen, this leaves the back stack alone.
void FrontEndManager::OpenMainMenuInstead() {
  try {
    currentScreen = new MainMenuScreen(kStartBackground);
  } catch (const std::bad_alloc&) {
    currentScreen = nullptr;
  }
  active = 1;
}

void FrontEndManager::ShowLobbyFailure() {
  // The game screen owns and frees its windows; without one nobody could show it.
  if (!TheGameScreen) return;
  new MessageDialog(GetText("GL_NAME"), GetText("GL_NO_NAME_SERVER"), kLobbyFailureDelay);
}

void FrontEndManager::SetScreen(int32_t id) {
  // The seed is drawn on entering these screens, not at the start of the game; the others keep the
  // seed drawn before.
  if (id == 2 || id == 7) ChooseSeed();
  try {
    switch (id) {
      case kMainMenuScreenId:
        // This also drops the id that Update pushed just before, so nothing leads back from the
        // main menu.
        historyDepth = 0;
        currentScreen = new MainMenuScreen(kStartBackground);
        break;
      case kCreditsScreenId:
        currentScreen = new CreditsScreen(kStartBackground);
        break;
      case SinglePlayerSetupScreen::kScreenId:
        currentScreen = new SinglePlayerSetupScreen(kFrontEndBackground);
        break;
      case kConnectionScreenId:
        currentScreen = new ConnectionScreen(kStartBackground);
        break;
      case kGameChoiceScreenId:
        currentScreen = new GameChoiceScreen(kStartBackground);
        break;
      case kAddressScreenId:
        currentScreen = new AddressScreen(kStartBackground);
        break;
      case ClientSetupScreen::kScreenId:
        currentScreen = new ClientSetupScreen(kFrontEndBackground, nullptr);
        break;
      case HostSetupScreen::kScreenId:
        currentScreen = new HostSetupScreen(kFrontEndBackground, nullptr);
        break;
      case EndOfGameSummaryScreen::kScreenId:
        currentScreen = new EndOfGameSummaryScreen(kStartBackground);
        break;
      case EndOfGameScreen::kScreenId:
        currentScreen = new EndOfGameScreen(kStartBackground);
        break;
      case TutorialChapterScreen::kScreenId:
        currentScreen = new TutorialChapterScreen(kTutorialBackground);
        break;
      case kLobbyScreenId:
        currentScreen = new LobbyScreen(LobbyScreen::kBackground);
        break;
      default:
        // Returns before active is set: when Update has just closed the old screen, the manager
        // stays inactive and without a screen.
        return;
    }
  } catch (const std::bad_alloc&) {
    // A constructor that throws never reaches the assignment, and new has already released the
    // memory, so there is nothing to delete here.
    if (id == kLobbyScreenId) {
      // A lobby that cannot be built fails as one whose server cannot be reached; the back
      // stack stays as it was.
      currentScreen = nullptr;
      ShowLobbyFailure();
      OpenMainMenuInstead();
      return;
    }
    // The front end stays open without a screen.
    currentScreen = nullptr;
  }
  active = 1;
}

void FrontEndManager::SetScreenWithOwner(int32_t id, NamedObject* owner) {
  if (id != ClientSetupScreen::kScreenId && id != HostSetupScreen::kScreenId) return;
  if (id == HostSetupScreen::kScreenId) ChooseSeed();
  // The screen open until now is neither deleted nor remembered; when it is the owner, it
  // lives on behind the set-up screen and goes with it.
  if (owner && owner == currentScreen) {
    // An owner kept from an earlier hand-over goes first; overwriting the pointer would leak it.
    delete handedOverScreen;
    handedOverScreen = currentScreen;
  }
  try {
    if (id == HostSetupScreen::kScreenId)
      currentScreen = new HostSetupScreen(kFrontEndBackground, owner);
    else
      currentScreen = new ClientSetupScreen(kFrontEndBackground, owner);
  } catch (const std::bad_alloc&) {
    currentScreen = nullptr;
  }
  // The back stack was not touched, so going back from the set-up screen opens whatever id was on
  // top before.
  active = 1;
}

int FrontEndManager::Update(CKQEvent* event) {
  if (!currentScreen) return 0;
  const int result = currentScreen->Update(event);
  if (result != 1) return result;
  // The name typed on the connection screen is known before the next screen asks for it.
  auto* connection = dynamic_cast<ConnectionScreen*>(currentScreen);
  if (connection && TheUserSettings) {
    TheUserSettings->SetPlayerName(connection->playerName);
    TheUserSettings->Save();
  }
  if (currentScreen->forward) {
    const int32_t next = currentScreen->GetNextScreen();
    if (next != kStartGameScreenId) {
      // The id has to be read while the screen still exists. From the main menu to the credits
      // this pushes 0, and going back pops 0 again.
      PushHistory(currentScreen->GetScreenId());
      active = 0;
      CloseScreen();
      SetScreen(next);
      return 3;
    }
    // The path is copied before CloseScreen deletes the screen that supplies it; snprintf cuts it
    // to 319 characters and always terminates it.
    std::snprintf(chosenPath, sizeof chosenPath, "%s", currentScreen->GetScenarioPath());
    historyDepth = 0;
    active = 0;
    CloseScreen();
    if (TheUserSettings) TheUserSettings->Save();
    return 3;
  }
  // The screen being left is not pushed, so a step back cannot be undone by another one.
  active = 0;
  CloseScreen();
  SetScreen(PopHistory());
  if (TheUserSettings) TheUserSettings->Save();
  return 3;
}

int FrontEndManager::Draw(uint32_t arg) {
  if (currentScreen) currentScreen->Draw(arg);
  return 0;
}

void FrontEndManager::Shutdown() {
  active = 0;
  CloseScreen();
}
