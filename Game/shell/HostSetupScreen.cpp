/*
 * Runs the host's side of setting up a network game: picking a scenario and a country, setting
 * options, chatting, banning players and starting. Update offers each event to the file transfers,
 * the network handler and then the widgets in a fixed order, and stops at the first one that takes
 * it. A chosen file fills scenarioPath and countrySelection, which are announced to the other
 * machines, while the session's slots hold each player's country. The nation panel points into the
 * selection's header, so it has to be dropped before the selection is replaced. Start and Back
 * both return 1, and `forward` tells them apart.
 */
#include "shell/HostSetupScreen.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/NamedObject.h"
#include "core/UserSettings.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/Palette.h"
#include "engine/TextInput.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameOptionsDialog.h"
#include "shell/NationInfoPanel.h"
#include "shell/PlayerRow.h"
#include "shell/SavedGameTransfer.h"
#include "shell/ScenarioList.h"

namespace {

// Not owned: the constructor registers the screen here and its destructor takes it out again.
HostSetupScreen* g_progressScreen = nullptr;

// The query is installed as a plain function that carries no screen with it, so it finds the
// screen through the global. Without one it gives -1, the same answer as for a slot with no
// transfer.
int32_t ProgressOfShownScreen(uint32_t slot) { return g_progressScreen ? g_progressScreen->TransferProgress(slot) : -1; }


}  // namespace

HostSetupScreen::HostSetupScreen(const char* backgroundPath, NamedObject* screenOwner)
    : FrontEndScreen(backgroundPath), owner(screenOwner) {
  MakeSetupButtons(buttons);
  chatList = MakeChatList();
  chatEntry = MakeChatEntry();
  scenarioList = std::make_unique<ScenarioList>(200, 300);
  scenarioList->SetPosition(40, 80);
  LoadFileList(*scenarioList, "scenarios", "kqg", true);
  LoadFileList(*scenarioList, "scenarios\\save games", "kqg", false);
  // A mouse move at the pointer's present position lets the new widgets react to it before the
  // player moves the mouse.
  if (TheScheduler) {
    const Point mouse = GetMousePosition();
    PostEvent(MakeInputEvent(CKQEVT_MOUSEMOVE, 0, 0, mouse.x, mouse.y));
  }
  // The dialog is handed pointers to two of this screen's buttons, so MakeSetupButtons has to have
  // run.
  optionsDialog = std::make_unique<GameOptionsDialog>(buttons[kSetupDialogBack].get(), buttons[kSetupAccept].get());
  playerList = MakePlayerList();
  banButton = std::make_unique<Button>("GFX\\interface\\frontend\\btn_frontend.bmp", 0, static_cast<char>(0));
  banButton->ReloadImage();
  banButton->SetFrameCount(4);
  banButton->SetFrame(0);
  banButton->SetPosition(72, 724);
  DrawEngravedText("FEBTN_BAN", banButton.get(), GetFont("gfx\\fonts\\eurostilecond14bold.bmp"));
  g_progressScreen = this;
  InstallTransferProgressQuery(ProgressOfShownScreen);
}

HostSetupScreen::~HostSetupScreen() {
  // If another screen has registered itself since, its query must stay installed.
  if (g_progressScreen == this) {
    g_progressScreen = nullptr;
    InstallTransferProgressQuery(nullptr);
  }
  // The game is under way or abandoned: nobody joins it any more.
  if (TheNetSession) TheNetSession->LockSession();
  NotifyOwner();
  // The panel points into the selection's header.
  infoPanel.reset();
}

// Percent of the file sent to this slot, or -1 when the slot is out of range or has no sender.
// Update frees a sender once it is done, so a finished transfer also reads -1.
int32_t HostSetupScreen::TransferProgress(uint32_t slot) const {
  if (slot >= static_cast<uint32_t>(kSenderCount) || !senders[slot]) return -1;
  const SavedGameSender& s = *senders[slot];
  // A total of zero would divide by zero below; it counts as nothing sent yet.
  if (s.total == 0) return 0;
  // The product needs 64 bits: 50,000,000 bytes sent times 100 is 5,000,000,000, more than 32 bits
  // hold. Of a total of 80,000,000 that gives 62, the fraction being cut.
  return static_cast<int32_t>(static_cast<uint64_t>(s.sent) * 100 / s.total);
}

