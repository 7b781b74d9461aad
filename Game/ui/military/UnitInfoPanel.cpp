#include "ui/military/UnitInfoPanel.h"


#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/UnitGroup.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/Palette.h"
#include "engine/PaletteButton.h"
#include "engine/TextInput.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/UnitDescription.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "rules/Combat.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/CombatListItem.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/MultiUnitPanel.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kLeaderPanel = 8;
constexpr int32_t kReorganisationPanel = 7;
constexpr int32_t kUnitPanel = 5;
// A widget parked at this position stays alive and keeps its state, but the mouse cannot reach it,
// so neither clicks nor tooltips find it.
constexpr int32_t kOffScreen = -1000;
constexpr char kNoHotkey = static_cast<char>(-1);
// Draw multiplies a land unit's speed by this for display: a GetSpeed of 6.0 is shown as 8.0 kmh.
constexpr float kLandSpeedFactor = 1.3333334f;
// Areas above this number are open sea.
constexpr int32_t kLastCoastalArea = 441;
constexpr int32_t kButtonStep = 40;
// The text colour code that switches to red, and the one that returns to the caller's colour.
constexpr const char* kRedCode = "\xA7R";

// One text buffer for all panels: valid until the next tooltip of this class.
std::string g_tooltipText;

// The name is relative to the interface folder and the caller owns the result. With one frame or
// without a palette the picture keeps the settings of its constructor.
std::unique_ptr<Drawable> Picture(const char* name, int32_t frames = 1, const char* palette = nullptr) {
  auto d = std::make_unique<Drawable>((std::string("gfx\\interface\\") + name).c_str());
  if (frames > 1) d->SetFrameCount(frames);
  if (palette) d->SetImagePalette(GetPalette(palette));
  d->solid = true;
  return d;
}

std::unique_ptr<Button> PanelButton(const char* name, char hotkey = kNoHotkey) {
  auto b = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, hotkey);
  b->solid = true;
  return b;
}

void Park(Drawable& d) { d.SetPosition(kOffScreen, kOffScreen); }

// The panel takes a set ignoreEvents as the sign that the unit is going away: such a unit is
// neither drawn nor offered events.
bool IsBeingDeleted(const Unit& u) { return u.ignoreEvents != 0; }

// Air groups are always ready; the others once their next action date has come.
bool IsReadyToAct(const Unit& u) { return u.IsAir() || u.CanActNow(); }

// The borders do not count as inside: with left 24 and right 240, x 25 to 239 hit. A rectangle
// with all four sides at -100 therefore contains no point, which Draw uses to switch a tooltip
// area off.
bool Inside(const int32_t r[4], int32_t px, int32_t py) { return r[0] < px && px < r[2] && r[1] < py && py < r[3]; }

void SetRect(int32_t r[4], int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r[0] = left;
  r[1] = top;
  r[2] = right;
  r[3] = bottom;
}

std::string Format(const char* key, std::initializer_list<FormatArg> args) {
  return FormatCheckedArgs(GetText(key), args);
}

// Takes raw ids, so callers need no range check: 0 and ids from kMapProvinceCount up give null. A
// negative number cast to unsigned becomes very large and is refused as well.
Province* ProvinceOf(uint32_t id) { return id >= 1 && id < kMapProvinceCount ? GetProvince(id) : nullptr; }

const char* NameOf(const Province* p) { return p && p->GetName() ? p->GetName() : ""; }

// Turns a battle id into the battle, or into null when it no longer exists or is over. Counting
// and listing battles both go through here, so they agree on which ones are shown.
Combat* LiveCombat(const TypedId& id) {
  if (id.IsNull()) return nullptr;
  auto* battle = dynamic_cast<Combat*>(FindObject(id));
  return battle && !battle->ended && !battle->IsOver() ? battle : nullptr;
}

// Skips nodes marked deleted and nodes without a division. The next node is read after f returns,
// so f must not free the current one.
template <class F>
void ForEachLiveDivision(const Unit& u, F&& f) {
  for (const ListNode<Division*>* n = u.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// A fleet reaches as far as its shortest-ranged ship.
float FleetRange(const Unit& fleet) {
  // Without the flag, the starting 0 would win each comparison. Ranges 30, 12 and 20 give 30, then
  // 12, then 12. A fleet without ships keeps 0.
  float shortest = 0.0f;
  bool first = true;
  ForEachLiveDivision(fleet, [&](const Division& d) {
    if (const auto* ship = dynamic_cast<const Ship*>(&d)) {
      shortest = first ? ship->GetRange() : std::min(shortest, ship->GetRange());
      first = false;
    }
  });
  return shortest;
}

// Looks at direct neighbours only; one land province among them is enough. HandleUnitElements uses
// it to allow unloading from open sea next to a coast.
bool TouchesLand(const Province& p) {
  if (!p.neighbours) return false;
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (const Province* q = ProvinceOf(static_cast<uint32_t>(p.neighbours[i].id)); q && q->IsLand()) return true;
  return false;
}

bool HasPort(const Province* p) { return p && p->GetPort(); }

bool HasCarriedUnits(Unit& u) {
  if (NavalUnit* fleet = u.AsNavalUnit()) return !fleet->carried.IsEmpty();
  if (AirUnit* group = u.AsAirUnit()) return !group->carried.IsEmpty();
  return false;
}

// Adds the carried land units when land is true, otherwise the carried air units. It appends to
// out without clearing it and hands out the fleet's own pointers, so the caller must not delete
// them. For a unit that is not a fleet, out stays as it was.
void CollectCarried(Unit& u, bool land, List<Unit*>& out) {
  NavalUnit* fleet = u.AsNavalUnit();
  if (!fleet) return;
  for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand() == land && (land || n->value->IsAir())) out.AddTail(n->value);
}

bool CarriesLand(Unit& u) {
  NavalUnit* fleet = u.AsNavalUnit();
  return fleet && fleet->HasCarriedLandUnits();
}

bool CarriesAir(Unit& u) {
  NavalUnit* fleet = u.AsNavalUnit();
  return fleet && fleet->HasCarriedAirUnits();
}

void EnableIf(Button& b, bool enabled) {
  b.Enable();
  if (!enabled) b.Disable();
}

// Accepts null, as some pictures may not exist. A parked widget fails the position test, so the
// tooltips follow what Draw placed last.
bool Hits(Drawable* d, int32_t px, int32_t py) { return d && !d->hidden && d->HitTest(px, py); }

}  // namespace

