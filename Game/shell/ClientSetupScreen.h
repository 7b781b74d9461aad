#pragma once
// A joined player's multiplayer set-up screen (screen 6): waits for the host's scenario or
// saved game, has it sent when its own copy is missing or differs, asks for a country,
// sees the host's options and the players, chats, and follows the host into the game.
#include <cstdint>
#include <memory>

#include "shell/FrontEndScreen.h"
#include "shell/SavedGameTransfer.h"
#include "shell/SetupScreenParts.h"

class Button;
class CountrySelection;
class GameOptionsDialog;
class NamedObject;
class NationInfoPanel;
class TextInput;
class WidgetList;

class ClientSetupScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kScreenId = 6;
  static constexpr size_t kScenarioPathSize = 256;

  ClientSetupScreen(const char* backgroundPath, NamedObject* owner);
  ~ClientSetupScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kScreenId; }
  int32_t GetNextScreen() override { return kStartGameScreenId; }
  const char* GetScenarioPath() override { return scenarioPath; }

  int HandleButtons(CKQEvent* event);
  int HandleNetworkEvent(CKQEvent* event);
  void NotifyOwner() { NotifySetupOwner(owner); }

  std::unique_ptr<TextInput> chatEntry;
  std::unique_ptr<WidgetList> chatList;
  std::unique_ptr<Button> buttons[kSetupButtonCount];
  char scenarioPath[kScenarioPathSize] = {};
  std::unique_ptr<CountrySelection> countrySelection;
  int32_t selectedNation = -1;
  uint8_t optionsOpen = 0;
  std::unique_ptr<NationInfoPanel> infoPanel;
  std::unique_ptr<GameOptionsDialog> optionsDialog;
  SavedGameReceiver receiver;
  std::unique_ptr<WidgetList> playerList;
  int32_t knownPlayerCount = 0;
  NamedObject* owner = nullptr;

 private:
  void AcceptScenario(CKQEvent* event);
  void ChooseCountry();
  void TakeCountryAnswer(CKQEvent* event);
  // Drops the own slot's country (telling the host) and the panel.
  void ResetOwnCountry();
  // Asks the host for the file and drops the country selection.
  void AskForFile(const char (&name)[128]);
};
