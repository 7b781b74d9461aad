#pragma once
// What every agent shares besides its CAIAgent operations: the random spacing of ticks.

// A delay in whatever unit the caller schedules in, drawn from the authority's generator and
// shortened by the aggressiveness of the user settings (0..4): b + r mod s, where b and s are
// base and span less a tenth of them per level, each at least 1.
int AIRandomDelay(int base, int span);
