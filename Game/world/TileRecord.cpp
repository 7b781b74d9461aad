/*
 * Packs a map tile of 32 by 32 cells into bytes and back. A record holds a list of codes, the
 * split bits of a quadtree, one list position per leaf and one six-bit light per leaf, each
 * section starting on a whole byte. The functions that walk the tree share one order, parent
 * before children, and that order alone ties a leaf to its position and light. EncodeTile and
 * DecodeTile convert, CheckTile makes the decoder's tests without storing anything, and
 * FillTilePositions paints the leaves into a block.
 */
#include "world/TileRecord.h"

#include <algorithm>
#include <bit>

namespace {

// The widths 1, 2, 4 and 8 divide a byte, so a position never straddles two bytes: 3 entries take
// 2 bits, 5 take 4 and 17 take 8. A single entry needs no bits at all. Past 256 entries the width
// stays 8, so leaves can name only the first 256.
int32_t IndexBits(size_t n) {
  if (n <= 1) return 0;
  if (n == 2) return 1;
  if (n <= 4) return 2;
  if (n <= 16) return 4;
  return 8;
}

bool IsBoundaryCode(uint16_t v) { return v > kLastProvinceCode; }
// Undoes the + 4 of MakeBoundaryCode; stored values 0 to 3 come out negative, which the callers
// refuse.
int32_t OwnerPosition(uint16_t v) { return ((v >> 8) & 63) - 4; }

// Leaves under the tree's bits from *next on, node of the given level; -1 when the bits run out.
int64_t CountLeaves(const std::vector<uint8_t>& splits, size_t* next, int32_t level) {
  if (*next >= splits.size()) return -1;
  if (!splits[(*next)++]) return 1;
  // Level 1 is a square of 2 by 2 cells, so the four parts of its split are single cells with no
  // bits of their own.
  if (level == 1) return 4;
  int64_t total = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t n = CountLeaves(splits, next, level - 1);
    if (n < 0) return -1;
    total += n;
  }
  return total;
}

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size, size_t start) : data(data), size(size), byte(start) {}
  // -1 past the data.
  int Next() {
    if (byte >= size) return -1;
    const int bit = (data[byte] >> shift) & 1;
    // Bits are taken from the lowest of each byte upward, matching the packing in EncodeTile.
    if (++shift == 8) shift = 0, ++byte;
    return bit;
  }
  // A partly read byte counts as used, because the next section starts on a fresh one.
  size_t EndByte() const { return shift ? byte + 1 : byte; }
  size_t bitsRead = 0;

 private:
  const uint8_t* data;
  size_t size;
  size_t byte;
  int shift = 0;
};

// Starting at level 5, the depth bounds the tree to 1 + 4 + 16 + 64 + 256 = 341 bits. When the
// data ends early, the bits read so far stay in out.
bool ReadTree(BitReader& in, int32_t level, TileLeaves* out, size_t* leaves) {
  const int bit = in.Next();
  if (bit < 0) return false;
  out->splits.push_back(static_cast<uint8_t>(bit));
  if (!bit) return ++*leaves, true;
  if (level == 1) return *leaves += 4, true;
  for (int i = 0; i < 4; ++i)
    if (!ReadTree(in, level - 1, out, leaves)) return false;
  return true;
}

