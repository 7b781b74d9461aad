#include "ui/military/MultiUnitPanel.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/UnitGroup.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond24bold.bmp";
// Compared with the owner's current panel after a row has handled an event, to learn whether this
// panel is still the one shown.
constexpr int32_t kUnitsPanel = 6;
constexpr int32_t kReorganisePanel = 7;
constexpr int32_t kOffScreen = -1000;
constexpr char kNoHotkey = static_cast<char>(-1);
constexpr int32_t kProvinceGap = 10;
// The first figure of the text that explains a possible offensive.
constexpr double kOffensiveFigure = 50.0;

// One text buffer for every tooltip of the panel: valid until the next call.
std::string g_tooltipText;

const char* Store(std::string text) {
  g_tooltipText = std::move(text);
  return g_tooltipText.c_str();
}

std::unique_ptr<Button> PanelButton(const char* name, char hotkey = kNoHotkey) {
  auto b = std::make_unique<Button>((std::string("gfx\\interface\\") + name).c_str(), 0, hotkey);
  b->solid = true;
  return b;
}

// Enables first, so that a Disable left by an earlier event does not stick once the condition
// holds again.
void EnableIf(Button& b, bool enabled) {
  b.Enable();
  if (!enabled) b.Disable();
}

// A null or hidden drawable counts as missed.
bool Hits(Drawable* d, int32_t px, int32_t py) { return d && !d->hidden && d->HitTest(px, py); }

// Gives null for id 0 and for ids from kMapProvinceCount up, so callers can pass a unit's location
// unchecked.
Province* ProvinceOf(uint32_t id) { return id >= 1 && id < kMapProvinceCount ? GetProvince(id) : nullptr; }

template <class F>
void ForEachSelected(const List<Unit*>& list, F&& f) {
  // The next node is read after f has run, so f must not remove the current node from the list.
  // Merge works from a copy for this reason.
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

Unit* FirstOf(const List<Unit*>& list) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return n->value;
  return nullptr;
}

// Where the units of a province are looked up for the list: ships in a land province's port
// lie in the port's own list.
const List<Unit*>* SourceFor(uint32_t province, const UnitList& selection, const Unit& first) {
  // Units with location 0 stand in no province that could be asked for its units, so the selection
  // itself is searched.
  if (province == 0) return &selection;
  Province* p = ProvinceOf(province);
  if (!p) return nullptr;
  if (PortMarker* port = p->GetPort(); port && !p->IsSea() && first.IsNaval()) return &port->units;
  return p->GetUnits();
}

}  // namespace

// Checks run from the general to the particular: a sufficient stock answers at once, then the
// first unit that is not land, out of supply or retreating decides the text, and only then are the
// stocks compared with the needs.
std::string DescribeOffensiveChances(const Country& country, const List<Unit*>& group) {
  const float supplyNeed = country.GetSupplyNeed(group);
  const float fuelNeed = country.GetFuelNeed(group);
  UnitGroup units;
  ForEachSelected(group, [&](Unit& u) { units.units.AddTail(&u); });
  if (country.HasStockForUnits(&units))
    return FormatCheckedArgs(
        GetText("UIW_OFFENSIVE_DELAYED"),
        {kOffensiveFigure, static_cast<double>(supplyNeed), static_cast<double>(fuelNeed)});
  // Collected over the whole group and reported after the walk, so a reason found on a later unit
  // takes precedence over an offensive already running in an earlier one.
  bool already = false;
  for (const ListNode<Unit*>* n = group.GetHead(); n; n = n->next) {
    const Unit* u = n->deleted ? nullptr : n->value;
    if (!u) continue;
    if (!u->IsLand()) return GetText("UIW_OFFENSIVE_NOT_LAND");
    if (!u->IsInSupply()) return GetText("UIW_OFFENSIVE_OOS");
    if (u->retreat) return GetText("UIW_OFFENSIVE_RETREAT");
    for (const ListNode<Division*>* d = u->divisions.GetHead(); d && !already; d = d->next)
      already = !d->deleted && d->value && d->value->IsOnOffensive();
  }
  if (already) return GetText("UIW_OFFENSIVE_ALREADY");
  std::string text;
  // The text names the shortfall, not the need: with 20 supplies in stock and a need of 30 it
  // shows 10.
  if (country.supplies < supplyNeed)
    text = FormatCheckedArgs(GetText("UIW_OFFENSIVE_NO_SUPPLIES"),
                             {static_cast<double>(supplyNeed - country.supplies)});
  if (country.oil < fuelNeed)
    text = FormatCheckedArgs(GetText("UIW_OFFENSIVE_NO_FUEL"), {static_cast<double>(fuelNeed - country.oil)});
  return text;
}

