// The tile decoders of the map drawing: the light edges of the neighbour tiles and the
// rendering of a tile's quadtree into pixels. Per pixel only fixed point and table lookups.
#include <cstring>

#include "world/Province.h"
#include "world/ProvinceLocator.h"

const TileLeaves& CurrentLocatorTile();

uint8_t ProvinceLocator::lightBuffer[64 * 64] = {};
uint8_t ProvinceLocator::indexBuffer[64 * 64] = {};
uint8_t ProvinceLocator::shadeBuffer[64 * 64] = {};

namespace {

constexpr int32_t kStride = 64;

struct Cursor {
  const TileLeaves& tile;
  size_t bit = 0;
  size_t leaf = 0;
};

// Passes over a node's bits and leaves.
void Skip(Cursor& at, int32_t level) {
  if (!at.tile.splits[at.bit++]) {
    ++at.leaf;
    return;
  }
  if (level == 1) {
    at.leaf += 4;
    return;
  }
  for (int i = 0; i < 4; ++i) Skip(at, level - 1);
}

// Writes n lights from `from` toward the value just past them, in 8.24, truncated.
void Fade(uint8_t* first, int32_t step, int32_t n, int32_t from) {
  const int32_t to = first[n * step];
  const int64_t delta = (static_cast<int64_t>(to - from) << 24) / n;
  int64_t v = static_cast<int64_t>(from) << 24;
  for (int32_t i = 0; i < n; ++i, v += delta) first[i * step] = static_cast<uint8_t>(v >> 24);
}

// Visits the nodes along the tile's left column (vertical) or top row and fades their lights
// into column 32 or row 32 of the light buffer.
void WalkEdge(Cursor& at, int32_t level, int32_t x, int32_t y, bool vertical) {
  if ((vertical && x != 0) || (!vertical && y != 0)) {
    Skip(at, level);
    return;
  }
  uint8_t* light = ProvinceLocator::lightBuffer;
  const int32_t n = 1 << level;
  auto put = [&](int32_t px, int32_t py, int32_t size, uint8_t value) {
    if (vertical) Fade(light + py * kStride + 32, kStride, size, value);
    else Fade(light + 32 * kStride + px, 1, size, value);
  };
  if (!at.tile.splits[at.bit++]) {
    put(x, y, n, at.tile.lights[at.leaf++]);
    return;
  }
  if (level == 1) {
    // Leaf order (x + 1, y + 1), (x, y + 1), (x + 1, y), (x, y).
    const uint8_t* l = &at.tile.lights[at.leaf];
    at.leaf += 4;
    if (vertical) {
      put(x, y + 1, 1, l[1]);
      put(x, y, 1, l[3]);
    } else {
      put(x + 1, y, 1, l[2]);
      put(x, y, 1, l[3]);
    }
    return;
  }
  const int32_t h = n >> 1;
  WalkEdge(at, level - 1, x + h, y + h, vertical);
  WalkEdge(at, level - 1, x, y + h, vertical);
  WalkEdge(at, level - 1, x + h, y, vertical);
  WalkEdge(at, level - 1, x, y, vertical);
}

// What a list position draws with: its ramp column, its level and shade, and the pixel of
// each light 0..63, worked out once per tile on the position's first leaf.
struct Ink {
  const uint16_t* column;
  int32_t colourLevel;
  uint8_t shade;
  uint16_t pixel[64];
};

struct Render {
  const TileLeaves& tile;
  const uint16_t* resolved;
  uint16_t* target;
  int32_t pitch;
  const uint16_t* ramp;
  size_t bit = 0;
  size_t leaf = 0;
  uint64_t inked[kMaxTileList / 64] = {};
};

Ink inks[kMaxTileList];

// Palette row of light minus level: 47 + d held to 4..127.
inline int32_t RampRow(int32_t d) {
  const int32_t row = 47 + d;
  return row < 4 ? 4 : (row > 127 ? 127 : row);
}

const Ink& InkOf(Render& r, uint8_t position) {
  Ink& ink = inks[position];
  uint64_t& word = r.inked[position >> 6];
  const uint64_t bit = uint64_t{1} << (position & 63);
  if (word & bit) return ink;
  word |= bit;
  const uint32_t id = r.resolved[position];
  const Province* p = id < ProvinceArraySize ? &ProvinceArray[id] : nullptr;
  ink.colourLevel = p ? p->colour_level : 15;
  const uint32_t colour = p ? (p->colour & 63) : 0;
  ink.column = r.ramp + colour;
  ink.shade = static_cast<uint8_t>(ink.colourLevel + (colour & 32));
  for (int32_t l = 0; l < 64; ++l) ink.pixel[l] = ink.column[RampRow(l - ink.colourLevel) * 64];
  return ink;
}

void RenderLeaf(Render& r, int32_t x, int32_t y, int32_t level) {
  const uint8_t position = r.tile.indices[r.leaf];
  const int32_t a = r.tile.lights[r.leaf++];
  const Ink& ink = InkOf(r, position);
  const uint8_t shade = ink.shade;
  uint8_t* light = ProvinceLocator::lightBuffer;
  uint8_t* shades = ProvinceLocator::shadeBuffer;
  if (level == 0) {
    r.target[y * r.pitch + x] = a < 64 ? ink.pixel[a] : ink.column[RampRow(a - ink.colourLevel) * 64];
    light[y * kStride + x] = static_cast<uint8_t>(a);
    shades[y * kStride + x] = shade;
    return;
  }
  const int32_t n = 1 << level;
  const int32_t b = light[y * kStride + x + n];
  const int32_t c = light[(y + n) * kStride + x];
  const int32_t d = light[(y + n) * kStride + x + n];
  // 16.16 fixed point; the shifts divide by n. Lights are below 64, so the products stay
  // well inside 32 bits and the rounded light indexes the ink's pixels.
  const int32_t levelFixed = ink.colourLevel << 16;
  const bool inRange = a < 64 && b < 64 && c < 64 && d < 64;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t left = (a << 16) + ((k * (c - a)) << 16 >> level);
    const int32_t right = (b << 16) + ((k * (d - b)) << 16 >> level);
    const int32_t span = right - left;
    uint16_t* row = r.target + (y + k) * r.pitch + x;
    std::memset(shades + (y + k) * kStride + x, shade, static_cast<size_t>(n));
    if (inRange) {
      int32_t step = span;
      for (int32_t j = 0; j < n; ++j, step += span) row[j] = ink.pixel[(left + (step >> level) + 0x8000) >> 16];
    } else {
      for (int32_t j = 0; j < n; ++j) {
        const int32_t lambda = left + static_cast<int32_t>((static_cast<int64_t>(j + 1) * span) >> level);
        row[j] = ink.column[RampRow((lambda - levelFixed + 0x8000) >> 16) * 64];
      }
    }
    light[(y + k) * kStride + x] = static_cast<uint8_t>((left + 0x8000) >> 16);
  }
  for (int32_t j = 1; j < n; ++j)
    light[y * kStride + x + j] = static_cast<uint8_t>(((a << 16) + ((j * (b - a)) << 16 >> level) + 0x8000) >> 16);
}

