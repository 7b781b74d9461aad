#include "ui/DiploPopup.h"

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/DisplayChoicePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kIconPicture = "gfx\\interface\\diplopup.bmp";
constexpr const char* kStripPicture = "gfx\\interface\\dipstrip.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kEscapeKey = 14;
constexpr int32_t kAcceptCentre = 254;
constexpr int32_t kDeclineCentre = 58;
constexpr int32_t kButtonMargin = 16;
constexpr int32_t kFlagFrames = 25;
constexpr int32_t kFlagTicks = 10;
constexpr int32_t kHeadingRow = 0;
constexpr int32_t kNameRow = 1;
constexpr int32_t kResponseRow = 7;

char RollOverText[2048] = {};

}  // namespace

DiploPopup::DiploPopup(int32_t type, LocalPlayer* player) : PausingPopup(type, nullptr), playerCountry(player) {
  iconified = true;
  pulseCounter = 0;
  expiryDate = GetGameDate().Plus(GameDate(0, 7, 0, 0));
  if (playerCountry) playerCountry->AddPopup(this);
  Font* font = GetFont(kButtonFont);
  acceptButton = std::make_unique<GenericButton>(GetText("INVACCEPT"), font, 0);
  acceptButton->hotkey = kEnterKey;
  declineButton = std::make_unique<GenericButton>(GetText("INVDECLINE"), font, 0);
  declineButton->hotkey = kEscapeKey;
  flag = std::make_unique<Drawable>();
  strip = std::make_unique<Drawable>(kStripPicture);
  strip->SetFrameCount(kStripFrames);
  // Run-length frames draw translucent: the expired icon fades instead of blinking.
  if (strip->image && !strip->image->rleFrames) strip->ToRleFrames();
  icon = std::make_unique<Drawable>(kIconPicture);
  // Not a window until it opens.
  if (TheGameScreen) TheGameScreen->RemoveWindow(this);
}

DiploPopup::~DiploPopup() {
  if (playerCountry) playerCountry->RemovePopup(this);
  // The window list may not keep what is freed here, whichever list deletes it.
  if (TheGameScreen) TheGameScreen->RemoveWindow(this);
}

// The unsigned index makes one comparison enough: a -1 passed in becomes 4294967295 and yields
// null like any other index past the table.
Country* DiploPopup::InPlay(uint32_t country) {
  return country < static_cast<uint32_t>(kCountryCount) ? CountryTable[country] : nullptr;
}

const char* DiploPopup::NameOf(uint32_t country) {
  const Country* c = InPlay(country);
  return c ? c->GetName() : "";
}

// The title is expanded before the check, because a "%t" still in the text would count against it
// as a format. The text comes from the database, so it is used as a format only once it is known
// to take exactly one string; otherwise it is logged and returned without the name.
std::string DiploPopup::FormatWithName(const char* key, const char* name, bool expandTitle) {
  std::string text = GetText(key);
  if (expandTitle) MessageCenter::ExpandTitle(text);
  if (!IsFormatForArgs(text.c_str(), {name})) {
    SaveDebugLog("Diplomatic pop-up: %s does not take one name\n", key);
    return text;
  }
  return FormatCheckedArgs(text.c_str(), {name});
}

const char* DiploPopup::StoreRollOver(const std::string& text) {
  CopyString(text.c_str(), RollOverText);
  return RollOverText;
}

// A row number out of range or a row that does not exist is ignored, so callers need not check.
// Text is added to what the row already holds, not put in its place.
void DiploPopup::SetRowText(int32_t row, const std::string& text) {
  if (row < 0 || row >= kPopupRowCount || !rows[row]) return;
  rows[row]->AddWrappedTextDefault(text.c_str());
}

void DiploPopup::SetProposalRows(uint32_t named, const char* row2, const char* row3, const char* row4) {
  SetRowText(2, FormatWithName(row2, NameOf(named)));
  if (row3) SetRowText(3, GetText(row3));
  if (row4) SetRowText(4, GetText(row4));
}

// The heading and the proposer are set before Show because Show runs the layout. Rows 2 to 4 have
// to be filled before this call for the same reason.
void DiploPopup::ShowFor(uint32_t proposer, int32_t stripFrame) {
  SetHeading(proposer);
  SetProposer(proposer);
  Show();
  if (strip) strip->SetFrame(stripFrame);
}

const char* DiploPopup::RollOverFor(const char* key, uint32_t country) {
  return StoreRollOver(InPlay(country) ? FormatWithName(key, NameOf(country), false) : "");
}

void DiploPopup::SetHeading(uint32_t country) {
  if (!InPlay(country)) return;
  SetRowText(kHeadingRow, GetText("POPDIPLO"));
  SetRowText(kNameRow, NameOf(country));
}

void DiploPopup::SetProposer(uint32_t country) { shieldCountry = InPlay(country); }

// A null country still reaches the base class, but leaves the flag's picture as it was.
void DiploPopup::SetShield(Country* country) {
  PausingPopup::SetShield(country);
  if (!flag || !country) return;
  flag->ReplaceImage(Country::GetFlagFile(country->GetIndex()).c_str());
  flag->SetFrameCount(kFlagFrames);
  flag->ticksPerFrame = kFlagTicks;
  flag->SetFrame(0);
  flag->SetImagePalette(GetPalette("flag palette.bmp"));
}

