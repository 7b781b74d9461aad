#include "ui/military/UnitListItem.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/ProvinceImprovement.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerPanel.h"
#include "ui/TooltipText.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/MissionWindow.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kMultiUnitPanel = 6;
constexpr int32_t kReorganisePanel = 7;
constexpr int32_t kForcePoolPanel = 17;
constexpr int32_t kDiplomacyPanel = 21;

// Shared by all rows: each Store overwrites it, so a returned tooltip pointer holds its text only
// until the next Store.
char TooltipBuffer[4096];

// The division types the plates tell apart.
enum PlateType : int32_t {
  // Compared directly with Division::type, so these numbers must stay in step with the values
  // divisions carry.
  kTypeInfantry = 0, kTypeCavalry = 1, kTypeMotorized = 2, kTypeMechanized = 3, kTypeLightArmor = 4,
  kTypeArmor = 5, kTypeParatrooper = 6, kTypeMarine = 7, kTypeBergsjaeger = 8, kTypeGarrison = 9, kTypeHQ = 10,
  kTypeMilitia = 11, kTypeMultiRole = 12, kTypeInterceptor = 13, kTypeStrategicBomber = 14,
  kTypeTacticalBomber = 15, kTypeNavalBomber = 16,
};

// Starts off screen so that a hit test cannot match the picture before the first draw places it.
std::unique_ptr<Drawable> Picture(const char* name, bool solid = false) {
  auto d = std::make_unique<Drawable>((std::string("gfx\\interface\\") + name).c_str());
  d->solid = solid;
  d->SetPosition(-1000, -1000);
  return d;
}

int32_t ShownPanel() { return TheLocalPlayer ? TheLocalPlayer->currentPanel : -1; }

void Hide(Drawable& d) { d.SetPosition(-1000, -1000); }

// True when no live division fails the test, which includes a unit with no divisions at all.
// Callers that must tell an empty unit apart have to check for it first.
template <typename Test>
bool AllDivisions(const Unit& unit, Test&& test) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !test(n->value->type)) return false;
  return true;
}

// Nodes flagged deleted can still be linked in the list, so they are skipped here as in
// AllDivisions.
bool AnyOnOffensive(const Unit& unit) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsOnOffensive()) return true;
  return false;
}

const char* Store(const std::string& text) {
  StoreTooltipText(TooltipBuffer, sizeof TooltipBuffer, text);
  return TooltipBuffer;
}

// May take a new mission: air units always, the others once their next action date came.
bool IsReadyToAct(const Unit& unit) { return unit.IsAir() || unit.CanActNow(); }

// The lower bound is tested before the cast, since a negative id would turn into a huge unsigned
// number. Id 0 and ids past the end give null.
Province* ProvinceOf(int32_t id) {
  return id >= 1 && static_cast<uint32_t>(id) < kProvinceCount ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

}  // namespace

// One division outside a set is enough to fail it, and the first set that holds all of them wins.
// Infantry with armour fails both land sets and gets the slow plate; so does an HQ with infantry,
// because the HQ type is only in the fast set. An air unit mixing interceptors and tactical
// bombers falls through to the plain plate.
const char* ChooseUnitPlate(const Unit& unit) {
  // The returned test keeps an initializer_list, which refers to the braced values without owning
  // them. It must be used within the same full expression, as below, and not stored in a variable.
  auto of = [](std::initializer_list<int32_t> types) {
    return [types](int32_t type) { return std::find(types.begin(), types.end(), type) != types.end(); };
  };
  if (unit.IsNaval()) return "plate_unit_naval.bmp";
  if (unit.IsLand()) {
    if (AllDivisions(unit, of({kTypeHQ, kTypeMotorized, kTypeCavalry, kTypeMechanized, kTypeLightArmor, kTypeArmor})))
      return "plate_unit_fast.bmp";
    if (AllDivisions(unit, of({kTypeInfantry, kTypeParatrooper, kTypeMarine, kTypeBergsjaeger, kTypeGarrison, kTypeMilitia})))
      return "plate_unit_medium.bmp";
    return "plate_unit_slow.bmp";
  }
  // Needed before the air sets: AllDivisions is true for an empty list, so an empty air unit would
  // otherwise get the fast plate.
  if (unit.divisions.IsEmpty()) return "plate_unit.bmp";
  if (AllDivisions(unit, of({kTypeMultiRole, kTypeInterceptor}))) return "plate_unit_fast.bmp";
  if (AllDivisions(unit, of({kTypeTacticalBomber}))) return "plate_unit_slower.bmp";
  if (AllDivisions(unit, of({kTypeNavalBomber}))) return "plate_unit_slow.bmp";
  if (AllDivisions(unit, of({kTypeStrategicBomber}))) return "plate_unit_faster.bmp";
  return "plate_unit.bmp";
}