UnitInfoPanel::UnitInfoPanel(LocalPlayer* panelOwner) : SelectionPanel(panelOwner) {
  divisionList = std::make_unique<WidgetList>(224, kDivisionListHeight, 0, 0);
  background = Picture("bg_unit.bmp");
  extraBackground = Picture("bg_unit_extra.bmp");
  taskButton = PanelButton("plate_task.bmp");
  prioritizedButton = PanelButton("button_prioritized.bmp");
  offensiveButton = PanelButton("button_offensive.bmp");
  unloadButton = PanelButton("button_unload.bmp", 'u');
  reorganiseButton = PanelButton("button_reorg.bmp");
  returnButton = PanelButton("button_return.bmp");
  MakeLeaderPicture(leaderPicture, nullptr);
  paraLoadButton = PanelButton("button_paratrooper.bmp");
  paraDropButton = PanelButton("button_paratrooper.bmp");
  shipLoadButton = PanelButton("button_unload.bmp", 'l');
  reinforceButton = PanelButton("button_reinforce2.bmp");
  upgradeButton = PanelButton("button_upgrade.bmp");
  lockedIcon = Picture("icon_locked.bmp");
  hqIcon = Picture("hq_symbol.bmp");
  supplyIcon = Picture("supply_symbol.bmp", 2);
  digInIcon = Picture("digin.bmp");
  troopsAboardIcon = Picture("soldiers_on_boat.bmp");
  planesAboardIcon = Picture("plane_on_boat.bmp");
  oilIcon = Picture("oil_no_oil.bmp", 2, "oil_no_oil_palette.bmp");
  attritionIcon = std::make_unique<PaletteButton>("gfx\\interface\\atrition.bmp", 1, "hand.bmp");
  attritionIcon->solid = true;
  flag = std::make_unique<Drawable>(1, 1, kMemoryInterface);
  prioritizedIcon = Picture("prioritized.bmp");
  upgradeIcon = Picture("upgrade.bmp");
  reinforceIcon = Picture("reinforce.bmp");
  disorganisedIcon = Picture("icon_disorganized.bmp");
  nameField = std::make_unique<TextInput>(72, 128, 160, kNameLength, GetFont(kBoldFont), Display::backBuffer, "");
  nameField->SetColorCode("%000");
  nameField->colour = RgbTo16(0, 0, 0);
  nameField->focused = false;
  nameField->caretShown = false;
  battleList = std::make_unique<WidgetList>(224, 100, 0, 0);
  Drawable* parked[] = {taskButton.get(),       prioritizedButton.get(), offensiveButton.get(), unloadButton.get(),
                        reorganiseButton.get(), returnButton.get(),      paraLoadButton.get(),  paraDropButton.get(),
                        shipLoadButton.get(),   reinforceButton.get(),   upgradeButton.get(),   lockedIcon.get(),
                        hqIcon.get(),           supplyIcon.get(),        digInIcon.get(),       troopsAboardIcon.get(),
                        planesAboardIcon.get(), oilIcon.get(),           attritionIcon.get(),   prioritizedIcon.get(),
                        upgradeIcon.get(),      reinforceIcon.get(),     disorganisedIcon.get()};
  for (Drawable* d : parked)
    Park(*d);
}

UnitInfoPanel::~UnitInfoPanel() {
  CloseMissionWindows();
  // Both lists hold plain pointers to rows made by the rebuild methods, so the rows are deleted
  // here before the nodes are dropped.
  for (ListNode<Widget*>* n = divisionList->GetHead(); n; n = n->next) delete n->value;
  divisionList->RemoveAll();
  for (ListNode<Widget*>* n = battleList->GetHead(); n; n = n->next) delete n->value;
  battleList->RemoveAll();
}

// The unit can vanish while the panel is open, so it is kept as an id and looked up at each use.
// Callers have to expect null.
Unit* UnitInfoPanel::GetUnit() const {
  if (unit.IsNull()) return nullptr;
  return dynamic_cast<Unit*>(FindObject(unit));
}

bool UnitInfoPanel::IsCommandable(const Unit& shown) const {
  return owner && shown.owner == CountryOf(owner);
}

void UnitInfoPanel::CloseMissionWindows() {
  airWindow.reset();
  navalWindow.reset();
  landWindow.reset();
}

// The old window is reset first so that it is gone before the new one is constructed; an
// assignment alone would build the new window while the old one still lived. The window appears
// where missionX and missionY say, so callers set these too.
void UnitInfoPanel::OpenWindowFor(Unit& shown, int32_t target) {
  if (shown.IsAir()) {
    airWindow.reset();
    airWindow = std::make_unique<AirMissionWindow>(&shown, 1, target);
  } else if (shown.IsNaval()) {
    navalWindow.reset();
    navalWindow = std::make_unique<NavalMissionWindow>(&shown, 1, target);
  } else {
    landWindow.reset();
    landWindow = std::make_unique<LandMissionWindow>(&shown, 1, target);
  }
}

// The first open window found decides alone. Windows are opened by the kind of the shown unit and
// closed in Update, so one at most is expected.
bool UnitInfoPanel::IsOverMissionWindow(int32_t px, int32_t py) {
  for (MissionWindow* w : {static_cast<MissionWindow*>(airWindow.get()), static_cast<MissionWindow*>(navalWindow.get()),
                           static_cast<MissionWindow*>(landWindow.get())})
    if (w) return w->HitTest(px, py);
  return false;
}

