#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/ChangeCount.h"
#include "core/ExcelFile.h"
#include "core/File.h"
#include "core/GamePoint.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/MessagePump.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Input.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/Construction.h"
#include "world/Geography.h"
#include "world/MapOnScreen.h"
#include "world/MapPlayer.h"
#include "world/MapPreload.h"
#include "world/Minimap.h"
#include "world/Province.h"
#include "world/ProvinceLocator.h"
#include "world/ProvinceMarkers.h"

Map* TheMap = nullptr;

namespace {

constexpr int32_t kLiveMapMode = 9;  // recoloured every hour
constexpr int32_t kSidebarWidth = 224;
// From this many hidden provinces on, a saved map lists the visible ones instead.
constexpr uint32_t kHiddenListLimit = 1305;
constexpr const char* kUnknownKey = "unknown Map Definition";

int32_t WrapX(int32_t x) {
  if (x < 0) x += kMapWidth;
  if (x >= kMapWidth) x -= kMapWidth;
  return x;
}

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// A province id of a "map" block: a number within the records the map's loops visit.
bool ReadProvinceId(const Token& value, uint32_t* id) {
  if (value.id != TOK_NUMBER) return false;
  const long n = std::strtol(value.text, nullptr, 10);
  if (n < 0 || n >= static_cast<long>(kMapProvinceCount)) return false;
  *id = static_cast<uint32_t>(n);
  return true;
}

void SetHidden(uint32_t id, bool hidden) {
  Province* p = GetProvince(id);
  if (!p || p->hidden == (hidden ? 1 : 0)) return;
  p->hidden = hidden ? 1 : 0;
  Province::NoteSeaLayoutChanged();
}

}  // namespace

Map::Map() = default;

Map::~Map() {
  ForgetProvincesOnScreen();
  delete dayMarker;
  delete minimap;
  delete[] tileDirty;
  delete ownedViewBuffer;
}

// The frame tick's walk covers every province whose control date the bound counts.
static_assert(kMapProvinceCount == kProvinceCount);

int Map::HandleEvent(CKQEvent* event) {
  // A province's frame tick only pulls its control date back to today and steps its
  // constructions' bars to today's progress: nothing to do again at the same hour when
  // nothing happened since.
  std::optional<ProvinceTick> tick;
  if (event->GetType() == CKQEVT_TIMER_TICK_LOOP) tick = ProvinceTick{ChangeCount(), GetGameDate().ToHours()};
  const bool repeated = tick && lastProvinceTick && lastProvinceTick->changes == tick->changes &&
                        lastProvinceTick->hours == tick->hours;
  // With no control date after today only the provinces with building sites have work, and
  // the others' records are not read; with no site either, the walk would only read every
  // record (a cache miss or more each) to change nothing.
  const bool sitesOnly = tick && Province::GetControlDateBound() <= tick->hours;
  const bool idle = sitesOnly && Construction::GetLiveCount() == 0;
  const bool walk = !repeated && !idle && Province::TakesEventType(event->GetType());
  if (walk && sitesOnly) {
    const std::vector<uint32_t>& sites = Province::GetSiteRecords();
    for (size_t i = 0; i < sites.size() && sites[i] < kMapProvinceCount; ++i)
      if (Province* province = GetProvince(sites[i]); province && province->HandleEvent(event) == 3) return 3;
  } else if (walk) {
    // The hour's records are asked for ahead: their holders' line first, then what it points to.
    const bool hour = event->GetType() == CKQEVT_TIMER_HOUR;
    for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
      Province* province = GetProvince(id);
      if (!province) break;
      if (hour) {
        if (const Province* far = GetProvince(id + 8)) AskForLine(&far->owner);
        if (const Province* near = GetProvince(id + 4)) near->AskForHourLines();
      }
      if (province->HandleEvent(event) == 3) return 3;
    }
  }
  if (tick && !repeated && !idle) Province::NoteControlDatesPulledBack(GetGameDate());
  // Counted after the walk: whatever the walk itself changed is seen as a change.
  if (tick) lastProvinceTick = tick;
  switch (event->GetType()) {
    case CKQEVT_TIMER_HOUR:
      if (mapMode == kLiveMapMode) {
        ApplyMapMode(kLiveMapMode, mapModeCountry);
        Invalidate();
      }
      break;
    case CKQEVT_TIMER_MONTH:
      ApplyMapMode(mapMode, mapModeCountry);
      Invalidate();
      break;
    case CKQEVT_TIMER_TICK_LOOP:
      EdgeScroll();
      break;
    case CKQEVT_REFRESHMAP:
      ApplyMapMode(mapMode, mapModeCountry);
      break;
    case CKQEVT_GAME_STARTED:
      delete dayMarker;
      dayMarker = new Drawable("gfx\\interface\\minimap_day.bmp");
      break;
    default:
      break;
  }
  return 0;
}

