#include "ui/economy/AutomationWindow.h"

#include <cstring>

#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "ui/MessageCenter.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProductionScreen.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kMessageTypes = 199;

std::unique_ptr<Button> CheckBox() {
  auto box = std::make_unique<Button>("gfx\\interface\\btn_kryssruta_small.bmp", 0, static_cast<char>(-1));
  // Not momentary, so the box stays down after a click and IsDown can stand for the switch.
  box->momentary = false;
  box->solid = true;
  return box;
}

// The reference lets callers write the setting in place. Without a settings record it refers to a
// shared dummy that is zeroed on every call, so a write is forgotten and each switch reads as off.
int32_t& Switch(int32_t UserSettings::*field) {
  static int32_t none = 0;
  none = 0;
  return TheUserSettings ? TheUserSettings->*field : none;
}

// Whether a message type opens its window: the flag tested before one is opened.
void SetMessageShown(const char* key, uint8_t shown) {
  // The scan goes on after a match, so each type carrying the key is changed.
  for (int32_t type = 0; type < kMessageTypes; ++type)
    if (MessageSetting* s = TheMessageCenter.GetSetting(type); s && s->key && std::strcmp(s->key, key) == 0)
      s->display[kChoiceCurrent][1] = shown;
}

}  // namespace

AutomationWindow::AutomationWindow(LocalPlayer* owner, ProductionScreen* holder)
    : Drawable("gfx\\interface\\bg_auto_trade.bmp"), country(owner), screen(holder) {
  tradeReplyBox = CheckBox();
  tradeCreateBox = CheckBox();
  slidersBox = CheckBox();
  priorityProductionBox = CheckBox();
  priorityUpgradeBox = CheckBox();
  priorityReinforcementBox = CheckBox();
  navalUnitsBox = CheckBox();
  closeButton =
      std::make_unique<GenericButton>(GetText("CLOSE"), GetFont("gfx\\fonts\\eurostilecond14bold.bmp"), 156);
}

AutomationWindow::~AutomationWindow() = default;

// Runs ahead of both drawing and event handling, so hit tests there use the window's present
// position even if it moved since it was last drawn.
void AutomationWindow::PlaceControls() {
  slidersBox->SetPosition(x + 76, y + 170);
  priorityProductionBox->SetPosition(x + 96, y + 190);
  priorityUpgradeBox->SetPosition(x + 96, y + 210);
  priorityReinforcementBox->SetPosition(x + 96, y + 230);
  tradeCreateBox->SetPosition(x + 76, y + 270);
  tradeReplyBox->SetPosition(x + 76, y + 290);
  navalUnitsBox->SetPosition(x + 76, y + 312);
  closeButton->SetPosition(x + 96, y + 370);
}

int AutomationWindow::Draw(uint32_t arg) {
  PlaceControls();
  Drawable::Draw(arg);
  Font* title = GetFont(kTitleFont);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t white = RgbTo16(255, 255, 255);
  if (title && target) title->DrawTextCentered(GetText("AUTOWINDOWTITLE"), x + 175, y + 112, target, white);
  const struct {
    Button* box;
    int32_t labelX, labelY;
    const char* key;
  } rows[] = {{slidersBox.get(), 96, 172, "AUTOSLIDERS"},
              {priorityProductionBox.get(), 116, 192, "AUTOPRIOPROD"},
              {priorityUpgradeBox.get(), 116, 212, "AUTOPRIOUPGRADE"},
              {priorityReinforcementBox.get(), 116, 232, "AUTOPRIOREINFORCE"},
              {tradeCreateBox.get(), 96, 272, "AUTOTRADECREATE"},
              {tradeReplyBox.get(), 96, 292, "AUTOTRADEREPLY"},
              {navalUnitsBox.get(), 96, 312, "AUTONAVALUNITS"}};
  for (const auto& row : rows) {
    row.box->Draw(arg);
    if (font && target) font->DrawText(GetText(row.key), x + row.labelX, y + row.labelY, target, white);
  }
  closeButton->Draw(arg);
  return 0;
}

