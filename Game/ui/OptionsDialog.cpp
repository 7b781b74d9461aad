/*
 * Builds a page of five option rows and three buttons on a parent picture and moves values between
 * it and TheUserSettings. The constructor copies the settings into members first, because each row
 * is bound to one of those copies and brings it into range while it is built. Events go to the
 * message page while that is open, otherwise to the list and then to OK, CANCEL and the message
 * button in turn, and the first nonzero answer ends the call. OK reads the controls through
 * ItemValue, stores and saves; CANCEL stores nothing and only applies the saved volumes again.
 */
#include "ui/OptionsDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/MusicPlayer.h"
#include "engine/RadioGroup.h"
#include "engine/Slider.h"
#include "engine/SoundInterface.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "ui/MessageCenter.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kSliderTitleFont = "gfx\\fonts\\eurostilecond18bold.bmp";
constexpr const char* kHeaderFont = "gfx\\fonts\\eurostilecond20bold.bmp";

// Equals the span of the two lines drawn from x 62 to x 290 in OptionsDialog::Draw, and is also
// the width of the list, so these numbers must change together.
constexpr int32_t kRowWidth = 228;
// The title is cut short of the value beside it.
constexpr int32_t kTitleWidth = kRowWidth - 20;

constexpr const char* kSpeedKeys[] = {"FEOPT_GAMESPEED0", "FEOPT_GAMESPEED1", "FEOPT_GAMESPEED2",
                                      "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4", "FEOPT_GAMESPEED5",
                                      "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7"};
constexpr const char* kOnOff[] = {"FEOPT_OFF", "FEOPT_ON"};
constexpr const char* kAutosaveKeys[] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3", "FEOPT_AUTOSAVE4",
                                         "FEOPT_AUTOSAVE5"};

// Reports two things: the button's answer through the pointer, and whether the button counts as
// clicked. A nonzero answer with a false result means the button used the event without a click,
// and HandleEvent stops there. A null button gives 0 and false.
bool Clicked(GenericButton* button, CKQEvent* event, int* answer) {
  *answer = button ? button->HandleEvent(event) : 0;
  return *answer != 0 && button->clicked;
}

}  // namespace

// ---- InGameOptionChoice ----

InGameOptionChoice::InGameOptionChoice(const char* title, int32_t valueCount, const char* const* keys, int32_t itemId,
                                       int32_t* boundCopy, Drawable& parent)
    // The buttons are drawn on the screen itself: their places are the screen's.
    : OptionChoice(GetFont(kBoldFont), title, kTitleWidth, *boundCopy, valueCount, keys, itemId,
                   parent.GetPosition().x + 128, parent.GetPosition().y + 202, 17),
      bound(boundCopy) {
  // The copy holds what the buttons show, also when the setting was out of their range.
  *bound = GetValue();
}

// Speed has id 0 and autosave id 3, so both lose their buttons in a multiplayer game, while id 2
// leaves at the first test. Nothing is locked while the front end is active.
void InGameOptionChoice::LockValues() {
  if (IsFrontEndActive() || !IsMultiplayerGame() || id == kCountersId) return;
  for (int32_t i = 0; i < count; ++i) {
    buttons[i]->Release();
    buttons[i]->Disable();
  }
}

int InGameOptionChoice::HandleEvent(CKQEvent* event) {
  OptionChoice::HandleEvent(event);
  if (bound) *bound = GetValue();
  return 0;
}

void InGameOptionChoice::DrawValue() {
  if (labelFont) labelFont->DrawTextRight(GetText(ValueKey(GetValue())), x + kRowWidth, y, destination, labelColour);
}

int InGameOptionChoice::Draw(uint32_t arg) { return OptionChoice::Draw(arg); }

// ---- OptionSlider ----

