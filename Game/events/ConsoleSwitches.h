#pragma once
// The console's rule switches for the local player. They exist from program start so that
// every reader may test them before a console exists; only the console's commands set them.
#include <cstdint>

struct ConsoleSwitchSet {
  uint8_t noFog = 0;            // every province and unit counts as seen
  uint8_t fullControl = 0;      // the units of every country may be selected and commanded
  uint8_t noLimit = 0;          // set only; nothing reads it for an effect
  uint8_t noRevolts = 0;        // no rebels rise
  uint8_t noWar = 0;            // flipped only; nothing reads it for an effect
  uint8_t freedom = 0;          // a domestic policy may change at any time
  uint8_t viewTech = 0;         // the province window shows a foreign controller's research
  uint8_t handsOff = 0;         // windows never pause a single-player game by themselves
  uint8_t acceptAll = 0;        // computers accept every offer and demand of a human
  uint8_t showIds = 0;          // the map shows the number of the province under the mouse
  uint8_t showCoordinates = 0;  // the map shows the mouse's screen and map coordinates

  // A game loaded or started: every switch off but the two display ones.
  void ResetForGame();
};

extern ConsoleSwitchSet ConsoleSwitches;
