#include "ui/military/DeployPanel.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/UnitListItem.h"
#include "world/Map.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kForcePoolPanel = 17;
constexpr int32_t kDeployMapMode = 5;
constexpr int32_t kLooseBrigade = 31;

// Both ends count as air. FitsOrder takes types below 12 as land and above 20 as ships, so the
// three ranges must change together.
bool IsAirType(int32_t type) { return type >= 12 && type <= 20; }

// Below the wing limit of an air unit.
bool HasRoomForWing(const Unit& unit) {
  // The comparison is strict because one more wing must still fit: with a limit of 4, a unit of 3
  // wings has room and a unit of 4 has none.
  return static_cast<float>(unit.divisions.GetCount()) < GetMiscCombat(41);
}

// A division order of the unit's kind: air wings while there is room, ships, land divisions.
bool FitsOrder(const Unit& unit, const Development& order) {
  // Orders other than divisions pass at once; for brigades FillTargets does the finer check on the
  // divisions inside the unit.
  if (!order.IsDivisionDevelopment()) return true;
  if (unit.IsAir()) return IsAirType(order.type) && HasRoomForWing(unit);
  if (unit.IsNaval()) return order.type > 20;
  return unit.IsLand() && order.type < 12;
}

// A pool entry of the unit's kind; a loose brigade needs no room in an air unit.
bool FitsEntry(const Unit& unit, const Division& entry) {
  if (unit.IsAir()) return entry.IsAirWing() && (entry.type == kLooseBrigade || HasRoomForWing(unit));
  if (unit.IsNaval()) return entry.IsShip();
  return unit.IsLand() && entry.IsArmy();
}

void Text(const char* text, int32_t x, int32_t y) {
  Font* font = GetFont(kPlainFont);
  if (font && Display::backBuffer) font->DrawText(text ? text : "", x, y, Display::backBuffer, RgbTo16(255, 255, 255));
}

}  // namespace

bool PostDeployEntryToProvince(Country& country, Division& entry, uint32_t province) {
  // An entry that already has a unit is placed and must not be sent a second time.
  if (entry.owner != &country || entry.unit || !country.division_pool.Contains(&entry)) return false;
  const TypedId unit = NewTypedId();
  if (entry.IsArmy())
    country.PostCreateArmy(unit, province, kNullId, "");
  else if (entry.IsShip())
    country.PostCreateFleet(unit, province, kNullId, "");
  else
    country.PostCreateAir(unit, province, kNullId, "");
  // The unit was only requested above, so it is named by the id made beforehand. The request to
  // create it has to be posted first, or this one would name a unit nobody has asked for.
  PostAddDivision(*country.GetTypedId(), unit, &entry);
  return true;
}

// ---- DeployTargetItem

DeployTargetItem::DeployTargetItem(Unit* unit) {
  if (unit) target = *unit->GetTypedId();
  unitItem = std::make_unique<UnitListItem>(unit, nullptr);
}

DeployTargetItem::DeployTargetItem(Division* division) : isDivision(true) {
  if (division) target = *division->GetTypedId();
  divisionItem = std::make_unique<DivisionPlate>(division, nullptr);
}

// Defined here because the unique_ptr members need the full UnitListItem and DivisionPlate types
// to destroy them.
DeployTargetItem::~DeployTargetItem() = default;

// The row keeps an id and looks the unit up on each call, so a unit that has disappeared gives
// null, which IsGone reports, and not a dangling pointer.
Unit* DeployTargetItem::GetUnit() const { return isDivision ? nullptr : dynamic_cast<Unit*>(FindObject(target)); }

Division* DeployTargetItem::GetDivision() const {
  return isDivision ? dynamic_cast<Division*>(FindObject(target)) : nullptr;
}

// Each constructor builds just one of the two inner widgets, and isDivision tells which one
// exists.
Widget* DeployTargetItem::Inner() const {
  return isDivision ? static_cast<Widget*>(divisionItem.get()) : static_cast<Widget*>(unitItem.get());
}

int DeployTargetItem::Draw(uint32_t arg) {
  Widget* inner = Inner();
  // The list moves the outer row only, so the inner widget is brought to the same place before it
  // draws or answers a tooltip.
  inner->SetPosition(x, y);
  return inner->Draw(arg);
}

const char* DeployTargetItem::GetTooltip(int32_t px, int32_t py) {
  Widget* inner = Inner();
  inner->SetPosition(x, y);
  return inner->GetTooltip(px, py);
}

const char* DeployTargetItem::GetTooltipDetail(int32_t px, int32_t py) {
  Widget* inner = Inner();
  inner->SetPosition(x, y);
  return inner->GetTooltipDetail(px, py);
}

// ---- DeployTargetList