void HostSetupScreen::ResetOwnCountry() {
  SetOwnCountry(-1);
  infoPanel.reset();
}

// Sends one event for each nation in the header's list whose present index differs from its
// countryIndex. A nation with countryIndex 5 that now has index 12 goes out as target 12,
// requester 5; an unchanged one sends nothing. The events go to the network alone, since this
// machine's header already holds the changes.
void HostSetupScreen::SendChangedNations() {
  if (!countrySelection || !countrySelection->header) return;
  ScenarioHeader& header = *countrySelection->header;
  for (uint32_t i = 0; i < header.nationCount; ++i) {
    const SelectableNation* nation = header.GetNation(header.nationList[i]);
    if (!nation || nation->GetIndex() == nation->countryIndex) continue;
    auto* change = new EventDiplomaticRequest(CKQEVT_FRONTEND_COUNTRY_CHANGE, kBroadcastId);
    change->Record().target = nation->GetIndex();
    change->Record().requester = nation->countryIndex;
    change->Record().firstFlag = 1;
    ExecEventNetOnly(change);
  }
}

// The scenario goes first: a machine that receives a new one builds a fresh selection, which would
// lose nation changes that arrived earlier.
void HostSetupScreen::AnnounceScenario() {
  if (TheNetSession) TheNetSession->SendScenario(scenarioPath, FrontEndSeed());
  SendChangedNations();
}

void HostSetupScreen::ChooseFile(ScenarioEntry& entry) {
  scenarioList->ForEachEntry([](ScenarioEntry& e) { e.selected = 0; });
  entry.selected = 1;
  // Dropped before the selection, whose header it points into.
  infoPanel.reset();
  countrySelection.reset();
  const std::string path = EntryPath(entry, sizeof scenarioPath);
  countrySelection = std::make_unique<CountrySelection>(path.c_str());
  selectedNation = -1;
  std::snprintf(scenarioPath, sizeof scenarioPath, "%s", path.c_str());
  ForEachPlayerText(*countrySelection, [this](const char* text) {
    const int32_t slot = countrySelection->AutoSelectByPlayerName(text);
    if (slot >= 0) {
      infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, slot, buttons[kSetupInfoBack].get());
      selectedNation = slot;
    }
    AddSetupLine(*chatList, text, RgbTo16(0, 255, 0));
  });
  // The scenario's own options are loaded before SendOptionsToPlayers below, so the players are
  // sent these and not the earlier ones. A header that names no option file leaves the settings as
  // they are.
  if (ScenarioHeader* header = countrySelection->header)
    if (header->optionFile[0] && TheUserSettings) TheUserSettings->LoadFrom(header->optionFile);
  optionsOpen = 0;
  if (TheNetSession) {
    TheNetSession->SendScenario(scenarioPath, FrontEndSeed());
    // Refilled at once, every player's data sent again without a country: a player's
    // answer to the announcement is checked against the table.
    TheNetSession->ResetPlayers();
    TheNetSession->RefreshPlayers();
  }
  SendChangedNations();
  SendOptionsToPlayers();
  ResetOwnCountry();
}

// Brings the panel and the own country into line with the selection's chosen slot, where -1 means
// none. Update calls it after each event the selection takes, whether or not the choice changed.
void HostSetupScreen::ChooseCountry() {
  const int32_t chosen = countrySelection->chosenSlot;
  if (chosen == -1) {
    selectedNation = -1;
    infoPanel.reset();
    SetOwnCountry(-1);
    return;
  }
  // Without this, each event on the selection would rebuild the panel and set the same country
  // again.
  if (chosen == selectedNation) return;
  infoPanel.reset();
  selectedNation = chosen;
  if (TheNetSession && TheNetSession->playerCount > 1) {
    buttons[kSetupStart]->Enable();
    buttons[kSetupStart]->Release();
  }
  infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, selectedNation, buttons[kSetupInfoBack].get());
  // A slot without a valid country gives a negative number and leaves the own country untouched.
  if (const int32_t country = NationCountry(*countrySelection, selectedNation); country >= 0) SetOwnCountry(country);
}

