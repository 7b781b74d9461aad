#pragma once
// An open game of a lobby channel: its texts, a copy of its host as it was when the game was
// made, its players and limits.
#include <cstdint>
#include <string>

#include "net/LobbyUser.h"

class LobbyGame {
 public:
  LobbyGame() = default;
  virtual ~LobbyGame() = default;
  LobbyGame(const LobbyGame&) = default;
  LobbyGame& operator=(const LobbyGame&) = default;

  // The hosting screen writes "N:<version> P:<password>": a password needs two characters.
  bool HasPassword() const;

  std::string name;
  std::string description;
  std::string thirdText;
  LobbyUser host;
  UserSet players;  // host included
  uint32_t maxPlayers = 0;  // 0: no limit
  uint32_t gameId = 0;
};