// Opens the window with a target already given, 100 pixels left of the mouse: with the mouse at
// 300, 250 it appears at 200, 250. Draw applies the stored position.
void UnitInfoPanel::OpenMissionWindow(int32_t targetProvince) {
  Unit* shown = GetUnit();
  if (!shown) return;
  const Point at = GetMousePosition();
  missionX = at.x - 100;
  missionY = at.y;
  OpenWindowFor(*shown, targetProvince);
}

void UnitInfoPanel::RebuildDivisionList() {
  for (ListNode<Widget*>* n = divisionList->GetHead(); n; n = n->next) delete n->value;
  divisionList->RemoveAll();
  // The two pointers may still refer to rows that were just deleted, so they are cleared before
  // new rows come in.
  divisionList->currentItem = nullptr;
  divisionList->firstVisible = nullptr;
  Unit* shown = GetUnit();
  if (shown) {
    if (shown->IsLand()) {
      // By type from the highest down; one type keeps the unit's order.
      for (int32_t type = 31; type >= 0; --type)
        ForEachLiveDivision(*shown, [&](const Division& d) {
          if (d.type == type) divisionList->AddTail(new DivisionPlate(const_cast<Division*>(&d), this));
        });
    } else {
      // Sorted insertion with the highest ship class index first. A new plate goes before the
      // first row with a strictly lower index, so equal ones keep the unit's order: indices 2, 5,
      // 2, 7 end up as 7, 5, 2, 2. A row whose division is gone is passed over in the comparison.
      ForEachLiveDivision(*shown, [&](const Division& d) {
        auto* plate = new DivisionPlate(const_cast<Division*>(&d), this);
        ListNode<Widget*>* before = divisionList->GetHead();
        for (; before; before = before->next) {
          const Division* other = static_cast<DivisionPlate*>(before->value)->GetDivision();
          if (other && other->GetShipClassIndex() < d.GetShipClassIndex()) break;
        }
        if (before)
          divisionList->InsertBefore(plate, before);
        else
          divisionList->AddTail(plate);
      });
    }
  }
  // The former first visible row no longer exists, so a rebuilt list starts at the top again.
  divisionList->ScrollToTop();
}

// Must apply the same filter as RebuildBattleList. HandleUnitElements compares this number with
// the count of rows, and a lasting difference would rebuild the list at each event. Two live
// battles and a live currentCombat give 3.
int32_t UnitInfoPanel::CountShownBattles(const Unit& shown) const {
  int32_t count = 0;
  for (const ListNode<TypedId>* n = shown.battles.GetHead(); n; n = n->next)
    if (!n->deleted && LiveCombat(n->value)) ++count;
  if (LiveCombat(shown.currentCombat)) ++count;
  return count;
}

void UnitInfoPanel::RebuildBattleList() {
  for (ListNode<Widget*>* n = battleList->GetHead(); n; n = n->next) delete n->value;
  battleList->RemoveAll();
  battleList->currentItem = nullptr;
  battleList->firstVisible = nullptr;
  if (Unit* shown = GetUnit()) {
    for (const ListNode<TypedId>* n = shown->battles.GetHead(); n; n = n->next)
      if (Combat* battle = n->deleted ? nullptr : LiveCombat(n->value)) battleList->AddTail(new CombatListItem(battle));
    // The unit's currentCombat is kept apart from its battles list and gets the last row.
    if (Combat* bombardment = LiveCombat(shown->currentCombat)) battleList->AddTail(new CombatListItem(bombardment));
  }
  battleList->ScrollToTop();
}

void UnitInfoPanel::Update() {
  if (!owner || !owner->selectedUnits || owner->selectedUnits->IsEmpty()) {
    if (owner) owner->ShowPanel(0);
    return;
  }
  if (TheMap) TheMap->ClearSelection();
  Unit* first = owner->selectedUnits->GetHead()->value;
  unit = first ? *first->GetTypedId() : kNullId;
  RebuildDivisionList();
  RebuildBattleList();
  const Leader* leader = first ? first->GetLeader() : nullptr;
  MakeLeaderPicture(leaderPicture, leader);
  cachedLeader = leader;
  if (first) {
    const Country* shownFlag = first->owner != CountryOf(owner) ? first->owner : first->GetController();
    if (shownFlag) {
      flag->ReplaceImage(Country::GetFlagFile(shownFlag->GetIndex()).c_str());
      flag->SetFrameCount(25);
      flag->SetFrame(0);
      flag->ticksPerFrame = 10;
      flag->SetImagePalette(GetPalette("flag palette.bmp"));
    }
  }
  nameField->focused = false;
  nameField->caretShown = false;
  nameField->Clear();
  nameField->SetText(first && first->GetName() ? first->GetName() : "");
  missionX = 72;
  missionY = 168;
  provincePlate = std::make_unique<ProvinceListItem>(first ? static_cast<int32_t>(first->location) : 0, false);
  provincePlate->SetPosition(kOffScreen, kOffScreen);
  CloseMissionWindows();
}

// Posts the new name if the player edited it. This needs the id and the text field of the unit
// being left, so it has to run before Update binds the panel to another one. Foreign units are not
// renamed, and an unchanged text sends nothing.
void UnitInfoPanel::Rebuild() {
  if (Unit* shown = GetUnit(); shown && shown->owner && IsCommandable(*shown)) {
    const char* text = nameField->text ? nameField->text.get() : "";
    const char* name = shown->GetName() ? shown->GetName() : "";
    if (std::string(text) != name)
      PostEventNetLocal(new RenameObjectEvent(CKQEVT_RENAME_OBJECT, *shown->owner->GetTypedId(), *shown->GetTypedId(), text));
  }
  CloseMissionWindows();
}

bool UnitInfoPanel::IsNavigationBlocked() { return nameField->focused; }

