/*
 * Runs a network client's setup screen, from waiting for the announced scenario to the start of
 * the game or the end of the session. Update offers an event in turn to the file receiver, the
 * network handler and the widgets, and stops at the first non-zero result. Result 1 goes with a
 * decision in forward: 1 when the game is loaded, 0 when the client goes back or loses the
 * session. A country picked here is a request, and the session slot takes it once the answer
 * arrives.
 */
#include "shell/ClientSetupScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/NamedObject.h"
#include "core/UserSettings.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/TextInput.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"
#include "platform/FileSystem.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameOptionsDialog.h"
#include "shell/NationInfoPanel.h"

namespace {


// A negative country marks a player who has not chosen. The second bound keeps the loop inside the
// slots array even if playerCount were larger.
bool SomeSlotWithoutCountry() {
  if (!TheNetSession) return false;
  for (uint32_t i = 0; i < TheNetSession->playerCount && i < static_cast<uint32_t>(NetSession::kMaxPlayers); ++i)
    if (TheNetSession->slots[i].country < 0) return true;
  return false;
}

}  // namespace

ClientSetupScreen::ClientSetupScreen(const char* backgroundPath, NamedObject* screenOwner)
    : FrontEndScreen(backgroundPath), owner(screenOwner) {
  MakeSetupButtons(buttons);
  chatList = MakeChatList();
  chatEntry = MakeChatEntry();
  playerList = MakePlayerList();
  if (TheScheduler) {
    const Point mouse = GetMousePosition();
    // Posts a move to the pointer's present place, so that it is known before the player next
    // moves the mouse.
    PostEvent(MakeInputEvent(CKQEVT_MOUSEMOVE, 0, 0, mouse.x, mouse.y));
  }
  // The dialog gets plain pointers to buttons the screen owns, so MakeSetupButtons must have run
  // before this.
  optionsDialog = std::make_unique<GameOptionsDialog>(buttons[kSetupDialogBack].get(), buttons[kSetupAccept].get());
}

ClientSetupScreen::~ClientSetupScreen() {
  NotifyOwner();
  infoPanel.reset();
}

void ClientSetupScreen::ResetOwnCountry() {
  SetOwnCountry(-1);
  infoPanel.reset();
}

// Taking the array by reference keeps its length in the type, so sizeof gives 128 and not the size
// of a pointer. With the selection gone, Draw shows the waiting heading again.
void ClientSetupScreen::AskForFile(const char (&name)[128]) {
  SavedGameReceiver::RequestFile(name, sizeof name);
  infoPanel.reset();
  countrySelection.reset();
}

void ClientSetupScreen::AcceptScenario(CKQEvent* event) {
  const auto& record = *reinterpret_cast<const AppmsgScenarioPayload*>(event->GetPayload());
  // The seed is taken before the checks below, so announcing the scenario already on show still
  // updates it.
  if (TheFrontEndManager) TheFrontEndManager->chosenSeed = record.seed;
  // The name comes out of a message: a terminator must lie within the field before strcmp and the
  // string may read it.
  if (!std::memchr(record.fileName, '\0', sizeof record.fileName)) return;
  // A repeated announcement leaves the selection and the player's choice alone.
  if (std::strcmp(record.fileName, scenarioPath) == 0) return;
  const std::string name = record.fileName;
  // Only a file of the scenarios folder is looked at, asked for or played.
  if (!IsScenarioPath(name)) {
    SaveDebugLog("Announced scenario %s is no file of the scenarios folder\n", name.c_str());
    return;
  }
  // The existence test and the sum read the same file: the one a transfer writes.
  std::FILE* file = platform::OpenDataFile(name + ".kqg", "rb");
  if (!file) {
    AskForFile(record.fileName);
    return;
  }
  // The sum starts from the announced seed instead of zero, so the host's checksum matches only if
  // it was made the same way.
  uint32_t size = 0, sum = record.seed;
  SumFileBytes(file, size, sum);
  std::fclose(file);
  // A file with the right name but other contents is requested just like a missing one.
  if (size != record.fileSize || sum != record.checksum) {
    AskForFile(record.fileName);
    return;
  }
  // The panel was built from the old selection's header, so it goes before that selection is
  // replaced.
  infoPanel.reset();
  countrySelection = std::make_unique<CountrySelection>(record.fileName);
  selectedNation = -1;
  std::snprintf(scenarioPath, sizeof scenarioPath, "%s", record.fileName);
  ForEachPlayerText(*countrySelection, [this](const char* text) {
    const int32_t slot = countrySelection->AutoSelectByPlayerName(text);
    if (slot >= 0) {
      selectedNation = slot;
      // The client's preset goes to the host as a request.
      if (const int32_t country = NationCountry(*countrySelection, slot); country >= 0) SetOwnCountry(country);
      infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, slot, buttons[kSetupInfoBack].get());
    }
    AddSetupLine(*chatList, text, RgbTo16(0, 255, 0));
  });
  if (ScenarioHeader* header = countrySelection->header)
    if (header->optionFile[0] && TheUserSettings) TheUserSettings->LoadFrom(header->optionFile);
  optionsOpen = 0;
  DisableButton(*buttons[kSetupStart]);
  ResetOwnCountry();
}

