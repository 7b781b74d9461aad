#pragma once
// What the computer's land plans read of a province's place on the map, kept apart from its
// record: its id and its passable neighbours, in the record's order. Walking a province's
// neighbours through the record reads three or four of its cache lines and the array of
// entries; the garrison weighs every province of its country every day or two, and the fronts
// walk the same neighbours. The graph and the array change only as the border epoch moves on,
// so an entry is taken again when its epoch is not the current one.
#include <cstddef>
#include <cstdint>

#include "core/Prefetch.h"
#include "world/BattleEpoch.h"
#include "world/Province.h"
#include "world/RevoltEpoch.h"

namespace garrison {

// What the garrison weighs of a province beside its neighbours rides in the same entry, so that
// weighing a province reads one half line here: the entries are aligned to it.
struct alignas(32) ProvinceSketch {
  static constexpr int kMaxNeighbours = 8;
  uint32_t epoch = 0;  // the border epoch it was taken at; 0 for never
  uint16_t id = 0;
  uint8_t count = 0;
  // 0: the province has more passable neighbours than fit, or lies outside the array, and its
  // record is walked instead.
  uint8_t complete = 0;
  // Bit 0, whether it has beaches (they change only as the border epoch moves on); bit 1, whether
  // bit 2 tells if it is an island (its neighbours and the terrains move the border epoch on
  // too); bit 3, whether bits 4 to 11 tell, neighbour by neighbour, if it is land held by this
  // land province's controller (a land province's controller moves the epoch on too); the bits
  // above, the battle epoch at which it was last seen without battles, 0 for not known: while
  // that epoch lasts it has none. Kept for complete entries only.
  mutable uint32_t battles = 0;
  // The revolt risk epoch it was read at, above the risk in the low byte; 0 for not known.
  mutable uint32_t revolt = 0;
  uint16_t neighbours[kMaxNeighbours] = {};
};
static_assert(sizeof(ProvinceSketch) == 32);
inline constexpr uint32_t kLastFactsBattleEpoch = 0xfffffu;
inline constexpr uint32_t kSketchFactBits = 12;
inline constexpr uint32_t kLastFactsRevoltEpoch = 0xffffffu;

namespace detail {
extern ProvinceSketch* sketches;
extern const Province* sketchBase;
extern uint32_t sketchCount;
const ProvinceSketch& TakeSketch(const Province* province);
}  // namespace detail

namespace detail {
// The province's place in the entries, taken or not; none for a province outside the array.
inline ProvinceSketch* SlotOf(const Province* province) {
  const auto offset = reinterpret_cast<uintptr_t>(province) - reinterpret_cast<uintptr_t>(ProvinceArray);
  const size_t index = offset / sizeof(Province);
  if (ProvinceArray != sketchBase || index >= sketchCount || offset % sizeof(Province) != 0) return nullptr;
  return &sketches[index];
}
}  // namespace detail

// The province's entry, current for the present border epoch.
inline const ProvinceSketch& SketchOf(const Province* province) {
  if (const ProvinceSketch* s = detail::SlotOf(province); s && s->epoch == Province::GetBorderEpoch())
    return *s;
  return detail::TakeSketch(province);
}
// The same for a province whose place SlotOf gave a little earlier (none: it is found again).
inline const ProvinceSketch& SketchAt(const ProvinceSketch* slot, const Province* province) {
  if (slot && slot->epoch == Province::GetBorderEpoch()) return *slot;
  return SketchOf(province);
}

// The entry in the place when it is current and complete, else none; it is not taken here.
inline const ProvinceSketch* CurrentSketch(const ProvinceSketch* slot) {
  return slot && slot->epoch == Province::GetBorderEpoch() && slot->complete ? slot : nullptr;
}
inline const ProvinceSketch* CurrentSketch(const Province* province) {
  return CurrentSketch(detail::SlotOf(province));
}

// Which neighbours are known to be land held by the province's controller, bit i for neighbour i
// of the entry; none until noted, and never for an incomplete entry.
inline bool SameHoldersNoted(const ProvinceSketch& sketch) { return (sketch.battles & 8u) != 0; }
inline uint32_t SameHolders(const ProvinceSketch& sketch) {
  return sketch.complete && SameHoldersNoted(sketch) ? (sketch.battles >> 4) & 0xffu : 0u;
}
// Whether they all are.
inline bool KnownInterior(const ProvinceSketch& sketch) {
  return sketch.count > 0 && SameHolders(sketch) == (1u << sketch.count) - 1u;
}
// Notes them for a complete entry of a land province, as its record's neighbours stand in this
// border epoch.
inline void NoteSameHolders(const ProvinceSketch& sketch, const Province* province) {
  if (!sketch.complete) return;
  uint32_t same = 0;
  if (province->IsLand() && province->controller)
    for (int i = 0; i < sketch.count; ++i) {
      const Province& q = ProvinceArray[sketch.neighbours[i]];
      if (q.IsLand() && q.controller == province->controller) same |= 1u << i;
    }
  sketch.battles |= 8u | (same << 4);
}
// Prefetch hints for walks over many provinces, each a wait on memory otherwise. They read
// nothing that decides anything.
// The entry of a province:
inline void PrefetchSketch(const ProvinceSketch* slot) {
  if (slot) {
    __builtin_prefetch(slot);
    KeepHint(slot);
  }
}
inline void PrefetchSketch(const Province* province) { PrefetchSketch(detail::SlotOf(province)); }
// Its neighbours' controllers, for a province whose entry was asked for a little earlier; those
// whose bit is set in `known` are not read.
inline void PrefetchNeighbourControllers(const ProvinceSketch& sketch, uint32_t known = 0) {
  for (uint32_t left = ((1u << sketch.count) - 1u) & ~known; left; left &= left - 1u)
    __builtin_prefetch(&ProvinceArray[sketch.neighbours[__builtin_ctz(left)]].controller);
  KeepHint(&sketch);
}

// For a walk in order over items it leaves as they are, called as item i is taken: asks for the
// lines of the item four places ahead (first) and for what those lead to two places ahead
// (second), so that the walk does not wait on memory item after item. At i = 0 it also asks for
// those the walk starts with.
template <class Items, class First, class Second>
void PrefetchAhead(const Items& items, size_t i, First&& first, Second&& second) {
  constexpr size_t kFirstAhead = 4, kSecondAhead = 2;
  if (i == 0) {
    for (size_t k = 0; k < kFirstAhead && k < items.size(); ++k) first(items[k]);
    for (size_t k = 0; k < kSecondAhead && k < items.size(); ++k) second(items[k]);
  }
  if (i + kFirstAhead < items.size()) first(items[i + kFirstAhead]);
  if (i + kSecondAhead < items.size()) second(items[i + kSecondAhead]);
}

// Asks ahead for what weighing the province reads first: its entry here and the record's line
// with the controller.
inline void PrefetchForWeighing(const Province* province, const ProvinceSketch* slot) {
  __builtin_prefetch(&province->controller);
  KeepHint(province);
  PrefetchSketch(slot);
}
inline void PrefetchForWeighing(const Province* province) {
  PrefetchForWeighing(province, detail::SlotOf(province));
}

// The second step, for a province asked for a little earlier (its lines have come): what they
// lead to. Its neighbours' controllers and, with beaches, its area, which weighing reads; its
// infrastructure, which weighing and the area's count read; its units, counted when it has a
// need. An entry not current is left to be taken when weighed.
inline void PrefetchLeads(const Province* province, const ProvinceSketch* slot) {
  if (const ProvinceSketch* s = CurrentSketch(slot)) {
    // The controllers known to be the province's are not read.
    PrefetchNeighbourControllers(*s, SameHolders(*s));
    if (s->battles & 1u) __builtin_prefetch(&province->area_object);
  }
  __builtin_prefetch(&province->GetImprovement(kInfrastructure)->currentLevel);
  if (const UnitStack* units = const_cast<Province*>(province)->GetUnits()) __builtin_prefetch(units);
}
inline void PrefetchLeads(const Province* province) { PrefetchLeads(province, detail::SlotOf(province)); }

// For the province of a sketch just asked for: whether it has beaches, and whether it has no
// battle. The record is read only for an incomplete sketch, or for battles when the province
// is not known to be without any.
inline bool HasBeaches(const ProvinceSketch& sketch, const Province* province) {
  return sketch.complete ? (sketch.battles & 1u) != 0 : province->beaches > 0;
}
// The battle epoch as it stands is given.
inline bool WithoutBattles(const ProvinceSketch& sketch, const Province* province, uint32_t epoch) {
  if (!sketch.complete || epoch > kLastFactsBattleEpoch) return !province->combats;
  uint32_t& battles = sketch.battles;
  if ((battles >> kSketchFactBits) == epoch) return true;
  if (province->combats) return false;
  battles = (epoch << kSketchFactBits) | (battles & ((1u << kSketchFactBits) - 1));
  return true;
}
inline bool WithoutBattles(const ProvinceSketch& sketch, const Province* province) {
  return WithoutBattles(sketch, province, GetBattleEpoch());
}
// Whether the province is an island, walked in its record's neighbours once a border epoch.
inline bool IsIsland(const ProvinceSketch& sketch, const Province* province) {
  if (!sketch.complete) return province->IsIsland();
  uint32_t& facts = sketch.battles;
  if (facts & 2u) return (facts & 4u) != 0;
  const bool island = province->IsIsland();
  facts |= island ? 6u : 2u;
  return island;
}
// The province's revolt risk, read from its record once an epoch of the risks.
// The epoch of the risks as it stands is given.
inline int32_t RevoltRiskOf(const ProvinceSketch& sketch, const Province* province, uint32_t epoch) {
  if (!sketch.complete || epoch > kLastFactsRevoltEpoch) return province->revolt_risk;
  uint32_t& revolt = sketch.revolt;
  if ((revolt >> 8) == epoch) return static_cast<int32_t>(revolt & 0xffu);
  const int32_t risk = province->revolt_risk;
  if (risk >= 0 && risk <= 0xff) revolt = (epoch << 8) | static_cast<uint32_t>(risk);
  return risk;
}
inline int32_t RevoltRiskOf(const ProvinceSketch& sketch, const Province* province) {
  return RevoltRiskOf(sketch, province, GetRevoltRiskEpoch());
}

}  // namespace garrison