void UnitInfoPanel::ShowNext() {
  Unit* shown = GetUnit();
  if (!owner || !shown) return;
  List<Unit*>& units = owner->GetCountry()->units;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || n->value != shown) continue;
    ListNode<Unit*>* next = n->next;
    while (next && (next->deleted || !next->value)) next = next->next;
    if (!next) next = units.GetHead();
    while (next && (next->deleted || !next->value)) next = next->next;
    if (!next) return;
    owner->selectedUnits->DeselectAll();
    owner->SelectUnit(next->value);
    owner->ShowPanel(kUnitPanel);
    return;
  }
}

void UnitInfoPanel::ShowPrevious() {
  Unit* shown = GetUnit();
  if (!owner || !shown) return;
  List<Unit*>& units = owner->GetCountry()->units;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || n->value != shown) continue;
    ListNode<Unit*>* previous = n->prev;
    while (previous && (previous->deleted || !previous->value)) previous = previous->prev;
    if (!previous) previous = units.GetTail();
    while (previous && (previous->deleted || !previous->value)) previous = previous->prev;
    if (!previous) return;
    owner->selectedUnits->DeselectAll();
    owner->SelectUnit(previous->value);
    owner->ShowPanel(kUnitPanel);
    return;
  }
}

// ---- Drawing

int UnitInfoPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Unit* shown = GetUnit();
  if (!shown || IsBeingDeleted(*shown)) return 0;
  Font* font = GetFont(kPlainFont);
  Font* bold = GetFont(kBoldFont);
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0);
  const Rect clip{0, 0, 232, 1000};
  auto text = [&](Font* f, const std::string& s, int32_t px, int32_t py, const Rect* c = nullptr) {
    if (f && target) f->DrawText(s.c_str(), px, py, target, black, c);
  };
  auto right = [&](const std::string& s, int32_t endX, int32_t py) {
    if (font && target) font->DrawTextRight(s.c_str(), endX, py, target, black);
  };

  background->MoveToAndDraw(16, 112);
  if (leaderPicture) leaderPicture->MoveToAndDraw(24, 128);
  nameField->destination = target;
  nameField->SetPosition(72, 128);
  nameField->Draw(arg);
  const Leader* leader = shown->GetLeader();
  text(font, FormatCheckedArgs("%s %s", {leader->GetRankName(), leader->GetName()}), 72, 142, &clip);

  const int32_t count = static_cast<int32_t>(shown->divisions.GetCount());
  const char* divisionKey = shown->IsLand() ? "MUW_DIV" : shown->IsNaval() ? "NUW_DIV" : "AUW_DIV";
  const std::string divisions = Format(divisionKey, {count});
  const bool overLimit = count > leader->GetMaxDivisions();
  text(font,
       FormatCheckedArgs("%s%s\xA7\xA7 (%.0f/%.0f)",
                         {overLimit ? kRedCode : "", divisions.c_str(), static_cast<double>(shown->GetTotalStrength()),
                          static_cast<double>(shown->GetAverageOrganisation())}),
       72, 154);

  if (NavalUnit* fleet = shown->AsNavalUnit()) {
    text(font, Format("NIWNTP", {fleet->GetCarriedDivisionCount(), fleet->CountTransports()}), 24, 184);
    SetRect(transportRect, 24, 184, 72, 196);
    int32_t capitals = 0, escorts = 0;
    ForEachLiveDivision(*shown, [&](const Division& d) {
      if (d.type == kTransport) return;
      if (d.GetNavalRole() == 0) ++capitals;
      if (d.GetNavalRole() == 2) ++escorts;
    });
    text(font, FormatCheckedArgs("%d/%d", {capitals, escorts}), 24, 196);
    SetRect(compositionRect, 24, 196, 72, 208);
  } else {
    SetRect(transportRect, -100, -100, -100, -100);
    SetRect(compositionRect, -100, -100, -100, -100);
  }

  Province* here = shown->GetProvince();
  Province* speedAt = shown->IsMoving() ? ProvinceOf(shown->GetNextPathProvince()) : here;
  float speed = speedAt ? shown->GetSpeed(speedAt) : 0.0f;
  if (shown->IsLand()) speed *= kLandSpeedFactor;
  text(font, FormatCheckedArgs("%.1f kmh", {static_cast<double>(speed)}), 24, shown->IsLand() ? 184 : 218);

  taskButton->MoveToAndDraw(72, 168);
  text(bold, shown->mission.GetStatusText(shown), 74, 172, &clip);

  if (shown->IsMoving() && !shown->IsInCombat() && !LiveCombat(shown->currentCombat)) {
    GameDate arrival;
    shown->GetArrivalDate(arrival);
    right(Format("DEV_READY", {LocalPlayer::FormatDateTime(arrival).c_str()}), 232, 204);
  }

  DrawStateIcons(*shown);

  std::string supply;
  if (shown->IsLand()) {
    const int32_t source = here ? here->FindSupplySource(shown->owner) : 0;
    supply = shown->location && source > 0 ? Format("SUPPLIED_FROM", {NameOf(ProvinceOf(static_cast<uint32_t>(source)))})
                                           : std::string(GetText("SUPPLY_OUT"));
  } else if (AirUnit* group = shown->AsAirUnit()) {
    supply = FormatCheckedArgs("%s %s", {Format("UNITBASED", {NameOf(ProvinceOf(shown->base))}).c_str(),
                                         Format("UNITRANGE", {static_cast<double>(group->GetRange() * 100.0f)}).c_str()});
  } else {
    const Province* base = ProvinceOf(shown->base);
    if (base && base->GetNavalBase())
      supply = FormatCheckedArgs("%s %s", {Format("BASED_IN", {NameOf(base)}).c_str(),
                                           Format("UNITRANGE", {static_cast<double>(FleetRange(*shown) * 100.0f)}).c_str()});
    else
      supply = GetText("SUPPLY_OUT");
  }
  right(supply, 240, 216);

  int32_t shift = 0;
  divisionList->height = kDivisionListHeight;
  if (battleList->GetCount() > 0) {
    if (battleList->GetCount() > 1) {
      divisionList->height = kShortDivisionListHeight;
      extraBackground->MoveToAndDraw(16, 280);
      shift = 48;
    }
    battleList->SetPosition(16, 208);
    battleList->Draw(arg);
    if (provincePlate) provincePlate->SetPosition(kOffScreen, kOffScreen);
  } else if (provincePlate) {
    provincePlate->SetPosition(24, 232);
    provincePlate->Draw(arg);
  }

  SetRect(supplyRect, 24, 258, 240, 274 + shift);
  text(font, Format("ESE_TXT", {static_cast<double>(shown->GetSupplyLevel() * 100.0f)}), 24, 260 + shift);

  divisionList->SetPosition(16, 280 + shift);
  divisionList->Draw(arg);

  DrawButtonRow(*shown);

  for (MissionWindow* w : {static_cast<MissionWindow*>(airWindow.get()), static_cast<MissionWindow*>(landWindow.get()),
                           static_cast<MissionWindow*>(navalWindow.get())})
    if (w) {
      w->SetPosition(missionX, missionY);
      w->Draw(arg);
    }
  return 0;
}

