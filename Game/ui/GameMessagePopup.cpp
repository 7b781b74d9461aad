#include "ui/GameMessagePopup.h"

#include <algorithm>
#include <cstring>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/UIEventTypes.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "rules/Development.h"
#include "world/Map.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "ui/ChatWindow.h"
#include "ui/DisplayChoicePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

inline constexpr int32_t kPictureGap = 4;

}  // namespace

GameMessagePopup::GameMessagePopup(Country* country, bool append) : shieldCountry(country) {
  if (TheGameScreen) {
    if (append)
      TheGameScreen->AddWindow(this);
    else
      TheGameScreen->AddWindowFirst(this);
  }
}

GameMessagePopup::~GameMessagePopup() {
  if (TheGameScreen) TheGameScreen->RemoveWindow(this);
}

void GameMessagePopup::SetShield(Country* country) {
  ShowShield(country ? country->GetShieldFile().c_str() : nullptr);
}

PausingPopup::PausingPopup(int32_t type, Country* country)
    : GameMessagePopup(country, false), messageType(type) {
  const MessageSetting* setting = TheMessageCenter.GetSetting(type);
  const GameFacts* game = GetGameFacts();
  if (game && game->running && !IsMultiplayerGame() && setting && setting->PausesGame() && !ConsoleSwitches.handsOff &&
      TheLocalPlayer) {
    TheLocalPlayer->SetPause(true);
    holdsPause = true;
  }
}

PausingPopup::~PausingPopup() {
  if (holdsPause && GetGameFacts() && !IsMultiplayerGame() && TheLocalPlayer) TheLocalPlayer->SetPause(false);
}

PicturePopup::PicturePopup(uint8_t popupFlag, Country* country)
    : GameMessagePopup(country, false), flag(popupFlag) {}

PicturePopup::~PicturePopup() = default;

void PicturePopup::AddPicture(Button* button) {
  if (!button) return;
  button->solid = true;
  pictureList.AddTail(button);
}

int PicturePopup::HandleEvent(CKQEvent* event) {
  for (auto* n = pictureList.GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    picture->parentOriginX = x;
    picture->parentOriginY = y;
    picture->Enable();
    if (IsPictureSelected(picture->value)) {
      picture->Release();
      picture->ShowDisabled();
    }
    const int result = picture->HandleEvent(event);
    if (picture->clicked) return OnPictureClicked(picture->value);
    if (result != kNotHandled) return result;
  }
  return Dialog::HandleEvent(event);
}

int PicturePopup::Draw(uint32_t arg) {
  for (auto* n = pictureList.GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    picture->parentOriginX = 0;
    picture->parentOriginY = 0;
  }
  pictureList.Draw(arg);
  return Dialog::Draw(arg);
}

const char* PicturePopup::GetTooltip(int32_t px, int32_t py) {
  for (auto* n = pictureList.GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    const int32_t left = x + picture->x - picture->imageOffsetX;
    const int32_t top = y + picture->y - picture->imageOffsetY;
    if (px >= left && px < left + picture->GetWidth() && py >= top && py < top + picture->GetHeight())
      return GetPictureTooltip(picture->value);
  }
  return "";
}

int32_t PicturePopup::PicturesHeight() {
  int32_t total = 0;
  for (auto* n = pictureList.GetHead(); n; n = n->next)
    total += static_cast<Button*>(n->value)->GetHeight() + kPictureGap;
  return total;
}

namespace {

constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kSpaceKey = 32;
constexpr int32_t kButtonMargin = 16;
constexpr int32_t kTechFinished = 8;
constexpr int32_t kTechnologyScreen = 15;
constexpr int32_t kDivisionPanel = 20;
constexpr int32_t kMessageRows = 6;

// The button's answer to the event: 1 when this event pressed it, else what it answered.
int PressedOrAnswer(GenericButton* button, CKQEvent* event, bool* pressed) {
  *pressed = false;
  if (!button) return kNotHandled;
  const int answer = button->HandleEvent(event);
  if (answer == kNotHandled) return kNotHandled;
  *pressed = button->clicked;
  return answer;
}

void OpenPanel(int32_t panel) {
  if (panel != -1 && TheLocalPlayer) TheLocalPlayer->ShowPanel(panel);
}

void CentreMapAbove0(int32_t province) {
  if (province > 0) CentreMapOn(province);
}

}  // namespace

std::string JoinMessageRows(const std::string& keyPrefix) {
  std::string text = GetText((keyPrefix + "_HEADER").c_str());
  for (int32_t row = 1; row <= kMessageRows; ++row) {
    const char* part = GetText((keyPrefix + "_" + std::to_string(row)).c_str());
    if (row > 1 && !*part) break;
    text += ';';
    text += part;
  }
  return text;
}

void DrawButtonInWindow(GenericButton* button, const Dialog& window, uint32_t arg) {
  if (!button) return;
  const int32_t sx = button->x, sy = button->y;
  button->SetPosition(sx - window.x, sy - window.y);
  button->Draw(arg);
  button->SetPosition(sx, sy);
}

