// Map drawing: the view buffer is a ring of view tiles; a frame renders only the tiles that
// are dirty (all after a jump or an invalidation, one row or column after a one-tile scroll),
// then copies the ring to the back buffer and lets the provinces draw their markers.
#include <algorithm>
#include <cstring>

#include "core/GameDate.h"

#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "engine/SharedImage.h"
#include "events/SessionState.h"
#include "world/Map.h"
#include "world/MapOnScreen.h"
#include "world/Minimap.h"
#include "world/MapPlayer.h"
#include "world/Province.h"
#include "world/ProvinceLocator.h"

namespace {

// Side of a view tile in screen pixels. At zoom z it covers 32 << z map pixels, so 256 a side at
// zoom 3.
constexpr int32_t kTile = 32;
// Measured in screen pixels, after the zoom shift: a move of 127 still scrolls, 128 in any
// direction renders the whole view again.
constexpr int32_t kJumpPixels = 128;

// Corrects by one map width at most, so x may lie no further than that outside the map.
int32_t WrapX(int32_t x) {
  if (x < 0) return x + kMapWidth;
  if (x >= kMapWidth) return x - kMapWidth;
  return x;
}

// The remainder in 0..m-1 for a positive m. Plain % keeps the sign, so -32 with m 1024 would stay
// -32 and index before the buffer; here it becomes 992.
int32_t Mod(int32_t v, int32_t m) {
  v %= m;
  return v < 0 ? v + m : v;
}

// The texture never paints over these.
struct Protected {
  // Compared with finished 16-bit pixels of the target, so these must be in the same pixel format.
  uint16_t colours[5];
  bool Has(uint16_t c) const {
    return c == colours[0] || c == colours[1] || c == colours[2] || c == colours[3] || c == colours[4];
  }
};

Protected ProtectedColours() {
  return {{RgbTo16(248, 244, 216), RgbTo16(200, 0, 0), RgbTo16(96, 0, 0), RgbTo16(8, 0, 0), RgbTo16(16, 4, 0)}};
}

// Every texel the pass reads lies inside the picture: the tile's square is checked against
// the picture's bytes once, before its pixels are read.
void TextureTile(uint16_t* target, int32_t pitch, int32_t z, int32_t mapX, int32_t mapY,
                 const TerrainTextures& textures, const Protected& keep) {
  const Drawable* tiles = textures.GetTiles();
  const CImage* picture = tiles ? tiles->image : nullptr;
  // Texels are used as palette indexes, hence the one-byte picture. Returning here leaves the tile
  // as the province renderer drew it.
  if (!picture || !picture->surface || picture->bytesPerPixel != 1) return;
  const Palette* palette = tiles->GetImagePalette();
  if (!palette) return;
  const uint32_t* normal = palette->Table(0);
  const uint32_t* dark = palette->Table(1);
  // A view tile holds count x count terrain squares, each drawn side pixels wide: at zoom 2 that
  // is 4 x 4 squares of 8 pixels.
  const int32_t count = 1 << z;
  const int32_t side = kTile >> z;
  for (int32_t b = 0; b < count; ++b) {
    int32_t row = (mapY >> 5) + b;
    // Rows stop at the map's last one while columns wrap round the seam, as the map is closed only
    // from west to east.
    if (row > kTerrainTileRows - 1) row = kTerrainTileRows - 1;
    for (int32_t a = 0; a < count; ++a) {
      const int32_t column = Mod((mapX >> 5) + a, kTerrainTileColumns);
      const uint32_t v = textures.GetEntry(column, row);
      if (v == kNoTerrainTexture) continue;
      // The low byte is the column in the picture, the rest the row: 0x0203 gives u0 = 96 and v0 =
      // 64.
      const int32_t u0 = 32 * static_cast<int32_t>(v & 255), v0 = 32 * static_cast<int32_t>(v >> 8);
      if (u0 + 32 > picture->pitch || v0 + 32 > picture->height) continue;
      const uint8_t* texels = picture->surface + static_cast<size_t>(v0) * picture->pitch + u0;
      for (int32_t j = 0; j < side; ++j) {
        // Zooming out takes each (1 << z)-th texel and row without averaging; at zoom 1 the texels
        // 0, 2, 4 and so on.
        const uint8_t* texRow = texels + static_cast<size_t>(j << z) * picture->pitch;
        uint16_t* out = target + (b * side + j) * pitch + a * side;
        // The shade rows are 64 bytes apart although a tile is 32 wide, so this step must not be
        // replaced by kTile or pitch.
        const uint8_t* shade = ProvinceLocator::shadeBuffer + (b * side + j) * 64 + a * side;
        for (int32_t i = 0; i < side; ++i) {
          const uint8_t t = texRow[i << z];
          // Texel 0 is transparent. Testing the pixel already in the target keeps the protected
          // colours that the province renderer put there.
          if (!t || keep.Has(out[i])) continue;
          out[i] = static_cast<uint16_t>((shade[i] > 31 ? dark : normal)[t]);
        }
      }
    }
  }
}

}  // namespace

