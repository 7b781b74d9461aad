/*
 * Returns a fixed table of battle-log phrases, in which short words for role, result and size
 * serve as the arguments of the longer sentence templates.
 */
#include "HistoryTexts.h"

namespace sample {

// Filled in the order noted below, HIST_LEADERLAND reads "Led a victorious attack at (place) with
// a division on (date) against (enemy)."
std::vector<std::pair<std::string, std::string>> HistoryTexts() {
  return {
      {"HIST_WINNING", "victorious"},
      {"HIST_LOSING", "lost"},
      {"HIST_FLOTTILA", "a flotilla"},
      {"HIST_SMALLFLEET", "a small fleet"},
      {"HIST_LARGEFLEET", "a large fleet"},
      {"HIST_DIVISION", "a division"},
      {"HIST_CORPS", "a corps"},
      {"HIST_ARMY", "an army"},
      {"HIST_ARMYG", "an army group"},
      {"HIST_LEAD", "Led"},
      {"HIST_PART", "Fought in"},
      {"HIST_ATTACK", "attack"},
      {"HIST_DEFENSE", "defence"},
      {"HIST_DATE", "on %s"},
      {"HIST_DATE2", "from %s to %s"},
      // role, result, place, size, date, enemy
      {"HIST_LEADERNAVAL", "%s a %s sea battle at %s with %s %s against %s."},
      // role, result, attack or defence, place, size, date, enemy
      {"HIST_LEADERLAND", "%s a %s %s at %s with %s %s against %s."},
      {"HIST_LOSTSHIP", "%s lost: "},
      {"HIST_WE", "We"},
      {"HIST_THEY", "They"},
  };
}

}  // namespace sample
