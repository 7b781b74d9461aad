// The tile record's checks and decoder on arbitrary bytes: the quick check agrees with the decoder; a record that passes the load's
// checks must decode and fill without reading or writing outside its buffers, and encode back
// to a record that decodes to the same parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/TileRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the offset, as a level's offset table would.
  const size_t offset = data[0] % 8;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  TileLeaves tile;
  // The load's quick check refuses exactly what the decoder refuses.
  const bool decoded = DecodeTile(bytes.data(), bytes.size(), offset, &tile);
  if (CheckTile(bytes.data(), bytes.size(), offset) != decoded) std::abort();
  if (!decoded) return 0;
  uint8_t block[64 * 64];
  FillTilePositions(tile, block, 64);
  std::vector<uint8_t> again;
  TileLeaves back;
  if (!EncodeTile(tile, &again) || !DecodeTile(again.data(), again.size(), 0, &back) || !(back == tile)) std::abort();
  return 0;
}
