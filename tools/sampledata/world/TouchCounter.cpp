#include "WorldInternal.h"

namespace sampleworld::detail {

TouchCounter::TouchCounter(const std::vector<uint16_t>& cells, const std::vector<uint8_t>& terrain)
    : cells_(cells), terrain_(terrain) {
  const size_t n = static_cast<size_t>(kDim) * kDim;
  touch_.assign(n, 0);
  river_.assign(n, 0);
  flag_.assign(n, 0);
  dirtyMark_.assign(n, 0);
  for (int cy = 0; cy < kCellsY; ++cy)
    for (int cx = 0; cx < kCellsX; ++cx) AddCell(cx, cy, 1);
  Settle();
}

void TouchCounter::Bump(int a, int b, int sign, bool river) {
  size_t k = static_cast<size_t>(a) * kDim + b;
  touch_[k] += sign;
  if (river) river_[k] += sign;
  // Both entries (a in b's list, b in a's list) may read this count.
  for (size_t key : {k, static_cast<size_t>(b) * kDim + a}) {
    if (!dirtyMark_[key]) {
      dirtyMark_[key] = 1;
      dirty_.push_back(static_cast<uint32_t>(key));
    }
  }
}

// One boundary pixel, looked at as the offline adjacency builder does: four pairs of pixels two
// apart on opposite sides; a river province on the far side also links the land 16 pixels beyond.
void TouchCounter::AddPixel(int x, int y, int sign) {
  const uint16_t* c = cells_.data();
  if (PixelId(c, x, y) != 0) return;
  static const int kPairs[4][6] = {
      {-2, 0, 2, 0, 16, 0}, {0, -2, 0, 2, 0, 16}, {2, 2, -2, -2, -16, -16}, {2, -2, -2, 2, -16, 16}};
  for (const auto& p : kPairs) {
    int a = PixelId(c, x + p[0], y + p[1]);
    int b = PixelId(c, x + p[2], y + p[3]);
    if (terrain_[b] == kRiver) {
      Bump(a, b, sign, false);
      int f = PixelId(c, x + p[4], y + p[5]);
      if (f != 0 && terrain_[f] != kOcean && terrain_[f] != kRiver) {
        Bump(a, f, sign, true);
        Bump(f, a, sign, true);
      }
    } else {
      Bump(a, b, sign, false);
      Bump(b, a, sign, false);
    }
  }
}

// The boundary pixels of a cell lie on its last column and last row.
void TouchCounter::AddCell(int cx, int cy, int sign) {
  int x0 = cx * kCellSize, y0 = cy * kCellSize;
  for (int ly = 0; ly < kCellSize; ++ly) AddPixel(x0 + kCellSize - 1, y0 + ly, sign);
  for (int lx = 0; lx < kCellSize - 1; ++lx) AddPixel(x0 + lx, y0 + kCellSize - 1, sign);
}

void TouchCounter::AddWindow(int cx, int cy, int radius, int sign) {
  for (int y = std::max(0, cy - radius); y <= std::min(kCellsY - 1, cy + radius); ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) AddCell(WrapX(x), y, sign);
}

bool TouchCounter::Compute(int p, int q) const {
  if (p < 1 || q < 1 || p >= kProvinceRecords || q >= kProvinceRecords || p == q) return false;
  if (terrain_[q] != kRiver) return Touch(q, p) >= 9;
  return Touch(p, q) >= 9;
}

long TouchCounter::Settle() {
  for (uint32_t key : dirty_) {
    dirtyMark_[key] = 0;
    int p = static_cast<int>(key / kDim), q = static_cast<int>(key % kDim);
    uint8_t now = Compute(p, q) ? 1 : 0;
    if (now != flag_[key]) {
      entries_ += now ? 1 : -1;
      flag_[key] = now;
    }
  }
  dirty_.clear();
  return entries_;
}

}  // namespace sampleworld::detail