// Reads splits and indices without bounds checks, so the tile must have passed EncodeTile's or
// DecodeTile's tests. bit and leaf run on through the recursion.
void Fill(const TileLeaves& tile, size_t* bit, size_t* leaf, int32_t level, int32_t x, int32_t y, uint8_t* block,
          int32_t stride) {
  const bool split = tile.splits[(*bit)++];
  if (!split) {
    const uint8_t v = tile.indices[(*leaf)++];
    // An unsplit node covers its whole square, 8 by 8 cells at level 3.
    const int32_t side = 1 << level;
    for (int32_t r = 0; r < side; ++r)
      for (int32_t c = 0; c < side; ++c) block[(y + r) * stride + x + c] = v;
    return;
  }
  const int32_t h = 1 << (level - 1);
  if (level == 1) {
    // The quarters come with row y + 1 before row y, and right before left; the recursion below
    // keeps the same order.
    block[(y + 1) * stride + x + 1] = tile.indices[(*leaf)++];
    block[(y + 1) * stride + x] = tile.indices[(*leaf)++];
    block[y * stride + x + 1] = tile.indices[(*leaf)++];
    block[y * stride + x] = tile.indices[(*leaf)++];
    return;
  }
  Fill(tile, bit, leaf, level - 1, x + h, y + h, block, stride);
  Fill(tile, bit, leaf, level - 1, x, y + h, block, stride);
  Fill(tile, bit, leaf, level - 1, x + h, y, block, stride);
  Fill(tile, bit, leaf, level - 1, x, y, block, stride);
}

}  // namespace

uint16_t MakeBoundaryCode(int32_t ownerPosition, int32_t neighbourIndex, int32_t shade) {
  // Owner 2, neighbour 3 and shade 1 give 0x607 plus the mark. The owner position is not masked:
  // above 59 the + 4 would no longer fit the six bits that OwnerPosition reads.
  return static_cast<uint16_t>(kBoundaryCodeMark | (ownerPosition + 4) << 8 | (neighbourIndex & 15) << 1 | (shade & 1));
}

bool EncodeTile(const TileLeaves& tile, std::vector<uint8_t>* out) {
  const size_t n = tile.list.size();
  if (n == 0 || n > kMaxTileList) return false;
  for (uint16_t v : tile.list) {
    // The top bit must be free, since it marks the end of the list in the record.
    if (v > 0x7FFF) return false;
    if (IsBoundaryCode(v) && (OwnerPosition(v) < 0 || OwnerPosition(v) >= static_cast<int32_t>(n))) return false;
  }
  size_t next = 0;
  const int64_t leaves = CountLeaves(tile.splits, &next, 5);
  // The splits must describe exactly one tree with nothing left over, and its leaves must match
  // both value lists.
  if (leaves < 0 || next != tile.splits.size() || static_cast<size_t>(leaves) != tile.indices.size() ||
      tile.lights.size() != tile.indices.size())
    return false;
  const int32_t width = IndexBits(n);
  for (uint8_t i : tile.indices)
    if (i >= n) return false;
  for (uint8_t l : tile.lights)
    if (l > 63) return false;
  // The output is untouched until here, so a refused tile leaves its old contents.
  out->clear();
  for (size_t i = 0; i < n; ++i) {
    out->push_back(static_cast<uint8_t>(tile.list[i] & 0xFF));
    // Low byte first, with 0x80 on the last entry: the list 5, 0x123 becomes 05 00 23 81.
    out->push_back(static_cast<uint8_t>((tile.list[i] >> 8) | (i + 1 == n ? 0x80 : 0)));
  }
  auto pack = [&](const std::vector<uint8_t>& values, int32_t bits) {
    const size_t start = out->size();
    // The size is rounded up to whole bytes, so five values of 2 bits take 2 bytes with zero
    // padding.
    out->resize(start + (values.size() * bits + 7) / 8, 0);
    for (size_t i = 0; i < values.size(); ++i)
      for (int32_t b = 0; b < bits; ++b)
        if ((values[i] >> b) & 1) (*out)[start + (i * bits + b) / 8] |= static_cast<uint8_t>(1 << ((i * bits + b) % 8));
  };
  pack(tile.splits, 1);
  pack(tile.indices, width);
  // Four lights share three bytes, and an incomplete group still takes three: lights 1 and 2 alone
  // give 81 00 00.
  for (size_t i = 0; i < tile.lights.size(); i += 4) {
    uint32_t group = 0;
    for (size_t j = 0; j < 4 && i + j < tile.lights.size(); ++j) group |= static_cast<uint32_t>(tile.lights[i + j]) << (6 * j);
    for (int b = 0; b < 3; ++b) out->push_back(static_cast<uint8_t>(group >> (8 * b)));
  }
  return true;
}