void Map::EdgeScroll() {
  MapPlayer* player = GetMapPlayer();
  if (player && player->scrollBlocking == 0 && !player->tutorialScrollLock && player->IsMapPanelActive()) {
    const Point pointer = GetMousePosition();
    const int32_t px = pointer.x + scrollVelocityX;
    const int32_t py = pointer.y + scrollVelocityY;
    const int32_t step = 32 << zoom;
    const int32_t dx = px <= 0 ? -step : (px >= GetScreenWidth() - 1 ? step : 0);
    const int32_t dy = py <= 0 ? -step : (py >= GetScreenHeight() - 1 ? step : 0);
    ScrollBy(dx, dy);
    if (IsTutorialGame()) ++player->tutorialCounter;
  }
  // Used up even while scrolling is off, so a key pressed then does not scroll later.
  scrollVelocityX = 0;
  scrollVelocityY = 0;
}

MapPoint Map::ScreenToMap(int32_t sx, int32_t sy) {
  ScrollTo(centre.x, centre.y);
  const MapPoint origin = GetOrigin();
  int32_t x = ((sx - viewRect.left) << zoom) + origin.x;
  int32_t y = ((sy - viewRect.top) << zoom) + origin.y;
  x = WrapX(x);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (y >= kMapHeight) y = kMapHeight;
  return {x, y};
}

bool Map::MapToView(int32_t x, int32_t y, MapPoint* out) {
  ScrollTo(centre.x, centre.y);
  const MapPoint origin = GetOrigin();
  int32_t d = (x < 0 ? x + kMapWidth : x) - origin.x;
  if (d < -kHalfMapWidth) d += kMapWidth;
  const MapPoint v{d >> zoom, (y - origin.y) >> zoom};
  if (out) *out = v;
  return v.x >= 0 && v.y >= 0 && v.x < viewRect.right - viewRect.left && v.y < viewRect.bottom - viewRect.top;
}

bool Map::MapToScreen(int32_t x, int32_t y, MapPoint* out) {
  MapPoint v;
  MapToView(x, y, &v);
  const MapPoint s{v.x + viewRect.left, v.y + viewRect.top};
  if (out) *out = s;
  return s.x >= 0 && s.y >= 0 && s.x < GetScreenWidth() && s.y < GetScreenHeight();
}

MapPoint Map::MapToScreenClamped(int32_t x, int32_t y) {
  MapPoint s;
  MapToScreen(x, y, &s);
  if (s.x < 0) s.x = 0;
  if (s.y < 0) s.y = 0;
  if (s.y >= kMapHeight) s.y = kMapHeight;
  return s;
}

