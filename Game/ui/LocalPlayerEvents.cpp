// The local player's event handling: the buttons kept in step with the screen and the
// rules, input handed on in its order of precedence, the monthly autosave and the end of the
// game.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/SidebarPanel.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/AllianceTotals.h"
#include "rules/CountryGroup.h"
#include "rules/SessionReceiver.h"
#include "ui/ChatLog.h"
#include "ui/DeclareWarConfirm.h"
#include "ui/DiploPopup.h"
#include "ui/DotLayer.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "ui/ledger/LedgerWindow.h"

namespace {

const PlayerSessionLink* g_sessionLink = nullptr;

constexpr const char* kAutosavePath = "scenarios\\save games\\autosave.kqg";
constexpr const char* kOldAutosavePath = "scenarios\\save games\\oldautosave.kqg";
constexpr const char* kOldAutosaveTemporary = "scenarios\\save games\\oldautosave.kqg.tmp";
// Months between autosaves by the option 0..4 (-1 never), and the frame's limit of the counter.
constexpr int32_t kAutosaveMonths[] = {-1, 1, 3, 5, 10};
constexpr int32_t kAutosaveLimit[] = {-1, 0, 3, 5, 10};

constexpr int32_t kProductionPanel = 14, kTechnologyPanel = 15, kStatisticsPanel = 19;
constexpr int32_t kDiplomacyPanel = 21, kIntelligencePanel = 22, kProvincePanel = 4;
constexpr int32_t kMapButton = 44, kTechnologyButton = 2, kProductionButton = 3, kDiplomacyButton = 4;
constexpr int32_t kStatisticsButton = 25, kIntelligenceButton = 63;
constexpr int32_t kCombatListButton = 30, kForcePoolButton = 31;
constexpr int32_t kZoomInButton = 5, kZoomOutButton = 6, kPathsButton = 64;
constexpr int32_t kLiveMapMode = 2;
constexpr uint32_t kUnitsLayer = 1u;

struct ModeButton {
  int32_t mode, button;
};
constexpr ModeButton kModeButtons[] = {{0, 33}, {1, 34}, {2, 32}, {3, 40}, {6, 35},
                                       {9, 36}, {10, 41}, {11, 37}, {12, 39}, {14, 38}};

// The input the pop-ups see; these never reach the country's own handling.
bool IsPopupInput(uint16_t type) {
  switch (type) {
    case CKQEVT_MOUSEWHEEL:
    case CKQEVT_MOUSEMOVE:
    case CKQEVT_MOUSELBUP:
    case CKQEVT_MOUSERBUP:
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSELBHELD:
    case CKQEVT_MOUSELBDOUBLECLICK:
    case CKQEVT_KEYUP:
    case CKQEVT_TICK_ANIMATIONS:
      return true;
    default:
      return false;
  }
}

int32_t AutosaveOption() { return TheUserSettings ? std::clamp(TheUserSettings->autosave, 0, 4) : 0; }

// Divisions in the pool wait for the player to deploy them.
bool HasUnitsToDeploy(const Country& country) {
  for (const ListNode<Division*>* n = country.division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return true;
  return false;
}

bool HasUnitInBattle(const Country& country) {
  for (const ListNode<Unit*>* n = country.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && (n->value->IsInCombat() || !n->value->currentCombat.IsNull())) return true;
  return false;
}

// The last autosave is kept as the old one, whole or not at all: the copy is written under a
// temporary name and takes the old one's place only when every byte is written.
void KeepOldAutosave() {
  std::FILE* in = OpenDataFile(kAutosavePath, "rb");
  if (!in) return;
  std::vector<char> bytes;
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool readAll = !std::ferror(in);
  std::fclose(in);
  if (!readAll) {
    SaveDebugLog("Autosave: %s could not be read; the old autosave stays\n", kAutosavePath);
    return;
  }
  std::string opened;
  std::FILE* out = OpenDataFile(kOldAutosaveTemporary, "wb", &opened);
  if (!out) {
    SaveDebugLog("Autosave: %s could not be opened for writing\n", kOldAutosaveTemporary);
    return;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0) ok = false;
  const std::string temporary = ResolveDataFile(opened).value_or(std::string());
  if (ok && !temporary.empty()) {
    const std::string target = temporary.substr(0, temporary.size() - 4);
    ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  } else {
    ok = false;
  }
  if (!ok) {
    if (!temporary.empty()) std::remove(temporary.c_str());
    SaveDebugLog("Autosave: %s could not be written; the old one stays\n", kOldAutosavePath);
  }
}

// The winner to every machine at once; the end date's is sent without waiting for the frame's end.
void AnnounceWinner(uint32_t winner, uint32_t kind, const TypedId& eventId, bool sendNow) {
  auto* event = new WeHaveAWinnerEvent(CKQEVT_WE_HAVE_A_WINNER, kSessionReceiverId);
  event->Record().winner = winner;
  event->Record().endCode = kind;
  event->Record().winnerId = eventId;
  ExecEventNetLocal(event);
  if (sendNow && TheScheduler) TheScheduler->SendOutgoing();
}

CountryGroup* SideOf(int32_t side) {
  if (!TheGlobals) return nullptr;
  return side == 0 ? TheGlobals->axis : side == 1 ? TheGlobals->allies : TheGlobals->comintern;
}

}  // namespace

void InstallPlayerSessionLink(const PlayerSessionLink* link) { g_sessionLink = link; }
const PlayerSessionLink* GetPlayerSessionLink() { return g_sessionLink; }

int32_t LocalPlayer::HandleQuestionAnswer(CKQEvent* event) {
  auto* answer = dynamic_cast<IntValueEvent*>(event);
  // Only the yes to the question that ends the game (id 0) acts.
  if (!answer || event->GetType() != CKQEVT_QUESTIONBOX_OK || answer->Record().value != 0) return 3;
  EndGameAsked();
  return 3;
}

void LocalPlayer::EndGameAsked() {
  ShowPanel(0);
  if (g_sessionLink && g_sessionLink->requestEnd) g_sessionLink->requestEnd();
  auto* end = new SimpleEvent(CKQEVT_GAME_END, kBroadcastId);
  if (IsNetworkActive() && IsAuthority()) ExecEventNetLocal(end);
  else ExecEvent(end);
}

bool LocalPlayer::LeaveNetworkGame() {
  if (!IsNetworkActive() || IsAuthority() || leavingRefusedGame) return false;
  leavingRefusedGame = 1;
  EndGameAsked();
  return true;
}

int LocalPlayer::OnScreenEvent(CKQEvent* event) {
  if (swallowNextMouseUp && event && event->GetType() == CKQEVT_MOUSELBUP) {
    swallowNextMouseUp = 0;
    return kNotHandled;
  }
  return Receive(event);
}

int LocalPlayer::Receive(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  const bool onMap = IsMapPanelActive();
  // The top bar: the button of the screen shown, and those the rules forbid, stay disabled.
  if (buttons) {
    for (int32_t id : {kMapButton, kTechnologyButton, kProductionButton, kDiplomacyButton, kStatisticsButton,
                       kIntelligenceButton})
      buttons->UpdateButton(id);
    if (currentPanel == kProductionPanel) buttons->DisableButton(kProductionButton);
    if (currentPanel == kDiplomacyPanel) buttons->DisableButton(kDiplomacyButton);
    if (currentPanel == kTechnologyPanel) buttons->DisableButton(kTechnologyButton);
    if (onMap) buttons->DisableButton(kMapButton);
    if (currentPanel == kStatisticsPanel) buttons->DisableButton(kStatisticsButton);
    if (currentPanel == kIntelligencePanel) buttons->DisableButton(kIntelligenceButton);
    if (!GameRules.production && !GameRules.convoy) buttons->DisableButton(kProductionButton);
    if (!GameRules.diplomacy) {
      buttons->DisableButton(kDiplomacyButton);
      buttons->DisableButton(kIntelligenceButton);
    }
  }
  if (pauseWindow)
    if (int result = pauseWindow->HandleEvent(event)) return result;
  // The chat log sees the event next and lets it go on.
  if (chatLog) chatLog->HandleEvent(event);
  switch (type) {
    case CKQEVT_QUESTIONBOX_OK:
    case CKQEVT_QUESTIONBOX_CANCEL:
      return HandleQuestionAnswer(event);
    case CKQEVT_GAME_WINNER:
      if (currentPanel == kTechnologyPanel && panels[kTechnologyPanel]) panels[kTechnologyPanel]->Rebuild();
      if (g_sessionLink && g_sessionLink->setGameOver) g_sessionLink->setGameOver(GetCountry()->GetIndex());
      return kConsumed;
    case CKQEVT_GAME_END:
      CheckEndDate();
      return kConsumed;
    case CKQEVT_TIMER_TICK_LOOP:
      if (buttons) {
        const int32_t mode = TheMap ? TheMap->GetMapMode() : -1;
        for (const ModeButton& m : kModeButtons) buttons->UpdateButton(m.button);
        for (const ModeButton& m : kModeButtons)
          if (m.mode == mode || !mapModeStack.empty()) buttons->DisableButton(m.button);
        buttons->UpdateButton(kForcePoolButton);
        if (!HasUnitsToDeploy(*GetCountry())) buttons->DisableButton(kForcePoolButton);
        buttons->UpdateButton(kCombatListButton);
        if (!HasUnitInBattle(*GetCountry())) buttons->DisableButton(kCombatListButton);
      }
      UpdateInterface();
      break;
    default:
      break;
  }
  CheckEndDate();
  if (IsPopupInput(type)) {
    if (int result = OfferToPopups(event)) {
      leftButtonState = 0;
      return result;
    }
  } else if (GetCountry()->Dispatch(event) == kConsumed) {
    return kConsumed;
  }
  // An open confirmation blocks everything below it.
  if (confirmDialog) {
    const int result = confirmDialog->HandleEvent(event);
    if (result == kCloseMe) {
      confirmDialog.reset();
      return kCloseMe;
    }
    return result;
  }
  if (buttons && TheMap) {
    buttons->UpdateButton(kPathsButton);
    buttons->UpdateButton(kZoomInButton);
    if (TheMap->GetZoom() == 0) buttons->DisableButton(kZoomInButton);
    buttons->UpdateButton(kZoomOutButton);
    if (TheMap->GetZoom() == kMaxZoom || (TheMap->GetZoom() == 2 && GetScreenWidth() > 1024))
      buttons->DisableButton(kZoomOutButton);
  }
  if (refreshRequested) {
    refreshRequested = 0;
    UpdateVisibility();
    if (TheMap) TheMap->Invalidate();
  }
  SidebarPanel* panel = panels[static_cast<size_t>(currentPanel)].get();
  auto panelWithNavigation = [&] {
    if (!panel) return 0;
    int result = panel->HandleEvent(event);
    if (panel->HasNavigation()) panel->HandleNavigation(event);
    return result;
  };
  switch (type) {
    case CKQEVT_MOUSEMOVE:
    case CKQEVT_MOUSELBDOWN:
      HandleMapInput(event);
      break;
    case CKQEVT_TIMER_MONTH:
      RunMonthlyAutosave();
      break;
    case CKQEVT_TIMER_TICK_LOOP:
      panelWithNavigation();
      if (onMap) UpdateHover();
      // The tooltip follows what lies under the pointer now.
      UpdateTooltip();
      ClampAutosaveMonths();
      break;
    case CKQEVT_TICK_ANIMATIONS:
      for (Drawable* picture : {flagPicture.get(), selectCounter.get(), selectMarkers[1].get(),
                                selectMarkers[2].get(), selectMarkers[0].get(), statusBarSelect.get()})
        if (picture) picture->HandleEvent(event);
      panelWithNavigation();
      return kNotHandled;
    case CKQEVT_GAME_STARTED:
      RefreshFlag();
      // A saved game's reader built them already.
      if (LedgerWindow* ledger = GetLedgerWindow(); ledger && !ledger->pagesBuilt) ledger->BuildPages();
      GetCountry()->EnsureCapital();
      if (currentPanel == 0 && TheMap) {
        const auto capital = static_cast<int32_t>(GetCountry()->GetCapital());
        // A saved game opens where its player left the map.
        if (!TheScenarioHeader || !TheScenarioHeader->IsSavedGame()) {
          const MapPoint centre = GetProvinceCenter(capital);
          TheMap->ScrollTo(centre.x, centre.y);
        }
        TheMap->SelectProvince(capital);
        TheMap->Invalidate();
        ShowPanel(kProvincePanel);
      } else {
        // The buttons are laid out for the panel shown.
        ShowPanel(currentPanel);
      }
      // The positions editor starts with the game, never in a network game.
      if (positionsEditorRequested && !IsNetworkActive()) {
        positionsEditorOn = 1;
        HandlePositionsEditorEvent(event);
      }
      break;
    default:
      break;
  }
  if (int result = panelWithNavigation()) {
    if (type == CKQEVT_MOUSELBUP) leftButtonState = 0;
    return result == kCloseMe ? kConsumed : result;
  }
  // The map's own objects (the map view and the minimap) are the game screen's listeners
  // ahead of this one; the screen passes them nothing while a context menu is open.
  int result = kNotHandled;
  switch (type) {
    case CKQEVT_MOUSELBUP:
      return HandleMapInput(event);
    case CKQEVT_MOUSERBUP:
      OpenCommandMenu(EventX(event), EventY(event));
      return kConsumed;
    case CKQEVT_MOUSELBDOUBLECLICK:
      if (LedgerOpen) {
        if (LedgerWindow* ledger = GetLedgerWindow()) ledger->OnDoubleClick(EventX(event), EventY(event));
        // The release that ends the double click belongs to the ledger, not to the map below it.
        swallowNextMouseUp = 1;
        return kConsumed;
      }
      if (IsOverInterface(EventX(event), EventY(event))) return kConsumed;
      break;
    case CKQEVT_KEYUP:
      result = HandleKey(event);
      break;
    case CKQEVT_TIMER_HOUR:
      if (TheMap && TheMap->GetMapMode() == kLiveMapMode) {
        TheMap->Invalidate();
        TheMap->ApplyMapMode(kLiveMapMode, static_cast<int32_t>(GetCountry()->GetIndex()));
      }
      break;
    case CKQEVT_CANCEL_SHOWDOT:
      // Every reset returns the layer to the fighting dots, also one posted for an earlier showing.
      if (DotLayer* layer = GetDotLayer()) layer->Show(DotLayer::kFighting);
      result = kConsumed;
      break;
    default:
      break;
  }
  return result;
}

int LocalPlayer::OfferToPopups(CKQEvent* event) {
  // A pop-up that goes during the walk (its own answer, or another's) is only marked.
  popupWindows.Lock();
  int result = kNotHandled;
  for (ListNode<UIElement*>* n = popupWindows.GetTail(); n && !result; n = n->prev) {
    if (n->deleted || !n->value) continue;
    UIElement* popup = n->value;
    result = popup->HandleEvent(event);
    if (result == kCloseMe) {
      delete popup;
      result = kConsumed;
    }
  }
  popupWindows.Unlock();
  return result;
}

void LocalPlayer::AddPopup(UIElement* popup) {
  if (popup && !popupWindows.Contains(popup)) popupWindows.AddTail(popup);
}

void LocalPlayer::DrawPopupIcons() {
  popupColumnX = GetScreenWidth() - DiploPopup::kColumnFromRight;
  popupColumnY = DiploPopup::kColumnTop;
  // An open pop-up is a window of the game screen, drawn there.
  for (ListNode<UIElement*>* n = popupWindows.GetHead(); n; n = n->next)
    if (auto* popup = n->deleted ? nullptr : dynamic_cast<DiploPopup*>(n->value); popup && popup->iconified)
      popup->Draw(0);
}

const char* LocalPlayer::GetPopupIconTooltip(int32_t px, int32_t py) {
  for (ListNode<UIElement*>* n = popupWindows.GetHead(); n; n = n->next)
    if (auto* popup = n->deleted ? nullptr : dynamic_cast<DiploPopup*>(n->value); popup && popup->IsIconHit(px, py))
      return popup->GetRollOverText();
  return nullptr;
}

void LocalPlayer::RemovePopup(UIElement* popup) {
  // A node already marked during a walk still matches: find one that is not.
  for (ListNode<UIElement*>* n = popupWindows.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == popup) {
      popupWindows.RemoveNode(n);
      return;
    }
}

void LocalPlayer::RunMonthlyAutosave() {
  if (!IsAuthority() || IsTutorialGame()) return;
  if (autosaveMonths == 0) {
    saveNotice = 1;
    KeepOldAutosave();
    if (g_sessionLink && g_sessionLink->requestSave) g_sessionLink->requestSave(kAutosavePath);
    autosaveMonths = kAutosaveMonths[AutosaveOption()];
  }
  --autosaveMonths;
}

void LocalPlayer::ClampAutosaveMonths() {
  const int32_t limit = kAutosaveLimit[AutosaveOption()];
  if (limit < autosaveMonths || autosaveMonths < 0) autosaveMonths = limit;
}

void LocalPlayer::CheckEndDate() {
  const GameFacts* game = GetGameFacts();
  if (!game || !game->running) return;
  if (g_sessionLink && g_sessionLink->isEndRequested && g_sessionLink->isEndRequested()) {
    auto* notice = new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId);
    notice->Record().winner = GetCountry()->GetIndex();
    notice->sendFlag = 0;
    notice->localFlag = 1;
    PostEvent(notice);
    return;
  }
  if (!IsAuthority() || endPosted || IsTutorialGame() || !TheGlobals) return;
  if (GetGameDate().ToHours() < TheGlobals->endDate.ToHours()) return;
  const AllianceTotals counted = CountAllianceTotals();
  const int32_t* totals = counted.side;
  int32_t winner = 1;
  if (totals[0] >= totals[2] && totals[0] >= totals[1]) winner = 0;
  else if (totals[2] > totals[0] && totals[2] >= totals[1]) winner = 2;
  static constexpr uint32_t kKinds[] = {3, 5, 7};
  uint32_t winningCountry = static_cast<uint32_t>(-1);
  if (const CountryGroup* group = SideOf(winner))
    for (const ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next)
      if (!n->deleted) {
        winningCountry = n->value;
        break;
      }
  endPosted = 1;
  AnnounceWinner(winningCountry, kKinds[winner], kNullId, true);
}

