// The right-click menus of the local player: what they offer for what lies under the
// pointer, and the commands their entries carry out.
#include <cstdio>
#include <memory>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "engine/SidebarPanel.h"
#include "events/CKQEvent.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitMarker.h"
#include "military/UnitStack.h"
#include "rules/OrderTerms.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "rules/Treaty.h"
#include "ui/ContextMenu.h"
#include "ui/DotLayer.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerWindow.h"
#include "world/Map.h"
#include "world/Minimap.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

// Command numbers of the menu entries.
enum MenuCommand : uint32_t {
  kLocateArmies = 0,
  kLocateFleets = 1,
  kLocateAir = 2,
  kSelectArmies = 3,
  kSelectFleets = 4,
  kSelectAir = 5,
  kCreateUnit = 6,
  kMerge = 7,
  kUnload = 8,
  kEnterProvince = 9,
  kViewProvince = 10,
  kDiplomacy = 11,
  kGameSpeed = 12,
  kCounters = 13,
  kSprites = 14,
  kFirstBuilding = 15,
  kNuclearReactor = 23,
  kLastBuilding = 24,
  kCancelTrade = 25,
  kMergeTrade = 26,
  kMergeAllTrade = 27,
  kIntelligence = 28,
};

constexpr int32_t kPauseButton = 56;
constexpr int32_t kSpeedCount = 8;
constexpr int32_t kProvincePanel = 4, kReorganisationPanel = 7, kDiplomacyPanel = 21, kIntelligencePanel = 22;
constexpr int32_t kFullScreenPanels[] = {14, 15, 19};
constexpr const char* kBuildingKeys[] = {
    "RCDM_BUILD_INDUSTRY", "RCDM_BUILD_COASTAL",     "RCDM_BUILD_LAND",          "RCDM_BUILD_AA",
    "RCDM_BUILD_INFRA",    "RCDM_BUILD_AIR_BASE",    "RCDM_BUILD_NAVAL_BASE",    "RCDM_BUILD_RADAR_STATION",
    "RCDM_BUILD_NUCLEAR_REACTOR", "RCDM_BUILD_ROCKET_TEST"};
// Beside the fleet's figure, where the armies it lands stand until they move.
constexpr int32_t kUnloadDx = 16, kUnloadDy = -6;

Province* MenuProvince(int32_t id) {
  return id >= 1 && id < static_cast<int32_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

template <typename F>
void ForEachUnit(const List<Unit*>& list, F&& f) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

bool SameKind(const Unit& a, const Unit& b) {
  return a.IsLand() == b.IsLand() && a.IsNaval() == b.IsNaval() && a.IsAir() == b.IsAir();
}

bool OfCommandKind(const Unit& unit, uint32_t command) {
  return command == kSelectArmies ? unit.IsLand() : command == kSelectFleets ? unit.IsNaval() : unit.IsAir();
}

// The building entries: command 14 + kind, each enabled when the country may build it there.
void AddBuildingEntries(ContextMenu& menu, const Country& country, int32_t province, bool withReactor) {
  for (uint32_t command = kFirstBuilding; command <= kLastBuilding; ++command) {
    if (command == kNuclearReactor && !withReactor) continue;
    const int32_t kind = static_cast<int32_t>(command) - 14;
    menu.AddItem(command, GetText(kBuildingKeys[kind - 1]),
                 MayOrderBuildingIn(country, kind, static_cast<uint32_t>(province)));
  }
}

// The text of "GAMESPEED0" ... "GAMESPEED7"; the key is formed by our own format only.
const char* GameSpeedText(uint32_t speed) {
  char key[32];
  std::snprintf(key, sizeof key, "GAMESPEED%u", speed);
  return GetText(key);
}

}  // namespace

void LocalPlayer::CloseContextMenu() {
  delete contextMenu;
  contextMenu = nullptr;
}

void LocalPlayer::OpenContextMenu(ContextMenu* menu, int32_t province, const TypedId& target) {
  CloseContextMenu();
  contextMenu = menu;
  commandProvince = province;
  menuTarget = target;
  if (contextMenu) contextMenu->Open();
}

