// The local player's keyboard commands and question answers.
#include <string>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/SoundInterface.h"
#include "engine/UIEventTypes.h"
#include "engine/WindowHost.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "ui/GameScreen.h"
#include "ui/ListItems.h"
#include "ui/LocalPlayer.h"
#include "ui/ScenarioInfoWindow.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

constexpr int32_t kKeyF1 = 255, kKeyF11 = 266, kKeyTab = 267;
constexpr uint32_t kUnitsLayer = 1u;
constexpr int32_t kStoreSound = 24, kRecallSound = 25;

// Where a unit's figure stands on the map; an army aboard a fleet counts with the fleet's.
bool SpritePoint(const Unit& unit, MapPoint& out) {
  const Unit* shown = unit.GetCarrier() ? unit.GetCarrier() : &unit;
  if (const UnitSprite* figure = shown->GetFigure()) {
    const Point p = figure->GetPosition();
    out = {p.x, p.y};
    return true;
  }
  const Province* province = shown->GetProvince();
  if (!province) return false;
  out = {province->army_point.x, province->army_point.y};
  return true;
}

void ScrollToPoint(const MapPoint& point) {
  if (!TheMap) return;
  TheMap->ScrollTo(point.x, point.y);
  TheMap->Invalidate();
}

Unit* LiveUnit(const TypedId& id) {
  auto* unit = dynamic_cast<Unit*>(FindObject(id));
  return unit && !unit->deleteRequested ? unit : nullptr;
}

}  // namespace

int32_t LocalPlayer::HandleKey(CKQEvent* event) {
  if (!event) return 0;
  const int32_t key = EventKeyCode(event);
  switch (key) {
    case kKeyHome: {
      const Province* capital = GetProvince(GetCountry()->GetSupplyCapital());
      if (capital && GetCountry()->GetSupplyCapital() != 0) ScrollToPoint({capital->city_point.x, capital->city_point.y});
      return 3;
    }
    case kKeyPageUp:
    case kKeyPageDown: {
      if (!selectedUnits || selectedUnits->IsEmpty() || GetCountry()->units.IsEmpty()) return 3;
      Unit* first = selectedUnits->GetHead()->value;
      const auto* at = GetCountry()->units.Find(first).GetNode();
      if (!at) return 3;
      const auto* step = key == kKeyPageUp ? (at->next ? at->next : GetCountry()->units.GetHead())
                                           : (at->prev ? at->prev : GetCountry()->units.GetTail());
      Unit* next = step->value;
      selectedUnits->DeselectAll();
      SelectUnit(next);
      if (MapPoint point; next && SpritePoint(*next, point)) ScrollToPoint(point);
      ShowSelectionPanel();
      return 3;
    }
    case kKeyTab:
      // The chat input window is brought up, or made beside a full-screen panel.
      return OpenChatInput();
    case kKeyF1:
      if (infoWindow && TheGameScreen && TheGameScreen->windows.Contains(infoWindow)) return 3;
      // Without a screen to hold it nobody could close it.
      if (!GetWindowHost()) return 3;
      {
        auto* window = new ScenarioInfoWindow(GetCountry()->GetIndex());
        window->SetTexts(ScenarioInfoWindow::TextKeyOfGame());
        window->AddButton();
        infoWindow = window;
      }
      return 3;
    case kKeyF11:
      Display::SaveScreenshot();
      return 3;
    default:
      break;
  }
  if (key < '0' || key > '9') return 0;
  if (!TheMap || !(TheMap->GetDrawFlags() & kUnitsLayer)) return 0;
  const int group = key - '0';
  List<TypedId>* members = GetUnitGroup(group);
  if (!members || !selectedUnits) return 0;
  if (TheInputState.shiftDown) {
    List<Unit*> leaving;
    for (Unit* unit : Items<Unit*>(*selectedUnits))
      if (unit && members->Contains(*unit->GetTypedId())) leaving.AddTail(unit);
    for (Unit* unit : Items(leaving)) selectedUnits->RemoveFromSelection(unit);
    ShowSelectionPanel();
    return 3;
  }
  if (TheInputState.ctrlDown) {
    members->RemoveAll();
    for (Unit* unit : Items<Unit*>(*selectedUnits))
      if (unit) members->AddTail(*unit->GetTypedId());
    PlaySoundEffect(kStoreSound);
    return 3;
  }
  if (group == lastGroupRecalled && !selectedUnits->IsEmpty()) {
    int64_t sumX = 0, sumY = 0, count = 0;
    for (Unit* unit : Items<Unit*>(*selectedUnits))
      if (MapPoint point; unit && unit->owner == GetCountry() && SpritePoint(*unit, point)) {
        sumX += point.x;
        sumY += point.y;
        ++count;
      }
    if (count > 0) ScrollToPoint({static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count)});
    List<TypedId> kept;
    for (const TypedId& id : Items(*members)) {
      const Unit* unit = LiveUnit(id);
      if (!unit || unit->owner == GetCountry()) kept.AddTail(id);
    }
    members->RemoveAll();
    for (const TypedId& id : Items(kept)) members->AddTail(id);
  }
  selectedUnits->DeselectAll();
  for (const TypedId& id : Items(*members))
    if (Unit* unit = LiveUnit(id)) SelectUnit(unit);
  PlaySoundEffect(kRecallSound);
  ShowSelectionPanel();
  lastGroupRecalled = group;
  return 3;
}

