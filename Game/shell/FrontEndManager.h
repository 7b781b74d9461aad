#pragma once
// The front end: the screens shown before and between games. The manager holds at most
// one screen, builds the screen of an id, hands it events and draw calls, keeps a back
// stack of the screens passed through, and when a screen asks for the game leaves the
// chosen path and seed for the main loop.
#include <cstdint>

#include "engine/UIElement.h"
#include "events/SessionState.h"

// The main menu's background; the start-up reads it ahead.
inline constexpr const char* kStartBackground = "GFX\\interface\\frontend\\bg_start.bmp";

class CKQEvent;
class FrontEndScreen;
class NamedObject;

// The fields of a UTC clock reading that make up a game's seed.
struct SystemTimeFields {
  uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// Its active flag (set while a screen is open) is the one the session questions read.
class FrontEndManager : public UIElement, public FrontEndFacts {
 public:
  static constexpr uint32_t kHistorySize = 10;
  static constexpr uint32_t kChosenPathSize = 320;
  static constexpr uint32_t kInitialSeed = 4711;

  FrontEndManager();
  ~FrontEndManager() override;

  // Builds the screen of the id and makes it the current one; the caller has deleted the
  // previous one. Ids without a screen change nothing.
  void SetScreen(int32_t id);
  // Opens a multiplayer set-up screen (6 or 7) for an owner screen that stays alive.
  void SetScreenWithOwner(int32_t id, NamedObject* owner);
  // The event handler: 0 without a screen, else the screen's answer or 3.
  virtual int Update(CKQEvent* event);
  int Draw(uint32_t arg) override;
  // Closes the front end for good: deletes the screen.
  void Shutdown();

  FrontEndScreen* currentScreen = nullptr;
  uint32_t history[kHistorySize] = {};
  uint32_t historyDepth = 0;
  // The scenario or saved game to play, without extension; always terminated.
  char chosenPath[kChosenPathSize] = {};
  uint32_t chosenSeed = kInitialSeed;
  // The screen that handed itself to the set-up screen shown; deleted after it.
  FrontEndScreen* handedOverScreen = nullptr;

 private:
  void PushHistory(int32_t id);
  int32_t PopHistory();
  void CloseScreen();
  void OpenMainMenuInstead();
  void ShowLobbyFailure();
  void ChooseSeed();
};

// The seed of a game: the product of the eight clock fields in 32-bit arithmetic, a
// field of 0 counting as 1 so that the seed is not 0 on every Sunday or whole minute.
uint32_t SeedFromTime(const SystemTimeFields& time);
// The clock now, in UTC.
SystemTimeFields CurrentUtcTime();

extern FrontEndManager* TheFrontEndManager;
