/*
 * Rotates integer points through a sine table filled once, so no sine is computed per point.
 */
#include "core/TrigTables.h"

#include <cmath>

float SineTable[kSineTableSize];

void InitTrigTables() {
  for (int i = 0; i < kSineTableSize; ++i) SineTable[i] = static_cast<float>(std::sin(i * 0.017453292519444445));
}

void RotatePoint(int32_t& outX, int32_t& outY, int16_t x, int16_t y, int16_t degrees, int32_t dx, int32_t dy) {
  // The remainder keeps the sign: -90 stays -90 and becomes 270 below.
  int a = degrees % 360;
  if (a < 0) a += 360;  // a negative angle must still index inside the table
  const double s = SineTable[a];
  // With a at most 359, the index ends at 449, the last entry.
  const double c = SineTable[a + 90];
  outX = static_cast<int32_t>(x * c - y * s + dx);
  outY = static_cast<int32_t>(x * s + y * c + dy);
}
