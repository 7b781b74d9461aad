// What each tutorial command does when its step runs. A command that acts completes its step
// at once; one that waits for the player tests its condition at every run.
#include <algorithm>
#include <vector>

#include "core/Identity.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/CountryTable.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"
#include "engine/SidebarPanel.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "ui/GameScreen.h"
#include "ui/InfoMarkers.h"
#include "ui/MessageCenter.h"
#include "ui/PauseWindow.h"
#include "ui/TutorialPlayer.h"
#include "ui/TutorialMessagePopup.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kTutorialMessageType = 0;
constexpr int32_t kProvincePanel = 4;
constexpr int32_t kTechnologyPanel = 15;
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;

// Script provinces name real provinces only.
bool IsScriptProvince(int32_t id) { return id >= 1 && id < static_cast<int32_t>(kProvinceCount); }

Country* ScriptCountry(int32_t index) { return GetCountryByIndex(index); }

enum class Kind { kLand, kNaval, kAir };

// The switch names each Kind, so the closing return is reached by a value outside the enum alone.
bool IsKind(const Unit& unit, Kind kind) {
  switch (kind) {
    case Kind::kLand: return unit.IsLand();
    case Kind::kNaval: return unit.IsNaval();
    case Kind::kAir: return unit.IsAir();
  }
  return false;
}

// Entries flagged deleted stay linked in the list and are skipped here. The next pointer is read
// after the visit, so a visit must not unlink or free the node it stands on.
template <typename Visit>
void ForEachUnit(const List<Unit*>& units, Visit visit) {
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) visit(*n->value);
}

// Counts list entries, wherever the units stand. Their size plays no part, unlike in
// CheckForArmies, which adds up transport weight.
int32_t CountUnits(const List<Unit*>& units, Kind kind) {
  int32_t count = 0;
  ForEachUnit(units, [&](const Unit& u) { count += IsKind(u, kind) ? 1 : 0; });
  return count;
}

bool HasUnitIn(const List<Unit*>& units, Kind kind, int32_t province) {
  bool found = false;
  ForEachUnit(units, [&](const Unit& u) {
    found = found || (IsKind(u, kind) && static_cast<int32_t>(u.location) == province);
  });
  return found;
}

// The pause events of a message step go to this machine's pause window only.
void PostPause(uint16_t type) {
  auto* pause = new PauseEvent(type, kBroadcastId);
  const NetworkFacts* net = GetNetworkFacts();
  // Slot 0 stands in when there are no network facts.
  pause->Record().playerSlot = net ? static_cast<uint32_t>(net->ownSlot) : 0;
  PostEventLocal(pause);
}

// A snapshot of the live windows, empty without a game screen. RunMessageStep takes one before and
// one after raising its message and looks for the difference.
std::vector<UIElement*> OpenWindows() {
  std::vector<UIElement*> open;
  if (!TheGameScreen) return open;
  for (const ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) open.push_back(n->value);
  return open;
}

// Key 0 is the title and key 1 the body, in the order ParseLine adds them. A step with fewer keys
// gives an empty text instead of reading past the end.
const char* TextOf(const TutorialStep& step, size_t i) {
  return i < step.textKeys.size() ? GetText(step.textKeys[i].c_str()) : "";
}

}  // namespace

void TutorialPlayer::EndTutorial() {
  if (const PlayerSessionLink* link = GetPlayerSessionLink(); link && link->setGameOver) link->setGameOver(GetCountry()->GetIndex());
}

