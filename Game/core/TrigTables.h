#pragma once
// The sine table behind RotatePoint: entry i is sin(i degrees) for i = 0..449, so the
// cosine of an angle a is entry a + 90.
#include <cstdint>

inline constexpr int kSineTableSize = 450;
extern float SineTable[kSineTableSize];

// Fills the table; called once at start-up before any rotation.
void InitTrigTables();

// Rotates (x, y) by whole degrees (any sign, taken modulo 360) and adds (dx, dy); the
// results are truncated toward zero.
void RotatePoint(int32_t& outX, int32_t& outY, int16_t x, int16_t y, int16_t degrees, int32_t dx, int32_t dy);