void ClientSetupScreen::ChooseCountry() {
  const int32_t chosen = countrySelection->chosenSlot;
  // Here -1 means the choice was taken back, which the session has to be told as well.
  if (chosen == -1) {
    selectedNation = -1;
    infoPanel.reset();
    SetOwnCountry(-1);
    return;
  }
  // The selection can report a result without a new nation; returning here spares a rebuilt panel
  // and a second request.
  if (chosen == selectedNation) return;
  infoPanel.reset();
  selectedNation = chosen;
  infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, selectedNation, buttons[kSetupInfoBack].get());
  // A request: the host's answer confirms it or puts the previous country back.
  if (const int32_t country = NationCountry(*countrySelection, selectedNation); country >= 0) SetOwnCountry(country);
}

void ClientSetupScreen::TakeCountryAnswer(CKQEvent* event) {
  // No player count equals -1, so the next Update rebuilds the player list and shows the changed
  // country.
  knownPlayerCount = -1;
  const auto& record = *reinterpret_cast<const AppmsgCountryPayload*>(event->GetPayload());
  // A record without the authority mark changes no slot.
  if (!countrySelection || !record.authority || !TheNetSession) return;
  const auto country = static_cast<int32_t>(record.country);
  for (int32_t i = 0; i < NetSession::kMaxPlayers; ++i) {
    PlayerSlot& slot = TheNetSession->slots[i];
    if (!slot.inUse || slot.dpid != record.playerId) continue;
    slot.country = country;
    // For the own slot the selection follows the answer too, so the screen agrees with the slot.
    if (i == TheNetSession->ownSlot) countrySelection->SetChosenCountry(country);
  }
}

// Returns 0 to let Update offer the event to the widgets, 3 when it is used up, and 1 to leave the
// screen with forward set.
int ClientSetupScreen::HandleNetworkEvent(CKQEvent* event) {
  if (!TheNetSession) return 0;
  TheNetSession->RefreshPlayers();
  switch (event->GetType()) {
    case APPMSG_CHATSTRING:
      ShowChatLine(*chatList, *event);
      return 3;
    case APPMSG_LOADGAME:
      NotifyOwner();
      TheNetSession->ApplyCountryControllers();
      forward = 1;
      return 1;
    case APPMSG_SCENARIO:
      AcceptScenario(event);
      return 3;
    case APPMSG_COUNTRY:
      TakeCountryAnswer(event);
      return 3;
    case APPSET_OPTIONS: {
      const auto* payload = reinterpret_cast<const uint8_t*>(event->GetPayload());
      // The options begin behind the payload's leading fields; start and length both come from
      // offsetof, so they follow a change of the layout.
      TakeReceivedOptions(*chatList, payload + offsetof(AppsetOptionsPayload, options),
                          sizeof(AppsetOptionsPayload) - offsetof(AppsetOptionsPayload, options));
      if (optionsDialog) optionsDialog->Build();
      return 0;
    }
    case CKQEVT_PLAYER_DATA:
      // An event that carries this type but is of another class is dropped by the cast.
      if (const auto* data = dynamic_cast<const PlayerDataEvent*>(event)) TheNetSession->SetPlayerData(data->Record());
      return 3;
    case CKQEVT_PLAYER_REMOVE: {
      const auto index = static_cast<int32_t>(reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value);
      // The index comes from the event, so it is tested before it reaches the slots array.
      if (!IsSessionSlot(index)) return 3;
      // The drop needs the slot's dpid, so it comes before RemovePlayer.
      if (TheNetworkOwner) TheNetworkOwner->NetDropPlayer(TheNetSession->slots[index].dpid);
      TheNetSession->RemovePlayer(index, false);
      return 3;
    }
    case CKQEVT_SESSION_REMOVED:
      NotifyOwner();
      forward = 0;
      return 1;
    case CKQEVT_KICKOUT_PLAYER: {
      const auto slot = static_cast<int32_t>(reinterpret_cast<const IntValuePayload*>(event->GetPayload())->value);
      // The removal of some other player is no reason for this client to leave.
      if (slot != TheNetSession->ownSlot) return 0;
      NotifyOwner();
      TheNetSession->CloseSession();
      // The window host owns and frees the message; without one it is only logged.
      if (GetWindowHost() && Display::backBuffer)
        new BanDialog;
      else
        SaveDebugLog("Banned from the game\n");
      forward = 0;
      return 1;
    }
    case CKQEVT_SET_OPTIONS:
      TakeReceivedCustomOptions(*event);
      return 3;
    default:
      return 0;
  }
}