// ---- UnitListItem

UnitListItem::UnitListItem(const Unit* shown, WidgetList* owner) : ownerList(owner) {
  unit = shown ? *shown->GetTypedId() : kNullId;
  missionButton = std::make_unique<Button>("gfx\\interface\\plate_mission.bmp", 0, static_cast<char>(-1));
  // The plate picture is chosen once, from the divisions the unit has now; drawing does not choose
  // it again.
  plate = std::make_unique<Button>(
      (std::string("gfx\\interface\\") + (shown ? ChooseUnitPlate(*shown) : "plate_unit.bmp")).c_str(), 0,
      static_cast<char>(-1));
  ShowLeader(shown ? shown->GetLeader() : nullptr);
  organisationMeter = Picture("org_meter.bmp");
  organisationMeter->SetFrameCount(26);
  strengthMeter = Picture("mor_meter.bmp");
  strengthMeter->SetFrameCount(26);
  combatIcon = Picture("icon_combat.bmp");
  notReadyIcon = Picture("icon_disorganized.bmp", true);
  lockedIcon = Picture("icon_locked.bmp", true);
  offensiveSymbol = Picture("offensive_symbol.bmp");
  prioritizedMarker = Picture("prioritized.bmp");
  upgradeMarker = Picture("upgrade.bmp");
  reinforceMarker = Picture("reinforce.bmp");
  rankPicture = Picture("general_rank.bmp");
  rankPicture->SetFrameCount(4);
  for (Drawable* d : {static_cast<Drawable*>(missionButton.get()), static_cast<Drawable*>(plate.get())}) Hide(*d);
}

UnitListItem::~UnitListItem() = default;

Unit* UnitListItem::GetUnit() const { return dynamic_cast<Unit*>(FindObject(unit)); }

// Rebuilds the portrait and remembers whose it is, so that HandleEvent can notice a change of
// leader by comparing pointers. The portrait may be absent, hence the null checks wherever it is
// used.
void UnitListItem::ShowLeader(const Leader* leader) {
  MakeLeaderPicture(leaderPicture, leader);
  if (leaderPicture) {
    leaderPicture->zoomShift = 1;
    Hide(*leaderPicture);
  }
  shownLeader = leader;
}

// The two extra pixels leave a gap between this row and the next.
int32_t UnitListItem::GetHeight() { return plate->GetHeight() + 2; }

void UnitListItem::Update() { CloseMissionWindow(); }

void UnitListItem::CloseMissionWindow() { missionWindow.reset(); }

