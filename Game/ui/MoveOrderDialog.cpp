#include "ui/MoveOrderDialog.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/DrawableList.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/RadioGroup.h"
#include "engine/SoundInterface.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/UnitServer.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

class Country;

// Mostly the start of the order, whatever its name: IssueOrders posts it as the departure and adds
// the travel time to get the arrival. Only for a redeployment does Draw put the arrival in it.
// Year 0 means not yet set.
GameDate SyncArrivalDate;

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kLastMission = 29;
// From the top: hours, days, months. The same order holds for the indices of plus and minus.
constexpr int32_t kStepperRows[3] = {141, 167, 193};
constexpr int32_t kLandSound = 28, kAirSound = 26, kOtherSound = 30;

// The selection of the local player, read live; null without one.
UnitList* Selection() { return TheLocalPlayer ? TheLocalPlayer->selectedUnits.get() : nullptr; }

// Skips deleted and empty nodes. A return inside f only moves on to the next unit.
template <typename F>
void ForEachSelected(F f) {
  if (UnitList* units = Selection())
    for (ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) f(*n->value);
}

Unit* FirstSelected() {
  Unit* first = nullptr;
  ForEachSelected([&](Unit& u) {
    if (!first) first = &u;
  });
  return first;
}

int32_t SelectedCount() {
  int32_t count = 0;
  ForEachSelected([&](Unit&) { ++count; });
  return count;
}

char HotkeyOf(int32_t mission) {
  switch (mission) {
    case 1: return 'm';
    case 3: return 's';
    case 4: return 'a';
    case 5: return 'd';
    case 6: return 'r';
    case 7: return 'p';
    default: return static_cast<char>(-1);
  }
}

// The unit may be redeployed to the target: it may be stationed there and the redeployment's
// route leads there.
bool CanRedeployTo(Unit& unit, uint32_t target) {
  Country* controller = unit.GetController();
  return controller && controller->CanStationUnitIn(&unit, target) && unit.HasRedeploymentPath(target);
}

std::unique_ptr<Button> Stepper(const char* name) {
  auto button = std::make_unique<Button>((std::string("gfx\\interface\\button area\\") + name).c_str(), 0,
                                         static_cast<char>(-1));
  return button;
}

}  // namespace

MoveOrderDialog::MoveOrderDialog(uint32_t targetProvince) : target(targetProvince) {
  const Point mouse = GetMousePosition();
  // Centred on the mouse, but never above the top limit; HandleEvent holds y to the same limit
  // later.
  const Point at{mouse.x - kWidth / 2, std::max(mouse.y - kHeight / 2, kTopLimit)};
  Init(&at, kWidth, kHeight, kFrameKind16, 0, false);
  Font* bold = GetFont(kBoldFont);
  ok = std::make_unique<GenericButton>(GetText("OK"), bold, 64);
  ok->hotkey = kEnterKey;
  cancel = std::make_unique<GenericButton>(GetText("CANCEL"), bold, 64);
  cancel->hotkey = kKeyEscape;
  missions = std::make_unique<RadioGroup>();
  missions->SetDestination(background);
  syncBox = std::make_unique<Button>("gfx\\interface\\btn_kryssruta_small.bmp", 0, static_cast<char>(-1));
  syncBox->momentary = false;
  syncBox->solid = true;
  backgroundPicture = std::make_unique<Drawable>("gfx\\interface\\attackplatta.bmp");
  dayPicture = std::make_unique<Drawable>("gfx\\interface\\day.bmp");
  nightPicture = std::make_unique<Drawable>("gfx\\interface\\night.bmp");
  for (size_t i = 0; i < plus.size(); ++i) {
    plus[i] = Stepper("btn_plus.bmp");
    minus[i] = Stepper("btn_minus.bmp");
  }
  for (Drawable* d : {static_cast<Drawable*>(ok.get()), static_cast<Drawable*>(cancel.get()),
                      static_cast<Drawable*>(syncBox.get()), backgroundPicture.get(), dayPicture.get(),
                      nightPicture.get(), static_cast<Drawable*>(plus[0].get()), static_cast<Drawable*>(plus[1].get()),
                      static_cast<Drawable*>(plus[2].get()), static_cast<Drawable*>(minus[0].get()),
                      static_cast<Drawable*>(minus[1].get()), static_cast<Drawable*>(minus[2].get())}) {
    d->SetTarget(background);
    d->SetClipRect(0, 0, width, height);
    // Parked off the screen until Draw places them, so no click lands on a widget not yet shown.
    d->SetPosition(-1000, -1000);
  }
  AddMissions();
  if (TheGameScreen) TheGameScreen->AddWindow(this);
}