// Draws one view tile into the ring; x and y are its map position, x already wrapped. The
// neighbours' edges are decoded first and the tile's own header last, so that the tile itself is
// the current one when the locator renders it.
void Map::RenderTile(int32_t column, int32_t row, int32_t x, int32_t y) {
  const int32_t s = kTile << zoom;
  auto* pixels = reinterpret_cast<uint16_t*>(viewBuffer->surface);
  // The buffer's pitch is in bytes, the target is stepped in 16-bit pixels.
  const int32_t pitch = viewBuffer->pitch / 2;
  // Only the tile's corner is wrapped, not its pixels. That relies on the buffer's sides and the
  // ring offsets being multiples of 32, so that no tile straddles an edge.
  const int32_t bx = Mod(ring.x + kTile * column, viewBuffer->width);
  const int32_t by = Mod(ring.y + kTile * row, viewBuffer->height);
  uint16_t* target = pixels + by * pitch + bx;
  ++tilesRendered;
  auto fill = [&] {
    const uint16_t background = GetBackgroundColour();
    for (int32_t j = 0; j < kTile; ++j)
      for (int32_t i = 0; i < kTile; ++i) target[j * pitch + i] = background;
  };
  // The map does not wrap north to south: a tile that starts above or below it is plain
  // background.
  if (y < 0 || y > kMapHeight - 1) return fill();
  // On the bottom row, or when the lower-right tile has no header, there are no lower neighbours
  // to decode and the flat fallback is used instead.
  if (y + s < kMapHeight && ProvinceLocator::DecodeTileHeader(WrapX(x + s), y + s, zoom)) {
    ProvinceLocator::DecodeCorner();
    if (ProvinceLocator::DecodeTileHeader(x, y + s, zoom)) ProvinceLocator::DecodeBottomEdge();
  } else {
    ProvinceLocator::FlattenNeighbours();
  }
  if (ProvinceLocator::DecodeTileHeader(WrapX(x + s), y, zoom)) ProvinceLocator::DecodeRightEdge();
  if (!ProvinceLocator::DecodeTileHeader(x, y, zoom)) return fill();
  ProvinceLocator::RenderTile(target, pitch, colorRamp);
  if (terrainTextures.IsLoaded()) {
    // Converted once, at the first textured tile, and kept for the rest of the run.
    static const Protected keep = ProtectedColours();
    TextureTile(target, pitch, zoom, x, y, terrainTextures, keep);
  }
}