DeployTargetList::DeployTargetList(int32_t width, int32_t height, int32_t style) : WidgetList(width, height, style, 0) {
  // The chosen target stays chosen while the player clicks elsewhere (OK, the map).
  clearCurrentOnRelease = false;
}

void DeployTargetList::SetCurrentItem(Widget* item) {
  WidgetList::SetCurrentItem(item);
  // The old row is unmarked before the new one is marked, so picking the same row again leaves it
  // selected. A null item clears the choice. The old row is written to here, so it must still be
  // alive.
  if (chosen) chosen->selected = false;
  chosen = dynamic_cast<DeployTargetItem*>(item);
  if (chosen) chosen->selected = true;
}

// ---- DeployPanel

DeployPanel::DeployPanel(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  Font* bold = GetFont(kBoldFont);
  ok = std::make_unique<GenericButton>(GetText("OK"), bold, 64);
  ok->hotkey = kEnterKey;
  cancel = std::make_unique<GenericButton>(GetText("CANCEL"), bold, 64);
  cancel->hotkey = kKeyEscape;
  ok->SetPosition(136, 624);
  cancel->SetPosition(56, 624);
  rule = std::make_unique<Drawable>("gfx\\interface\\hr.bmp");
  targets = std::make_unique<DeployTargetList>(232, 298, 0);
  targets->SetPosition(8, 216);
}

DeployPanel::~DeployPanel() { ClearTargets(); }

void DeployPanel::ClearTargets() {
  // The choice and the tooltip owner are dropped while the rows still exist, since SetCurrentItem
  // writes to the old row. The list holds plain pointers, so the rows are deleted here by hand.
  targets->SetCurrentItem(nullptr);
  targets->SetTooltipOwner(nullptr);
  for (ListNode<Widget*>* n = targets->GetHead(); n; n = n->next) delete n->value;
  targets->RemoveAll();
  // This pointed into the nodes just removed.
  targets->firstVisible = nullptr;
}

Development* DeployPanel::GetDeployItem() const {
  Development* item = owner ? owner->GetDeployItem() : nullptr;
  return item && item->owner == CountryOf(owner) ? item : nullptr;
}

Division* DeployPanel::GetEntry() const {
  Division* entry = owner ? owner->GetCurrentDivision() : nullptr;
  return entry && entry->owner == CountryOf(owner) && !entry->unit ? entry : nullptr;
}

void DeployPanel::Update() {
  if (owner) {
    owner->PushMapMode();
    if (TheMap) {
      TheMap->ApplyMapMode(kDeployMapMode, static_cast<int32_t>(owner->GetCountry()->GetIndex()));
      TheMap->Invalidate();
    }
  }
  FillTargets();
}

void DeployPanel::Rebuild() {
  if (owner) owner->PopMapMode();
}

void DeployPanel::FillTargets() {
  ClearTargets();
  divisionMode = false;
  Development* order = GetDeployItem();
  Division* entry = order ? nullptr : GetEntry();
  if (!owner || (!order && !entry)) return;
  if (order && (order->IsProvinceDevelopment() || order->IsConvoyDevelopment())) return;
  for (ListNode<Unit*>* n = owner->GetCountry()->units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    if (order) {
      if (!owner->GetCountry()->CanBuildInProvince(order, unit->location, unit) || !FitsOrder(*unit, *order)) continue;
      if (order->IsBrigadeDevelopment()) {
        divisionMode = true;
        for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
          if (!d->deleted && d->value && d->value->GetBrigadeType() == 0) targets->AddTail(new DeployTargetItem(d->value));
      } else {
        targets->AddTail(new DeployTargetItem(unit));
      }
      continue;
    }
    if (!owner->GetCountry()->CanDeployInProvince(entry, unit->location, unit) || !FitsEntry(*unit, *entry)) continue;
    if (entry->type == kLooseBrigade) {
      divisionMode = true;
      for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value && owner->GetCountry()->CanAttachBrigade(d->value, entry))
          targets->AddTail(new DeployTargetItem(d->value));
    } else {
      targets->AddTail(new DeployTargetItem(unit));
    }
  }
  targets->ScrollToTop();
}

void DeployPanel::ReturnToPool() {
  if (owner) owner->ShowPanel(kForcePoolPanel);
}

