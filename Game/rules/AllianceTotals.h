#pragma once
// The victory points of the three standing alliances, as the end of the game counts them.
#include <cstdint>

struct AllianceTotals {
  // Axis, Allies, Comintern.
  int32_t side[3] = {};
  // All points counted: every controlled province's, also one outside the three, and the
  // three alliances' members' own.
  int32_t total = 0;
};

// Provinces 1..2607 with points and a controller add to the controller's alliance; then each
// member's own points, the sum truncated after each addition. Without the scenario's
// globals: all zero.
AllianceTotals CountAllianceTotals();