bool Map::ScrollTo(int32_t x, int32_t y) {
  if (HasDefinition()) {
    if (definition.left <= definition.right) {
      x = Clamp(x, definition.left, definition.right);
    } else {
      // Across the seam: the band between right and left is outside; a point in it goes to
      // right, unless it lies within 1000 pixels before left.
      x = WrapX(x);
      if (x > definition.right && x < definition.left - 1000) x = definition.right;
      if (x < definition.left && x > definition.right + 1000) x = definition.left;
    }
    y = Clamp(y, definition.top, definition.bottom);
  } else {
    x = WrapX(x);
    y = Clamp(y, scrollBox.top, scrollBox.bottom);
  }
  centre = {x, y};
  const int32_t h = (viewRect.right - viewRect.left) >> 1;
  const int32_t v = (viewRect.bottom - viewRect.top) >> 1;
  const int32_t tileMask = -32 << zoom;
  SetMapViewOrigin(WrapX(x - (h << zoom)) & tileMask, (y - (v << zoom)) & tileMask);
  return true;
}

bool Map::ScrollBy(int32_t dx, int32_t dy) { return ScrollTo(centre.x + dx, centre.y + dy); }

void Map::SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  viewRect = {left & -16, top & -16, right & -16, bottom & -16};
  dirtyRect = viewRect;
}

bool Map::ZoomIn() {
  if (zoom < 1) return false;
  --zoom;
  Invalidate();
  ScrollBy(0, 0);
  return true;
}

bool Map::ZoomOut() {
  if (zoom >= kMaxZoom) return false;
  if (((scrollBox.right - scrollBox.left) >> (zoom + 1)) <= viewRect.right - viewRect.left) return false;
  ++zoom;
  Invalidate();
  ScrollBy(0, 0);
  return true;
}

void Map::CreateViewBuffer() {
  SetViewRect(kSidebarWidth, 0, GetScreenWidth() & -32, GetScreenHeight() & -32);
  tileColumns = (viewRect.right - viewRect.left) / 32;
  tileRows = (viewRect.bottom - viewRect.top) / 32;
  delete[] tileDirty;
  const int32_t count = tileColumns > 0 && tileRows > 0 ? tileColumns * tileRows : 0;
  tileDirty = new uint8_t[count > 0 ? count : 1]();
  // The view buffer: a ring the size of the view, 16 bits a pixel, offset 0.
  delete ownedViewBuffer;
  ownedViewBuffer = nullptr;
  viewBuffer = nullptr;
  ring = {};
  const int32_t w = viewRect.right - viewRect.left, h = viewRect.bottom - viewRect.top;
  if (w > 0 && h > 0) {
    ownedViewBuffer = new CImage(w, h, 16, kMemorySystem);
    viewBuffer = ownedViewBuffer;
  }
}

void Map::ResetView() {
  CreateViewBuffer();
  Invalidate();
}

bool Map::ReloadProvinces() {
  if (!ProvinceArray || ProvinceArraySize < kProvinceRecordCount) return false;
  ClearGeographyLists();
  ExcelFile table("db\\province.csv");
  table.Rewind();
  table.SkipLines(1);
  bool complete = true;
  ForgetProvincesOnScreen();  // a new drawing order
  for (uint32_t r = 0; r < kMapProvinceCount; ++r) {
    Province& province = ProvinceArray[r];
    province.Reset();
    drawingOrder[r] = r;
    if (complete && !province.ReadTableRow(table, r == 0, r)) {
      ReportCriticalError("db\\province.csv ends before row %u\n", r);
      complete = false;
    }
  }
  // The graph of this game's adjacency table, before its definitions change it: every game
  // and every machine files the same areas and regions as neighbours.
  ReadAdjacency("map\\adjacent.tbl");
  BuildGeographyNeighbours();
  AssignGeographyColours();
  std::stable_sort(drawingOrder, drawingOrder + kMapProvinceCount,
                   [](uint32_t a, uint32_t b) { return ProvinceArray[a].army_point.y < ProvinceArray[b].army_point.y; });
  ProvinceArray[0].on_map = 0;
  ProvinceArray[0].colour = 0;
  ProvinceArray[0].visible = 0;
  // The boundary pseudo-provinces: two shades, each seen in a visible or a fogged province.
  for (uint32_t id = kMapProvinceCount; id < kProvinceRecordCount; ++id) {
    Province& pseudo = ProvinceArray[id];
    pseudo.colour = (id % 2 == 0) ? 24 : 25;
    pseudo.visible = id < kMapProvinceCount + 2 ? 1 : 0;
    pseudo.SetIdParts(4, id);
  }
  ReadAdjacencyDefinitions();
  LoadNavalDistances();
  return true;
}

