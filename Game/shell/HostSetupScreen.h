#pragma once
// The host's multiplayer set-up screen (screen 7): the host chooses the scenario or saved
// game, the seed, the options and its country, answers the clients' country requests,
// sends the file to clients that lack it, may ban a player, and starts the game for all.
#include <cstdint>
#include <memory>

#include "core/UserSettings.h"
#include "shell/FrontEndScreen.h"
#include "shell/SetupScreenParts.h"

class Button;
class CountrySelection;
class GameOptionsDialog;
class NamedObject;
class NationInfoPanel;
class PlayerRow;
class SavedGameSender;
class ScenarioEntry;
class ScenarioList;
class TextInput;
class WidgetList;

class HostSetupScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kScreenId = 7;
  static constexpr int32_t kSenderCount = 32;
  static constexpr size_t kScenarioPathSize = 256;

  // The owner is the lobby screen that made this one, or none.
  HostSetupScreen(const char* backgroundPath, NamedObject* owner);
  ~HostSetupScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kScreenId; }
  int32_t GetNextScreen() override { return kStartGameScreenId; }
  const char* GetScenarioPath() override { return scenarioPath; }

  int HandleButtons(CKQEvent* event);
  int HandleNetworkEvent(CKQEvent* event);
  void NotifyOwner() { NotifySetupOwner(owner); }
  // The transfer's progress to the slot in percent, -1 when none runs.
  int32_t TransferProgress(uint32_t slot) const;

  std::unique_ptr<SavedGameSender> senders[kSenderCount];
  std::unique_ptr<TextInput> chatEntry;
  std::unique_ptr<ScenarioList> scenarioList;
  std::unique_ptr<WidgetList> chatList;
  std::unique_ptr<Button> buttons[kSetupButtonCount];
  char scenarioPath[kScenarioPathSize] = {};
  std::unique_ptr<CountrySelection> countrySelection;
  ScenarioEntry* chosenItem = nullptr;
  PlayerRow* selectedPlayer = nullptr;
  int32_t selectedNation = -1;
  std::unique_ptr<Button> banButton;
  uint8_t optionsOpen = 0;
  std::unique_ptr<NationInfoPanel> infoPanel;
  std::unique_ptr<GameOptionsDialog> optionsDialog;
  GameOptionsBlock optionsBefore = {};
  std::unique_ptr<WidgetList> playerList;
  NamedObject* owner = nullptr;

 private:
  void ChooseFile(ScenarioEntry& entry);
  void ChooseCountry();
  // The scenario, the changed nations, then the options, to the clients.
  void AnnounceScenario();
  void SendChangedNations();
  void TakeCountryRequest(CKQEvent* event);
  void ResetOwnCountry();
  void ApplyStartRule();
};