// The response row goes in ahead of Layout, and the buttons are given the background as it stands
// after it. A type not set to open in the box stays an icon, though its window is already laid
// out.
void DiploPopup::Show() {
  SetRowText(kResponseRow, GetText("POPRESP"));
  const FrameColour colour = TheMessageCenter.GetFrameColour(messageType);
  Layout(RgbTo16(static_cast<int32_t>(colour.red), static_cast<int32_t>(colour.green),
                 static_cast<int32_t>(colour.blue)));
  acceptButton->SetTarget(background);
  declineButton->SetTarget(background);
  PlaceButtons(x, y);
  if (TheMessageCenter.IsProposalInBox(messageType)) {
    iconified = false;
    if (TheGameScreen) TheGameScreen->AddWindow(this);
  }
}

// The origin is the window's corner for hit tests on the screen, or 0, 0 for drawing into the
// window's picture. With a height of 300 and a button 60 by 20, accept lands at 224, 264 from the
// origin.
void DiploPopup::PlaceButtons(int32_t originX, int32_t originY) {
  const int32_t top = originY + height - acceptButton->GetHeight() - kButtonMargin;
  acceptButton->SetPosition(originX + kAcceptCentre - acceptButton->GetWidth() / 2, top);
  declineButton->SetPosition(originX + kDeclineCentre - declineButton->GetWidth() / 2, top);
}

bool DiploPopup::IsIconHit(int32_t px, int32_t py) { return iconified && icon && icon->HitTest(px, py); }

int DiploPopup::HandleEvent(CKQEvent* event) {
  // This comes before the null test, so even a call without an event closes a proposal that is no
  // longer valid.
  if (!IsStillValid()) {
    Decline();
    return kCloseMe;
  }
  const uint16_t type = event ? event->GetType() : 0;
  // The counter adds up the ticks carried by the events, not the number of events, and runs just
  // while the icon is unopened and past its date. At 10 ticks an event, the 32nd brings it to 320,
  // which is not yet over the limit; the 33rd declines.
  if (iconified && GetGameDate().IsAfter(expiryDate) && type == CKQEVT_TICK_ANIMATIONS) {
    pulseCounter += EventField32(event, kTickCountOffset);
    if (pulseCounter > kPulseTicks) {
      Decline();
      return kCloseMe;
    }
  }
  if (flag) flag->HandleEvent(event);
  if (!event) return kNotHandled;
  if (type == CKQEVT_MOUSERBUP && !iconified && HitTest(EventX(event), EventY(event))) {
    // The pointer is not kept: the choice window adds itself to the game screen's windows, which
    // own it.
    new MessageDisplayChoice(messageType, Point{EventX(event), EventY(event)});
    return kConsumed;
  }
  if (iconified) {
    if (type == CKQEVT_MOUSELBUP && icon && icon->HitTest(EventX(event), EventY(event))) {
      iconified = false;
      if (TheGameScreen) TheGameScreen->AddWindow(this);
      return kConsumed;
    }
    // Events that miss the icon are passed on as not handled, so a waiting proposal does not block
    // the input of others.
    return kNotHandled;
  }
  // The window may have moved since the last event, and the buttons must be hit where they now
  // stand on the screen.
  PlaceButtons(x, y);
  // The click flag is tested beside the answer, so a click counts even when the button reports the
  // event as not handled.
  if (const int answer = acceptButton->HandleEvent(event); answer != kNotHandled || acceptButton->clicked) {
    if (acceptButton->clicked) {
      Accept();
      return kCloseMe;
    }
    return answer;
  }
  if (const int answer = declineButton->HandleEvent(event); answer != kNotHandled || declineButton->clicked) {
    if (declineButton->clicked) {
      Decline();
      return kCloseMe;
    }
    return answer;
  }
  return Dialog::HandleEvent(event);
}

void DiploPopup::DrawIcon() {
  if (!playerCountry) return;
  // The column position is shared by the icons: each one moves it down 26 pixels before drawing,
  // so the drawing order decides the places. It has to be set back before each round of drawing,
  // or the icons would creep down the screen.
  playerCountry->popupColumnY += kIconStep;
  const int32_t left = playerCountry->popupColumnX, top = playerCountry->popupColumnY;
  if (icon) icon->MoveToAndDraw(left, top);
  if (strip && strip->image) {
    // The level rises and falls in a wave of 64 ticks: a counter of 10 gives 10, 40 gives 24, and
    // 64 starts again at 0. A counter of 0 means the icon has not begun to pulse, and is held at a
    // steady 31.
    int32_t level = pulseCounter % 64;
    if (level >= 32) level = 64 - level;
    if (pulseCounter == 0) level = 31;
    if (strip->image->rleFrames) {
      strip->translucency = level;
      strip->MoveToAndDraw(left + 32, top + 3);
    } else if ((pulseCounter & 8) == 0) {
      strip->MoveToAndDraw(left + 32, top + 2);
    }
  }
  if (flag) flag->MoveToAndDraw(left + 4, top + 3);
}

int DiploPopup::Draw(uint32_t arg) {
  if (!IsStillValid()) return 0;
  if (iconified) {
    DrawIcon();
    return 0;
  }
  // The buttons draw into the background, whose corner is 0, 0. They go back to screen coordinates
  // right after, so hit tests between frames find them in place.
  PlaceButtons(0, 0);
  acceptButton->Draw(arg);
  declineButton->Draw(arg);
  PlaceButtons(x, y);
  Dialog::Draw(arg);
  return 0;
}