void TutorialPlayer::RunMessageStep(TutorialStep& step) {
  if (!messageStepStarted) {
    messageStepStarted = 1;
    // The window is the pop-up this message opens; the dialog laid out last may be another's.
    const std::vector<UIElement*> before = OpenWindows();
    const char* title = TextOf(step, 0);
    const char* body = TextOf(step, 1);
    if (step.command == kTutShowMessageAtProv)
      TheMessageCenter.Notify(kTutorialMessageType, GetCountry()->GetIndex(), "", title, body, step.count);
    else
      TheMessageCenter.Notify(kTutorialMessageType, GetCountry()->GetIndex(), "", title, body);
    messageWindow = nullptr;
    for (UIElement* window : OpenWindows())
      if (std::find(before.begin(), before.end(), window) == before.end())
        if (auto* dialog = dynamic_cast<Dialog*>(window)) messageWindow = dialog;
    // Only a pause the step takes is lifted when it ends: the player's own pause stays his.
    messagePauseTaken = 0;
    if (pauseWindow && !pauseWindow->IsPaused()) {
      PostPause(CKQEVT_PAUSE);
      messagePauseTaken = 1;
    }
    if (messageWindow && step.command == kTutShowMessage && (step.x1 != 0 || step.y1 != 0)) {
      messageWindow->x = step.x1;
      messageWindow->y = step.y1;
    }
    return;
  }
  if (messageWindow && IsWindowOpen(messageWindow)) {
    if (step.command == kTutShowMessage && (step.x1 != 0 || step.y1 != 0)) {
      messageWindow->x = step.x1;
      messageWindow->y = step.y1;
    }
    return;
  }
  EndMessageStep();
}

void TutorialPlayer::EndMessageStep() {
  messageWindow = nullptr;
  if (messagePauseTaken) PostPause(CKQEVT_UNPAUSE);
  messagePauseTaken = 0;
  CompleteStep();
}

void TutorialPlayer::CreateArrows(const TutorialStep& step) {
  switch (step.command) {
    case kTutAddArrowsPid:
      for (int32_t province : step.values)
        if (IsScriptProvince(province))
          arrows.push_back(std::make_unique<ArrowMarker>(province, 0u, GameDate(0, 0, 0, 300)));
      break;
    case kTutAddArrowsPos:
      // Whole pairs only: an odd last value has no partner.
      for (size_t i = 0; i + 1 < step.values.size(); i += 2)
        arrows.push_back(std::make_unique<ArrowMarker>(step.values[i], step.values[i + 1], nullptr));
      break;
    case kTutAddArrows:
      // An arrow for a button points at the button's place.
      for (int32_t button : step.values) arrows.push_back(ArrowMarker::AtButton(button, nullptr));
      break;
    default:
      break;
  }
}

void TutorialPlayer::TurnDarkScreenOn(int32_t boxY) {
  darkScreen = 1;
  darkOverlay = std::make_unique<Drawable>(kScreenWidth, kScreenHeight, kMemorySystem, 8);
  if (darkOverlay->image) darkOverlay->image->Fill8(1);
  darkOverlay->SetImagePalette(GetPalette(kPalette));
  boxPicture->SetTarget(darkOverlay->image);
  boxPicture->MoveToAndDraw(0, boxY);
}

void TutorialPlayer::CutScreenBox(const TutorialStep& s) {
  CImage* image = darkOverlay ? darkOverlay->image : nullptr;
  if (!image) return;
  image->DrawLine8(s.x1, s.y1, s.x2, s.y1, 2);
  image->DrawLine8(s.x1, s.y1, s.x1, s.y2, 2);
  image->DrawLine8(s.x2, s.y1, s.x2, s.y2, 2);
  image->DrawLine8(s.x1, s.y2, s.x2, s.y2, 2);
  image->FloodFill8(s.x1 + (s.x2 - s.x1) / 2, s.y1 + (s.y2 - s.y1) / 2, 0);
}