// Renders the tiles marked in tileDirty and clears their marks. When the buffer or the marks are
// missing it returns before touching anything, so marks stay set for a later call.
void Map::RenderTiles(int32_t originX, int32_t originY) {
  if (!viewBuffer || !viewBuffer->surface || !tileDirty) return;
  ProvinceLocator::SetDrawFlags(drawFlags);
  ProvinceLocator::Invalidate();
  viewBuffer->Lock();
  const int32_t s = kTile << zoom;
  for (int32_t r = 0; r < tileRows; ++r)
    for (int32_t c = 0; c < tileColumns; ++c) {
      uint8_t& dirty = tileDirty[r * tileColumns + c];
      if (!dirty) continue;
      dirty = 0;
      // A tile's map position grows by 32 << zoom a step; the columns past the seam come back in
      // at the west edge.
      RenderTile(c, r, WrapX(originX + c * s), originY + r * s);
    }
  viewBuffer->Unlock();
  ProvinceLocator::Invalidate();
}

// Takes the move in screen pixels, turns the ring and renders the strips that came into view. The
// pixels still visible stay where they are in the buffer.
void Map::ScrollView(int32_t dx, int32_t dy) {
  if (!tileDirty) return;
  // Drops older marks as well; a pending full redraw never gets here, since DrawPass takes its
  // other branch when redraw is set.
  std::memset(tileDirty, 0, static_cast<size_t>(tileColumns * tileRows));
  // Whole tiles: the origin moves in tiles, so a frame may bring in more than one.
  const int32_t nx = dx / kTile, ny = dy / kTile;
  if (!nx && !ny) return;
  if (viewBuffer && viewBuffer->width > 0 && viewBuffer->height > 0) {
    // With a buffer 1024 wide and ring.x 992, one tile to the east gives 0: the column at 992,
    // until now the leftmost, becomes the rightmost and is rendered anew.
    ring.x = Mod(ring.x + nx * kTile, viewBuffer->width);
    ring.y = Mod(ring.y + ny * kTile, viewBuffer->height);
  }
  for (int32_t r = 0; r < tileRows; ++r)
    for (int32_t c = 0; c < tileColumns; ++c) {
      // With nx = -2 columns 0 and 1 are new; with nx = 1 only the last one is.
      const bool column = (nx < 0 && c < -nx) || (nx > 0 && c >= tileColumns - nx);
      const bool line = (ny < 0 && r < -ny) || (ny > 0 && r >= tileRows - ny);
      if (column || line) tileDirty[r * tileColumns + c] = 1;
    }
  // Cuts the new strips off, leaving the part carried over from the last frame: one tile to the
  // west moves left from 0 to 32.
  if (nx < 0) dirtyRect.left += kTile * -nx;
  if (nx > 0) dirtyRect.right -= kTile * nx;
  if (ny < 0) dirtyRect.top += kTile * -ny;
  if (ny > 0) dirtyRect.bottom -= kTile * ny;
  const MapPoint origin = GetOrigin();
  RenderTiles(origin.x, origin.y);
}

namespace {

// What the list was worked out for.
struct OnScreenKey {
  // The defaulted comparison covers every field here, so anything else the list comes to depend on
  // must be added as a field.
  const Map* map = nullptr;
  MapPoint origin;
  int32_t zoom = 0;
  int32_t viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
  int32_t screenWidth = 0, screenHeight = 0;
  const Province* records = nullptr;
  // Stands for changes that leave the pointers and the view as they were, such as boxes edited in
  // place.
  uint32_t generation = 0;
  bool operator==(const OnScreenKey&) const = default;
};

// A province's bounding box as the list reads it.
struct OnScreenBox {
  uint32_t id;
  int32_t box[4];
};

// Two caches with different lifetimes: the ids go stale with any change of the key, the boxes only
// with another map, record array or generation.
struct OnScreenList {
  OnScreenKey key;
  bool valid = false;
  uint32_t generation = 0;
  std::vector<uint32_t> ids;
  // The boxes of the drawing order, copied from the records: a moving view reads these
  // instead of 2,607 records. Kept while the records and the order stay (the generation).
  std::vector<OnScreenBox> boxes;
  const Map* boxesMap = nullptr;
  const Province* boxesRecords = nullptr;
  uint32_t boxesGeneration = 0;
};

// One list shared by all callers. The reference ProvincesOnScreen returns points into it and is
// rewritten by a later call with another key.
OnScreenList& OnScreen() {
  static OnScreenList list;
  return list;
}

}  // namespace

