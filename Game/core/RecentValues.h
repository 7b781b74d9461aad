#pragma once
// The last N values of a daily figure, oldest first, in one block: a mean over them touches
// one or two cache lines instead of a node per day.
#include <cstdint>

template <uint32_t N>
class RecentValues {
 public:
  static_assert(N > 0);

  // Adds the newest value; beyond N values the oldest is dropped.
  void Add(float value) {
    values[next] = value;
    next = next + 1 == N ? 0 : next + 1;
    if (count < N) ++count;
  }
  uint32_t GetCount() const { return count; }
  // Every value from the oldest to the newest.
  template <class F>
  void ForEach(F&& f) const {
    uint32_t i = count < N ? 0 : next;
    for (uint32_t n = 0; n < count; ++n) {
      f(values[i]);
      i = i + 1 == N ? 0 : i + 1;
    }
  }
  // The mean, summed oldest first; 0 with no values.
  float Mean() const {
    float sum = 0.0f;
    ForEach([&](float v) { sum += v; });
    return count ? sum / static_cast<float>(count) : 0.0f;
  }

 private:
  float values[N] = {};
  uint32_t count = 0;
  uint32_t next = 0;  // where the next value goes
};