int ClientSetupScreen::HandleButtons(CKQEvent* event) {
  // While the dialog is open its button is held down and the other setup buttons are out of reach;
  // Update releases it when the dialog closes.
  if (optionsOpen) {
    buttons[kSetupOptions]->Press();
    return 0;
  }
  const int32_t i = ClickSetupButtons(buttons, event, optionsOpen);
  // A negative index names no button to act on, but kSetupButtonTaken still means the event is
  // used up.
  if (i < 0) return i == kSetupButtonTaken ? 3 : 0;
  if (i == kSetupOptions) {
    if (!buttons[kSetupOptions]->IsDown() || !optionsDialog) return 3;
    optionsOpen = 1;
    optionsDialog->Build();
    return 3;
  }
  // A client never starts the game itself.
  if (i == kSetupStart) return 3;
  NotifyOwner();
  forward = 0;
  if (TheNetSession) TheNetSession->CloseSession();
  return 1;
}

int ClientSetupScreen::Update(CKQEvent* event) {
  const int base = SettlingUpdate(*this, event);
  // Rebuilds when the count changed or TakeCountryAnswer set it to -1. This stands before the
  // return of base, so an event settled there does not hold up the list.
  if (TheNetSession &&
      (knownPlayerCount != static_cast<int32_t>(TheNetSession->playerCount) ||
       playerList->GetCount() != TheNetSession->playerCount)) {
    knownPlayerCount = static_cast<int32_t>(TheNetSession->playerCount);
    RebuildPlayerList(*playerList);
  }
  if (base) return base;
  if (int result = receiver.HandleEvent(event)) return result;
  DisableButton(*buttons[kSetupStart]);
  if (int result = HandleNetworkEvent(event)) return result;
  if (int result = chatList->HandleEvent(event)) return result;
  // A result of 1 from the dialog closes it; other results let the event travel on.
  if (optionsOpen && optionsDialog && optionsDialog->Update(event) == 1) {
    optionsOpen = 0;
    buttons[kSetupOptions]->Release();
    return 3;
  }
  if (countrySelection) {
    if (const uint32_t result = countrySelection->Update(event)) {
      ChooseCountry();
      return static_cast<int>(result);
    }
    if (infoPanel && !optionsOpen)
      if (const uint32_t result = infoPanel->Update(event)) return static_cast<int>(result);
  }
  if (int result = HandleButtons(event)) return result;
  if (chatEntry->HandleEvent(event)) {
    SendChatLine(*chatEntry);
    return 3;
  }
  if (SomeSlotWithoutCountry()) DisableButton(*buttons[kSetupStart]);
  return playerList->HandleEvent(event);
}

int ClientSetupScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  // The shadows are drawn ahead of the buttons further down, which therefore lie on top of them.
  for (int32_t i : {kSetupOptions, kSetupStart, kSetupBack})
    DrawFrontEndShadow(FrontEndShadows.button, buttons[i]->x, buttons[i]->y);
  DrawSetupHeadings();
  if (optionsOpen && optionsDialog) optionsDialog->Draw(arg);
  if (!countrySelection) {
    DisableButton(*buttons[kSetupStart]);
    if (!optionsOpen) DrawSetupHeading("FESTR_WAITSCENARIO", 618, 286);
  } else {
    if (infoPanel && !optionsOpen) infoPanel->Draw(arg);
    if (!infoPanel && !optionsOpen) DrawSetupHeading("FESTR_NOCOUNTRY", 618, 280);
    countrySelection->Draw(arg);
  }
  chatEntry->Draw(arg);
  chatList->Draw(arg);
  for (int32_t i : {kSetupOptions, kSetupStart, kSetupBack}) buttons[i]->Draw(arg);
  playerList->Draw(arg);
  const PlayerSlot* own = OwnPlayerSlot();
  // Progress is shown while the own player has no country and a transfer is unfinished. A total of
  // 0 means there is none, and testing it also guards the division.
  if (own && own->country < 0 && receiver.received != receiver.total && receiver.total != 0) {
    char line[32];
    // Widened to 64 bits because a 32-bit product would overflow above 42,949,672 received. For
    // example, 1,500,000 of 6,000,000 prints 25/100.
    std::snprintf(line, sizeof line, "%u/100",
                  static_cast<uint32_t>(static_cast<uint64_t>(receiver.received) * 100 / receiver.total));
    if (Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp"); font && Display::backBuffer)
      font->DrawTextCentered(line, 132, 466, Display::backBuffer, 0xFFFF);
  }
  return 0;
}