bool Map::Load() {
  TestAndClearGlobalError();
  CreateProvinceArray();
  // Boxes of records 0..2607, 16 bytes each; a bad table leaves every box empty.
  constexpr uint32_t kBoxBytes = 16 * kMapProvinceCount;
  // Read ahead by the start-up when it read whole; else here.
  MapPreload::TakenTable taken("map\\boundbox.tbl");
  std::optional<std::vector<uint8_t>>& ahead = taken.bytes;
  std::optional<File> boxes;
  if (!ahead) boxes.emplace("map\\boundbox.tbl");
  std::vector<uint8_t> bytes = ahead ? std::move(*ahead) : std::vector<uint8_t>(kBoxBytes);
  const bool read = ahead ? bytes.size() >= kBoxBytes
                          : !(boxes->failed || boxes->size == 0xFFFFFFFFu || boxes->size < kBoxBytes ||
                              !boxes->Read(bytes.data(), kBoxBytes));
  if (!read) {
    ReportCriticalError("%s: bad bounding boxes (%s)\n", "map\\boundbox.tbl", "missing or short");
  } else {
    for (uint32_t id = 0; id < kMapProvinceCount; ++id)
      for (int i = 0; i < 4; ++i) {
        const uint8_t* v = &bytes[16 * id + 4 * i];
        ProvinceArray[id].bounding_box[i] = static_cast<int32_t>(v[0] | v[1] << 8 | v[2] << 16 | static_cast<uint32_t>(v[3]) << 24);
      }
  }
  ForgetProvincesOnScreen();  // new boxes
  // The marker sprites are made when a province is first drawn, as if made here.
  OweProvinceMarkers();
  ReadAdjacency("map\\adjacent.tbl");
  ProvinceLocator::LoadGrid();
  ProvinceLocator::LoadLevels();
  ReadColorScales("palette.act", colorScales);
  delete minimap;
  minimap = new Minimap();
  ApplyMapMode(1, 0);
  BuildColorRamps();
  // Without the picture the map is drawn without texture: no fault.
  terrainTextures.Load();
  return true;
}

void Map::Shutdown() {
  delete minimap;
  minimap = nullptr;
  delete dayMarker;
  dayMarker = nullptr;
  terrainTextures.Free();
  ProvinceLocator::FreeLevels();
  DestroyProvinceArray();
}

MapPoint Map::MapToMinimap(int32_t x, int32_t y) const {
  return minimap ? minimap->MapToMinimap(x, y) : MapPoint{kMinimapX, kMinimapY};
}

MapPoint Map::MinimapToMap(int32_t sx, int32_t sy) const { return minimap ? minimap->MinimapToMap(sx, sy) : MapPoint{}; }

uint32_t Map::GetProvinceAt(int32_t x, int32_t y) {
  if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return 0;
  ProvinceLocator::SetDrawFlags(drawFlags);
  const uint32_t id = ProvinceLocator::Lookup(x, y, zoom);
  const Province* province = GetProvince(id);
  if (province && province->hidden) return 0;
  return id;
}

bool Map::SelectProvince(int32_t id) {
  if (id < 1 || static_cast<uint32_t>(id) >= kMapProvinceCount) return false;
  if (static_cast<uint32_t>(id) == selectedProvince) return false;
  const Province* province = GetProvince(static_cast<uint32_t>(id));
  if (!province || province->terrain == TERRAIN_NONE) return false;
  selectedProvince = static_cast<uint32_t>(id);
  ApplyMapMode(mapMode, mapModeCountry);
  Invalidate();
  return true;
}

