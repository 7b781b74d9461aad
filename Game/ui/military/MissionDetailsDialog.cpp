/*
 * Lets the player settle how a chosen mission runs and sends it to the unit as an order. Setup has
 * to come first, since it stores the unit's id, the kind and the target that drawing and event
 * handling use; without a live unit both stop early. Draw also places the widgets, so clicks land
 * where the last drawing put them. HandleEvent offers each event to the widgets in turn, applies
 * date steps and issues the order on OK. The last frequency lives in two static values that Draw
 * writes and Setup reads, so it outlasts a single dialog.
 */
#include "ui/military/MissionDetailsDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/RadioGroup.h"
#include "engine/UIEventTypes.h"
#include "engine/Slider.h"
#include "engine/Widget.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Mission.h"
#include "military/Unit.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kEnterKey = 13;

std::unique_ptr<Button> Stepper(const char* name) {
  return std::make_unique<Button>((std::string("gfx\\interface\\button area\\") + name).c_str(), 0,
                                   static_cast<char>(-1));
}

// Far off the screen a widget can't be hit by the mouse, so parking hides it from input as well as
// from view.
void Park(Drawable& d) { d.SetPosition(-1000, -1000); }

// The value the frequency slider shows, as the order and the remembered value take it.
int32_t WholeValue(float value) { return static_cast<int32_t>(value); }

}  // namespace

int32_t MissionDetailsDialog::rememberedNavalFrequency = MissionDetailsDialog::kDefaultFrequency;
int32_t MissionDetailsDialog::rememberedFrequency = MissionDetailsDialog::kDefaultFrequency;

// The widgets start parked because they have no proper place until the first Draw. The time of day
// is chosen here and Setup leaves it alone, so it stands until the player changes it.
MissionDetailsDialog::MissionDetailsDialog() : Drawable("gfx\\interface\\image_air_mission_detail.bmp") {
  timeOfDay = std::make_unique<RadioGroup>();
  for (int32_t id : {kDay, kNight, kBoth}) {
    RadioButton* b = timeOfDay->AddButton("gfx\\interface\\btn_radio.bmp", id, false);
    b->solid = true;
    // Off the screen until the first drawing places them.
    b->offsetX = b->offsetY = -1000;
  }
  timeOfDay->SetPosition(0, 0);
  timeOfDay->SelectFirst();
  Font* bold = GetFont(kBoldFont);
  ok = std::make_unique<GenericButton>(GetText("OK"), bold, 64);
  ok->hotkey = kEnterKey;
  cancel = std::make_unique<GenericButton>(GetText("CANCEL"), bold, 64);
  cancel->hotkey = kKeyEscape;
  frequency = std::make_unique<Slider>(0.0f, 100.0f, static_cast<float>(kDefaultFrequency), 1.0f, "gfx\\empty.bmp",
                                       "gfx\\empty.bmp", "gfx\\interface\\button area\\btn_slider.bmp",
                                       "gfx\\interface\\sprite_slider.bmp");
  for (auto& column : plus)
    for (auto& b : column) b = Stepper("btn_plus.bmp");
  for (auto& column : minus)
    for (auto& b : column) b = Stepper("btn_minus.bmp");
  for (Drawable* d : {static_cast<Drawable*>(ok.get()), static_cast<Drawable*>(cancel.get())}) Park(*d);
  for (auto* side : {&plus, &minus})
    for (auto& column : *side)
      for (auto& b : column) Park(*b);
}

MissionDetailsDialog::~MissionDetailsDialog() = default;

// The dialog holds an id and looks the unit up at each use, so a unit that disappears while the
// dialog is open gives null here instead of a dangling pointer. Callers have to test the result.
Unit* MissionDetailsDialog::GetUnit() const { return dynamic_cast<Unit*>(FindObject(unit)); }

void MissionDetailsDialog::Setup(const Unit* u, uint32_t missionKind, int32_t missionTarget) {
  unit = u ? *u->GetTypedId() : kNullId;
  kind = missionKind;
  target = missionTarget;
  const int32_t remembered = u && u->IsNaval() ? rememberedNavalFrequency : rememberedFrequency;
  // The remembered whole number is held inside the slider's own range before it becomes the knob's
  // value.
  frequency->value = std::clamp(static_cast<float>(remembered), frequency->minimum, frequency->maximum);
  startDate = GetGameDate();
  endDate = startDate;
  endDate.AddMonths(1);
}