// Call it after changing bounding boxes or the drawing order in place. Clearing valid renews the
// ids; the new generation is what makes the copied boxes stale too.
void ForgetProvincesOnScreen() {
  OnScreenList& list = OnScreen();
  list.valid = false;
  ++list.generation;
}

const std::vector<uint32_t>& ProvincesOnScreen(Map& map) {
  OnScreenList& list = OnScreen();
  // Comes before the origin is read, in the same order as in DrawPass.
  map.ScrollBy(0, 0);
  const MapRect& view = map.GetViewRect();
  const int32_t zoom = map.GetZoom();
  const OnScreenKey key{&map,       map.GetOrigin(),  zoom,          view.left,    view.top, view.right, view.bottom,
                        GetScreenWidth(), GetScreenHeight(), ProvinceArray, list.generation};
  if (list.valid && key == list.key) return list.ids;
  // IsProvinceOnScreen for each province, with the view's conversion worked out once.
  const MapPoint origin = key.origin;
  // Takes the way across the seam when a point lies more than half a map to the west: on a map
  // 29952 wide, with the origin at 29000, x = 100 gives -28900 and then 1052.
  const auto toScreen = [&](int32_t x, int32_t y) {
    int32_t d = (x < 0 ? x + kMapWidth : x) - origin.x;
    if (d < -kHalfMapWidth) d += kMapWidth;
    return MapPoint{(d >> zoom) + view.left, ((y - origin.y) >> zoom) + view.top};
  };
  if (list.boxes.empty() || list.boxesMap != &map || list.boxesRecords != ProvinceArray ||
      list.boxesGeneration != list.generation) {
    const uint32_t* order = map.GetDrawingOrder();
    list.boxes.clear();
    // Entry 0 of the order is skipped. The boxes keep the drawing order, and so do the ids
    // filtered from them.
    for (uint32_t i = 1; i < kMapProvinceCount; ++i)
      if (const Province* province = GetProvince(order[i]))
        list.boxes.push_back({order[i], {province->bounding_box[0], province->bounding_box[1],
                                         province->bounding_box[2], province->bounding_box[3]}});
    list.boxesMap = &map;
    list.boxesRecords = ProvinceArray;
    list.boxesGeneration = list.generation;
  }
  list.ids.clear();
  for (const OnScreenBox& province : list.boxes) {
    const MapPoint a = toScreen(province.box[0], province.box[1]);
    if (a.x > key.screenWidth || a.y > key.screenHeight) continue;
    const MapPoint b = toScreen(province.box[2], province.box[3]);
    // A coarse test that may keep provinces out of sight: a box ending at (100, 900) stays,
    // because the left limit counts only together with the lower one.
    if ((b.x < 256 && b.y < 768) || b.y < 0) continue;
    list.ids.push_back(province.id);
  }
  list.key = key;
  list.valid = true;
  return list.ids;
}

