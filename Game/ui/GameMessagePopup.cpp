#include "ui/GameMessagePopup.h"

#include <algorithm>
#include <cstring>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/PlayerCountry.h"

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
      LocalPlayerCountry) {
    LocalPlayerCountry->SetPause(true);
    holdsPause = true;
  }
}

PausingPopup::~PausingPopup() {
  if (holdsPause && GetGameFacts() && !IsMultiplayerGame() && LocalPlayerCountry) LocalPlayerCountry->SetPause(false);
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