MultiUnitPanel::MultiUnitPanel(LocalPlayer* panelOwner) : SelectionPanel(panelOwner) {
  unitList = std::make_unique<WidgetList>(232, 440, 0, 0);
  divider = std::make_unique<Drawable>("gfx\\interface\\hr.bmp");
  offensiveButton = PanelButton("button_offensive.bmp");
  reorganiseButton = PanelButton("button_reorg.bmp");
  mergeButton = PanelButton("button_merge.bmp", 'g');
  offensiveButton->SetPosition(128, kButtonRowY);
  reorganiseButton->SetPosition(168, kButtonRowY);
  mergeButton->SetPosition(208, kButtonRowY);
  divider->SetPosition(kOffScreen, kOffScreen);
}

MultiUnitPanel::~MultiUnitPanel() = default;

void MultiUnitPanel::BuildList() {
  // The rows are deleted here before their nodes are dropped, and both list pointers are cleared
  // so that neither is left on a removed node.
  for (ListNode<Widget*>* n = unitList->GetHead(); n; n = n->next) delete n->value;
  unitList->RemoveAll();
  unitList->currentItem = nullptr;
  unitList->firstVisible = nullptr;
  const UnitList* selection = owner ? owner->selectedUnits.get() : nullptr;
  const Unit* first = selection ? FirstOf(*selection) : nullptr;
  if (first) {
    // Each location once, in the order the selection first mentions it. Units at 5, 9 and 5 give
    // provinces 5 and 9: a plate for 5 with its two rows, a spacer, then a plate for 9 with one
    // row.
    std::vector<uint32_t> provinces;
    ForEachSelected(*selection, [&](Unit& u) {
      if (std::find(provinces.begin(), provinces.end(), u.location) == provinces.end())
        provinces.push_back(u.location);
    });
    for (uint32_t province : provinces) {
      // The locations are unique, so only the first group goes without a spacer above it.
      if (province != provinces.front()) unitList->AddTail(new ListSpacer(kProvinceGap));
      unitList->AddTail(new ProvinceListItem(static_cast<int32_t>(province), true));
      const List<Unit*>* source = SourceFor(province, *selection, *first);
      // Without a source the province keeps its plate but gets no rows.
      if (!source) continue;
      for (const ListNode<Unit*>* n = source->GetHead(); n; n = n->next) {
        Unit* u = n->deleted ? nullptr : n->value;
        // Both tests are needed: a province's list also holds units that are not selected, and the
        // selection, used as the source for location 0, also holds units standing elsewhere.
        if (u && u->location == province && selection->Contains(u))
          unitList->AddTail(new UnitListItem(u, unitList.get()));
      }
    }
  }
  unitList->ScrollToTop();
}

void MultiUnitPanel::Update() {
  if (TheMap) TheMap->ClearSelection();
  BuildList();
}

void MultiUnitPanel::Rebuild() {
  if (!owner || !owner->selectedUnits) return;
  const Unit* first = FirstOf(*owner->selectedUnits);
  // Like every clean-up after divisions moved: an empty unit goes only into one of its kind.
  if (first) RemoveEmptyUnits(CountryOf(owner), first->location);
}

bool MultiUnitPanel::MergeRuleHolds() const {
  // Reads the selection unchecked: the caller must have made sure that the owner and its selection
  // exist.
  const UnitList& selection = *owner->selectedUnits;
  const Unit* first = FirstOf(selection);
  return first && first->owner && selection.AllAtSameLocation() && first->owner->CanUnitActHere(selection);
}

bool MultiUnitPanel::ListIsStale() {
  uint32_t rows = 0;
  for (ListNode<Widget*>* n = unitList->GetHead(); n; n = n->next) {
    // Province plates and spacers are not counted; the kind test is also what makes the cast below
    // valid.
    if (!n->value || n->value->GetKind() != UnitListItem::kKind) continue;
    if (!static_cast<UnitListItem*>(n->value)->GetUnit()) return true;
    ++rows;
  }
  uint32_t selected = 0;
  ForEachSelected(*owner->selectedUnits, [&](Unit&) { ++selected; });
  return rows != selected;
}

// Posts the merge for the whole selection, then leaves a single unit selected. Nothing happens
// when the merge rule fails, so a click cannot get past a state that changed since the button was
// enabled.
void MultiUnitPanel::Merge() {
  UnitList& selection = *owner->selectedUnits;
  Unit* first = FirstOf(selection);
  if (!first || !first->owner || !MergeRuleHolds()) return;
  // Ids instead of pointers, because a unit may no longer exist after the request; its id then
  // finds nothing.
  std::vector<TypedId> merged;
  // On the host each merge runs at once and the merged unit leaves the selection under the
  // walk: the requests go from a copy.
  List<Unit*> group;
  ForEachSelected(selection, [&](Unit& u) {
    merged.push_back(*u.GetTypedId());
    group.AddTail(&u);
  });
  first->owner->PostMergeRequest(group);
  group.RemoveAll();
  // The old selection is dropped before the survivor is picked, so the survivor ends up selected
  // alone.
  selection.DeselectAll();
  // The last of them still standing: on the host the merges have run already.
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    auto* u = dynamic_cast<Unit*>(FindObject(*it));
    if (u && !u->ignoreEvents) {
      owner->SelectUnit(u);
      break;
    }
  }
  // With the selection changed, the owner chooses the panel that suits it.
  owner->ShowSelectionPanel();
}