int AutomationWindow::HandleEvent(CKQEvent* event) {
  PlaceControls();
  int result = kNotHandled;
  // The box shows its switch, takes the event unless a control before it did, and the
  // switch follows the box. True when the switch changed.
  auto syncAndOffer = [&](Button& box, int32_t UserSettings::*field) {
    int32_t& value = Switch(field);
    if (!box.disabled) {
      if (value != 0)
        box.Press();
      else
        box.Release();
    }
    const bool before = box.IsDown();
    if (result == kNotHandled) result = box.HandleEvent(event);
    const bool now = box.IsDown();
    if (now == before) return false;
    value = now ? 1 : 0;
    return true;
  };

  if (syncAndOffer(*slidersBox, &UserSettings::autoSliders) && screen) screen->UnlockSliderKnobs();
  Button* priorities[] = {priorityProductionBox.get(), priorityReinforcementBox.get(),
                          priorityUpgradeBox.get()};
  if (Switch(&UserSettings::autoSliders) != 0) {
    for (Button* b : priorities) b->Enable();
    syncAndOffer(*priorityProductionBox, &UserSettings::autoProduction);
    syncAndOffer(*priorityUpgradeBox, &UserSettings::autoUpgrade);
    syncAndOffer(*priorityReinforcementBox, &UserSettings::autoReinforcement);
  } else {
    // The stored switches stay as they are; the boxes only show them disabled.
    int32_t UserSettings::*const fields[] = {&UserSettings::autoProduction, &UserSettings::autoReinforcement,
                                             &UserSettings::autoUpgrade};
    for (size_t i = 0; i < 3; ++i) {
      if (Switch(fields[i]) != 0)
        priorities[i]->Press();
      else
        priorities[i]->Release();
      priorities[i]->Disable();
    }
  }
  if (syncAndOffer(*tradeCreateBox, &UserSettings::autoTradeCreate)) {
    const uint8_t shown = Switch(&UserSettings::autoTradeCreate) != 0 ? 0 : 1;
    SetMessageShown("TADDU", shown);
    SetMessageShown("TDDDU", shown);
  }
  syncAndOffer(*navalUnitsBox, &UserSettings::autoNavalUnits);
  if (syncAndOffer(*tradeReplyBox, &UserSettings::autoTradeReply) &&
      Switch(&UserSettings::autoTradeReply) != 0)
    SetMessageShown("WADD", 0);
  if (result == kNotHandled) {
    result = closeButton->HandleEvent(event);
    if (closeButton->clicked) {
      if (country && Switch(&UserSettings::autoSliders) != 0) country->GetCountry()->AdjustSlidersAutomatically();
      return kCloseMe;
    }
  }
  return result;
}

const char* AutomationWindow::GetTooltip(int32_t px, int32_t py) {
  if (tradeCreateBox->HitTest(px, py)) return GetText("AUTOTRADECREATE_TOOLTIP");
  if (tradeReplyBox->HitTest(px, py)) return GetText("AUTOTRADEREPLY_TOOLTIP");
  if (navalUnitsBox->HitTest(px, py)) return GetText("AUTONAVALUNITS_TOOLTIP");
  if (slidersBox->HitTest(px, py)) return GetText("AUTOSLIDERS_TOOLTIP");
  // While the automatic sliders are off, the three priority boxes share one text in place of their
  // own.
  const bool on = Switch(&UserSettings::autoSliders) != 0;
  if (priorityProductionBox->HitTest(px, py))
    return GetText(on ? "AUTOPRIOPROD_TOOLTIP" : "AUTOPRIODISABLED");
  if (priorityUpgradeBox->HitTest(px, py))
    return GetText(on ? "AUTOPRIOUPGRADE_TOOLTIP" : "AUTOPRIODISABLED");
  if (priorityReinforcementBox->HitTest(px, py))
    return GetText(on ? "AUTOPRIOREINFORCE_TOOLTIP" : "AUTOPRIODISABLED");
  return nullptr;
}
