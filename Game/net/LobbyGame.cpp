/*
 * Judges from a game's description whether it carries a password.
 */
#include "net/LobbyGame.h"

bool LobbyGame::HasPassword() const {
  size_t at = description.find("P:");
  // In "N:1 P:ab", "P:" is at 4, below 8 - 3; with one letter, 4 < 4 fails. The size test also
  // keeps size() - 3 from wrapping.
  return description.size() >= 5 && at != std::string::npos && at < description.size() - 3;
}