void RenderNode(Render& r, int32_t level, int32_t x, int32_t y) {
  if (!r.tile.splits[r.bit++]) {
    RenderLeaf(r, x, y, level);
    return;
  }
  if (level == 1) {
    RenderLeaf(r, x + 1, y + 1, 0);
    RenderLeaf(r, x, y + 1, 0);
    RenderLeaf(r, x + 1, y, 0);
    RenderLeaf(r, x, y, 0);
    return;
  }
  const int32_t h = 1 << (level - 1);
  RenderNode(r, level - 1, x + h, y + h);
  RenderNode(r, level - 1, x, y + h);
  RenderNode(r, level - 1, x + h, y);
  RenderNode(r, level - 1, x, y);
}

}  // namespace

void ProvinceLocator::DecodeCorner() {
  const TileLeaves& tile = CurrentLocatorTile();
  if (!tile.lights.empty()) lightBuffer[32 * kStride + 32] = tile.lights.back();
}

void ProvinceLocator::DecodeRightEdge() {
  Cursor at{CurrentLocatorTile()};
  if (!at.tile.splits.empty()) WalkEdge(at, 5, 0, 0, true);
}

void ProvinceLocator::DecodeBottomEdge() {
  Cursor at{CurrentLocatorTile()};
  if (!at.tile.splits.empty()) WalkEdge(at, 5, 0, 0, false);
}

void ProvinceLocator::FlattenNeighbours() {
  std::memset(lightBuffer, 6, sizeof lightBuffer);
  std::memset(indexBuffer, 0, sizeof indexBuffer);
}

void ProvinceLocator::RenderTile(uint16_t* target, int32_t pitch, const uint16_t* ramp) {
  Render r{CurrentLocatorTile(), resolved, target, pitch, ramp};
  if (!r.tile.splits.empty()) RenderNode(r, 5, 0, 0);
  // The next lookup decodes its own tile again.
  force = 1;
}