// The host decides on a player's wish for a country. Granted or refused, the answer is the country
// the slot holds afterwards, so a refused player is put back to what he had. A sender without a
// slot gets no answer.
void HostSetupScreen::TakeCountryRequest(CKQEvent* event) {
  if (!TheNetSession) return;
  const auto& record = *reinterpret_cast<const AppmsgCountryPayload*>(event->GetPayload());
  const int32_t requester = TheNetSession->SlotOf(record.playerId);
  if (requester < 0) return;
  const auto wanted = static_cast<int32_t>(record.country);
  // Only no country or a country that exists.
  if (wanted != -1 && (wanted <= 0 || wanted >= kCountryCount)) {
    TheNetSession->SendCountryOf(record.playerId);
    return;
  }
  const bool shared = TheUserSettings && TheUserSettings->shareCountry != 0;
  bool taken = false;
  for (int32_t i = 0; i < NetSession::kMaxPlayers; ++i)
    if (IsSessionSlot(i) && TheNetSession->slots[i].country == wanted) taken = true;
  if (!shared && taken) {
    TheNetSession->SendCountryOf(record.playerId);
    return;
  }
  TheNetSession->slots[requester].country = wanted;
  TheNetSession->SendCountryOf(record.playerId);
}

// Returns 0 to let Update offer the event to the widgets, 3 when the event is used up, and 1 as
// Start and Back do. The player table is refreshed first, so the cases below work on current
// slots.
int HostSetupScreen::HandleNetworkEvent(CKQEvent* event) {
  if (!TheNetSession) return 0;
  TheNetSession->RefreshPlayers();
  switch (event->GetType()) {
    case APPMSG_CHATSTRING:
      ShowChatLine(*chatList, *event);
      return 3;
    case APPMSG_LOADGAME:
      TheNetSession->ApplyCountryControllers();
      return 1;
    case APPMSG_SCENARIO: {
      const auto& record = *reinterpret_cast<const AppmsgScenarioPayload*>(event->GetPayload());
      // The seed is taken before the file name is looked at, so an announcement of the scenario
      // already shown still updates it.
      if (TheFrontEndManager) TheFrontEndManager->chosenSeed = record.seed;
      // The name must end within its field before strcmp may read it. The scenario already shown
      // is skipped, because announcements are repeated and rebuilding would throw away the current
      // selection.
      if (!std::memchr(record.fileName, '\0', sizeof record.fileName) ||
          std::strcmp(record.fileName, scenarioPath) == 0)
        return 3;
      infoPanel.reset();
      countrySelection = std::make_unique<CountrySelection>(record.fileName);
      std::snprintf(scenarioPath, sizeof scenarioPath, "%s", record.fileName);
      optionsOpen = 0;
      selectedNation = -1;
      // The new selection has no country chosen yet, so the game cannot be started from it.
      DisableButton(*buttons[kSetupStart]);
      ResetOwnCountry();
      return 3;
    }
    case APPMSG_COUNTRY:
      TakeCountryRequest(event);
      return 3;
    case CKQEVT_UPDATE_PLAYERS:
      if (countrySelection) AnnounceScenario();
      SendOptionsToPlayers();
      return 3;
    case CKQEVT_PLAYER_DATA:
      // An event of this type but another class leaves the table alone; the scenario is announced
      // all the same.
      if (const auto* data = dynamic_cast<const PlayerDataEvent*>(event)) TheNetSession->SetPlayerData(data->Record());
      if (countrySelection) AnnounceScenario();
      return 3;
    case CKQEVT_PLAYER_REMOVE: {
      const auto index = static_cast<int32_t>(reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value);
      // The host's own slot is never removed this way.
      if (!IsSessionSlot(index) || index == TheNetSession->ownSlot) return 3;
      // The connection is dropped first, while the slot still holds the player's dpid.
      if (TheNetworkOwner) TheNetworkOwner->NetDropPlayer(TheNetSession->slots[index].dpid);
      TheNetSession->RemovePlayer(index, true);
      return 3;
    }
    case CKQEVT_SESSION_REMOVED:
      forward = 0;
      return 1;
    case CKQEVT_I_WANT_SCENARIO: {
      const auto slot = static_cast<int32_t>(reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value);
      // The host serves the others; a slot it does not hold gets nothing.
      if (!IsSessionSlot(slot) || slot == TheNetSession->ownSlot || !scenarioPath[0]) return 3;
      // A repeated request does not restart a transfer under way. Once Update has freed the
      // finished sender, a new request sends the file from the beginning.
      if (!senders[slot]) senders[slot] = std::make_unique<SavedGameSender>(scenarioPath, static_cast<uint32_t>(slot), 1);
      return 3;
    }
    default:
      return 0;
  }
}