LocalPlayer::GameEndChoice LocalPlayer::ChooseGameEnd(uint32_t endKind) const {
  static constexpr const char* kTexts[] = {"GAME_END_AXIS_VICTORY",    "GAME_END_AXIS_TOTAL",
                                           "GAME_END_ALLIES_VICTORY",  "GAME_END_ALLIES_TOTAL",
                                           "GAME_END_COMMIES_VICTORY", "GAME_END_COMMIES_TOTAL"};
  constexpr int32_t kVictoryScreen = 8, kDefeatScreen = 9;
  if (endKind == 1) return {kDefeatScreen, "GAME_END_ELIMINATED"};
  // A kind without a text of its own ends as a quit.
  if (endKind < 3 || endKind > 8) return {kDefeatScreen, "GAME_END_QUIT"};
  const CountryGroup* side = SideOf(static_cast<int32_t>((endKind - 3) / 2));
  const bool member = side && side->IsMember(GetCountry()->GetIndex());
  return {member ? kVictoryScreen : kDefeatScreen, kTexts[endKind - 3]};
}

void LocalPlayer::DeclareWinner(bool forced, int32_t outcome, const TypedId& eventId) {
  if (!forced) {
    CheckEndDate();
    return;
  }
  if (!IsAuthority() || endPosted || IsTutorialGame()) return;
  endPosted = 1;
  AnnounceWinner(static_cast<uint32_t>(-1), static_cast<uint32_t>(outcome), eventId, false);
}