void MoveOrderDialog::AddMissions() {
  const GameDate today = GetGameDate();
  earliest = today;
  if (SyncArrivalDate.year == 0) SyncArrivalDate = today;
  bool redeployBlocked = false, missiles = false;
  ForEachSelected([&](Unit& unit) {
    if (!CanRedeployTo(unit, target)) redeployBlocked = true;
    if (unit.IsAir() && unit.HasMissiles()) missiles = true;
    const GameDate next = unit.GetNextActionDate();
    // Raises both the date and its lower bound to the latest next action date. With the date at
    // the 3rd and units ready on the 5th and the 4th, the first unit moves both to the 5th and the
    // second changes nothing.
    if (next.IsAfter(SyncArrivalDate)) SyncArrivalDate = earliest = next;
  });
  int32_t row = 0;
  auto add = [&](int32_t id) {
    RadioButton* b = missions->AddButton("gfx\\settings\\btn_radio.bmp", id, false);
    b->hotkey = HotkeyOf(id);
    b->offsetX = 8;
    // The row counts offered missions, not ids, so refused ones leave no gap: the first three
    // stand at 8, 24 and 40.
    b->offsetY = 8 + 16 * row++;
    b->SetClipRect(0, 0, width, height);
  };
  if (Unit* first = FirstSelected())
    for (int32_t id = 1; id <= kLastMission; ++id) {
      if (!first->IsMissionPossible(static_cast<uint32_t>(id), target)) continue;
      // Only the first unit was asked whether the mission is possible; these two are also dropped
      // when a single unit of the selection stands in the way.
      if ((id == MISSION_STRAT_REDEPLOY && redeployBlocked) || (id == MISSION_REBASE && missiles)) continue;
      add(id);
    }
  bool stopOffered = false;
  ForEachSelected([&](Unit& unit) {
    if (unit.mission.type != MISSION_NONE && unit.location == target) stopOffered = true;
  });
  if (stopOffered) add(MISSION_NONE);
  // MISSION_NONE is both the stop choice and the value when nothing is offered, so IssueOrders has
  // to look at the button count to tell them apart.
  if (missions->GetCount() > 0)
    missions->SelectFirst();
  else
    missions->current = MISSION_NONE;
  missions->SetPosition(x, y);
}

MoveOrderDialog::~MoveOrderDialog() {
  if (TheLocalPlayer && TheLocalPlayer->orderDialog == this) TheLocalPlayer->orderDialog = nullptr;
}

int32_t MoveOrderDialog::GetMission() const { return missions ? missions->current : 0; }

// True for an empty selection, which HandleEvent has ruled out before it asks. A unit without a
// province counts as not adjacent.
bool MoveOrderDialog::AllAdjacent() const {
  bool all = true;
  ForEachSelected([&](Unit& unit) {
    const Province* p = unit.GetProvince();
    if (!p || !p->IsAdjacentTo(static_cast<int32_t>(target))) all = false;
  });
  return all;
}

void MoveOrderDialog::SetSteppersEnabled(bool enabled) {
  for (size_t i = 0; i < plus.size(); ++i)
    for (Button* b : {plus[i].get(), minus[i].get()}) {
      if (enabled) {
        b->Enable();
      } else {
        // Released first, so that a button held at this moment does not stay down while disabled.
        b->Release();
        b->Disable();
      }
    }
}

