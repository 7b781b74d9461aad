#include "ui/UiSeams.h"

#include <cstdint>

#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/CountryController.h"
#include "country/CountryMessages.h"
#include "data/ScenarioHeader.h"
#include "engine/MessageDialog.h"
#include "engine/WindowHost.h"
#include "events/EventRouting.h"
#include "events/SessionState.h"
#include "platform/MessageBox.h"
#include "rules/RequestHelpers.h"
#include "rules/SessionReceiver.h"
#include "scenario/LedgerSection.h"
#include "ui/ConsoleWindow.h"
#include "ui/EndGameWindow.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/MessageCenter.h"
#include "ui/MissionMarks.h"
#include "ui/LocalPlayer.h"
#include "ui/TutorialPlayer.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/IntelligencePanel.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/TechnologyScreen.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LedgerWindow.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/MapPlayer.h"

namespace {

// Short messages wait for the player: their timer closes them only after about eleven minutes.
constexpr int32_t kRequestMessageDelay = 666;

WindowHost* GameScreenHost() { return TheGameScreen; }

LedgerWindow* LocalLedger() { return TheLocalPlayer ? TheLocalPlayer->GetLedgerWindow() : nullptr; }

// The saved game's ledger section: the local player's history page.
const LedgerSectionHooks kLedgerSection{
    [] {
      if (LedgerWindow* ledger = LocalLedger()) ledger->BuildPages();
    },
    [](ScriptReader& reader) -> int32_t {
      LedgerWindow* ledger = LocalLedger();
      LedgerListPage* history = ledger ? ledger->GetHistoryPage() : nullptr;
      if (history) return history->Load(reader);
      // With no history page to take it the block is still consumed, so the reader stands behind
      // it for what follows; 0 means it was skipped, -1 that skipping failed.
      return reader.SkipBlock() ? 0 : -1;
    },
    [](ScriptReader& reader) { LedgerCheckList().Load(reader); },
    []() -> ScriptBlockNode* {
      LedgerWindow* ledger = LocalLedger();
      // While the pages are not built the history page is not asked for, and the hook returns null
      // instead of a node.
      LedgerListPage* history = ledger && ledger->pagesBuilt ? ledger->GetHistoryPage() : nullptr;
      return history ? history->Save() : nullptr;
    }};

// The local player's side of the game as the model sees it: the local player, the mission
// windows' marks, the message centre and the game screen's message windows.
class UiLocalPlayerSide : public LocalPlayerSide {
 public:
  MapPlayer* GetMapPlayer() override { return TheLocalPlayer; }
  bool IsGeographyMarked(bool region, int32_t index) override { return IsGeographyMarkSet(region, index); }
  void Notify(int32_t type, uint32_t country, const char* text, const char* provinceName,
              uint32_t province) override {
    TheMessageCenter.NotifyText(type, country, text, provinceName, province);
  }
  void NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts, const char* /*provinceName*/,
                   uint32_t province) override {
    TheMessageCenter.NotifyTexts(type, country, texts, province);
  }
  void NotifyMessage(const PlayerMessage& message) override { TheMessageCenter.Notify(message); }
  void ShowRequestMessage(const char* textKey) override {
    // The game screen owns and frees its windows; without one nobody could show it.
    if (!TheGameScreen) return;
    new MessageDialog(GetText(textKey), kRequestMessageDelay);
  }
  void LeaveRefusedGame() override {
    if (!TheLocalPlayer || !TheLocalPlayer->LeaveNetworkGame()) return;
    // The game screen goes with the game: a box of its own tells him.
    platform::ShowMessageBox(GetText("HOST_DATA_REFUSED_NAME"), GetText("HOST_DATA_REFUSED_DESC"));
  }
  void RebuildTechnologyTree() override {
    if (TechnologyScreen* screen = GetLocalTechnologyScreen())
      screen->RebuildTreeView();
  }
  void RefreshTechnologyScreen() override {
    if (TechnologyScreen* screen = GetLocalTechnologyScreen()) {
      screen->RebuildTeamList();
      screen->RebuildTreeView();
    }
  }
  bool GetIcShareSliders(IcShareSlider (&sliders)[5]) override {
    ProductionScreen* screen = Screen();
    if (!screen) return false;
    screen->GetIcShareSliders(sliders);
    return true;
  }
  void SetIcShareSliders(const float (&values)[5]) override {
    if (ProductionScreen* screen = Screen()) screen->SetIcShareSliders(values);
  }
  void RefreshDiplomacyPanel() override {
    if (!TheLocalPlayer || TheLocalPlayer->currentPanel != kDiplomacyPanelIndex) return;
    if (auto* panel = dynamic_cast<DiplomacyPanel*>(TheLocalPlayer->panels[kDiplomacyPanelIndex].get())) {
      panel->SetSubjectCountry(panel->GetChosenCountry());
      // A country that is gone leaves the list.
      panel->FilterCountries(panel->filterTab);
    }
  }
  void RefreshSpyReport() override {
    if (IntelligencePanel* panel = Intelligence()) panel->SpyInfoList();
  }
  void RefreshSpyEstimates() override {
    if (IntelligencePanel* panel = Intelligence()) {
      panel->BuildTeamsAndEstimates();
      // The report counts the agents and shows the estimates: it follows them.
      panel->WriteReport();
    }
  }
  bool HaltsComputerOpponents() const override {
    const TutorialPlayer* tutorial = GetTutorialPlayer();
    return tutorial && tutorial->passiveAI;
  }