int UnitListItem::Draw(uint32_t arg) {
  Unit* u = GetUnit();
  if (!u) return 0;
  CImage* screen = Display::backBuffer;
  Font* bold = GetFont(kBoldFont);
  const uint16_t black = RgbTo16(0, 0, 0), red = RgbTo16(196, 22, 28);
  plate->SetPosition(x, y);
  plate->Draw(arg);
  if (leaderPicture) leaderPicture->MoveToAndDraw(x + 8, y + 4);
  const uint32_t count = u->divisions.GetCount();
  // Strength comes as a total and is averaged over the divisions: 240 over 3 gives 80. Counting at
  // least 1 avoids dividing by zero for an empty unit. Organisation below is already an average.
  strengthMeter->SetFrame(MeterFrame(u->GetTotalStrength() / static_cast<float>(std::max(count, 1u))));
  strengthMeter->MoveToAndDraw(x + 32, y + 4);
  organisationMeter->SetFrame(MeterFrame(u->GetAverageOrganisation()));
  organisationMeter->MoveToAndDraw(x + 40, y + 4);
  if (bold && screen) {
    // The clip ends at x + 194 so that a long name cannot run into the division count at x + 198.
    const Rect nameClip{x, y, x + 194, y + 40};
    bold->DrawText(u->GetName() ? u->GetName() : "", x + 52, y + 4, screen, black, &nameClip);
    // Only a count above the leader's limit turns red; one equal to it stays black. The cast keeps
    // the comparison from being made on the unsigned count.
    const bool over = static_cast<int64_t>(count) > u->GetLeader()->GetMaxDivisions();
    bold->DrawText(FormatCheckedArgs("%d", {static_cast<int>(count)}).c_str(), x + 198, y + 7, screen,
                   over ? red : black);
  }
  missionButton->SetPosition(x + 64, y + 18);
  missionButton->Draw(arg);
  if (bold && screen) {
    const int32_t panel = ShownPanel();
    if (panel == kDiplomacyPanel || panel == kForcePoolPanel) {
      const Province* p = u->GetProvince();
      bold->DrawText(p && p->GetName() ? p->GetName() : "", x + 66, y + 20, screen, black);
    } else {
      // The clip's bottom never passes 767: a row at y = 740 is cut there instead of at 780.
      const Rect statusClip{x, y, x + 220, std::min(y + 40, 767)};
      bold->DrawText(u->mission.GetStatusText(u).c_str(), x + 66, y + 20, screen, black, &statusClip);
    }
  }
  // The combat and not-ready icons share one spot, so fighting takes precedence and the other is
  // hidden.
  const bool fighting = u->IsInCombat();
  if (fighting) combatIcon->MoveToAndDraw(x + 208, y + 7);
  else Hide(*combatIcon);
  if (!fighting && !IsReadyToAct(*u)) notReadyIcon->MoveToAndDraw(x + 208, y + 7);
  else Hide(*notReadyIcon);
  if (u->HasLockedDivision()) lockedIcon->MoveToAndDraw(x + 208, y + 2);
  else Hide(*lockedIcon);
  if (AnyOnOffensive(*u)) offensiveSymbol->MoveToAndDraw(x + 208, y + 2);
  else Hide(*offensiveSymbol);
  // The markers stack downwards.
  int32_t o = 0;
  // Shown only while the unit may still reinforce or upgrade. The two markers below appear when
  // their flag is false, so all three never stand together. With markers 10 pixels high, a
  // prioritised unit that cannot reinforce has them at y + 2 and y + 14.
  if (u->prioritized && (u->canReinforce || u->canUpgrade)) {
    prioritizedMarker->MoveToAndDraw(x + 208, y + 2);
    o = prioritizedMarker->GetHeight() + 2;
  } else {
    Hide(*prioritizedMarker);
  }
  if (!u->canReinforce) {
    reinforceMarker->MoveToAndDraw(x + 208, y + o + 2);
    o += reinforceMarker->GetHeight() + 2;
  } else {
    Hide(*reinforceMarker);
  }
  if (!u->canUpgrade) upgradeMarker->MoveToAndDraw(x + 208, y + o + 2);
  else Hide(*upgradeMarker);
  // The frames run opposite to the rank: rank 0 uses frame 3 and rank 3 uses frame 0. A row
  // without a leader counts as rank 3.
  const int32_t rank = shownLeader ? std::clamp(shownLeader->rank, 0, 3) : 3;
  rankPicture->SetFrame(3 - rank);
  rankPicture->MoveToAndDraw(x + 4, y + 7);
  // Drawn last so that the window lies over the row, and moved each time so that it follows the
  // row when the list scrolls.
  if (missionWindow) {
    missionWindow->SetPosition(x, y);
    missionWindow->Draw(arg);
  }
  return 0;
}

void UnitListItem::OpenMissionWindow(Unit& shown) {
  // One window at a time in a list: the other row's closes first, so the map modes the air
  // and naval windows save come back in order.
  if (ownerList) ownerList->ReleaseTooltipOwner();
  // Assignment alone would construct the new window before destroying the old one, so this row's
  // own window has to go first as well.
  missionWindow.reset();
  if (shown.IsLand()) missionWindow = std::make_unique<LandMissionWindow>(&shown, 1, 0);
  else if (shown.IsNaval()) missionWindow = std::make_unique<NavalMissionWindow>(&shown, 1, 0);
  else missionWindow = std::make_unique<AirMissionWindow>(&shown, 1, 0);
  missionWindow->SetPosition(x, y);
  if (ownerList) ownerList->SetTooltipOwner(this);
}

int UnitListItem::HandleEvent(CKQEvent* event) {
  plate->SetPosition(x, y);
  if (ShownPanel() == kDiplomacyPanel) {
    plate->HandleEvent(event);
    return 0;
  }
  Unit* u = GetUnit();
  if (!u) return 0;
  if (u->GetLeader() != shownLeader) ShowLeader(u->GetLeader());
  if (missionWindow) {
    if (ownerList) ownerList->SetTooltipOwner(this);
    const int r = missionWindow->HandleEvent(event);
    if (r != 1) return r;
    missionWindow.reset();
    if (ownerList && ownerList->tooltipOwner == this) ownerList->ReleaseTooltipOwner();
    return 3;
  }
  missionButton->SetPosition(x + 64, y + 18);
  missionButton->Enable();
  if (!IsReadyToAct(*u) || u->HasLockedDivision() || ShownPanel() == kReorganisePanel || u->location == 0 ||
      u->IsInCombat())
    missionButton->Disable();
  int r = missionButton->HandleEvent(event);
  if (missionButton->clicked) {
    OpenMissionWindow(*u);
    return r;
  }
  if (r != 0) return r;
  r = plate->HandleEvent(event);
  if (!plate->clicked || !TheLocalPlayer) return r;
  LocalPlayer* player = TheLocalPlayer;
  if (TheInputState.shiftDown && ShownPanel() == kMultiUnitPanel) {
    player->OnUnitRemoved(u);
  } else {
    if (player->selectedUnits) player->selectedUnits->DeselectAll();
    player->SelectUnit(u);
    const Unit* carrier = u->IsLand() ? u->GetCarrier() : nullptr;
    CentreMapOn(static_cast<int32_t>(carrier ? carrier->location : u->location));
  }
  // The panel shown next may rebuild the list this item stands in: nothing of it is read after.
  player->ShowSelectionPanel();
  return r;
}