// Without a unit only the background picture is drawn, because the layout depends on whether the
// unit is land, naval or other.
int MissionDetailsDialog::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Unit* u = GetUnit();
  if (!u) return 0;
  CImage* screen = Display::backBuffer;
  Font* bold = GetFont(kBoldFont);
  Font* plain = GetFont(kPlainFont);
  const uint16_t black = RgbTo16(0, 0, 0);
  // A throwaway mission, built only to have its status text written as the title. A negative
  // target becomes 0 first, since the cast to unsigned would turn -1 into 4294967295.
  Mission shown;
  shown.Set(kind, static_cast<uint32_t>(std::max(target, 0)), 0.0f, true, true, GameDate(), GameDate());
  if (bold && screen) bold->DrawTextCentered(shown.GetStatusText(u).c_str(), x + 112, y + 16, screen, black);
  // The buttons stand where the player sees them; the group draws at their offsets.
  int32_t row = 0;
  // The rows are 16 pixels apart at y + 40, y + 56 and y + 72. The labels below use the same
  // steps, so their order has to match the order in which the constructor added the buttons.
  for (auto it = timeOfDay->buttons->Begin(); it.IsValid(); ++row) {
    auto* b = static_cast<RadioButton*>(it.Next().GetNode()->value);
    b->offsetX = x + 16;
    b->offsetY = y + 40 + 16 * row;
  }
  // With the group at the origin, the offsets of its buttons are plain screen coordinates.
  timeOfDay->SetPosition(0, 0);
  const bool land = u->IsLand();
  if (!land) {
    timeOfDay->Draw(arg);
    const char* labels[] = {"DAY_MISSION", "NIGHT_MISSION", "BOTH_MISSION"};
    for (int32_t i = 0; i < 3; ++i)
      if (plain && screen) plain->DrawText(GetText(labels[i]), x + 36, y + 40 + 16 * i, screen, black);
    frequency->SetPosition(x + 80, y + 56);
    frequency->Draw(arg);
    // The value is remembered at each drawing, not on OK, so a frequency tried and then cancelled
    // is still the one the next Setup offers.
    const int32_t value = WholeValue(frequency->value);
    if (plain && screen)
      plain->DrawText(FormatCheckedArgs(GetText("FREQ_MISSION"), {value}).c_str(), x + 80, y + 44, screen, black);
    (u->IsNaval() ? rememberedNavalFrequency : rememberedFrequency) = value;
  } else {
    // Land units have no frequency, so the slider is moved out of reach of the mouse.
    frequency->SetPosition(-1000, -1000);
  }
  const int32_t columns = land ? 1 : 2;
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t c = x + 22 + 96 * i;
    for (int32_t j = 0; j < 3; ++j) {
      // The end column of a land unit is parked, not just left undrawn, so that its buttons don't
      // keep a place where they were drawn earlier.
      if (i >= columns) {
        Park(*minus[i][j]);
        Park(*plus[i][j]);
        continue;
      }
      minus[i][j]->SetPosition(c, y + 128 + 16 * j);
      minus[i][j]->Draw(arg);
      plus[i][j]->SetPosition(c + 74, y + 128 + 16 * j);
      plus[i][j]->Draw(arg);
    }
    if (i >= columns || !plain || !screen) continue;
    const GameDate& date = i == 0 ? startDate : endDate;
    const int32_t hour = date.GetHour();
    // Hours below ten get a leading zero: 7 reads "07:00" and 14 reads "14:00".
    const std::string hourText = FormatCheckedArgs(hour < 10 ? "0%d:00" : "%d:00", {hour});
    plain->DrawTextCentered(hourText.c_str(), c + 50, y + 136, screen, black);
    // Days count from 0 in the date, so the first of the month is shown as 1.
    plain->DrawTextCentered(FormatCheckedArgs("%d", {date.GetDay() + 1}).c_str(), c + 50, y + 152, screen, black);
    const std::string month = FormatCheckedArgs("%s %d", {date.GetMonthName(), static_cast<int>(date.year)});
    plain->DrawTextCentered(month.c_str(), c + 50, y + 168, screen, black);
  }
  ok->SetPosition(x + 120, y + 200);
  ok->Draw(arg);
  cancel->SetPosition(x + 40, y + 200);
  cancel->Draw(arg);
  return 0;
}