// Start needs more than one player and a country for each. With two players, countries 5 and -1
// disable the button, while 5 and 12 enable it. A single player who has a country leaves the
// button as it was.
void HostSetupScreen::ApplyStartRule() {
  if (!TheNetSession) return;
  const uint32_t count = TheNetSession->playerCount;
  bool everyone = true;
  for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(NetSession::kMaxPlayers); ++i)
    if (TheNetSession->slots[i].country < 0) everyone = false;
  if (count >= 1 && !everyone)
    DisableButton(*buttons[kSetupStart]);
  else if (everyone && count > 1)
    buttons[kSetupStart]->Enable();
}

int HostSetupScreen::HandleButtons(CKQEvent* event) {
  const int32_t i = ClickSetupButtons(buttons, event, optionsOpen);
  // A negative result is no button to act on: kSetupButtonTaken still uses up the event, other
  // values pass it on.
  if (i < 0) return i == kSetupButtonTaken ? 3 : 0;
  if (i == kSetupOptions) {
    if (!buttons[kSetupOptions]->IsDown() || !optionsDialog) return 3;
    optionsOpen = 1;
    // Kept so that Update can tell the chat what changed when the dialog closes.
    if (TheUserSettings) optionsBefore = TheUserSettings->GetOptionsBlock();
    optionsDialog->Build();
    return 3;
  }
  if (i == kSetupStart) {
    if (!TheNetSession) return 3;
    // All countries go out before the load message: a machine receiving that message sets its
    // country controllers from its own slots, which must match the host's by then.
    for (int32_t s = 0; s < NetSession::kMaxPlayers; ++s)
      if (IsSessionSlot(s)) TheNetSession->SendCountryOf(TheNetSession->slots[s].dpid);
    TheNetSession->ApplyCountryControllers();
    TheNetSession->SendLoadGame();
    forward = 1;
    if (TheMusicPlayer) {
      const SelectableNation* nation = nullptr;
      // Neither -1 (no country) nor 0 has a nation to look up. Without a usable playlist the
      // custom one is cleared, so that an earlier choice does not play on.
      if (const PlayerSlot* own = OwnPlayerSlot(); own && own->country > 0 && countrySelection && countrySelection->header)
        nation = countrySelection->header->GetNation(static_cast<uint32_t>(own->country));
      // A playlist named by the file must stay in the data folder.
      if (nation && nation->songs[0] && !DataPathCandidates(nation->songs).empty())
        TheMusicPlayer->LoadPlaylist(MusicPlayer::kCustom, nation->songs);
      else
        TheMusicPlayer->ClearPlaylist(MusicPlayer::kCustom);
    }
    return 1;
  }
  // Back: the clients go back too.
  ExecEventNetOnly(new SimpleEvent(CKQEVT_SESSION_REMOVED, kBroadcastId));
  // The message has to leave before the session closes, or the clients would not hear of it.
  if (TheScheduler) TheScheduler->SendOutgoing();
  forward = 0;
  if (TheNetSession) TheNetSession->CloseSession();
  return 1;
}