// Pass 0 brings the ring up to date, 2 copies it out and draws markers, 4 draws the provinces, 3
// draws the overlay and closes the frame. Pass 0 measures the move from lastDrawnOrigin, which
// pass 3 stores; two scrolling passes 0 without a 3 between them would turn the ring twice.
int32_t Map::DrawPass(uint32_t pass) {
  ScrollBy(0, 0);
  const MapPoint origin = GetOrigin();
  switch (pass) {
    case 0: {
      int32_t dx = origin.x - lastDrawnOrigin.x;
      // Takes the short way round the seam: from 29900 to 60 is -29840, which becomes a move of
      // 112 instead of a jump.
      if (dx > kHalfMapWidth) dx -= kMapWidth;
      if (dx < -kHalfMapWidth) dx += kMapWidth;
      const int32_t dy = origin.y - lastDrawnOrigin.y;
      const int32_t vx = dx >> zoom, vy = dy >> zoom;
      if (!redraw && vx < kJumpPixels && vx > -kJumpPixels && vy < kJumpPixels && vy > -kJumpPixels) {
        if (dx || dy) {
          // Relative to the view's corner, not the screen's; ScrollView then trims it.
          dirtyRect = {0, 0, viewRect.right - viewRect.left, viewRect.bottom - viewRect.top};
          ScrollView(vx, vy);
        }
      } else {
        // The ring offset may stay as it is, since each tile is rendered at its place relative to
        // it.
        if (tileDirty) std::memset(tileDirty, 1, static_cast<size_t>(tileColumns * tileRows));
        dirtyRect = {};
        RenderTiles(origin.x, origin.y);
      }
      break;
    }
    case 2: {
      CImage* back = Display::backBuffer;
      if (viewBuffer && viewBuffer->surface && back && back->surface && back->bytesPerPixel == 2) {
        const int32_t w = viewBuffer->width, h = viewBuffer->height;
        const int32_t left = viewRect.left, top = viewRect.top;
        const int32_t rows = h < back->height - top ? h : back->height - top;
        const int32_t columns = w < back->width - left ? w : back->width - left;
        // A row is copied in two pieces where the ring wraps: with w = columns = 1024 and ring.x =
        // 96, first 928 pixels from 96 on, then 96 from the row's start.
        const int32_t first = columns < w - ring.x ? columns : w - ring.x;
        for (int32_t j = 0; j < rows; ++j) {
          const auto* from = reinterpret_cast<const uint16_t*>(viewBuffer->surface + Mod(ring.y + j, h) * viewBuffer->pitch);
          auto* to = reinterpret_cast<uint16_t*>(back->surface + (top + j) * back->pitch) + left;
          std::memcpy(to, from + ring.x, 2 * static_cast<size_t>(first));
          if (columns > first) std::memcpy(to + first, from, 2 * static_cast<size_t>(columns - first));
        }
      }
      // After the copy, which would otherwise paint over the markers.
      for (const uint32_t id : ProvincesOnScreen(*this))
        if (Province* p = GetProvince(id)) p->DrawMarkers(back, &dirtyRect);
      break;
    }
    case 4:
      for (const uint32_t id : ProvincesOnScreen(*this))
        if (Province* p = GetProvince(id)) p->Draw(0);
      break;
    case 3:
      lastDrawnOrigin = origin;
      redraw = 0;
      lastDrawnSelection = selectedProvince;
      DrawOverlay();
      break;
    default:
      break;
  }
  return 0;
}

void Map::DrawOverlay() {
  if (!minimap) return;
  minimap->Draw(3);
  if (dayMarker) {
    // Night runs west with the hour; the band climbs toward midsummer.
    static constexpr int32_t kMonthOffset[12] = {20, 14, 8, 2, -4, -10, -10, -4, 2, 8, 14, 20};
    const GameDate date = GetGameDate();
    const int32_t width = minimap->GetWidth();
    // The division is whole: a minimap 250 wide moves 10 pixels an hour, so hour 6 gives -60.
    const int32_t x = -(width / 24) * std::clamp<int32_t>(date.hour, 0, 23);
    const int32_t y = kMonthOffset[std::clamp<int32_t>(date.month, 0, 11)];
    dayMarker->SetPosition(kMinimapX + x, kMinimapY - 25 + y);
    // The marker slides beyond the minimap's edges; the clip keeps it from painting over what lies
    // around.
    dayMarker->SetClipRect(kMinimapX, kMinimapY, kMinimapX + width - 4, kMinimapY + minimap->GetHeight());
    dayMarker->Draw(0);
  }
  // Drawn last so that the view frame lies above the day marker.
  minimap->DrawViewRect(centre.x, centre.y, zoom, viewRect);
  lastMinimapCentre = centre;
}
