#pragma once
// Small shared pieces of the country's evaluations and automation.
#include <cmath>
#include <cstdint>

#include "core/List.h"
#include "events/SessionState.h"

class Country;

namespace country_eval {

// Calls fn on every live element of a list, in order.
template <class T, class Fn>
void ForEachLive(const List<T>& list, Fn&& fn) {
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) fn(n->value);
}

// Round half away from zero, as the evaluations round.
inline int32_t RoundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }
// To the nearest, halves to even (the processor's default rounding), as the planners round.
inline int32_t RoundHalfToEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
inline int32_t Clamp100(double v) {
  const int32_t r = RoundToInt(v);
  return r < 0 ? 0 : r > 100 ? 100 : r;
}

// Controller kind 0: run by the computer.
bool IsComputerKind(uint32_t index);
// The accept-all switch is on and the proposer is led by a human.
bool FoldsTo(const Country* proposer);
// Days between two dates at 30 per month and 12 months per year, hours ignored.
int32_t DaysBetween(const GameDate& from, const GameDate& to);

}  // namespace country_eval