 private:
  static IntelligencePanel* Intelligence() {
    return TheLocalPlayer
               ? dynamic_cast<IntelligencePanel*>(TheLocalPlayer->panels[kIntelligencePanelIndex].get())
               : nullptr;
  }
  static ProductionScreen* Screen() {
    constexpr size_t kProductionPanel = 14;
    return TheLocalPlayer ? dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[kProductionPanel].get())
                              : nullptr;
  }
};

// Installed by address, so it needs static storage. It has no data of its own and reads the
// globals afresh on each call.
UiLocalPlayerSide g_localPlayerSide;

}  // namespace

void InstallUiSeams() {
  InstallWindowHost(GameScreenHost);
  InstallMessageChoiceSeam();
  InstallConsoleLineSeam();
  InstallLedgerSectionHooks(kLedgerSection);
  // The end of the game: the session receiver opens the end-of-game window.
  SessionReceiver::InstallEndGameHook(OpenEndGameWindow);

  TheSessionState.localPlayer.store([]() -> LocalPlayerFacts* { return TheLocalPlayer; },
                                    std::memory_order_release);
  InstallLocalPlayerSide(&g_localPlayerSide);
  SetBroadcastHandler(BroadcastSlot::InGameMenu,
                      [](CKQEvent* event) { return TheInGameMenu ? TheInGameMenu->HandleEvent(event) : 0; });
  SetBroadcastHandler(BroadcastSlot::LocalPlayer, [](CKQEvent* event) {
    return TheLocalPlayer ? TheLocalPlayer->Receive(event) : 0;
  });
  SetBroadcastHandler(BroadcastSlot::GameScreen,
                      [](CKQEvent* event) { return TheGameScreen ? TheGameScreen->HandleEvent(event) : 0; });
  SetInputHandler([](CKQEvent* event) { return TheGameScreen ? TheGameScreen->HandleInput(event) : 0; });
  SetTickLoopHook([] {
    if (TheGameScreen) TheGameScreen->hoverToken = 1;
  });

  // Controller kind 1: the local player, the tutorial's in a tutorial game.
  InstallControllerMaker(1, [](Country& country) -> std::unique_ptr<CountryController> {
    // The countries are read before the session takes the header's tutorial flag over.
    const bool inTutorial = TheScenarioHeader ? TheScenarioHeader->IsTutorial() : IsTutorialGame();
    if (!inTutorial) return std::make_unique<LocalPlayer>(country);
    auto tutorial = std::make_unique<TutorialPlayer>(country);
    tutorial->LoadScript(TheScenarioHeader ? TheScenarioHeader->tutorialFile : "");
    return tutorial;
  });
}

void RemoveUiSeams() {
  InstallLedgerSectionHooks({});
  InstallControllerMaker(1, nullptr);

  TheSessionState.localPlayer.store(nullptr, std::memory_order_release);
  InstallLocalPlayerSide(nullptr);
  SetBroadcastHandler(BroadcastSlot::InGameMenu, nullptr);
  SetBroadcastHandler(BroadcastSlot::LocalPlayer, nullptr);
  SetBroadcastHandler(BroadcastSlot::GameScreen, nullptr);
  SetInputHandler(nullptr);
  SetTickLoopHook(nullptr);

  RemoveConsoleLineSeam();
  RemoveMessageChoiceSeam();
  SessionReceiver::InstallEndGameHook(nullptr);
  InstallWindowHost(nullptr);
}