void LocalPlayer::OpenTradeAgreementMenu(const Treaty& agreement) {
  const uint32_t partner = agreement.first == GetCountry()->GetIndex() ? agreement.second : agreement.first;
  const Country* other = GetCountryByIndex(static_cast<int32_t>(partner));
  auto* menu = new ContextMenu();
  menu->AddItem(kCancelTrade, GetText("RCDM_CANCEL_TRADE_AGREEMENT"), true);
  menu->AddItem(kMergeTrade,
                FormatCheckedArgs(GetText("RCDM_MERGE_TRADE_AGREEMENT"), {other ? other->GetName() : ""}).c_str(),
                true);
  menu->AddItem(kMergeAllTrade, GetText("RCDM_MERGE_TRADE_AGREEMENT_ALL"), true);
  OpenContextMenu(menu, 0, *agreement.GetTypedId());
}

int32_t LocalPlayer::RouteContextMenuEvent(CKQEvent* event) {
  if (!contextMenu) return kNotHandled;
  const int result = contextMenu->HandleEvent(event);
  if (result != kCloseMe) return result;
  CloseContextMenu();
  if (menuUnitList) menuUnitList->RemoveAll();
  menuUnits = selectedUnits.get();
  menuProvince = TheMap ? static_cast<int32_t>(TheMap->GetSelectedProvince()) : 0;
  SetMenuTargetUnit(nullptr);
  if (selectedUnits && !selectedUnits->IsEmpty())
    for (const ListNode<Unit*>* n = selectedUnits->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) {
        SetMenuTargetUnit(n->value);
        break;
      }
  return kConsumed;
}

void LocalPlayer::SetMenuTargetUnit(const Unit* unit) {
  menuTargetUnitId = unit ? *unit->GetTypedId() : kNullId;
}

Unit* LocalPlayer::GetMenuTargetUnit() const {
  return menuTargetUnitId.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(menuTargetUnitId));
}

void LocalPlayer::OpenCommandMenu(int32_t x, int32_t y) {
  // No menu while the move or attack order dialog is open.
  if (orderDialog) return;
  if (LedgerOpen) {
    CloseContextMenu();
    if (LedgerWindow* ledger = GetLedgerWindow()) ledger->OnRightClick(x, y);
    return;
  }
  InterfaceButton* pause = buttons ? buttons->GetButton(kPauseButton) : nullptr;
  if (pause && pause->HitTest(x, y)) {
    CloseContextMenu();
    auto* menu = new ContextMenu();
    if (IsAuthority()) {
      const uint32_t current = TheUserSettings ? TheUserSettings->gameSpeed : 0;
      for (uint32_t speed = 0; speed < static_cast<uint32_t>(kSpeedCount); ++speed)
        menu->AddItem(kGameSpeed, GameSpeedText(speed), speed != current, speed);
      menu->AddSeparator();
    }
    menu->AddItem(kCounters, GetText("RCDM_COUNTERS"), true);
    menu->AddItem(kSprites, GetText("RCDM_SPRITES"), true);
    contextMenu = menu;
    menu->Open();
    return;
  }
  if (SidebarPanel* panel = panels[static_cast<size_t>(currentPanel)].get(); panel && panel->HandleRightClick(x, y))
    return;
  if (IsOverInterface(x, y)) {
    for (int32_t full : kFullScreenPanels)
      if (currentPanel == full) return;
    CloseContextMenu();
    const Minimap* minimap = TheMap ? TheMap->GetMinimap() : nullptr;
    if (minimap && minimap->IsInside(x, y)) {
      auto* menu = new ContextMenu();
      menu->AddItem(kLocateArmies, GetText("RCDM_LOCATEARMIES"), true);
      menu->AddItem(kLocateFleets, GetText("RCDM_LOCATENAVIES"), true);
      menu->AddItem(kLocateAir, GetText("RCDM_LOCATEAIRS"), true);
      contextMenu = menu;
      menu->Open();
    }
    return;
  }
  if (contextMenu) return;
  int32_t pick = PickAtPoint(x, y);
  if (pick == kPickForeignUnit || pick == kPickForeignBattleFlag) pick = PickProvinceAt(x, y);
  ContextMenu* menu = nullptr;
  switch (pick) {
    case kPickUnit:
    case kPickBattleFlag:
    case kPickCargo:
      menu = BuildUnitMenu();
      break;
    case kPickOwnProvince:
      commandProvince = hoverProvince;
      menu = new ContextMenu();
      menu->AddItem(kEnterProvince, GetText("RCDM_ENTERPROVINCE"), true);
      if (GameRules.production) {
        menu->AddSeparator();
        AddBuildingEntries(*menu, *GetCountry(), hoverProvince, true);
      }
      break;
    case kPickOtherProvince: {
      commandProvince = hoverProvince;
      menu = new ContextMenu();
      menu->AddItem(kViewProvince, GetText("RCDM_VIEWPROVINCE"), true);
      if (GameRules.diplomacy) {
        menu->AddSeparator();
        menu->AddItem(kDiplomacy, GetText("RCDM_DIPLO"), true);
        menu->AddItem(kIntelligence, GetText("RCDM_INTELLIGENCE"), true);
      }
      const Province* p = MenuProvince(hoverProvince);
      if (p && p->controller == GetCountry()) {
        menu->AddSeparator();
        AddBuildingEntries(*menu, *GetCountry(), hoverProvince, false);
      }
      break;
    }
    default:
      break;
  }
  if (!menu) return;
  contextMenu = menu;
  menu->Open();
}