void CentreMapOn(int32_t province) {
  if (!TheMap) return;
  const MapPoint centre = GetProvinceCenter(province);
  TheMap->ScrollTo(centre.x, centre.y);
  TheMap->Invalidate();
}

MessageBoxPopup::~MessageBoxPopup() = default;

void MessageBoxPopup::MakeButtons(const char* caption1, const char* caption2) {
  const FrameColour colour = TheMessageCenter.GetFrameColour(messageType);
  Layout(RgbTo16(static_cast<int32_t>(colour.red), static_cast<int32_t>(colour.green),
                 static_cast<int32_t>(colour.blue)));
  Font* font = GetFont(kButtonFont);
  auto make = [&](const char* caption, int32_t centre) {
    auto button = std::make_unique<GenericButton>(caption ? caption : "", font, 0);
    button->SetTarget(background);
    button->SetPosition(x + centre - button->GetWidth() / 2, y + height - button->GetHeight() - kButtonMargin);
    return button;
  };
  if (!caption2) {
    firstButton = make(caption1, width / 2);
  } else {
    firstButton = make(caption1, width / 4);
    secondButton = make(caption2, width / 2 + width / 4);
  }
  firstButton->hotkey = kEnterKey;
}

int MessageBoxPopup::HandleEvent(CKQEvent* event) {
  // With the chat line of a multiplayer game open, Enter and Space are typed into it.
  const bool chatOpen = IsMultiplayerGame() && TheLocalPlayer && TheLocalPlayer->chatWindow;
  if (firstButton) firstButton->hotkey = chatOpen ? -1 : kEnterKey;
  if (secondButton) secondButton->hotkey = chatOpen ? -1 : kSpaceKey;
  bool pressed = false;
  if (int answer = PressedOrAnswer(firstButton.get(), event, &pressed)) return pressed ? kCloseMe : answer;
  if (int answer = PressedOrAnswer(secondButton.get(), event, &pressed)) return pressed ? OnSecondButton() : answer;
  if (event && event->GetType() == CKQEVT_MOUSERBUP && HitTest(EventX(event), EventY(event))) {
    new MessageDisplayChoice(messageType, Point{EventX(event), EventY(event)});
    return kConsumed;
  }
  return Dialog::HandleEvent(event);
}

int MessageBoxPopup::Draw(uint32_t arg) {
  const int answer = Dialog::Draw(arg);
  DrawButtonInWindow(firstButton.get(), *this, arg);
  DrawButtonInWindow(secondButton.get(), *this, arg);
  return answer ? answer : 0;
}

void ProvinceMessagePopup::SetButtons(const char* caption1, const char* caption2, int32_t messageProvince) {
  province = messageProvince;
  MakeButtons(caption1, caption2);
}

int ProvinceMessagePopup::OnSecondButton() {
  if (messageType == kTechFinished) {
    OpenPanel(kTechnologyScreen);
    return kCloseMe;
  }
  CentreMapOn(province);
  return kConsumed;
}

void SubjectMessagePopup::SetButtons(const char* caption1, const char* caption2, int32_t messagePanel) {
  panel = messagePanel;
  MakeButtons(caption1, caption2);
}

int SubjectMessagePopup::OnSecondButton() {
  if (subject.IsNull())
    OpenPanel(panel);
  else
    GoToMessageSubject(messageType, panel, subject);
  return kCloseMe;
}

void GoToMessageSubject(int32_t type, int32_t panel, const TypedId& subject) {
  RegisteredObject* object = FindObject(subject);
  LocalPlayer* player = TheLocalPlayer;
  if (!object || !player) return;
  auto deselect = [&] {
    if (player->selectedUnits) player->selectedUnits->DeselectAll();
  };
  switch (type) {
    case 4:
      // Only an order with something to place now: a part waiting, or a series of one.
      if (auto* order = dynamic_cast<Development*>(object); order && (order->HasPartWaiting() || order->size == 1)) {
        player->SetCurrentDivision(nullptr);
        player->SetDeployItem(order);
        OpenPanel(panel);
      }
      return;
    case 104: case 105: case 111: case 151:
      if (auto* unit = dynamic_cast<Unit*>(object)) {
        deselect();
        if (player->selectedUnits && player->selectedUnits->CanAddToSelection(unit))
          player->selectedUnits->AddToSelection(unit);
        CentreMapAbove0(static_cast<int32_t>(unit->location));
        OpenPanel(panel);
      }
      return;
    case 135: case 136: case 137: case 138: case 139: case 140:
    case 146: case 147: case 148: case 149:
      if (auto* combat = dynamic_cast<Combat*>(object)) {
        deselect();
        player->SetCurrentCombat(combat->GetId());
        CentreMapAbove0(static_cast<int32_t>(combat->province));
        OpenPanel(panel);
      }
      return;
    default:
      if (auto* division = dynamic_cast<Division*>(object)) {
        player->SetDeployItem(nullptr);
        player->SetCurrentDivision(division);
        if (division->unit) {
          CentreMapAbove0(static_cast<int32_t>(division->unit->location));
          OpenPanel(panel);
        } else if (panel != kDivisionPanel) {
          OpenPanel(panel);
        }
      }
      return;
  }
}