int HostSetupScreen::Update(CKQEvent* event) {
  // Transfers see each event before anything else, so they go on whatever the player does on the
  // screen. A result of 1 means the sender is done; it is freed and that event goes no further.
  for (int32_t i = 0; i < kSenderCount; ++i) {
    if (!senders[i]) continue;
    if (senders[i]->HandleEvent(event) == 1) {
      senders[i].reset();
      return 3;
    }
  }
  if (!optionsOpen)
    buttons[kSetupOptions]->Enable();
  else
    DisableButton(*buttons[kSetupStart]);
  // The count is compared as well, so a list that is out of step is rebuilt even when the flag was
  // not set. selectedPlayer points at a row of the old list and is cleared before the rows are
  // replaced.
  if (TheNetSession && (TheNetSession->playersChanged || playerList->GetCount() != TheNetSession->playerCount)) {
    TheNetSession->playersChanged = 0;
    selectedPlayer = nullptr;
    RebuildPlayerList(*playerList);
  }
  if (int result = SettlingUpdate(*this, event)) return result;
  if (int result = HandleNetworkEvent(event)) return result;
  if (int result = playerList->HandleEvent(event)) {
    for (auto* n = playerList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<PlayerRow*>(n->value)) row->selected = 0;
    selectedPlayer = dynamic_cast<PlayerRow*>(playerList->currentItem);
    if (selectedPlayer) selectedPlayer->selected = 1;
    return result;
  }
  // The host cannot ban himself: his own row keeps the button disabled.
  const bool ownRow = selectedPlayer && TheNetSession && static_cast<int32_t>(selectedPlayer->slot) == TheNetSession->ownSlot;
  if (!selectedPlayer || ownRow)
    DisableButton(*banButton);
  else
    banButton->Enable();
  if (banButton->HandleEvent(event)) {
    if (banButton->clicked && !banButton->disabled && selectedPlayer && !ownRow) {
      // The slot stays filled for now; HandleNetworkEvent empties it on a CKQEVT_PLAYER_REMOVE
      // event.
      auto* ban = new IntValueEvent(CKQEVT_KICKOUT_PLAYER, kBroadcastId);
      ban->Record().value = selectedPlayer->slot;
      ExecEventNetOnly(ban);
    }
    return 3;
  }
  if (int result = chatList->HandleEvent(event)) return result;
  if (!optionsOpen)
    if (int result = HandleButtons(event)) return result;
  if (scenarioList->HandleEvent(event)) {
    chosenItem = dynamic_cast<ScenarioEntry*>(scenarioList->currentItem);
    if (!chosenItem) return 3;
    // The file is read when the left button is released. Other events the list takes end here
    // without loading anything.
    if (event->GetType() == CKQEVT_MOUSELBUP) ChooseFile(*chosenItem);
    return 3;
  }
  if (optionsOpen && optionsDialog) {
    // A result of 1 closes the dialog. After other results the event still goes on to the
    // selection and the chat entry below.
    if (optionsDialog->Update(event) == 1) {
      optionsOpen = 0;
      buttons[kSetupOptions]->Release();
      if (TheUserSettings)
        ReportOptionChanges(*chatList, TheUserSettings->GetOptionsBlock(), optionsBefore, kHostReportedOptions);
      return 3;
    }
  }
  if (countrySelection) {
    if (const uint32_t result = countrySelection->Update(event)) {
      ChooseCountry();
      return static_cast<int>(result);
    }
    if (infoPanel && !optionsOpen)
      if (const uint32_t result = infoPanel->Update(event)) return static_cast<int>(result);
  }
  if (chatEntry->HandleEvent(event)) {
    SendChatLine(*chatEntry);
    return 3;
  }
  // Reached when nothing above took the event, so a change made by a handled event shows on the
  // Start button at a later one.
  ApplyStartRule();
  return 0;
}

int HostSetupScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  // The shadows are drawn ahead of the buttons so that they lie beneath them.
  for (int32_t i : {kSetupOptions, kSetupStart, kSetupBack})
    DrawFrontEndShadow(FrontEndShadows.button, buttons[i]->x, buttons[i]->y);
  DrawSetupHeadings();
  if (optionsOpen && optionsDialog) optionsDialog->Draw(arg);
  chatEntry->Draw(arg);
  chatList->Draw(arg);
  scenarioList->Draw(arg);
  for (int32_t i : {kSetupOptions, kSetupStart, kSetupBack}) buttons[i]->Draw(arg);
  if (countrySelection) {
    if (infoPanel && !optionsOpen) infoPanel->Draw(arg);
    // The headings take the panel's place while no nation is shown; the hint about changing
    // country needs a header marked free.
    if (!infoPanel && !optionsOpen) {
      DrawSetupHeading("FESTR_NOCOUNTRY", 618, 280);
      if (countrySelection->header && countrySelection->header->free)
        DrawSetupHeading("FESTR_CHANGECOUNTRY", 618, 300);
    }
    countrySelection->Draw(arg);
  } else {
    // ApplyStartRule looks at players and countries but not at the scenario, so Start is held back
    // here while none is chosen.
    DisableButton(*buttons[kSetupStart]);
    if (!optionsOpen) DrawSetupHeading("FESTR_NOSCENARIO", 618, 286);
  }
  playerList->Draw(arg);
  banButton->Draw(arg);
  return 0;
}