void TutorialPlayer::RunCommand(TutorialStep& step) {
  const auto complete = [this] { CompleteStep(); };
  const auto completeWhen = [this](bool done) {
    if (done) CompleteStep();
  };
  switch (step.command) {
    case kTutShowMessage:
    case kTutShowMessageAtProv:
      RunMessageStep(step);
      return;
    case kTutCheckNumArmies:
      return completeWhen(CountUnits(GetCountry()->units, Kind::kLand) >= step.count);
    case kTutCheckNumNavies:
      return completeWhen(CountUnits(GetCountry()->units, Kind::kNaval) >= step.count);
    case kTutAlwaysSuccess:
      succeeded = 1;
      return complete();
    case kTutAddArrows:
    case kTutAddArrowsPos:
    case kTutAddArrowsPid:
      // Made at the next drawing of the interface.
      return;
    case kTutRemoveArrows:
      arrows.clear();
      return complete();
    case kTutSetProvinceIW:
      if (!step.values.empty() && IsScriptProvince(step.values.front())) {
        if (TheMap) TheMap->SelectProvince(step.values.front());
        ShowPanel(kProvincePanel);
      }
      return complete();
    case kTutCheckMilAlliance: {
      const auto allied = std::count_if(step.values.begin(), step.values.end(), [this](int32_t c) {
        return c >= 0 && GetCountry()->IsAlliedWith(static_cast<uint32_t>(c));
      });
      return completeWhen(step.flag ? allied == static_cast<std::ptrdiff_t>(step.values.size()) : allied > 0);
    }
    case kTutCheckForCities:
      return completeWhen(step.flag && step.values.empty());
    case kTutCheckForArmies: {
      armyCheckProvince = step.extra;
      if (!IsScriptProvince(armyCheckProvince)) return;
      uint32_t divisions = 0;
      if (UnitStack* stack = GetProvince(static_cast<uint32_t>(armyCheckProvince))->GetUnits())
        ForEachUnit(*stack, [&](const Unit& u) { divisions += u.IsLand() ? u.GetTransportWeight() : 0; });
      return completeWhen(static_cast<int64_t>(divisions) >= step.count);
    }
    case kTutDeclareWar:
      for (size_t i = 0; i + 1 < step.values.size(); i += 2)
        if (Country* c = ScriptCountry(step.values[i])) c->PostSetupWarRequest(static_cast<uint32_t>(step.values[i + 1]));
      return complete();
    case kTutCheckIfAnyLoadedUnits: {
      bool loaded = false;
      ForEachUnit(GetCountry()->units, [&](const Unit& u) {
        if (u.IsNaval()) loaded = loaded || static_cast<const NavalUnit&>(u).HasCarriedLandUnits();
      });
      return completeWhen(loaded);
    }
    case kTutEnableCavalry:
      cavalryEnabled = 1;
      return complete();
    case kTutDisableButtons:
      for (int32_t id : step.values) {
        if (buttons) buttons->DisableButton(id);
        disabledButtons.push_back(id);
      }
      return complete();
    case kTutEnableButtons:
      for (int32_t id : step.values) {
        disabledButtons.erase(std::remove(disabledButtons.begin(), disabledButtons.end(), id), disabledButtons.end());
        if (buttons)
          if (InterfaceButton* button = buttons->GetButton(id)) button->Update();
      }
      return complete();
    case kTutIsButtonPress:
      return completeWhen(std::find(step.values.begin(), step.values.end(), lastPressedButton) != step.values.end());
    case kTutWaitForScroll:
      if (tutorialCounter < step.count) return;
      tutorialCounter = 0;
      return complete();
    case kTutEndTutorial:
      if (currentPanel == kTechnologyPanel && panels[kTechnologyPanel]) panels[kTechnologyPanel]->Rebuild();
      EndTutorial();
      return complete();
    case kTutBuildArmy:
      for (int32_t province : step.values)
        if (IsScriptProvince(province)) GetCountry()->PostCreateArmy(NewTypedId(), static_cast<uint32_t>(province), kNullId, "");
      return complete();
    case kTutStopTime:
      SetPause(true);
      return complete();
    case kTutStartTime:
      SetPause(false);
      return complete();
    case kTutArmySelected:
    case kTutFleetSelected:
    case kTutAirSelected: {
      const Kind kind = step.command == kTutArmySelected ? Kind::kLand
                        : step.command == kTutFleetSelected ? Kind::kNaval
                                                            : Kind::kAir;
      return completeWhen(selectedUnits && CountUnits(*selectedUnits, kind) >= step.count);
    }
    case kTutArmyIn:
      return completeWhen(HasUnitIn(GetCountry()->units, Kind::kLand, step.count));
    case kTutFleetIn:
      return completeWhen(HasUnitIn(GetCountry()->units, Kind::kNaval, step.count));
    case kTutAirIn:
      return completeWhen(HasUnitIn(GetCountry()->units, Kind::kAir, step.count));
    case kTutGameSpeed:
      if (TheUserSettings && step.count >= 0) TheUserSettings->gameSpeed = static_cast<uint32_t>(step.count);
      return complete();
    case kTutSelectArmy: {
      if (selectedUnits) selectedUnits->DeselectAll();
      Unit* found = nullptr;
      for (const ListNode<Unit*>* n = GetCountry()->units.GetHead(); n && !found; n = n->next)
        if (!n->deleted && n->value && static_cast<int32_t>(n->value->location) == step.count) found = n->value;
      if (!found) return;
      SelectUnit(found);
      return complete();
    }
    case kTutDisableSelections:
      return;
    case kTutNoEnemyIn: {
      if (!IsScriptProvince(step.count)) return;
      bool onlyOurs = true;
      if (UnitStack* stack = GetProvince(static_cast<uint32_t>(step.count))->GetUnits())
        ForEachUnit(*stack, [&](const Unit& u) { onlyOurs = onlyOurs && u.owner == GetCountry(); });
      return completeWhen(onlyOurs);
    }
    case kTutWeControl:
      return completeWhen(IsScriptProvince(step.count) &&
                          GetProvince(static_cast<uint32_t>(step.count))->controller == GetCountry());
    case kTutIsProvinceSelected:
      return completeWhen(TheMap && static_cast<int32_t>(TheMap->GetSelectedProvince()) == step.count);
    case kTutLockScroll:
      tutorialScrollLock = 1;
      return complete();
    case kTutOfferRoyalMarriage:
      return complete();
    case kTutCenterMap:
      if (TheMap && IsScriptProvince(step.count)) {
        const MapPoint centre = GetProvinceCenter(step.count);
        TheMap->ScrollTo(centre.x, centre.y);
        TheMap->Invalidate();
      }
      return complete();
    case kTutAddMessage: {
      auto* popup = new TutorialMessagePopup(TextOf(step, 0), TextOf(step, 1));
      popup->Build();
      messages.push_back(popup);
      return complete();
    }
    case kTutRemoveMessage:
      for (TutorialMessagePopup* popup : messages)
        if (IsWindowOpen(popup)) delete popup;
      messages.clear();
      return complete();
    case kTutOfferAlliance:
      for (size_t i = 0; i + 1 < step.values.size(); i += 2)
        if (Country* c = ScriptCountry(step.values[i])) c->PostCreateAlliance(static_cast<uint32_t>(step.values[i + 1]), 0, 0);
      return complete();
    case kTutIsIW:
      return completeWhen(currentPanel == step.count);
    case kTutCheckWar:
      return completeWhen(GetCountry()->IsAtWar());
    case kTutTerritorialClaim:
      for (size_t i = 0; i + 1 < step.values.size(); i += 2)
        if (Country* c = ScriptCountry(step.values[i]))
          c->PostDiplomaticAction(DIP_DEMAND_TERRITORY, 0, static_cast<uint32_t>(step.values[i + 1]), 0, 0, kNullId);
      return complete();
    case kTutFinishBuild:
      for (const ListNode<Development*>* n = GetCountry()->developments.GetHead(); n; n = n->next)
        if (!n->deleted && n->value) {
          n->value->date = GetGameDate();
          break;
        }
      return complete();
    case kTutDarkScreen:
      TurnDarkScreenOn(step.extra);
      return complete();
    case kTutScreenBox:
      CutScreenBox(step);
      return complete();
    case kTutClearScreen:
      darkScreen = 0;
      darkOverlay = std::make_unique<Drawable>(kScreenWidth, kScreenHeight, kMemorySystem, 8);
      return complete();
    case kTutAddBoxText:
      boxTitle = step.textKeys.size() > 0 ? step.textKeys[0] : std::string();
      boxText = step.textKeys.size() > 1 ? step.textKeys[1] : std::string();
      return complete();
    case kTutWaitForEnter:
      // The Enter button completes it.
      enterShown = 1;
      return;
    case kTutAddHotSpot:
      hotSpots.push_back({step.x1, step.y1, step.x2, step.y2});
      return complete();
    case kTutClearHotSpots:
      hotSpots.clear();
      return complete();
    case kTutWaitForHotSpotClick:
      // The release of the left button completes it.
      return;
    case kTutPassiveAI:
      passiveAI = 1;
      return complete();
    default:
      // An unknown command holds the tutorial here; Esc still ends it.
      return;
  }
}
