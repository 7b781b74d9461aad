// The positions editor: a developer tool that places the map icons of every province and
// writes them to "positions.csv". Entered only by the command-line switch, and only in a
// game without a network session: it hands every free province to the player.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "core/Log.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/PortMarker.h"
#include "world/Province.h"
#include "world/Sprite.h"

namespace {

constexpr int32_t kEditorButtons[] = {57, 58, 59, 60, 61, 62};  // city, port, unit, manufactory, fort, AA
constexpr int32_t kCityButton = 57, kPortButton = 58, kUnitButton = 59, kManufactoryButton = 60, kFortButton = 61,
                  kAaButton = 62;
constexpr int32_t kButtonOffsets[] = {0, 70, 130, 190, 250, 310};
constexpr int32_t kPanelTop = 68;
constexpr const char* kPositionsFile = "positions.csv";
constexpr const char* kAnchorPicture = "gfx\\landscape\\anchor.bmp";
constexpr int32_t kAnchorPriority = 2200;
constexpr int32_t kEditorLevel = 5;
constexpr int32_t kPendingPortLevel = 15;
constexpr uint32_t kUnitsLayer = 1u, kLayer15 = 1u << 15;
// The letter keys of the beach icon kinds 8 to 15.
constexpr char kKindLetters[] = "qwertyui";

Province* RealProvince(int64_t id) {
  return id >= 1 && id < static_cast<int64_t>(kMapProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

// The base level of a building kind: 5 or the kind's maximum when lower, never below 0.
void SetEditorLevel(Province& p, int32_t kind) {
  const float level = std::max(0.0f, std::min(static_cast<float>(kEditorLevel), GetImprovementMaxLevel(kind)));
  ProvinceImprovement* building = p.GetImprovement(kind);
  // The empty object stands for no building and is not specific to this province, so the level
  // must not be written into it; a new building takes its place first.
  if (!building || building == ProvinceImprovement::GetEmpty()) {
    building = kind == kAirBase ? new AirBase() : new ProvinceImprovement();
    building->SetKind(kind);
    p.SetImprovement(kind, building);
  }
  building->baseLevel = level;
}

void Append(std::string& out, int32_t value) {
  out += std::to_string(value);
  out += ';';
}

}  // namespace

bool LocalPlayer::WritePositionsFile(const char* path) {
  std::string out = "id;City XPos;City YPos;Army XPos;ArmyYPos;PortXPos;Port YPos;Beach XPos; Beach YPos; Beach "
                    "Icon;Fort x;Fort Y;AA X;AA Y\r\n";
  for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p) continue;
    Append(out, static_cast<int32_t>(id));
    for (const GamePoint* point : {&p->city_point, &p->army_point, &p->port_point}) {
      Append(out, point->x);
      Append(out, point->y);
    }
    Append(out, p->beach_point.x);
    Append(out, p->beach_point.y);
    Append(out, p->beach_icon);
    for (const GamePoint* point : {&p->fort_point, &p->aa_point}) {
      Append(out, point->x);
      Append(out, point->y);
    }
    out += "\r\n";
  }
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && written;
}

void LocalPlayer::StartPositionsEditor() {
  const GameDate today = GetGameDate();
  for (uint32_t id = 1; id < kMapProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (!p) continue;
    p->visible = 1;
    if (p->IsLand()) {
      if (!p->owner) {
        p->SetOwner(GetCountry());
        p->SetController(GetCountry(), 0);
        p->points = kEditorLevel;
        SetEditorLevel(*p, kAirBase);
        SetEditorLevel(*p, kAntiAir);
      }
      GetCountry()->CreateArmy(id, kNullId, today, kNullId, kNullId, "");
    } else if (p->terrain != kTerrainRiver) {
      GetCountry()->CreateFleet(id, kNullId, today, kNullId, kNullId, "");
    }
  }
  if (buttons) {
    for (int32_t button : kEditorButtons)
      if (InterfaceButton* b = buttons->GetButton(button)) b->momentary = false;
    if (InterfaceButton* city = buttons->GetButton(kCityButton)) city->Press();
  }
  ShowPanel(0);
  if (TheMap) TheMap->Invalidate();
}