// Reads the clicked flags that the steppers got from HandleEvent, so the event must have been
// passed to them before. Row 0 steps hours, row 1 days and row 2 months. The check against the
// current date runs without a click too, so a date left standing moves along as game time passes
// it.
void MissionDetailsDialog::StepDate(int32_t column) {
  GameDate& date = column == 0 ? startDate : endDate;
  for (int32_t row = 0; row < 3; ++row)
    for (int sign : {1, -1}) {
      Button& b = sign > 0 ? *plus[column][row] : *minus[column][row];
      if (!b.clicked) continue;
      if (row == 0) date.AddHours(sign);
      else if (row == 1) date.AddDays(sign);
      else date.AddMonths(sign);
    }
  const GameDate today = GetGameDate();
  if (!date.IsNotBefore(today)) date = today;
}

// OK and Cancel come first, then the time of day and the slider, then the steppers; once one of
// them answers, the later ones don't get the event. For land units the group and the slider are
// left out, as they aren't shown.
int MissionDetailsDialog::HandleEvent(CKQEvent* event) {
  Unit* u = GetUnit();
  if (!u || !event) return 0;
  const bool land = u->IsLand();
  int answer = ok->HandleEvent(event);
  if (answer == 0) answer = cancel->HandleEvent(event);
  if (!land) {
    if (answer == 0) answer = timeOfDay->HandleEvent(event);
    if (answer == 0) answer = frequency->HandleEvent(event);
  }
  if (ok->clicked) {
    // "Both" sets both flags, while night alone gives day 0 and night 1. A slider at 37.6 is cut
    // to 37 and sent as 0.37. A land unit's order carries the group's standing choice and the
    // frequency that Setup put in the slider.
    const int32_t choice = timeOfDay->current;
    const uint8_t day = choice == kDay || choice == kBoth ? 1 : 0;
    const uint8_t night = choice == kNight || choice == kBoth ? 1 : 0;
    // The slider's whole value, as shown: 100 passes 1.0 exactly.
    const float share = static_cast<float>(WholeValue(frequency->value)) * 0.01f;
    u->mission.IssueOrder(u, kind, static_cast<uint32_t>(std::max(target, 0)), share, day, night, startDate, endDate,
                          1);
    return 1;
  }
  if (cancel->clicked) return 1;
  const int32_t columns = land ? 1 : 2;
  // A stepper's answer ends the inner loop, yet StepDate still runs for each shown column: it is
  // what turns the click into a new date.
  for (int32_t column = 0; column < columns; ++column) {
    for (int32_t row = 0; row < 3 && answer == 0; ++row) {
      answer = plus[column][row]->HandleEvent(event);
      if (answer == 0) answer = minus[column][row]->HandleEvent(event);
    }
    StepDate(column);
  }
  // Neither date stays before the other: the end is held at or after the start.
  if (!land && !endDate.IsNotBefore(startDate)) endDate = startDate;
  const uint16_t type = event->GetType();
  const Point mouse = GetMousePosition();
  if (type == CKQEVT_TIMER_TICK_LOOP && HitTestBox(mouse.x, mouse.y)) TakeHoverToken();
  // A click on the bare background counts as consumed, so it isn't handed on as if nothing had
  // been hit.
  if (answer == 0 && (type == CKQEVT_MOUSELBDOWN || type == CKQEVT_MOUSELBUP) &&
      HitTestBox(EventX(event), EventY(event)))
    answer = 3;
  // While the knob is held the event belongs to the slider, even when the mouse has left the
  // dialog's box.
  if (answer == 0 && frequency->knob->IsDown()) answer = 3;
  return answer;
}

const char* MissionDetailsDialog::GetTooltip(int32_t /*px*/, int32_t /*py*/) { return ""; }

const char* MissionDetailsDialog::GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return ""; }