int MultiUnitPanel::HandleEvent(CKQEvent* event) {
  if (!owner || !owner->selectedUnits) return 0;
  UnitList& selection = *owner->selectedUnits;
  {
    UnitGroup group;
    ForEachSelected(selection, [&](Unit& u) { group.units.AddTail(&u); });
    EnableIf(*offensiveButton, owner->GetCountry()->HasStockForUnits(&group));
  }
  if (selection.GetCount() < 2) {
    owner->ShowSelectionPanel();
    return 0;
  }
  if (ListIsStale()) BuildList();
  const bool mergeable = MergeRuleHolds();
  EnableIf(*mergeButton, mergeable);
  EnableIf(*reorganiseButton, mergeable && selection.GetCount() == 2);

  if (const int r = owner->HandleMoveOrder(event)) return r;
  if (const int r = unitList->HandleEvent(event)) return r;
  // A row may have shown another panel, which may have rebuilt this list.
  if (owner->currentPanel != kUnitsPanel) return 0;

  if (const int r = reorganiseButton->HandleEvent(event)) {
    if (reorganiseButton->clicked) owner->ShowPanel(kReorganisePanel);
    return r;
  }
  if (const int r = mergeButton->HandleEvent(event)) {
    if (mergeButton->clicked) Merge();
    return r;
  }
  if (const int r = offensiveButton->HandleEvent(event)) {
    if (offensiveButton->clicked) owner->GetCountry()->PostStartOffensive(selection);
    return r;
  }
  return PlayerPanel::HandleEvent(event);
}

std::string MultiUnitPanel::GetTitle() const {
  const UnitList* selection = owner ? owner->selectedUnits.get() : nullptr;
  const Unit* first = selection ? FirstOf(*selection) : nullptr;
  if (!first) return {};
  // The first unit stands for the whole selection: its kind picks both the text and the sort of
  // division counted. Three units led by a land unit, with seven land divisions between them, give
  // the figures 3 and 7.
  const char* key = first->IsLand() ? "MUW_LAND" : first->IsAir() ? "MUW_AIR" : "MUW_SEA";
  const int32_t divisions = first->IsLand()  ? selection->CountLandDivisions(false)
                            : first->IsAir() ? selection->CountAirDivisions(false)
                                             : selection->CountNavalDivisions(false);
  return FormatCheckedArgs(GetText(key),
                           {static_cast<int>(selection->GetCount()), static_cast<int>(divisions)});
}

int MultiUnitPanel::Draw(uint32_t arg) {
  // The sidebar goes first, since the title, buttons and list are painted over it.
  SidebarPanel::Draw(arg);
  if (const std::string title = GetTitle(); !title.empty())
    if (Font* font = GetFont(kTitleFont); font && Display::backBuffer)
      font->DrawTextCenteredShadowed(title.c_str(), 128, 104, Display::backBuffer, RgbTo16(255, 255, 255));
  divider->MoveToAndDraw(0, 586);
  offensiveButton->MoveToAndDraw(128, kButtonRowY);
  reorganiseButton->MoveToAndDraw(168, kButtonRowY);
  mergeButton->MoveToAndDraw(208, kButtonRowY);
  // The list gets its place only here, so its rows are laid out by drawing and not by BuildList.
  unitList->SetPosition(8, 128);
  unitList->Draw(arg);
  return 0;
}

const char* MultiUnitPanel::GetTooltip(int32_t px, int32_t py) {
  if (Hits(offensiveButton.get(), px, py)) return GetText("UIW_OFFENSIVE");
  if (unitList->HitTest(px, py)) return unitList->GetTooltip(px, py);
  if (Hits(reorganiseButton.get(), px, py))
    return GetText(reorganiseButton->disabled ? "UIW_REORG_DIS_IRO" : "UIW_REORG_IRO");
  if (Hits(mergeButton.get(), px, py)) {
    // A disabled merge button has two explanations, and a single air unit in the selection is
    // enough for the air one.
    if (!mergeButton->disabled) return GetText("UIW_MERGE_IRO");
    const bool air = owner && owner->selectedUnits && owner->selectedUnits->HasAirUnit();
    return GetText(air ? "UIW_MERGE_AIR_DIS_IRO" : "UIW_MERGE_DIS_IRO");
  }
  return nullptr;
}

const char* MultiUnitPanel::GetTooltipDetail(int32_t px, int32_t py) {
  if (unitList->HitTest(px, py)) return unitList->GetTooltipDetail(px, py);
  if (Hits(offensiveButton.get(), px, py) && owner && owner->selectedUnits)
    return Store(DescribeOffensiveChances(*owner->GetCountry(), *owner->selectedUnits));
  return nullptr;
}