const char* UnitListItem::GetTooltip(int32_t px, int32_t py) {
  Unit* u = GetUnit();
  if (!u) return nullptr;
  if (missionWindow) return missionWindow->GetTooltip(px, py);
  if (missionButton->HitTest(px, py)) return Store(u->mission.GetDetailsText(u));
  if (combatIcon->HitTest(px, py)) return GetText("UIWSL_COMBAT");
  if (leaderPicture && leaderPicture->HitTest(px, py)) return Store(u->GetLeader()->GetDescription());
  if (strengthMeter->HitTest(px, py))
    return Store(FormatCheckedArgs(GetText("UIWSL_STR"), {static_cast<double>(u->GetTotalStrength())}));
  if (organisationMeter->HitTest(px, py))
    return Store(FormatCheckedArgs(GetText("UIWSL_ORG"), {static_cast<double>(u->GetAverageOrganisation())}));
  if (offensiveSymbol->HitTest(px, py)) return GetText("DIW_OFFENSIVE");
  if (notReadyIcon->HitTest(px, py))
    return Store(FormatCheckedArgs(GetText("MAYNOTATTACK"), {LocalPlayer::FormatDateTime(u->GetNextActionDate()).c_str()}));
  if (u->HasLockedDivision() && lockedIcon->HitTest(px, py)) return GetText("UNITISLOCKED");
  if (HitTest(px, py)) {
    UnitList one;
    one.AddTail(u);
    const char* text = one.GetDescription(LocalPlayerCountry());
    const std::string copy = text ? text : "";
    one.RemoveAll();
    return Store(copy);
  }
  return nullptr;
}

const char* UnitListItem::GetTooltipDetail(int32_t px, int32_t py) {
  if (missionWindow) return missionWindow->GetTooltipDetail(px, py);
  Unit* u = GetUnit();
  if (u && missionButton->HitTest(px, py)) return GetMissionDescription(u->mission.GetKind(), u->IsNaval());
  return nullptr;
}

// ---- Base plates

BasePlate::BasePlate(int32_t id, bool isNaval) : province(id), naval(isNaval) {
  plate = std::make_unique<Button>("gfx\\interface\\plate_prov.bmp", 0, static_cast<char>(-1));
  Hide(*plate);
}

BasePlate::~BasePlate() = default;

int BasePlate::Draw(uint32_t arg) {
  const Province* p = ProvinceOf(province);
  // Looked up at every draw, so a base that has gone hides its plate, which also takes it out of
  // reach of clicks.
  const ProvinceImprovement* base = p ? (naval ? p->GetNavalBase() : p->GetAirBase()) : nullptr;
  if (!base) {
    Hide(*plate);
    return 0;
  }
  plate->SetPosition(x + 6, y);
  plate->Draw(arg);
  Font* font = GetFont(kPlainFont);
  CImage* screen = Display::backBuffer;
  if (!font || !screen) return 0;
  const uint16_t black = RgbTo16(0, 0, 0);
  font->DrawText(p->GetName() ? p->GetName() : "", x + 10, y + 4, screen, black);
  // Both levels are rounded to whole numbers, so 4.6 of 10 reads 5/10.
  const std::string level = FormatCheckedArgs(
      "%.0f/%.0f", {static_cast<double>(base->currentLevel), static_cast<double>(base->baseLevel)});
  font->DrawTextRight(level.c_str(), x + 200, y + 4, screen, black);
  return 0;
}

// Relies on the position set by the last Draw. The province is checked again because the id may
// not name a valid one; the plate's answer is returned either way.
int BasePlate::HandleEvent(CKQEvent* event) {
  const int r = plate->HandleEvent(event);
  if (plate->clicked && TheMap && ProvinceOf(province)) {
    TheMap->SelectProvince(province);
    CentreMapOn(province);
  }
  return r;
}