// Packs the icons from x 72 to the right without gaps. An icon that does not apply is parked and
// takes no room: with an HQ icon 16 pixels wide the supply icon stands at 88, without one at 72.
void UnitInfoPanel::DrawStateIcons(Unit& shown) {
  int32_t at = 72;
  auto place = [&](Drawable& icon, bool shownIcon) {
    if (!shownIcon) {
      Park(icon);
      return;
    }
    icon.MoveToAndDraw(at, 192);
    at += icon.GetWidth();
  };
  const Province* here = shown.GetProvince();
  const auto* army = dynamic_cast<const LandUnit*>(&shown);
  place(*hqIcon, shown.HasHQ());
  supplyIcon->SetFrame(shown.IsInSupply() ? 0 : 1);
  place(*supplyIcon, true);
  place(*digInIcon, army && army->digIn > 0.0f);
  place(*disorganisedIcon, !IsReadyToAct(shown));
  place(*lockedIcon, shown.HasLockedDivision());
  oilIcon->SetFrame(1);
  place(*oilIcon, shown.IsOutOfFuel());
  place(*troopsAboardIcon, CarriesLand(shown));
  place(*planesAboardIcon, CarriesAir(shown));
  place(*attritionIcon, here && here->GetAverageDivisionModifier(&shown) > 0.0f);
  place(*prioritizedIcon, shown.prioritized != 0);
  // These last two icons mark a setting that is switched off, unlike the prioritized icon before
  // them, which marks one that is on.
  place(*reinforceIcon, shown.canReinforce == 0);
  place(*upgradeIcon, shown.canUpgrade == 0);
}

void UnitInfoPanel::DrawButtonRow(Unit& shown) {
  // All are parked first, so a button left over from the previous state of the unit cannot be
  // clicked at its old place.
  for (Button* b : {unloadButton.get(), reorganiseButton.get(), returnButton.get(), paraLoadButton.get(),
                    paraDropButton.get(), shipLoadButton.get(), offensiveButton.get(), prioritizedButton.get(),
                    reinforceButton.get(), upgradeButton.get()})
    Park(*b);
  int32_t x = 208;
  // Fills the row from the right in steps of 40. An ordinary army in a port province has
  // reorganise at 208, ship loading at 168 and the offensive at 128.
  auto place = [&](Button& b) {
    b.MoveToAndDraw(x, kButtonRowY);
    x -= kButtonStep;
  };
  const bool fleetWithTroops = CarriesLand(shown);
  const bool airWithCargo = shown.IsAir() && HasCarriedUnits(shown);
  bool reorganiseShown = !fleetWithTroops && !airWithCargo;
  if (fleetWithTroops) place(*unloadButton);
  if (shown.owner == shown.GetController()) {
    if (reorganiseShown) place(*reorganiseButton);
  } else {
    // The place is noted first because placing the button moves x on; the flag is then painted at
    // the same x as the return button.
    const int32_t flagX = x;
    place(*returnButton);
    flag->MoveToAndDraw(flagX, 628);
  }
  if (shown.IsLand() && shown.IsAllParatroopers())
    place(*paraLoadButton);
  else if (airWithCargo)
    place(*paraDropButton);
  if (shown.IsLand() && HasPort(shown.GetProvince())) place(*shipLoadButton);
  if (shown.IsLand()) place(*offensiveButton);

  // The left group closes up when priority has no meaning, that is, with reinforcement and upgrade
  // both off: reinforce then stands at 8 instead of 48 and upgrade at 48 instead of 88. Fleets get
  // no upgrade button.
  const bool prioritizedShown = shown.canReinforce != 0 || shown.canUpgrade != 0;
  if (prioritizedShown) prioritizedButton->MoveToAndDraw(8, kButtonRowY);
  const int32_t reinforceX = prioritizedShown ? 48 : 8;
  reinforceButton->MoveToAndDraw(reinforceX, kButtonRowY);
  if (!shown.IsNaval()) upgradeButton->MoveToAndDraw(reinforceX + kButtonStep, kButtonRowY);
}

// ---- Events

bool UnitInfoPanel::Refresh() {
  if (!owner || !owner->selectedUnits || owner->selectedUnits->IsEmpty()) {
    if (owner) owner->ShowSelectionPanel();
    return false;
  }
  Unit* shown = GetUnit();
  if (!shown) return true;
  if (shown->GetLeader() != cachedLeader) {
    cachedLeader = shown->GetLeader();
    MakeLeaderPicture(leaderPicture, cachedLeader);
  }
  // A count alone would miss one division leaving while another joins. Therefore each row is also
  // checked: its division must exist and still belong to this unit.
  bool stale = divisionList->GetCount() != shown->divisions.GetCount();
  for (ListNode<Widget*>* n = divisionList->GetHead(); n && !stale; n = n->next) {
    const Division* d = static_cast<DivisionPlate*>(n->value)->GetDivision();
    stale = !d || d->unit != shown;
  }
  if (stale) RebuildDivisionList();
  return true;
}

