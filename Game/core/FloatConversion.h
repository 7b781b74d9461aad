#pragma once
// Conversions of the f32 numbers that scripts and payloads carry into i32, held to the i32
// range: a huge number in a file must not be undefined behaviour. NaN gives 0.
#include <cmath>
#include <cstdint>

// Toward zero.
inline int32_t TruncateToInt32(float v) {
  if (v != v) return 0;
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// To the nearest integer, ties to even (2.5 gives 2, 3.5 gives 4), whatever the rounding mode.
inline int32_t NearestToInt32(float v) {
  if (v != v) return 0;
  const float down = std::floor(v);
  const float half = v - down;
  if (half == 0.5f) return TruncateToInt32(std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f);
  return TruncateToInt32(half < 0.5f ? down : down + 1.0f);
}