ContextMenu* LocalPlayer::BuildUnitMenu() {
  menuTarget = hoverUnit ? *hoverUnit->GetTypedId() : kNullId;
  menuTargetUnitId = menuTarget;
  // A unit pick leaves the province of the last province pick: the unit's own counts.
  commandProvince = hoverUnit && hoverUnit->location ? static_cast<int32_t>(hoverUnit->location) : hoverProvince;
  menuUnitList->RemoveAll();
  menuUnits = menuUnitList.get();
  bool army = false, fleet = false, air = false;
  auto take = [&](Unit& unit) {
    if (unit.owner != GetCountry()) return;
    menuUnitList->AddTail(&unit);
    army = army || unit.IsLand();
    fleet = fleet || unit.IsNaval();
    air = air || unit.IsAir();
  };
  if (Province* p = MenuProvince(commandProvince)) {
    if (p->GetUnits()) ForEachUnit(*p->GetUnits(), take);
    if (PortMarker* port = p->GetPort())
      ForEachUnit(port->units, [&](Unit& unit) {
        if (unit.owner != GetCountry()) return;
        menuUnitList->AddTail(&unit);
        fleet = true;
      });
  }
  auto* menu = new ContextMenu();
  menu->AddItem(kSelectArmies, GetText("RCDM_SELECTARMY"), army);
  menu->AddItem(kSelectFleets, GetText("RCDM_SELECTNAVY"), fleet);
  menu->AddItem(kSelectAir, GetText("RCDM_SELECTAIR"), air);
  menu->AddSeparator();
  menu->AddItem(kCreateUnit, GetText("RCDM_CREATENEW"), true);
  menu->AddItem(kMerge, GetText("RCDM_MERGE"), GetCountry()->CanUnitActHere(*menuUnitList));
  if (Unit* target = GetMenuTargetUnit(); target && target->IsNaval()) {
    menu->AddSeparator();
    menu->AddItem(kUnload, GetText("RCDM_UNLOAD"), target->AsNavalUnit()->CanUnloadAnywhere());
  }
  return menu;
}

void LocalPlayer::ExecuteMenuCommand(uint32_t command, uint32_t parameter) {
  RunMenuCommand(command, parameter);
  if (command != kCreateUnit && GetLedgerWindow()) RefreshPanel();
}