// On failure out keeps whatever was read up to that point, and fault, if given, points to a
// constant text. On success fault is not written.
bool DecodeTile(const uint8_t* data, size_t size, size_t offset, TileLeaves* out, const char** fault) {
  auto fail = [&](const char* why) {
    if (fault) *fault = why;
    return false;
  };
  out->list.clear();
  out->splits.clear();
  out->indices.clear();
  out->lights.clear();
  if (offset >= size) return fail("tile offset outside the data");
  size_t at = offset;
  for (;;) {
    if (at + 2 > size) return fail("province list runs past the data");
    if (out->list.size() == kMaxTileList) return fail("province list longer than 512");
    const uint8_t low = data[at], high = data[at + 1];
    at += 2;
    out->list.push_back(static_cast<uint16_t>(low | (high & 0x7F) << 8));
    if (high & 0x80) break;
  }
  const size_t n = out->list.size();
  for (uint16_t v : out->list)
    if (IsBoundaryCode(v) && (OwnerPosition(v) < 0 || OwnerPosition(v) >= static_cast<int32_t>(n)))
      return fail("boundary owner outside the list");
  BitReader tree(data, size, at);
  size_t leaves = 0;
  if (!ReadTree(tree, 5, out, &leaves)) return fail("quadtree runs past the data");
  if (leaves > kMaxTileLeaves) return fail("more than 1024 leaves");
  at = tree.EndByte();
  const int32_t width = IndexBits(n);
  const size_t indexBytes = (leaves * width + 7) / 8;
  // at cannot exceed size here, because the tree's last bit came from inside the data, so the
  // unsigned subtraction does not wrap.
  if (indexBytes > size - at) return fail("leaf indices run past the data");
  out->indices.resize(leaves, 0);
  // With a one-entry list the width is 0 and the indices keep the 0 from resize.
  for (size_t i = 0; i < leaves && width; ++i) {
    const size_t bit = i * width;
    const uint8_t v = static_cast<uint8_t>((data[at + bit / 8] >> (bit % 8)) & ((1 << width) - 1));
    if (v >= n) return fail("leaf index outside the list");
    out->indices[i] = v;
  }
  at += indexBytes;
  const size_t lightBytes = (leaves + 3) / 4 * 3;
  if (lightBytes > size - at) return fail("leaf lights run past the data");
  out->lights.resize(leaves);
  for (size_t i = 0; i < leaves; ++i) {
    const uint8_t* g = data + at + i / 4 * 3;
    const uint32_t group = g[0] | g[1] << 8 | g[2] << 16;
    out->lights[i] = static_cast<uint8_t>((group >> (6 * (i % 4))) & 63);
  }
  return true;
}