void Map::SelectProvinceAtScreen(int32_t sx, int32_t sy) {
  const MapPoint p = ScreenToMap(sx, sy);
  SelectProvince(static_cast<int32_t>(GetProvinceAt(p.x, p.y)));
}

void Map::ClearSelection() {
  if (!selectedProvince) return;
  Invalidate();
  selectedProvince = 0;
  ApplyMapMode(mapMode, mapModeCountry);
}

void Map::EnableProvinceSprites() {
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (Province* p = GetProvince(id)) p->on_map = 1;
}

bool Map::IsProvinceOnScreen(int32_t id) {
  const Province* province = id >= 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  if (!province) return false;
  MapPoint a, b;
  MapToScreen(province->bounding_box[0], province->bounding_box[1], &a);
  if (a.x > GetScreenWidth() || a.y > GetScreenHeight()) return false;
  MapToScreen(province->bounding_box[2], province->bounding_box[3], &b);
  if (b.x < 256 && b.y < 768) return false;
  if (a.x > GetScreenWidth()) return false;
  return b.y >= 0;
}

uint32_t Map::Invalidate() {
  redraw = 1;
  return ++changeCounter;
}

void Map::ResetDefinition() { definition = {-1, -1, -1, -1}; }

int32_t Map::LoadDefinition(ScriptReader& reader) {
  // Stricter than the common walk: a key without '=' or a cut block refuses the definition.
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r == 0) return reader.EndOfBlock(r);
    if (r != 1) return -2;
    switch (reader.key.id) {
      case KW_top:
      case KW_bottom: {
        if (reader.value.id != TOK_OPEN_BRACE) return -2;
        const bool top = reader.key.id == KW_top;
        GamePoint point{top ? definition.left : definition.right, top ? definition.top : definition.bottom};
        if (point.Read(reader) != 0) return -2;
        (top ? definition.left : definition.right) = point.x;
        (top ? definition.top : definition.bottom) = point.y;
        break;
      }
      case KW_yes:
      case KW_no: {
        const bool hidden = reader.key.id == KW_no;
        uint32_t id = 0;
        if (reader.value.id == KW_all) {
          for (uint32_t i = 0; i < kMapProvinceCount; ++i) SetHidden(i, hidden);
        } else if (ReadProvinceId(reader.value, &id)) {
          SetHidden(id, hidden);
        } else {
          // Never an index: an id outside the provinces is as wrong as an unknown key.
          reader.ReportParseError(kUnknownKey);
        }
        break;
      }
      default:
        reader.ReportParseError(kUnknownKey);
    }
  }
}

ScriptBlockNode* Map::SaveDefinition() const {
  auto* block = new ScriptBlockNode;
  uint32_t hiddenCount = 0;
  for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (p && p->hidden) ++hiddenCount;
  }
  const bool listVisible = hiddenCount >= kHiddenListLimit;
  if (listVisible) block->AddChild(new ScriptAssignmentNode(KW_no, new ScriptKeywordNode(KW_all)));
  for (uint32_t id = 0; id < kMapProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p || (p->hidden != 0) == listVisible) continue;
    block->AddChild(
        new ScriptAssignmentNode(listVisible ? KW_yes : KW_no, new ScriptIntNode(static_cast<int32_t>(id))));
  }
  if (HasDefinition()) {
    block->AddChild(new ScriptAssignmentNode(KW_top, GamePoint{definition.left, definition.top}.ToScriptNode()));
    block->AddChild(
        new ScriptAssignmentNode(KW_bottom, GamePoint{definition.right, definition.bottom}.ToScriptNode()));
  }
  return block;
}

MapPoint GetProvinceCenter(int32_t id) {
  if (id == -1) id = 1;
  const Province* p = id >= 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  if (!p) return {};
  const int32_t* box = p->bounding_box;  // x1, y1, x2, y2
  return {(box[2] - box[0]) / 2 + box[0], (box[3] - box[1]) / 2 + box[1]};
}
