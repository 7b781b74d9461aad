#pragma once
// The single-player set-up screen (screen 2): the player picks a scenario or a saved game,
// sees the nations the file offers, chooses one by its shield, may set the options, and
// starts the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/UserSettings.h"
#include "shell/FrontEndScreen.h"

class Button;
class CountrySelection;
class Drawable;
class GameOptionsDialog;
class NationInfoPanel;
class ScenarioEntry;
class ScenarioHeader;
class ScenarioList;
class WidgetList;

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
  // After the options dialog closed: one message line for each reported option that changed.
  void ReportOptionChanges();
  // The taken file's nation chosen by its shield: its country, or -1.
  int32_t ChosenCountry() const;

  // Slot 0 the scenarios, 1 the saved games; 2 and 3 stay empty.
  std::unique_ptr<ScenarioList> lists[4];
  std::unique_ptr<Button> buttons[kButtonCount];
  char scenarioPath[kScenarioPathSize] = {};
  std::unique_ptr<CountrySelection> countrySelection;
  ScenarioEntry* selectedEntry = nullptr;
  int32_t chosenNation = -1;
  uint8_t optionsOpen = 0;
  // The chosen nation's panel, lent button 4; none while no nation is chosen.
  std::unique_ptr<NationInfoPanel> infoPanel;
  // Buttons 5 (cancel) and 2 (accept) are its own to place and draw.
  std::unique_ptr<GameOptionsDialog> optionsDialog;
  std::unique_ptr<WidgetList> messages;
  // The options block of the user settings as it stood when the dialog opened.
  GameOptionsBlock settingsBackup = {};

 private:
  void TakeFile(ScenarioEntry& entry);
  void AddMessage(const char* text, uint16_t colour);
};

// The two texts put into the format at its first two "%s", "%%" as "%"; any other
// conversion is copied as it stands. Never a printf format.
std::string FillTwoTexts(const char* format, const char* first, const char* second);