int UnitInfoPanel::HandleEvent(CKQEvent* event) {
  if (!Refresh()) return 0;
  // The offensive needs the stocks for the whole selection.
  UnitGroup group;
  for (ListNode<Unit*>* n = owner->selectedUnits->GetHead(); n; n = n->next)
    if (!n->deleted && n->value) group.units.AddTail(n->value);
  EnableIf(*offensiveButton, owner->GetCountry()->HasStockForUnits(&group));

  if (const int r = owner->HandleMoveOrder(event)) return r;
  {
    MissionWindow* windows[] = {airWindow.get(), navalWindow.get(), landWindow.get()};
    for (MissionWindow* w : windows) {
      if (!w) continue;
      const int answer = w->HandleEvent(event);
      if (answer == 1) {
        if (w == airWindow.get()) airWindow.reset();
        else if (w == navalWindow.get()) navalWindow.reset();
        else landWindow.reset();
        return 3;
      }
      if (answer) return answer;
    }
  }
  if (!TheInputState.ctrlDown)
    if (const int answer = nameField->HandleEvent(event)) return answer;
  int r = divisionList->HandleEvent(event);
  // A plate may have opened another panel.
  if (owner->currentPanel != kUnitPanel) return r;
  Unit* shown = GetUnit();
  if (shown && !IsBeingDeleted(*shown))
    if (HandleUnitElements(*shown, event, r)) return r;
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

bool UnitInfoPanel::HandleUnitElements(Unit& shown, CKQEvent* event, int& r) {
  const bool mine = IsCommandable(shown);
  UnitList& selection = *owner->selectedUnits;
  auto offer = [&](Button& b) {
    r = b.HandleEvent(event);
    return b.clicked;
  };

  // The leader picture opens the leader panel.
  EnableIf(*leaderPicture, shown.owner == shown.GetController());
  if (r == 0 && !shown.IsInCombat() && offer(*leaderPicture)) {
    leaderPicture->Enable();
    owner->ShowPanel(kLeaderPanel);
    return true;
  }
  leaderPicture->Enable();

  if (AirUnit* group = shown.AsAirUnit(); group && !group->carried.IsEmpty() && r == 0) {
    bool enabled = mine;
    if (shown.location != shown.base) {
      const Province* below = shown.GetProvince();
      if ((below && below->IsSea()) || !group->IsTransportReady()) enabled = false;
    }
    EnableIf(*paraDropButton, enabled);
    if (offer(*paraDropButton)) {
      PostUnloadParatroopers(group);
      return true;
    }
  }

  // The setting buttons stay clickable; their disabled frame shows the setting off.
  struct Setting {
    Button* button;
    uint8_t Unit::*flag;
  };
  const Setting settings[] = {{prioritizedButton.get(), &Unit::prioritized},
                              {reinforceButton.get(), &Unit::canReinforce},
                              {upgradeButton.get(), &Unit::canUpgrade}};
  for (const Setting& s : settings) {
    if (r != 0) break;
    s.button->Enable();
    const bool clicked = mine && offer(*s.button);
    if (clicked) {
      Country* country = CountryOf(owner);
      if (s.button == prioritizedButton.get())
        country->PostPrioUnit(&shown);
      else if (s.button == reinforceButton.get())
        country->PostCanReinforceUnit(&shown);
      else
        country->PostCanUpgradeUnit(&shown);
    }
    EnableIf(*s.button, shown.*s.flag != 0);
    if (clicked) return true;
  }

  const bool fleetWithTroops = CarriesLand(shown);
  if (fleetWithTroops) {
    const Province* at = shown.GetProvince();
    EnableIf(*unloadButton, mine && !(at && at->area > kLastCoastalArea && !TouchesLand(*at)));
    if (r == 0 && offer(*unloadButton)) {
      selection.DeselectAll();
      List<Unit*> troops;
      CollectCarried(shown, true, troops);
      const Point from = shown.GetFigure() ? shown.GetFigure()->GetPosition() : Point{};
      for (ListNode<Unit*>* n = troops.GetHead(); n; n = n->next) {
        if (UnitSprite* figure = n->value->GetFigure()) figure->SetPosition(from.x + 16, from.y - 6);
        owner->SelectUnit(n->value);
      }
      if (at && !at->IsSea()) {
        auto* stop = new ProvinceEvent(CKQEVT_SET_IN_PROVINCE, *shown.GetTypedId());
        stop->Record().provinceId = shown.location;
        stop->Record().peaceful = 0;
        ExecEventNetLocal(stop);
      }
      owner->ShowSelectionPanel();
      return true;
    }
  } else if (shown.owner == shown.GetController()) {
    EnableIf(*reorganiseButton, mine && shown.divisions.GetCount() >= 2 && shown.location != 0 &&
                                    IsReadyToAct(shown) && !shown.retreat);
    if (r == 0 && offer(*reorganiseButton)) {
      if (selection.GetCount() > 1) {
        owner->ShowPanel(kReorganisationPanel);
        return true;
      }
      const TypedId made = NewTypedId();
      if (shown.IsNaval())
        owner->GetCountry()->PostCreateFleet(made, shown.location, kNullId, "");
      else if (shown.IsLand())
        owner->GetCountry()->PostCreateArmy(made, shown.location, kNullId, "");
      else
        owner->GetCountry()->PostCreateAir(made, shown.location, kNullId, "");
      if (auto* created = dynamic_cast<Unit*>(FindObject(made))) {
        selection.DeselectAll();
        owner->SelectUnit(&shown);
        owner->SelectUnit(created);
        owner->ShowPanel(kReorganisationPanel);
      }
      return true;
    }
  } else {
    // A loan goes back only at the word of the country that lent it.
    returnButton->Enable();
    const bool clicked = offer(*returnButton);
    if (clicked && shown.GetController() == CountryOf(owner))
      owner->GetCountry()->PostSetUnitControl(&shown, shown.GetController());
  }

  if (static_cast<int32_t>(battleList->GetCount()) != CountShownBattles(shown)) RebuildBattleList();
  if (battleList->GetCount() > 0 && r == 0) {
    const int answer = battleList->HandleEvent(event);
    if (answer == 1) {
      RebuildBattleList();
      r = 1;
    } else {
      r = answer;
    }
  }

  if (r == 0) {
    EnableIf(*taskButton, mine && IsReadyToAct(shown) && !shown.HasLockedDivision() && shown.location != 0 &&
                              !shown.IsInCombat());
    if (offer(*taskButton)) {
      const Point at = GetMousePosition();
      missionX = at.x - 100;
      missionY = at.y;
      OpenWindowFor(shown, 0);
    }
    if (r == 0 && shown.IsLand() && shown.IsAllParatroopers()) {
      EnableIf(*paraLoadButton, mine && !ParatrooperReason(shown));
      if (offer(*paraLoadButton)) {
        Unit* planes = owner->GetCountry()->PostLoadParatroopers(&shown);
        selection.DeselectAll();
        if (planes) owner->SelectUnit(planes);
        owner->ShowSelectionPanel();
        return true;
      }
    }
  }

  if (r == 0) {
    bool shipAnswered = false;
    if (shown.IsLand() && HasPort(shown.GetProvince())) {
      EnableIf(*shipLoadButton, mine && !ShipLoadReason(shown));
      if (offer(*shipLoadButton)) {
        Unit* fleet = owner->GetCountry()->PostLoadOnShip(&shown);
        selection.DeselectAll();
        if (fleet) owner->SelectUnit(fleet);
        owner->ShowSelectionPanel();
        return true;
      }
      shipAnswered = r != 0;
    }
    if (!shipAnswered && offer(*offensiveButton)) owner->GetCountry()->PostStartOffensive(selection);
  }

  if (!provincePlate || provincePlate->province != static_cast<int32_t>(shown.location)) {
    provincePlate = std::make_unique<ProvinceListItem>(static_cast<int32_t>(shown.location), false);
    provincePlate->SetPosition(kOffScreen, kOffScreen);
  }
  if (r != 0) return true;
  r = provincePlate->HandleEvent(event);
  return r != 0;
}

// Gives the text key of the first obstacle, or null if loading is possible. The order of the tests
// decides what the player reads: a unit that is both moving and fighting gets PARAMOVING.
const char* UnitInfoPanel::ParatrooperReason(Unit& shown) const {
  List<Unit*>* here = shown.GetProvinceUnits();
  if (!here || !HasTransportPlanesFor(*here, &shown)) return "PARANOTRANSPORT";
  if (shown.IsMoving()) return "PARAMOVING";
  if (shown.HasLockedDivision()) return "PARAULOCKED";
  if (shown.IsInCombat()) return "PARACOMBAT";
  if (!shown.IsInSupply()) return "PARANOTSUPPLY";
  return nullptr;
}

// Works like ParatrooperReason, with a fleet in this province's port in place of transport planes.
// Here a locked division is reported before movement, and supply plays no part.
const char* UnitInfoPanel::ShipLoadReason(Unit& shown) const {
  const Province* p = shown.GetProvince();
  PortMarker* port = p ? p->GetPort() : nullptr;
  if (!port || !HasFleetThatCanEmbark(port->units, &shown)) return "SHIPNOTRANSPORT";
  if (shown.HasLockedDivision()) return "PARAULOCKED";
  if (shown.IsMoving()) return "SHIPLMOVING";
  if (shown.IsInCombat()) return "SHIPLCOMBAT";
  return nullptr;
}

// ---- Tooltips

const char* UnitInfoPanel::Store(std::string text) {
  g_tooltipText = std::move(text);
  return g_tooltipText.c_str();
}

const char* UnitInfoPanel::GetTooltip(int32_t px, int32_t py) {
  Unit* shown = GetUnit();
  if (!shown) return nullptr;
  for (MissionWindow* w : {static_cast<MissionWindow*>(airWindow.get()), static_cast<MissionWindow*>(landWindow.get()),
                           static_cast<MissionWindow*>(navalWindow.get())})
    if (w) return w->GetTooltip(px, py);
  if (Hits(offensiveButton.get(), px, py)) return GetText("UIW_OFFENSIVE");
  if (provincePlate && provincePlate->plate && Hits(provincePlate->plate.get(), px, py))
    return provincePlate->GetTooltip(px, py);
  if (Inside(supplyRect, px, py)) return Store(shown->GetSupplyEfficiencyText());
  if (Inside(compositionRect, px, py)) {
    UnitList one;
    one.AddTail(shown);
    const double ratio = one.GetEscortRatio() * 100.0f;
    one.RemoveAll();
    return Store(Format("FLEET_COMPOSITION_IRO", {ratio}));
  }
  NavalUnit* fleet = shown->AsNavalUnit();
  if (fleet && Inside(transportRect, px, py))
    return Store(Format("TC_IRO_INFO", {fleet->GetCarriedDivisionCount(), fleet->CountTransports()}));
  if (shown->IsLand() && shown->IsAllParatroopers() && Hits(paraLoadButton.get(), px, py)) {
    const char* reason = ParatrooperReason(*shown);
    return GetText(reason ? reason : "PARAOKLOAD");
  }
  if (shown->IsLand() && HasPort(shown->GetProvince()) && Hits(shipLoadButton.get(), px, py)) {
    const char* reason = ShipLoadReason(*shown);
    return GetText(reason ? reason : "SHIPOKLOAD");
  }
  if (shown->HasLockedDivision() && Hits(lockedIcon.get(), px, py)) return GetText("UNITISLOCKED");
  if (Hits(unloadButton.get(), px, py)) return GetText("SHIPUNLOADTROOPS");
  if (Hits(reinforceButton.get(), px, py)) return GetText("CAN_REINFORCE_UNIT");
  if (Hits(upgradeButton.get(), px, py)) return GetText("CAN_UPGRADE_UNIT");
  if (Hits(prioritizedIcon.get(), px, py)) return GetText("PRIOICON_IRO");
  if (Hits(reinforceIcon.get(), px, py)) return GetText("REINFORCEICON_IRO");
  if (Hits(upgradeIcon.get(), px, py)) return GetText("UPGRADEICON_IRO");
  Province* here = shown->GetProvince();
  if (Hits(attritionIcon.get(), px, py))
    return Store(Format("UIW_ATTRITION", {static_cast<double>((here ? here->GetAverageDivisionModifier(shown) : 0.0f) * 70.0f)}));
  if (shown->IsAir() && HasCarriedUnits(*shown) && Hits(paraDropButton.get(), px, py)) return GetText("UIW_PARATROOP");
  if (Hits(taskButton.get(), px, py)) return Store(shown->mission.GetDetailsText(shown));
  if (Hits(oilIcon.get(), px, py)) return GetText("UIW_OIL_PROBLEM");
  if (Hits(planesAboardIcon.get(), px, py)) return GetText("UIW_PLANES_ABOARD");
  if (Hits(troopsAboardIcon.get(), px, py)) return GetText("UIW_TROOPS_ABOARD");
  if (Hits(returnButton.get(), px, py))
    return GetText(shown->GetController() == CountryOf(owner) ? "UIW_RETURNFORCETOUS" : "UIW_RETURNFORCE");
  if (Hits(prioritizedButton.get(), px, py)) return GetText("UIW_PRIORITIZED");
  if (Hits(reorganiseButton.get(), px, py)) return GetText(reorganiseButton->disabled ? "UIW_REORG_DIS" : "UIW_REORG");
  if (const auto* army = dynamic_cast<const LandUnit*>(shown); army && Hits(digInIcon.get(), px, py))
    return Store(Format("UIW_DIGIN", {static_cast<double>(army->digIn)}));
  if (Hits(disorganisedIcon.get(), px, py))
    return Store(Format("MAYNOTATTACK", {LocalPlayer::FormatDateTime(shown->GetNextActionDate()).c_str()}));
  if (shown->HasHQ() && Hits(hqIcon.get(), px, py)) return GetText("UIW_HQ");
  if (Hits(supplyIcon.get(), px, py)) return GetText(shown->IsInSupply() ? "UIW_SUPPLY" : "UIW_OUTOFSUPPLY");
  if (py >= y + 42 && py <= y + 60 && px > x + 160) return GetText("UIW_TSTRENGTH");
  if (Hits(leaderPicture.get(), px, py)) return Store(shown->GetLeader()->GetDescription());
  if (divisionList->HitTest(px, py))
    for (ListNode<Widget*>* n = divisionList->GetHead(); n; n = n->next)
      if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  return nullptr;
}

const char* UnitInfoPanel::GetTooltipDetail(int32_t px, int32_t py) {
  Unit* shown = GetUnit();
  if (!shown) return nullptr;
  for (MissionWindow* w : {static_cast<MissionWindow*>(airWindow.get()), static_cast<MissionWindow*>(landWindow.get()),
                           static_cast<MissionWindow*>(navalWindow.get())})
    if (w) return w->GetTooltipDetail(px, py);
  if (Hits(leaderPicture.get(), px, py)) return GetText("UIW_LEADERBUTTON");
  if (provincePlate && provincePlate->plate && Hits(provincePlate->plate.get(), px, py))
    return provincePlate->GetTooltipDetail(px, py);
  if (Inside(compositionRect, px, py)) return GetText("FLEET_COMPOSITION_DRO");
  if (Hits(returnButton.get(), px, py)) return nullptr;
  Province* here = shown->GetProvince();
  if (Hits(attritionIcon.get(), px, py) && here && !shown->divisions.IsEmpty())
    if (const char* t = here->GetAttritionText(shown->divisions.GetHead()->value)) return Store(t);
  if (Hits(reorganiseButton.get(), px, py)) return GetText("UIW_REORG_DESC");
  if (shown->IsNaval()) {
    const bool planes = Hits(planesAboardIcon.get(), px, py), troops = Hits(troopsAboardIcon.get(), px, py);
    if (planes || troops) {
      List<Unit*> carried;
      CollectCarried(*shown, troops, carried);
      return Store(DescribeUnits(carried, CountryOf(owner)));
    }
  }
  if (shown->IsInSupply() && Hits(supplyIcon.get(), px, py)) return GetText("UIW_SUPPLY_DESC");
  if (shown->HasHQ() && Hits(hqIcon.get(), px, py)) return GetText(shown->IsCommandHQ() ? "UIW_HQ_DESC" : "UIW_HQ_INACTIVE");
  if (py >= y + 42 && py <= y + 60 && px > x + 160) return GetText("UIW_TSTRENGTH_DESC");
  if (Hits(taskButton.get(), px, py)) {
    const char* description = GetMissionDescription(shown->mission.type, shown->IsNaval());
    return description ? description : nullptr;
  }
  if (Hits(prioritizedButton.get(), px, py)) return GetText("UIW_PRIORITIZED_DELAYED");
  if (Hits(offensiveButton.get(), px, py)) return Store(OffensiveDetail());
  if (divisionList->HitTest(px, py))
    for (ListNode<Widget*>* n = divisionList->GetHead(); n; n = n->next)
      if (n->value && n->value->HitTest(px, py)) return n->value->GetTooltipDetail(px, py);
  return nullptr;
}

std::string UnitInfoPanel::OffensiveDetail() const {
  if (!owner || !owner->selectedUnits) return {};
  const Country* local = TheLocalPlayer ? LocalPlayerCountry() : CountryOf(owner);
  return DescribeOffensiveChances(*local, *owner->selectedUnits);
}