// The unit of the result depends on the mission: days for a redeployment, which Draw adds with
// AddDays, otherwise hours, which IssueOrders adds with AddHours. The slowest unit decides: 10, 26
// and 18 give 26. Outside redeployment, units with garrison divisions are not counted.
int32_t MoveOrderDialog::GetLongestTravelTime() const {
  const int32_t mission = GetMission();
  int32_t longest = 0;
  ForEachSelected([&](Unit& unit) {
    int32_t time = 0;
    if (mission == MISSION_STRAT_REDEPLOY) {
      const Country* controller = unit.GetController();
      time = controller ? controller->GetRedeployTime(&unit, target) : 0;
    } else {
      if (unit.CountDivisionsOfType(kGarrison) > 0) return;
      time = UnitServer::GetMoveTime(&unit, unit.location, target);
    }
    longest = std::max(longest, time);
  });
  return longest;
}

void MoveOrderDialog::IssueOrders() {
  // With no mission offered the choice is mission 0: the units stop where they stand.
  const int32_t mission = GetMission();
  const bool synchronised = syncBox->IsDown() && mission == MISSION_ATTACK;
  GameDate arrival;
  if (synchronised) {
    arrival = SyncArrivalDate;
    arrival.AddHours(GetLongestTravelTime());
  }
  const bool several = SelectedCount() > 1;
  const GameDate none;
  ForEachSelected([&](Unit& unit) {
    if (mission == MISSION_NONE) {
      unit.mission.IssueOrder(&unit, MISSION_ATTACK, unit.location, 1.0f, 1, 1, SyncArrivalDate, none, 1);
      return;
    }
    if (mission == MISSION_STRAT_REDEPLOY) {
      if (Country* controller = unit.GetController()) controller->PostRedeployUnit(&unit, static_cast<uint16_t>(target));
      return;
    }
    if (unit.retreat) return;
    unit.mission.IssueOrder(&unit, static_cast<uint32_t>(mission), target, 1.0f, 1, 1, SyncArrivalDate, none, 1);
    if (synchronised && several) {
      auto* dates = new UnitmovedateEvent(CKQEVT_UNITMOVEDATE, *unit.GetTypedId());
      dates->Record().departure = SyncArrivalDate;
      dates->Record().arrival = arrival;
      PostEventNetLocal(dates);
    }
  });
  if (Unit* first = FirstSelected())
    PlaySoundEffect(first->IsLand() ? kLandSound : first->IsAir() ? kAirSound : kOtherSound);
}

int MoveOrderDialog::HandleEvent(CKQEvent* event) {
  UnitList* units = Selection();
  if (!units || SelectedCount() == 0) return kCloseMe;
  if (y < kTopLimit) y = kTopLimit;
  int r = ok->HandleEvent(event);
  if (ok->clicked) {
    IssueOrders();
    return kCloseMe;
  }
  const bool adjacent = AllAdjacent();
  // The box is hidden when a unit is not adjacent, so its tick must go too, or IssueOrders would
  // still synchronise.
  if (!adjacent) syncBox->Release();
  if (r == kNotHandled) {
    // The box gets events only under the conditions in which Draw shows it.
    if (GetMission() == MISSION_ATTACK && adjacent) {
      r = syncBox->HandleEvent(event);
      if (r == kNotHandled) r = cancel->HandleEvent(event);
    } else {
      r = cancel->HandleEvent(event);
    }
  }
  if (cancel->clicked) return kCloseMe;
  if (r == kNotHandled) {
    const int chosen = missions->HandleEvent(event);
    if (chosen != kNotHandled) return chosen;
  }
  const int32_t mission = GetMission();
  // A redeployment starts now, so the date is held at the present and the steppers are locked. A
  // ticked box does the same below.
  if (mission == MISSION_STRAT_REDEPLOY) {
    SetSteppersEnabled(false);
    SyncArrivalDate = GetGameDate();
  } else {
    SetSteppersEnabled(true);
  }
  if (syncBox->IsDown() && mission == MISSION_ATTACK) {
    SetSteppersEnabled(false);
    SyncArrivalDate = GetGameDate();
  }
  if (r == kNotHandled)
    for (size_t i = 0; i < plus.size() && r == kNotHandled; ++i) {
      r = plus[i]->HandleEvent(event);
      if (r == kNotHandled) r = minus[i]->HandleEvent(event);
    }
  for (int sign : {1, -1}) {
    auto& steppers = sign > 0 ? plus : minus;
    if (steppers[0]->clicked) SyncArrivalDate.AddHours(sign);
    if (steppers[1]->clicked) SyncArrivalDate.AddDays(sign);
    if (steppers[2]->clicked) SyncArrivalDate.AddMonths(sign);
  }
  // Stepping back stops at the lower bound: with earliest at 12:00, one hour down from 12:00 gives
  // 11:00 and is put back to 12:00.
  if (!SyncArrivalDate.IsNotBefore(earliest)) SyncArrivalDate = earliest;
  if (r != kNotHandled) return r;
  return Dialog::HandleEvent(event);
}

