/*
 * Resets console switches by assigning defaults, so switches added later reset too.
 */
#include "events/ConsoleSwitches.h"

ConsoleSwitchSet ConsoleSwitches;

void ConsoleSwitchSet::ResetForGame() {
  const uint8_t ids = showIds, coordinates = showCoordinates;
  *this = ConsoleSwitchSet{};
  showIds = ids;
  showCoordinates = coordinates;
}
