#include "ui/military/CombatListItem.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "military/BattleProgressBar.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Combat.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerPanel.h"
#include "ui/TooltipText.h"
#include "ui/military/DivisionPlate.h"
#include "world/Province.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kCombatPanel = 3;
constexpr int32_t kFirstAirMission = 9;
constexpr int32_t kAirMissionFrames = 12;

// One tooltip text for all rows and their summaries, valid until the next of their calls.
char TooltipBuffer[512];

// Copies the text into the shared buffer, because the string passed in is usually a temporary that
// dies with the caller's statement. A caller that needs the text for longer must copy it before
// the next tooltip is asked for.
const char* Keep(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}

std::unique_ptr<Drawable> Picture(const char* name, int32_t frames) {
  auto picture = std::make_unique<Drawable>((std::string("gfx\\interface\\") + name).c_str());
  picture->SetFrameCount(frames);
  return picture;
}

// Moves a picture off the screen while it has nothing to show.
void Park(Drawable& d) { d.SetPosition(-100, -100); }

bool IsTacticalStrike(uint32_t kind) { return kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike; }

// Gives the first live unit in list order, or null for an empty list or one with only deleted
// nodes.
const Unit* FirstUnit(const UnitList& units) {
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return n->value;
  return nullptr;
}

}  // namespace

// ---- CombatSideSummary

CombatSideSummary::CombatSideSummary(const CombatSide& side, const Combat& battle) {
  MakeLeaderPicture(leaderPicture, side.leader);
  organisationMeter = Picture("org_meter.bmp", 26);
  unusedStrengthMeter = Picture("strength_meter.bmp", 26);
  strengthMeter = Picture("mor_meter.bmp", 26);
  flag = std::make_unique<Drawable>();
  const Country* country = side.GetCountry();
  // A side with no country of its own flies the flag of whoever controls the battle's province.
  // The id is checked against kProvinceCount before the lookup. If that gives no country either,
  // the flag drawable keeps no image.
  if (!country)
    if (const Province* p = battle.province < kProvinceCount ? GetProvince(battle.province) : nullptr)
      country = p->controller;
  if (country) {
    flag->ReplaceImage(Country::GetFlagFile(country->GetIndex()).c_str());
    flag->SetFrameCount(25);
    flag->SetFrame(0);
    flag->SetImagePalette(GetPalette("flag palette.bmp"));
  }
}

CombatSideSummary::~CombatSideSummary() = default;

int32_t CombatSideSummary::StrengthFrame(const CombatSide& side) {
  // Per division: a unit of several full divisions would fill the meter at any strength.
  const UnitList& units = side.GetUnits();
  // At least 1, so a side without divisions does not divide by zero. A total strength of 240 over
  // 3 divisions gives the meter 80, where the bare total would have given it 240.
  const float divisions = static_cast<float>(std::max<uint32_t>(1, units.GetTotalTransportWeight()));
  return MeterFrame(units.GetTotalStrength() / divisions);
}

// The right side mirrors the left within the row: the leader sits at the outer edge, then the two
// meters, then the flag. The frames are set before the pictures are drawn, so the meters show the
// current state.
void CombatSideSummary::Draw(const CombatSide& side, int32_t x, int32_t y, bool left) {
  const UnitList& units = side.GetUnits();
  strengthMeter->SetFrame(StrengthFrame(side));
  organisationMeter->SetFrame(MeterFrame(units.GetAverageOrganisation()));
  leaderPicture->MoveToAndDraw(left ? x + 8 : x + 200, y + 4);
  strengthMeter->MoveToAndDraw(left ? x + 32 : x + 184, y + 4);
  organisationMeter->MoveToAndDraw(left ? x + 40 : x + 192, y + 4);
  flag->MoveToAndDraw(left ? x + 48 : x + 152, y + 16);
  Font* font = GetFont(kBoldFont);
  if (!font || !Display::backBuffer) return;
  // The same weight that divides the strength in StrengthFrame is printed as the side's division
  // count.
  const std::string count = FormatCheckedArgs("%d", {static_cast<long>(units.GetTotalTransportWeight())});
  if (left)
    font->DrawText(count.c_str(), x + 48, y + 4, Display::backBuffer, RgbTo16(0, 0, 0));
  else
    font->DrawTextRight(count.c_str(), x + 176, y + 4, Display::backBuffer, RgbTo16(0, 0, 0));
}

const char* CombatSideSummary::GetTooltip(const CombatSide& side, int32_t px, int32_t py) {
  if (side.leader && leaderPicture->HitTest(px, py)) return Keep(side.leader->GetDescription());
  if (side.leader && flag->HitTest(px, py)) {
    // The leader's own country pointer is preferred, and the index is looked up only when that
    // pointer is null. The name is returned as it is, without passing through the shared buffer.
    const Country* country = side.leader->country ? side.leader->country : GetCountryByIndex(static_cast<int32_t>(side.leader->countryIndex));
    return country ? country->GetName() : nullptr;
  }
  const UnitList& units = side.GetUnits();
  // The text gives the side's total strength, while the meter under the pointer shows the mean per
  // division.
  if (strengthMeter->HitTest(px, py))
    return Keep(FormatCheckedArgs("%s : %.0f", {GetText("UIW_STRENGTH"), static_cast<double>(units.GetTotalStrength())}));
  if (organisationMeter->HitTest(px, py))
    return Keep(FormatCheckedArgs("%s : %.0f", {GetText("UIW_ORG"), static_cast<double>(units.GetAverageOrganisation())}));
  return nullptr;
}