OptionSlider::OptionSlider(const char* title, int32_t maximum, int32_t* boundCopy, Drawable& parent)
    : OptionItem(GetFont(kBoldFont), title, kTitleWidth, -1), bound(boundCopy) {
  *bound = std::clamp(*bound, 0, maximum);
  // The start value is the copy after its clamp, so a stored 130 with a maximum of 100 starts the
  // slider at 100.
  slider = std::make_unique<Slider>(0.0f, static_cast<float>(maximum), static_cast<float>(*bound), 1.0f,
                                    "gfx\\interface\\button area\\btn_minus.bmp",
                                    "gfx\\interface\\button area\\btn_plus.bmp",
                                    "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
  // Volumes have no limits and no lock.
  slider->lockable = false;
  const Point at = parent.GetPosition();
  // Both volume rows put their slider at this one place, centred on the parent: a slider 200 wide
  // on a parent 400 wide starts 100 from the left.
  slider->SetPosition(at.x + parent.GetWidth() / 2 - slider->GetWidth() / 2, at.y + 320);
}

// Defined here because the header only declares Slider, and unique_ptr needs the complete type to
// delete it.
OptionSlider::~OptionSlider() = default;

// Rounds to the nearest whole number: 49.6 gives 50, where a plain cast would give 49.
int32_t OptionSlider::GetValue() const { return static_cast<int32_t>(std::lround(slider->value)); }

int OptionSlider::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  OpenOnClick(event);
  // The sliders of both rows lie on top of each other, so only the open row may react; otherwise
  // one drag would move both volumes.
  if (flag) slider->HandleEvent(event);
  if (bound) *bound = GetValue();
  return 0;
}

int OptionSlider::Draw(uint32_t arg) {
  SelectableTextLabel::Draw(arg);
  // Large enough for any 32-bit number, which needs at most 11 characters and the terminator.
  char value[16];
  std::snprintf(value, sizeof value, "%d", static_cast<int>(GetValue()));
  if (Font* plain = GetFont(kPlainFont)) plain->DrawTextRight(value, x + kRowWidth, y, destination, colour);
  if (!flag) return 0;
  slider->Draw(arg);
  const Point at = slider->GetPosition();
  const int32_t centre = at.x + slider->GetWidth() / 2;
  if (Font* big = GetFont(kSliderTitleFont)) big->DrawTextCentered(fullText, centre, at.y - 23, destination, colour);
  if (Font* header = GetFont(kHeaderFont)) header->DrawTextCentered(value, centre, at.y + 19, destination, colour);
  return 0;
}

// ---- OptionsDialog ----

OptionsDialog::OptionsDialog(Drawable* parentPicture) : parent(parentPicture) {
  // Without settings the copies keep their zeros and the page can still be built.
  if (const UserSettings* s = TheUserSettings) {
    gameSpeed = static_cast<int32_t>(s->gameSpeed);
    counters = s->counters;
    effectsVolume = s->effectsVolume;
    musicVolume = s->musicVolume;
    autosave = s->autosave;
  }
  const Point at = parent->GetPosition();
  choiceList = std::make_unique<WidgetList>(kRowWidth, 188, 0, 0);
  choiceList->SetPosition(at.x + 62, at.y + 72);
  choiceList->clearCurrentOnRelease = false;
  // The place in the array must match the Item enum, since ItemValue casts by it. The id is a
  // separate number: 2 is the one that LockValues leaves free.
  items[kSpeed] = new InGameOptionChoice(GetText("FEOPT_GAMESPEED"), 8, kSpeedKeys, 0, &gameSpeed, *parent);
  items[kCounters] = new InGameOptionChoice(GetText("FEOPT_COUNTERS"), 2, kOnOff, 2, &counters, *parent);
  items[kAutosave] = new InGameOptionChoice(GetText("FEOPT_AUTOSAVE"), 5, kAutosaveKeys, 3, &autosave, *parent);
  items[kEffects] = new OptionSlider(GetText("OPTION_SFXVOLUME"), 100, &effectsVolume, *parent);
  items[kMusic] = new OptionSlider(GetText("OPTION_MUSICVOLUME"), 100, &musicVolume, *parent);
  for (OptionItem* item : items) choiceList->AddTail(item);
  // Shown from the first frame, before any event has reached the list.
  choiceList->ScrollToTop();

  Font* font = GetFont(kPlainFont);
  auto make = [&](const char* key, int32_t width, int32_t px, int32_t py) {
    auto button = std::make_unique<GenericButton>(GetText(key), font, width);
    button->SetPosition(at.x + px, at.y + py);
    return button;
  };
  okButton = make("OK", 80, 196, 403);
  cancelButton = make("CANCEL", 80, 88, 403);
  messagesButton = make("INGAME_MESSAGES", 176, 88, 374);
}