int32_t LocalPlayer::HandlePositionsEditorEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type == CKQEVT_GAME_STARTED) {
    StartPositionsEditor();
    return 0;
  }
  const auto down = [&](int32_t id) {
    const InterfaceButton* b = buttons ? buttons->GetButton(id) : nullptr;
    return b && b->IsDown();
  };
  if (buttons)
    for (size_t i = 0; i < std::size(kEditorButtons); ++i)
      if (InterfaceButton* b = buttons->GetButton(kEditorButtons[i])) b->SetPosition(100, kPanelTop + kButtonOffsets[i]);
  const Point mouse = GetMousePosition();
  if (type == CKQEVT_KEYUP) {
    const int32_t key = EventKeyCode(event);
    int32_t kind = -1;
    if (key >= '1' && key <= '8') {
      editorMode = key - '1';
      kind = editorMode;
    } else if (const char* letter = key > 0 && key < 256 ? std::strchr(kKindLetters, key) : nullptr; letter && key) {
      kind = 8 + static_cast<int32_t>(letter - kKindLetters);
    }
    if (TheMap) {
      const uint32_t flags = TheMap->GetDrawFlags();
      switch (key) {
        case '!': TheMap->SetDrawFlags(flags | kUnitsLayer); return 3;
        case '"': TheMap->SetDrawFlags(flags & ~kUnitsLayer); return 3;
        case '%': TheMap->SetDrawFlags(flags | kLayer15); return 3;
        case '&': TheMap->SetDrawFlags(flags & ~kLayer15); return 3;
        case '+': TheMap->ZoomIn(); return 3;
        case '-': TheMap->ZoomOut(); return 3;
        default: break;
      }
    }
    if (kind >= 0) {
      if (down(kManufactoryButton) && TheMap) {
        const MapPoint at = TheMap->ScreenToMap(mouse.x, mouse.y);
        if (Province* p = RealProvince(TheMap->GetProvinceAt(at.x, at.y))) p->beach_icon = kind;
      }
      return 3;
    }
    return 0;
  }
  if (type != CKQEVT_MOUSELBUP || !TheMap) return 0;
  const int32_t x = EventX(event), y = EventY(event);
  if (IsOverInterface(x, y)) return 0;
  const MapPoint at = TheMap->ScreenToMap(x, y);
  Province* p = RealProvince(TheMap->GetProvinceAt(at.x, at.y));
  if (p) {
    const GamePoint point{at.x, at.y};
    if (down(kCityButton) && p->IsLand()) p->city_point = point;
    if (down(kManufactoryButton) && p->IsLand()) p->beach_point = point;
    if (down(kUnitButton)) p->army_point = point;
    if (down(kFortButton)) p->fort_point = point;
    if (down(kAaButton)) p->aa_point = point;
    if (down(kPortButton)) PlacePort(*p, point);
  }
  if (!WritePositionsFile(kPositionsFile)) SaveDebugLog("positions editor: could not write %s\n", kPositionsFile);
  TheMap->Invalidate();
  return 3;
}

void LocalPlayer::PlacePort(Province& clicked, const GamePoint& point) {
  Province* pending = RealProvince(pendingPortProvince);
  if (clicked.IsLand() || !pending) {
    // A province without owner cancels the placement; the one waiting for its port is lit.
    pendingPortProvince = clicked.IsLand() && clicked.owner ? static_cast<int32_t>(clicked.GetId()) : 0;
    if (Province* waiting = RealProvince(pendingPortProvince)) waiting->colour_level = kPendingPortLevel;
    return;
  }
  pending->port_point = point;
  if (PortMarker* port = pending->GetPort()) {
    port->SetPosition(point.x, point.y);
  } else {
    auto anchor = std::make_unique<Sprite>(kAnchorPicture);
    anchor->SetPosition(point.x, point.y);
    if (AnimationList) AnimationList->Insert(anchor.get(), kAnchorPriority, 0);
    anchors.push_back(std::move(anchor));
  }
  pendingPortProvince = 0;
}