int DeployPanel::HandleEvent(CKQEvent* event) {
  Development* order = GetDeployItem();
  Division* entry = order ? nullptr : GetEntry();
  if ((!order && !entry) || (order && !order->HasPartWaiting() && !order->IsSeriesFinished())) {
    ReturnToPool();
    return 0;
  }
  ok->Enable();
  if (!targets->chosen) ok->Disable();
  int r = ok->HandleEvent(event);
  if (ok->clicked) {
    const TypedId& self = *owner->GetCountry()->GetTypedId();
    if (divisionMode) {
      if (Division* d = targets->chosen ? targets->chosen->GetDivision() : nullptr) {
        if (order)
          owner->GetCountry()->PostDeployDevelopment(*order, d->unit ? d->unit->location : 0, nullptr, *d->GetTypedId());
        else
          PostAddBrigade(self, *d->GetTypedId(), entry);
      }
    } else if (Unit* unit = targets->chosen ? targets->chosen->GetUnit() : nullptr) {
      if (order)
        owner->GetCountry()->PostDeployDevelopment(*order, unit->location, unit, kNullId);
      else
        PostAddDivisionToUnit(self, unit, entry);
    }
    ReturnToPool();
    return r;
  }
  for (ListNode<Widget*>* n = targets->GetHead(); n; n = n->next)
    if (auto* item = dynamic_cast<DeployTargetItem*>(n->value); item && item->IsGone()) {
      FillTargets();
      break;
    }
  r = targets->HandleEvent(event);
  if (r != 0) return r;
  if (!divisionMode && event && event->GetType() == CKQEVT_MOUSELBUP && TheMap) {
    const int32_t px = EventX(event), py = EventY(event);
    if (!owner->IsOverInterface(px, py)) {
      const MapPoint at = TheMap->ScreenToMap(px, py);
      const uint32_t province = TheMap->GetProvinceAt(at.x, at.y);
      bool deployed = false;
      if (order) {
        if (owner->GetCountry()->CanBuildInProvince(order, province, nullptr)) {
          owner->GetCountry()->PostDeployDevelopment(*order, province, nullptr, kNullId);
          deployed = true;
        }
      } else if (owner->GetCountry()->CanDeployInProvince(entry, province, nullptr)) {
        deployed = PostDeployEntryToProvince(*owner->GetCountry(), *entry, province);
      }
      if (deployed) {
        ReturnToPool();
        return 3;
      }
    }
  }
  r = cancel->HandleEvent(event);
  if (cancel->clicked) {
    ReturnToPool();
    return r;
  }
  if (r != 0) return r;
  return PlayerPanel::HandleEvent(event);
}

int DeployPanel::Draw(uint32_t arg) {
  SidebarPanel::Draw(arg);
  Development* order = GetDeployItem();
  Division* entry = order ? nullptr : GetEntry();
  Text(GetText("DEPLOY_TITLE"), 8, 110);
  // The row of the thing deployed, made again when the thing changes.
  const char* name = nullptr;
  if (entry) {
    // Compared by id, so the plate is kept from frame to frame and rebuilt only for a different
    // entry.
    if (!shownEntry || shownEntry->division != *entry->GetTypedId()) shownEntry = std::make_unique<DivisionPlate>(entry, nullptr);
    shownEntry->SetPosition(8, 128);
    shownEntry->Draw(arg);
    name = entry->GetName();
  } else if (order) {
    if (!shownOrder || shownOrder->GetObjectId() != *order->GetTypedId())
      shownOrder = std::make_unique<DevelopmentListItem>(order, nullptr);
    shownOrder->SetPosition(8, 128);
    shownOrder->Draw(arg);
    name = order->GetName();
  }
  const bool toProvince = order && (order->IsProvinceDevelopment() || order->IsConvoyDevelopment());
  Text(GetText(toProvince ? "DEPLOY_TO_PROV" : "DEPLOY_TARGETS"), 8, 192);
  rule->MoveToAndDraw(0, 208);
  targets->SetPosition(8, 216);
  targets->Draw(arg);
  rule->MoveToAndDraw(0, 552);
  if (DeployTargetItem* chosen = targets->chosen; chosen && name) {
    Text(FormatCheckedArgs(GetText("DEPLOY_TO"), {name}).c_str(), 8, 560);
    // The chosen row is drawn a second time below the list with the same widget, so its list
    // position is put back afterwards.
    const int32_t oldX = chosen->x, oldY = chosen->y;
    chosen->SetPosition(8, 576);
    chosen->Draw(arg);
    chosen->SetPosition(oldX, oldY);
  }
  cancel->SetPosition(56, 624);
  cancel->Draw(arg);
  ok->SetPosition(136, 624);
  ok->Draw(arg);
  return 0;
}

const char* DeployPanel::GetTooltip(int32_t px, int32_t py) {
  return targets->HitTest(px, py) ? targets->GetTooltip(px, py) : nullptr;
}

const char* DeployPanel::GetTooltipDetail(int32_t px, int32_t py) {
  return targets->HitTest(px, py) ? targets->GetTooltipDetail(px, py) : nullptr;
}
