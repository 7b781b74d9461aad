/*
 * Supplies the fixed key and text pairs for save notices, order confirmations and end-of-game
 * screens.
 */
#include "PlayerEventTexts.h"

namespace sample {

// None of the texts has a placeholder. DWAREYOUSURE1 and DWAREYOUSURE2 are two halves of one
// question, so they have to be reworded together. Each of the three sides has both a VICTORY and a
// TOTAL text.
std::vector<std::pair<std::string, std::string>> PlayerEventTexts() {
  return {
      {"AUTOSAVE", "AUTOSAVING..."},
      {"NORMALSAVE", "GAME SAVED"},
      {"CONFIRMDISBAND", "The division will be disbanded and its men sent home."},
      {"CONFIRMLOADPARA", "The paratroopers will board the transport planes here."},
      {"DWMLORD", "Sir!"},
      {"DWAREYOUSURE1", "Are you sure"},
      {"DWAREYOUSURE2", "you want to give this order?"},
      {"GAME_END_QUIT", "The game has ended."},
      {"GAME_END_ELIMINATED", "Our nation has been eliminated."},
      {"GAME_END_AXIS_VICTORY", "The Axis has won the war."},
      {"GAME_END_AXIS_TOTAL", "The Axis has won a total victory."},
      {"GAME_END_ALLIES_VICTORY", "The Allies have won the war."},
      {"GAME_END_ALLIES_TOTAL", "The Allies have won a total victory."},
      {"GAME_END_COMMIES_VICTORY", "The Comintern has won the war."},
      {"GAME_END_COMMIES_TOTAL", "The Comintern has won a total victory."},
  };
}

}  // namespace sample