void LocalPlayer::RunMenuCommand(uint32_t command, uint32_t parameter) {
  Province* province = MenuProvince(commandProvince);
  auto* target = dynamic_cast<Unit*>(menuTarget.IsNull() ? nullptr : FindObject(menuTarget));
  switch (command) {
    case kLocateArmies:
    case kLocateFleets:
    case kLocateAir:
      if (DotLayer* layer = GetDotLayer()) {
        layer->Show(static_cast<int32_t>(command) + 1);
        layer->CancelLater();
      }
      return;
    case kSelectArmies:
    case kSelectFleets:
    case kSelectAir: {
      selectedUnits->DeselectAll();
      if (province) {
        const List<Unit*>* list = province->GetUnits();
        if (command == kSelectFleets && province->IsLand() && province->GetPort()) list = &province->GetPort()->units;
        if (list)
          ForEachUnit(*list, [&](Unit& unit) {
            if (unit.IsLand() && unit.GetCarrierAirUnit()) return;
            const bool mayTake = IsFullControl() || selectedUnits->CanAddToSelection(&unit) || unit.owner == GetCountry();
            if (mayTake && OfCommandKind(unit, command)) SelectUnit(&unit);
          });
      }
      ShowSelectionPanel();
      return;
    }
    case kCreateUnit: {
      if (!target || !target->owner) return;
      selectedUnits->DeselectAll();
      SelectUnit(target);
      ShowSelectionPanel();
      const TypedId id = NewTypedId();
      Country* owner = target->owner;
      if (target->IsNaval()) owner->PostCreateFleet(id, target->location, kNullId, "");
      else if (target->IsLand()) owner->PostCreateArmy(id, target->location, kNullId, "");
      else owner->PostCreateAir(id, target->location, kNullId, "");
      auto* created = dynamic_cast<Unit*>(FindObject(id));
      if (!created) return;
      selectedUnits->DeselectAll();
      SelectUnit(target);
      SelectUnit(created);
      ShowPanel(kReorganisationPanel);
      return;
    }
    case kMerge: {
      UnitStack* place = target ? target->GetLocationUnits() : nullptr;
      if (!place) return;
      UnitList merged;
      ForEachUnit(*place, [&](Unit& unit) {
        if (unit.owner == GetCountry() && SameKind(unit, *target)) merged.AddTail(&unit);
      });
      GetCountry()->PostMergeRequest(merged);
      merged.RemoveAll();
      return;
    }
    case kUnload: {
      NavalUnit* fleet = target ? target->AsNavalUnit() : nullptr;
      if (!fleet) return;
      selectedUnits->DeselectAll();
      const Point at = fleet->GetFigure() ? fleet->GetFigure()->GetPosition() : Point{};
      ForEachUnit(fleet->carried, [&](Unit& unit) {
        if (!unit.IsLand()) return;
        if (unit.GetFigure()) unit.GetFigure()->SetPosition(at.x + kUnloadDx, at.y + kUnloadDy);
        if (unit.HasPictures()) unit.GetPictures().counterStrip.SetPosition(at.x + kUnloadDx, at.y + kUnloadDy);
        SelectUnit(&unit);
      });
      ShowSelectionPanel();
      return;
    }
    case kEnterProvince:
      ShowPanel(kProvincePanel);
      return;
    case kViewProvince:
      if (TheMap) TheMap->SelectProvince(commandProvince);
      ShowPanel(kProvincePanel);
      return;
    case kDiplomacy:
    case kIntelligence:
      if (!province || !province->controller) return;
      if (TheMap) TheMap->SelectProvince(commandProvince);
      ShowPanel(command == kDiplomacy ? kDiplomacyPanel : kIntelligencePanel);
      relationsCountry = province->controller;
      return;
    case kGameSpeed: {
      if (TheUserSettings) TheUserSettings->gameSpeed = parameter;
      const char* text = GameSpeedText(parameter);
      if (TheMessageLogWindow) TheMessageLogWindow->Add(std::make_unique<MessageLogEntry>(text ? text : ""), -1);
      return;
    }
    case kCounters:
    case kSprites:
      if (TheUserSettings) TheUserSettings->counters = command == kCounters ? 1 : 0;
      return;
    case kCancelTrade:
    case kMergeTrade:
    case kMergeAllTrade: {
      const auto* agreement = dynamic_cast<const Treaty*>(menuTarget.IsNull() ? nullptr : FindObject(menuTarget));
      if (!agreement) return;
      const uint32_t partner = agreement->first == GetCountry()->GetIndex() ? agreement->second : agreement->first;
      if (command == kCancelTrade) {
        GetCountry()->PostDiplomaticAction(22, 0, partner, 0, partner, menuTarget);
        return;
      }
      auto* request = new EventDiplomaticRequest(CKQEVT_MERGE_TRADE, *GetCountry()->GetTypedId());
      request->Record().target = command == kMergeTrade ? partner : 0;
      request->Record().requester = GetCountry()->GetIndex();
      request->Record().firstFlag = request->Record().secondFlag = request->Record().thirdFlag = 0;
      ExecEventNetLocal(request);
      return;
    }
    default:
      if (command >= kFirstBuilding && command <= kLastBuilding && TheLocalPlayer) {
        const int32_t kind = static_cast<int32_t>(command) - 14;
        const OrderTerms terms = BuildingOrderTerms(*LocalPlayerCountry(), kind, 1);
        PostStartDevelopmentRequest(*TheLocalPlayer->GetCountry()->GetTypedId(), NewTypedId(),
                                    static_cast<uint32_t>(kind), static_cast<uint16_t>(commandProvince), 1,
                                    static_cast<uint32_t>(terms.days), terms.cost, terms.manpower);
      }
      return;
  }
}