OptionsDialog::~OptionsDialog() {
  // The settings page lives in the message centre; it never outlives the window it is shown in.
  if (messagePageOpen) TheMessageCenter.CloseSettings();
}

// Reads the control itself, not the bound copy. The two volume rows are sliders and the rest are
// choices, so a new kind of row needs its own case before the cast.
int32_t OptionsDialog::ItemValue(int32_t item) const {
  if (item == kEffects || item == kMusic) return static_cast<OptionSlider*>(items[item])->GetValue();
  return static_cast<OptionChoice*>(items[item])->GetValue();
}

void OptionsDialog::ApplyVolumes(int32_t effects, int32_t music) {
  if (TheSoundInterface) TheSoundInterface->SetMasterVolume(std::clamp(effects, 0, 100));
  if (TheMusicPlayer) TheMusicPlayer->SetMusicVolume(std::clamp(music, 0, 100));
}

int OptionsDialog::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  // The message page takes the whole event, so nothing behind it reacts. Its closing answer is
  // still returned to the caller after the flag is cleared.
  if (messagePageOpen) {
    const int answer = TheMessageCenter.HandleEvent(event);
    if (answer == kCloseMe) {
      TheMessageCenter.CloseSettings();
      messagePageOpen = false;
    }
    return answer;
  }
  // The volumes are heard while the sliders move.
  ApplyVolumes(ItemValue(kEffects), ItemValue(kMusic));

  if (const int answer = choiceList->HandleEvent(event)) {
    // Closing every row before flagging the new one keeps a single row open, which the shared
    // slider place depends on. With no current item all rows stay closed.
    if (choiceList->currentItem != currentItem) {
      for (OptionItem* item : items) item->SetOpen(false);
      currentItem = choiceList->currentItem;
      if (currentItem) currentItem->SetFlag(true);
    }
    return answer;
  }
  int answer = 0;
  if (Clicked(okButton.get(), event, &answer)) {
    if (UserSettings* s = TheUserSettings) {
      // Every value stays in its range, whatever the controls answered.
      s->gameSpeed = static_cast<uint32_t>(std::clamp(ItemValue(kSpeed), 0, 7));
      s->counters = ItemValue(kCounters) != 0 ? 1 : 0;
      s->autosave = std::clamp(ItemValue(kAutosave), 0, 4);
      s->effectsVolume = std::clamp(ItemValue(kEffects), 0, 100);
      s->musicVolume = std::clamp(ItemValue(kMusic), 0, 100);
      s->Save();
      closed = true;
      // Sets the volumes from the stored, clamped values, so what is heard agrees with what was
      // saved.
      ApplyVolumes(s->effectsVolume, s->musicVolume);
    } else {
      closed = true;
    }
    return answer;
  }
  // The button used the event without being clicked, so the next button must not see it.
  if (answer) return answer;
  if (Clicked(cancelButton.get(), event, &answer)) {
    // The slider values were already applied at the top of this same call, so the saved ones have
    // to be set after them.
    if (const UserSettings* s = TheUserSettings) ApplyVolumes(s->effectsVolume, s->musicVolume);
    closed = true;
    return answer;
  }
  if (answer) return answer;
  if (Clicked(messagesButton.get(), event, &answer)) {
    messagePageOpen = true;
    TheMessageCenter.OpenSettings(parent);
    return answer;
  }
  return answer;
}

int OptionsDialog::Draw(uint32_t arg) {
  if (messagePageOpen) {
    TheMessageCenter.Draw(arg);
    return 0;
  }
  CImage* target = Display::backBuffer;
  const Point at = parent->GetPosition();
  const int32_t width = parent->GetWidth();
  if (Font* header = GetFont(kHeaderFont))
    header->DrawTextCentered(GetText("OPTIONHEADER"), at.x + width / 2, at.y + 31, target, 0xFFFF);
  if (target) {
    target->penColor = RgbTo16(208, 232, 248);
    for (int32_t lineY : {62, 189}) target->DrawLine(at.x + 62, at.y + lineY, at.x + 290, at.y + lineY);
  }
  choiceList->Draw(arg);
  for (GenericButton* b : {okButton.get(), cancelButton.get(), messagesButton.get()}) b->Draw(arg);
  return 0;
}
