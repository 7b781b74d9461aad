#pragma once
// A count raised whenever the game may have changed outside the frame's own tick: an event
// handled (every one but the per-frame tick), an animation stepping to another frame, a caret
// blinking, a fading marker. Work that depends only on the game and the date may be skipped
// when the count and the date are as they were at its last run; a screen whose own inputs
// and the count are unchanged may keep its picture.
#include <atomic>
#include <cstdint>

namespace change_count_detail {
inline std::atomic<uint32_t> count{0};
}  // namespace change_count_detail

inline uint32_t ChangeCount() { return change_count_detail::count.load(std::memory_order_relaxed); }
inline void MarkChanged() { change_count_detail::count.fetch_add(1, std::memory_order_relaxed); }
