#pragma once
// The single-player set-up screen (screen 2): the player picks a scenario or a saved game,
// sees the nations the file offers, chooses one by its shield, may set the options, and
// starts the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/FrontEndScreen.h"

class Button;
class CountryButton;
class Drawable;
class ScenarioEntry;
class ScenarioHeader;
class ScenarioList;
class WidgetList;

// PENDING(country selection): CountrySelection takes this row's place in the screen; it
// has the same operations (Update, Draw, SetChosenCountry, SetShieldLocked, chosenSlot,
// header). Until then the screen shows the nations' shields in the left-hand row.
class NationShieldRow {
 public:
  static constexpr int32_t kMaxShields = 32;

  // Reads the header of path + ".kqg" into the global scenario header.
  explicit NationShieldRow(const char* path);
  ~NationShieldRow();
  NationShieldRow(const NationShieldRow&) = delete;
  NationShieldRow& operator=(const NationShieldRow&) = delete;

  // 0 not handled, 3 consumed.
  int Update(CKQEvent* event);
  int Draw(uint32_t arg);
  // Presses the first shield of the country; with none, releases every shield.
  void SetChosenCountry(int32_t country);
  void SetShieldLocked(int32_t slot, uint8_t flag);

  std::unique_ptr<CountryButton> shields[kMaxShields];
  int32_t chosenSlot = -1;
  int32_t nationCount = 0;
  ScenarioHeader* header = nullptr;
};

class SinglePlayerSetupScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kScreenId = 2;
  static constexpr int32_t kButtonCount = 7;
  enum ButtonIndex : int32_t { kOptions = 0, kStart = 1, kAccept = 2, kBack = 3, kInfoBack = 4, kDialogBack = 5, kCancel = 6 };
  static constexpr size_t kScenarioPathSize = 256;
  static constexpr size_t kOptionsBlockSize = 110;

  explicit SinglePlayerSetupScreen(const char* backgroundPath);
  ~SinglePlayerSetupScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kScreenId; }
  int32_t GetNextScreen() override { return kStartGameScreenId; }
  const char* GetScenarioPath() override { return scenarioPath; }

  // OPTIONS, START and BACK.
  int HandleButtons(CKQEvent* event);
  // One line in the message list when an option changed; a value without a key shows
  // its number.
  void ReportOptionChange(int32_t newValue, int32_t oldValue, const char* const* valueKeys, size_t keyCount,
                          const char* captionKey);
  // "country : player": chooses the nation of that country when the player is the local one.
  void AutoSelectByPlayerName(const char* playerText);
  // The taken file's nation chosen by its shield: its country, or -1.
  int32_t ChosenCountry() const;

  // Slot 0 the scenarios, 1 the saved games; 2 and 3 stay empty.
  std::unique_ptr<ScenarioList> lists[4];
  std::unique_ptr<Button> buttons[kButtonCount];
  char scenarioPath[kScenarioPathSize] = {};
  std::unique_ptr<NationShieldRow> countrySelection;
  ScenarioEntry* selectedEntry = nullptr;
  int32_t chosenNation = -1;
  uint8_t optionsOpen = 0;
  // PENDING(nation info panel): NationInfoPanel for the chosen nation, lent button 4.
  // PENDING(options dialog): GameOptionsDialog with buttons 5 (cancel) and 2 (accept).
  std::unique_ptr<WidgetList> messages;
  // PENDING(options dialog): the 110-byte GameOptionsBlock of the user settings, copied
  // when the dialog opens.
  uint8_t settingsBackup[kOptionsBlockSize] = {};

 private:
  void TakeFile(ScenarioEntry& entry);
  void AddMessage(const char* text, uint16_t colour);
};

// The two texts put into the format at its first two "%s", "%%" as "%"; any other
// conversion is copied as it stands. Never a printf format.
std::string FillTwoTexts(const char* format, const char* first, const char* second);
