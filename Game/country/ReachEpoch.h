#pragma once
// Moves on with every change of a country's reach factors (Country::per_country_factor) and of
// the country table: a trade agreement's efficiency, worked out from the two countries' factors,
// stays right while the epoch is the one it was worked out at. Whoever writes a factor or an
// entry of the table calls NoteReachChanged().
#include <cstdint>

namespace reach_epoch_detail {
inline uint32_t epoch = 1;
}  // namespace reach_epoch_detail

// Never 0, which marks an answer never worked out.
inline uint32_t GetReachEpoch() { return reach_epoch_detail::epoch; }
inline void NoteReachChanged() {
  if (++reach_epoch_detail::epoch == 0) reach_epoch_detail::epoch = 1;
}