int MoveOrderDialog::Draw(uint32_t arg) {
  RenderFrame();
  // Each widget draws into the frame image at its place there, then stands at its screen
  // place for the hit tests.
  auto put = [&](Drawable& d, int32_t px, int32_t py) {
    d.SetPosition(px, py);
    d.Draw(arg);
    d.SetPosition(x + px, y + py);
  };
  put(*backgroundPicture, 0, 0);
  const Province* province = GetProvince(target);
  const bool night = province && !province->IsDaylight(SyncArrivalDate);
  put(night ? *nightPicture : *dayPicture, 148, 142);
  (night ? dayPicture : nightPicture)->SetPosition(-1000, -1000);
  const uint16_t white = RgbTo16(255, 255, 255);
  const uint16_t black = RgbTo16(0, 0, 0);
  Font* bold = GetFont(kBoldFont);
  if (province && province->GetName()) {
    char upper[256];
    ToUpperText(province->GetName(), upper);
    Font* title = GetFont(kTitleFont);
    // A name wider than 130 in the title font falls back to the plain one.
    if (title && title->GetTextWidth(upper) <= 130)
      title->DrawTextCenteredShadowed(upper, 78, 115, background, white);
    else if (Font* plain = GetFont(kPlainFont))
      plain->DrawTextCenteredShadowed(upper, 78, 118, background, white);
  }
  const int32_t mission = GetMission();
  if (mission == MISSION_STRAT_REDEPLOY) {
    // Starts from today at each drawing, so the travel days do not pile up. The date shown is then
    // the arrival; the redeploy order itself does not use it.
    SyncArrivalDate = GetGameDate();
    SyncArrivalDate.AddDays(GetLongestTravelTime());
  }
  if (mission == MISSION_ATTACK && AllAdjacent()) {
    put(*syncBox, 8, 93);
    if (bold) bold->DrawText(GetText("SYNC_ARRIVAL"), 32, 95, background, black);
  } else {
    // Moved away so that its old place no longer takes clicks.
    syncBox->SetPosition(-1000, -1000);
  }
  put(*ok, 104, 220);
  put(*cancel, 18, 220);
  for (size_t i = 0; i < plus.size(); ++i) {
    put(*minus[i], 10, kStepperRows[i]);
    put(*plus[i], 122, kStepperRows[i]);
  }
  if (bold) {
    const int hour = SyncArrivalDate.GetHour();
    // Hour 7 reads 07:00 and hour 14 reads 14:00. The day below is counted from 0, so day 0 is
    // shown as 1.
    const std::string hourText = FormatChecked(hour < 10 ? "0%d:00" : "%d:00", static_cast<long>(hour));
    bold->DrawTextCenteredShadowed(hourText.c_str(), 78, 147, background, white);
    bold->DrawTextCenteredShadowed(FormatChecked("%d", static_cast<long>(SyncArrivalDate.GetDay() + 1)).c_str(), 78,
                                   173, background, white);
    const std::string month =
        FormatCheckedArgs("%s %d", {SyncArrivalDate.GetMonthName(), static_cast<int>(SyncArrivalDate.year)});
    bold->DrawTextCenteredShadowed(month.c_str(), 78, 199, background, white);
  }
  missions->Draw(arg);
  if (bold)
    for (ListNode<UIElement*>* n = missions->buttons->GetHead(); n; n = n->next)
      if (auto* b = dynamic_cast<RadioButton*>(n->value); b && !n->deleted)
        if (const char* name = GetMissionName(static_cast<uint32_t>(b->value)))
          bold->DrawText(name, b->offsetX + 24, b->offsetY + 3, background, black);
  // The dialog may have moved since the constructor set this place, and the radio buttons must be
  // hit where they are seen.
  missions->SetPosition(x, y);
  return Dialog::Draw(arg);
}
