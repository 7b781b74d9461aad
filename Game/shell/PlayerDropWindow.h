#pragma once
// The host's window while another player has not been heard from for too long: the lagging
// players, and save-and-quit, drop-and-continue (after a while, on the host only) or wait.
// The frame function makes it, feeds it the timer's ticks and forgets it when the lag ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Dialog.h"
#include "engine/Widget.h"

class Font;
class GenericButton;

class PlayerDropRow : public Widget {
 public:
  static constexpr int32_t kHeight = 32;
  PlayerDropRow(int32_t country, const char* playerName);
  // The mark right-aligned on x + 140, the name one font height lower at x + 56.
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }

  Font* font = nullptr;
  int32_t countryIndex = 0;
  std::string name;
  const char* mark = "!!!!!!";
};

class PlayerDropWindow : public Dialog {
 public:
  // A player is listed once its counter has reached this many ticks.
  static constexpr uint32_t kListedLag = 1000;
  // Ticks the window counts before the host may drop anyone.
  static constexpr uint32_t kDropDelay = 990;
  struct Lagging {
    uint32_t playerId = 0;
    std::string name;
    int32_t country = -1;
    bool dropFailed = false;  // the session could not drop the player
  };

  PlayerDropWindow();
  ~PlayerDropWindow() override;

  // Lists the lagging players, joins the game screen's windows and stops the game clock.
  void Init();
  int Draw(uint32_t arg) override;
  // 1 closes the window: a button used, or the lag over, the session gone or changed.
  int HandleEvent(CKQEvent* event) override;

  Font* headerFont = nullptr;
  std::vector<std::unique_ptr<PlayerDropRow>> rows;
  uint32_t playerCount = 0;
  std::unique_ptr<GenericButton> saveQuitButton;
  std::unique_ptr<GenericButton> dropContinueButton;
  std::unique_ptr<GenericButton> waitButton;
  uint8_t saveRequested = 0;
  uint32_t tickCount = 0;
  std::string headerText;
  std::vector<Lagging> laggingPlayers;  // at most the session's 32
  uint8_t active = 0;

 private:
  // The buttons inside the image, offset by (dx, dy).
  void PlaceButtons(int32_t dx, int32_t dy);
  // The session still is the one the window was built for.
  bool IsCurrent() const;
  void ResetListedLag();
  void MakeRows();
  void DropListedPlayers();
  void RequestSave();
};

// The frame function's window; none while nobody lags.
extern PlayerDropWindow* ActivePlayerDropWindow;

// The host's lag step of one frame: a lag makes the window (once) and marks it active; the
// window gets the ticks since the last step; the end of the lag closes it.
void ServicePlayerDropWindow(bool lagging, uint32_t ticks);

// The drop save's file: "scenarios\save games\playerdrop<year>.kqg", or, when that exists, the
// first free "playerdrop<year>_<n>.kqg".
std::string PlayerDropSaveName(int32_t year);
