/*
 * Shows the outcome of a finished game, either the scripted event that decided it or the points of
 * three alliances as bars. EndScreenBase is the screen around the picture: SetCountry creates the
 * EndGamePicture, Update waits for the OK button and Draw puts caption and button over the
 * picture. EndGamePicture collects its event text and totals in the constructor, so later Draw
 * calls show that snapshot. Before SetCountry has run there is no picture, and the screen works
 * without one.
 */
#include "shell/EndGameScreens.h"

#include <algorithm>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "rules/AllianceTotals.h"
#include "rules/SessionReceiver.h"
#include "scripting/GameEvent.h"
#include "shell/ProgressBar.h"

namespace {

constexpr const char* kButtonPicture = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kTextFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kBattlePicture = "gfx/interface/frontend/endgame_battle.bmp";
constexpr int32_t kEnterKey = 13;

// The scripted event that decided the game, when the winner id names one.
GameEvent* DecidingEvent() {
  if (WinnerId.IsNull()) return nullptr;
  // If the winner id leads to a receiver of another kind, the cast yields null and the picture
  // falls back to the points.
  auto* identity = dynamic_cast<GameEventIdentity*>(FindReceiver(WinnerId));
  return identity ? identity->GetOwner() : nullptr;
}

}  // namespace

// Two neighbouring codes share a picture; 2 and values above 8 reach the default.
const char* EndGamePicture::PicturePath(uint32_t endCode) {
  switch (endCode) {
    case 0:
    case 1:
      return "gfx/interface/frontend/endgame_quit.bmp";
    case 3:
    case 4:
      return "gfx/interface/frontend/endgame_axis.bmp";
    case 5:
    case 6:
      return "gfx/interface/frontend/endgame_allies.bmp";
    case 7:
    case 8:
      return "gfx/interface/frontend/endgame_comintern.bmp";
    default:
      // The image cache's fallback picture.
      return "";
  }
}

int32_t EndGamePicture::Percentage(int32_t points, int32_t total) {
  if (total == 0) return 0;
  // 64 bits because points * 100 can pass the 32-bit limit, as 30,000,000 points already do. The
  // division truncates: 45 of 120 gives 37.
  const int64_t share = static_cast<int64_t>(points) * 100 / total;
  return static_cast<int32_t>(std::clamp<int64_t>(share, 0, 100));
}

EndGamePicture::EndGamePicture(uint32_t endCode) {
  if (GameEvent* event = DecidingEvent()) {
    eventMode = 1;
    picture = std::make_unique<Drawable>(kBattlePicture);
    eventName = event->name;
    eventDescription = event->desc;
    // A negative country becomes 0 before the cast to unsigned. The shield exists only in event
    // mode, which is why Draw touches it only there.
    shield = std::make_unique<Drawable>(Country::GetShieldFile(static_cast<uint32_t>(std::max(0, event->country))).c_str());
    shield->SetFrameCount(4);
    shield->SetFrame(0);
    shield->SetImagePalette(GetPalette("shield palette.bmp"));
  } else {
    picture = std::make_unique<Drawable>(PicturePath(endCode));
  }
  const AllianceTotals totals = CountAllianceTotals();
  axisPoints = totals.side[0];
  alliesPoints = totals.side[1];
  cominternPoints = totals.side[2];
  totalPoints = totals.total;
  axisLedger = std::make_unique<Drawable>("gfx\\interface\\axis_ledg.bmp");
  alliesLedger = std::make_unique<Drawable>("gfx\\interface\\alied_ledg.bmp");
  cominternLedger = std::make_unique<Drawable>("gfx\\interface\\comun_ledg.bmp");
  bar = std::make_unique<ProgressBar>(100, 400, 26, 101, 0);
}

EndGamePicture::~EndGamePicture() = default;

int EndGamePicture::Draw(uint32_t /*arg*/) {
  CImage* target = Display::backBuffer;
  if (!target) return 0;
  picture->SetTarget(target);
  picture->MoveToAndDraw(0, 0);
  Font* font = GetFont(kTextFont);
  if (eventMode) {
    shield->SetTarget(target);
    shield->MoveToAndDraw(160, 240);
    shield->MoveToAndDraw(880, 240);
    if (font) font->DrawTextCenteredShadowed(eventName.c_str(), 512, 240, target, 0xFFFF);
    WidgetList description(400, 400, 0, 0);
    description.textColour = 0xFFFF;
    description.SetDestination(target);
    // 312 centres the 400-pixel column on 512, like the event name above it.
    description.SetPosition(312, 270);
    description.AddWrappedTextDefault(eventDescription.c_str());
    description.Draw(0);
    return 0;
  }
  // These arrays share one order: axis, allies, comintern. Index i also sets the row, so the
  // ledgers lie at y 112, 272 and 432.
  Drawable* ledgers[] = {axisLedger.get(), alliesLedger.get(), cominternLedger.get()};
  const int32_t points[] = {axisPoints, alliesPoints, cominternPoints};
  const char* keys[] = {"END_AXIS", "END_ALLIES", "END_COMINTERN"};
  for (int32_t i = 0; i < 3; ++i) {
    ledgers[i]->SetTarget(target);
    ledgers[i]->MoveToAndDraw(192, 112 + 160 * i);
  }
  for (int32_t i = 0; i < 3; ++i) {
    bar->target = target;
    // maximum is unsigned, so a negative total is raised to 0 first.
    bar->maximum = static_cast<uint32_t>(std::max(0, totalPoints));
    bar->x = 432;
    bar->y = 144 + 160 * i;
    bar->fill = Percentage(points[i], totalPoints);
    bar->value = points[i];
    bar->Draw(0);
  }
  if (font)
    for (int32_t i = 0; i < 3; ++i) font->DrawTextCenteredShadowed(GetText(keys[i]), 272, 132 + 160 * i, target, 0xFFFF);
  return 0;
}

EndScreenBase::EndScreenBase(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  okButton = std::make_unique<Button>(kButtonPicture, 0, static_cast<char>(kEnterKey));
  okButton->ReloadImage();
  DrawEngravedText("FEOPT_OK", okButton.get(), GetFont(kCaptionFont));
  okButton->SetPosition(-100, -100);
}

EndScreenBase::~EndScreenBase() = default;

// Ignores the country and reads the end code once, so that code must be set before the call.
// Without a session receiver, 0 selects the quit picture unless an event decided the game.
void EndScreenBase::SetCountry(uint32_t /*country*/) {
  picture = std::make_unique<EndGamePicture>(TheSessionReceiver ? TheSessionReceiver->endCode : 0);
}

int EndScreenBase::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  const int result = okButton->HandleEvent(event);
  // The picture sees an event only when the button has not used it.
  if (!result) {
    if (picture) picture->Update(event);
    return 0;
  }
  if (okButton->clicked) {
    // A network game's session ends only now, with the player's OK.
    if (TheNetSession) TheNetSession->CloseSession();
    return 1;
  }
  return result;
}

int EndScreenBase::Draw(uint32_t arg) {
  if (picture) picture->Draw(arg);
  // Centred from the actual width on each draw, replacing the start position of -100: a button 200
  // wide lands at 412.
  okButton->SetPosition(512 - okButton->GetWidth() / 2, 700);
  // Left out in event mode, where the description column reaches down to y 670 and would meet the
  // caption at 668.
  if ((!picture || !picture->eventMode) && backBuffer)
    if (Font* font = GetFont(kTextFont)) font->DrawTextCenteredShadowed(endText.c_str(), 512, 668, backBuffer, 0xFFFF);
  okButton->Draw(arg);
  return 0;
}
