#include "ai/plans/GarrisonSketch.h"

#include <vector>

namespace garrison::detail {

namespace {

std::vector<ProvinceSketch>& Table() {
  static std::vector<ProvinceSketch> table;
  return table;
}

}  // namespace

ProvinceSketch* sketches = nullptr;
const Province* sketchBase = nullptr;
uint32_t sketchCount = 0;

const ProvinceSketch& TakeSketch(const Province* province) {
  static ProvinceSketch outside;
  std::vector<ProvinceSketch>& table = Table();
  // A new array of records (a new map) starts a new table.
  if (ProvinceArray != sketchBase || ProvinceArraySize != sketchCount) {
    table.assign(ProvinceArray ? ProvinceArraySize : 0, ProvinceSketch{});
    sketches = table.data();
    sketchBase = ProvinceArray;
    sketchCount = ProvinceArray ? ProvinceArraySize : 0;
  }
  const auto offset = reinterpret_cast<uintptr_t>(province) - reinterpret_cast<uintptr_t>(ProvinceArray);
  const size_t index = offset / sizeof(Province);
  // Ids above the 16 bits of an entry are never met on the game's maps; such a map is walked
  // through its records.
  if (!ProvinceArray || index >= sketchCount || offset % sizeof(Province) != 0 || sketchCount > 0xFFFFu) {
    outside = ProvinceSketch{};
    return outside;
  }
  ProvinceSketch& s = table[index];
  s = ProvinceSketch{};
  s.epoch = Province::GetBorderEpoch();
  s.id = static_cast<uint16_t>(province->GetId());
  s.complete = province->GetId() == index ? 1 : 0;
  s.battles = province->beaches > 0 ? 1u : 0u;
  if (province->neighbours)
    for (int32_t i = 0; i < province->neighbour_count && s.complete; ++i) {
      const NeighbourEntry& entry = province->neighbours[i];
      if (entry.kind == kNeighbourImpassable || !GetProvince(static_cast<uint32_t>(entry.id))) continue;
      if (s.count == ProvinceSketch::kMaxNeighbours) {
        s.complete = 0;
        s.count = 0;
        break;
      }
      s.neighbours[s.count++] = static_cast<uint16_t>(entry.id);
    }
  return s;
}

}  // namespace garrison::detail