// ---- CombatListItem

const char* CombatListItem::PlateFile(uint32_t kind) {
  switch (kind) {
    case kGroundStrike:
    case kNavalStrike:
    case kStrategicStrike: return "gfx\\interface\\plate_battle_bombing.bmp";
    case kNavalCombat: return "gfx\\interface\\plate_battle_naval.bmp";
    case kLandCombat: return "gfx\\interface\\plate_battle.bmp";
    // Any kind not named above gets the air plate.
    default: return "gfx\\interface\\plate_battle_air.bmp";
  }
}

// A null battle is allowed: the id becomes kNullId, the summaries and the mission button stay
// null, and Draw returns before it would need them.
CombatListItem::CombatListItem(const Combat* c) : combat(c ? *c->GetTypedId() : kNullId) {
  balanceBar = std::make_unique<BattleProgressBar>();
  plate = std::make_unique<Button>(PlateFile(c ? c->kind : 0), 0, static_cast<char>(-1));
  if (c && IsTacticalStrike(c->kind)) {
    missionButton = std::make_unique<Button>("gfx\\interface\\air_missions.bmp", 0, static_cast<char>(-1));
    missionButton->SetFrameCount(kAirMissionFrames);
    int32_t frame = 0;
    if (const Unit* first = FirstUnit(c->attacker->GetUnits()))
      frame = static_cast<int32_t>(first->mission.GetKind()) - kFirstAirMission;
    missionButton->SetFrame(frame >= 0 && frame < kAirMissionFrames ? frame : 0);
  }
  if (c) {
    attackerSummary = std::make_unique<CombatSideSummary>(*c->attacker, *c);
    defenderSummary = std::make_unique<CombatSideSummary>(*c->defender, *c);
  }
  eventIndicator = std::make_unique<Drawable>("gfx\\interface\\indicator_combatevent.bmp");
  Park(*eventIndicator);
}

CombatListItem::~CombatListItem() = default;

// The lookup runs on each call, so callers should not keep the pointer beyond the call they are
// in.
Combat* CombatListItem::GetCombat() const { return combat.IsNull() ? nullptr : FindCombat(combat); }

Combat* CombatListItem::GetActiveCombat() const {
  Combat* c = GetCombat();
  return c && c->IsActive() ? c : nullptr;
}

void CombatListItem::SetPosition(int32_t newX, int32_t newY) {
  // The base class goes first, because the plate is then placed from the x and y it has updated.
  Widget::SetPosition(newX, newY);
  plate->SetPosition(x, y);
}

int CombatListItem::HandleEvent(CKQEvent* event) {
  const int r = plate->HandleEvent(event);
  if (!plate->clicked) return r;
  Combat* c = GetActiveCombat();
  if (!c || !TheLocalPlayer) return r;
  if (TheLocalPlayer->selectedUnits) TheLocalPlayer->selectedUnits->DeselectAll();
  TheLocalPlayer->SetCurrentCombat(c->GetId());
  CentreMapOn(static_cast<int32_t>(c->province));
  TheLocalPlayer->ShowPanel(kCombatPanel);
  return r;
}

int CombatListItem::Draw(uint32_t arg) {
  Combat* c = GetActiveCombat();
  if (!c) return 0;
  plate->SetPosition(x, y);
  plate->Draw(arg);
  if (missionButton) missionButton->MoveToAndDraw(x + 104, y + 16);
  if (attackerSummary) attackerSummary->Draw(*c->attacker, x, y, true);
  if (defenderSummary) defenderSummary->Draw(*c->defender, x, y, false);
  // This call takes the attacker's share; the next one places the bar. Half the bar's width is
  // taken off the row's middle, 224 / 2 = 112, so a bar 100 wide starts at x + 62.
  balanceBar->Draw(c->GetAttackerShare());
  balanceBar->MoveToAndDraw(x + 112 - balanceBar->GetWidth() / 2, y + 36);
  const Province* p = c->province < kProvinceCount ? GetProvince(c->province) : nullptr;
  if (Font* font = GetFont(kBoldFont); font && Display::backBuffer && p && p->GetName())
    font->DrawTextCentered(p->GetName(), x + 108, y + 4, Display::backBuffer, RgbTo16(0, 0, 0));
  if (c->combatEvent)
    eventIndicator->MoveToAndDraw(x + 96, y + 8);
  else
    Park(*eventIndicator);
  return 0;
}

const char* CombatListItem::GetTooltip(int32_t px, int32_t py) {
  Combat* c = GetActiveCombat();
  if (!c) return nullptr;
  if (balanceBar->HitTest(px, py)) {
    const double share = static_cast<double>(c->GetAttackerShare());
    // The text names the side that is ahead, with its own percentage: a share of 0.3 gives the
    // defender text with 70. An even 0.5 goes to the attacker text with 50.
    if (share < 0.5) return Keep(FormatCheckedArgs(GetText("BATTLE_DPROGRESS"), {100.0 - share * 100.0}));
    return Keep(FormatCheckedArgs(GetText("BATTLE_APROGRESS"), {share * 100.0}));
  }
  if (attackerSummary)
    if (const char* text = attackerSummary->GetTooltip(*c->attacker, px, py)) return text;
  if (defenderSummary)
    if (const char* text = defenderSummary->GetTooltip(*c->defender, px, py)) return text;
  return nullptr;
}
