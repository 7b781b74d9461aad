#pragma once
// The tile record of the tile levels (map\lightmap1..4.tbl): a province list, a quadtree of
// uniform blocks, one list position and one 6-bit light per block. The locator decodes it;
// the level builder encodes it.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kTilePixels = 32;
inline constexpr size_t kMaxTileList = 512;
inline constexpr size_t kMaxTileLeaves = 1024;
// No record is longer: 512 list entries, the tree's bits, 1024 positions of at most 8 bits
// and 1024 lights come to under 3000 bytes.
inline constexpr size_t kMaxTileRecordBytes = 4096;
// List values above this are boundary codes.
inline constexpr uint16_t kLastProvinceCode = 2608;
// Set on every boundary code the builder writes so that it is always above the ids; the
// decoders read only bits 8-13, 1-4 and 0.
inline constexpr uint16_t kBoundaryCodeMark = 0x4000;
// List positions an owner may hold in a boundary code (bits 8-13 hold position + 4).
inline constexpr int32_t kMaxBoundaryOwnerPosition = 59;

// A tile as its parts: the raw list values, the tree's bits in reading order (1 splits),
// and per leaf in leaf order its list position and light.
struct TileLeaves {
  std::vector<uint16_t> list;
  std::vector<uint8_t> splits;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> lights;
  bool operator==(const TileLeaves&) const = default;
};

uint16_t MakeBoundaryCode(int32_t ownerPosition, int32_t neighbourIndex, int32_t shade);

// The record's bytes; false when the parts do not make a record (list of 0 or more than 512
// entries or values above 0x7FFF, a tree that does not match the leaves, positions outside
// the list or wider than 8 bits, lights above 63, owner positions outside the list).
bool EncodeTile(const TileLeaves& tile, std::vector<uint8_t>* out);

// Reads the record at offset of data[0..size) with every check of the load: the list, tree,
// indices and lights inside the data, at most 512 entries, owner positions inside the list,
// at most 1024 leaves, indices below the list length. False on the first fault, with a short
// reason in *fault when given; never reads outside the data.
bool DecodeTile(const uint8_t* data, size_t size, size_t offset, TileLeaves* out, const char** fault = nullptr);

// The same checks as DecodeTile without decoding: true exactly when DecodeTile would succeed.
// The load runs it over every record of a level, so it reads only what a check needs.
bool CheckTile(const uint8_t* data, size_t size, size_t offset);

// Writes every stored pixel's list position of a decoded tile into a 32 x 32 block of a
// buffer with the given row stride.
void FillTilePositions(const TileLeaves& tile, uint8_t* block, int32_t stride);