bool CheckTile(const uint8_t* data, size_t size, size_t offset) {
  if (offset >= size) return false;
  // The list: up to its last entry, every boundary owner inside it.
  size_t at = offset, n = 0;
  for (;;) {
    if (at + 2 > size || n == kMaxTileList) return false;
    const uint8_t high = data[at + 1];
    at += 2, ++n;
    if (high & 0x80) break;
  }
  // A second pass is needed because the owners are tested against the list's length, known only at
  // its end mark.
  for (size_t i = offset; i < at; i += 2) {
    const uint16_t v = static_cast<uint16_t>(data[i] | (data[i + 1] & 0x7F) << 8);
    if (IsBoundaryCode(v) && (OwnerPosition(v) < 0 || OwnerPosition(v) >= static_cast<int32_t>(n))) return false;
  }
  // The tree in reading order, its bits taken a word at a time: per depth the nodes still to
  // read among their siblings; a run of 0 bits is that many leaves at once.
  uint64_t bits = 0;
  int32_t avail = 0;
  size_t next = at, used = 0, leaves = 0;
  int32_t depth = 0;
  // left holds the unread siblings per depth. Depth 0 is the root, and depth 4 holds the level 1
  // nodes.
  int32_t left[5] = {1, 0, 0, 0, 0};
  while (depth >= 0) {
    if (!left[depth]) {
      --depth;
      continue;
    }
    if (avail < (depth == 4 ? left[4] : 1)) {
      while (avail <= 56 && next < size) bits |= uint64_t{data[next++]} << avail, avail += 8;
      // The refill stops short only when the data is used up, so too few bits here means a cut-off
      // tree.
      if (avail < (depth == 4 ? left[4] : 1)) return false;
    }
    if (depth == 4) {
      // The deepest nodes read have no bits below them: the siblings left are read at once, each
      // split four leaves.
      const int32_t n = left[4];
      const int32_t splits = std::popcount(bits & ((uint64_t{1} << n) - 1));
      bits >>= n, avail -= n, used += n;
      // Each node is one leaf and a split adds three more: four nodes with two splits make 4 + 6 =
      // 10.
      leaves += n + 3 * splits, left[4] = 0;
      continue;
    }
    if (!(bits & 1)) {
      // The run is capped by avail, since the zeros above it are not data, and by the siblings,
      // since later zeros belong to other nodes.
      const int32_t run = std::min({std::countr_zero(bits), avail, left[depth]});
      bits >>= run, avail -= run, used += run;
      leaves += run, left[depth] -= run;
      continue;
    }
    bits >>= 1, --avail, ++used;
    // The node is counted off before descending, so the walk resumes with its remaining siblings.
    --left[depth];
    left[++depth] = 4;
  }
  if (leaves > kMaxTileLeaves) return false;
  at += (used + 7) / 8;
  const int32_t width = IndexBits(n);
  const size_t indexBytes = (leaves * width + 7) / 8;
  if (indexBytes > size - at) return false;
  // Positions of that width can only leave the list when it is shorter than they reach.
  const uint8_t* p = data + at;
  // A full list of 256, 16, 4 or 2 entries needs no scan, as its width cannot express a larger
  // position.
  if (width == 8 && n < 256) {
    uint8_t most = 0;
    for (size_t i = 0; i < leaves; ++i) most = std::max(most, p[i]);
    if (most >= n) return false;
  } else if (width == 4 && n < 16) {
    uint8_t most = 0;
    for (size_t i = 0; i < leaves / 2; ++i) most = std::max({most, static_cast<uint8_t>(p[i] & 15), static_cast<uint8_t>(p[i] >> 4)});
    // With an odd number of leaves the last byte's high half is padding and is not tested.
    if (leaves % 2) most = std::max(most, static_cast<uint8_t>(p[leaves / 2] & 15));
    if (most >= n) return false;
  } else if (width == 2 && n == 3) {
    // A position of 3 has both its bits set.
    uint8_t threes = 0;
    // The low bit of a pair survives only when both its bits are set: 0x36 & 0x1B is 0x12, and
    // 0x55 picks out 0x10, the third pair.
    for (size_t i = 0; i < leaves / 4; ++i) threes |= p[i] & (p[i] >> 1);
    // The mask leaves out the padding pairs of the last byte; five leaves keep only its lowest two
    // bits.
    if (leaves % 4) threes |= p[leaves / 4] & (p[leaves / 4] >> 1) & ((1 << (2 * (leaves % 4))) - 1);
    if (threes & 0x55) return false;
  }
  at += indexBytes;
  return (leaves + 3) / 4 * 3 <= size - at;
}

// Writes list positions, not the codes themselves, over 32 rows of 32 cells spaced stride apart;
// the block must have room for them.
void FillTilePositions(const TileLeaves& tile, uint8_t* block, int32_t stride) {
  size_t bit = 0, leaf = 0;
  Fill(tile, &bit, &leaf, 5, 0, 0, block, stride);
}
