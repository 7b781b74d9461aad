#pragma once
// The lobby client's mirror of its channel: the users present and the games they opened.
// Every operation answers with the lobby protocol's result codes; the caller holds lock.
#include <cstdint>
#include <map>
#include <string>

#include "net/LobbyGame.h"
#include "net/LobbyThreads.h"
#include "net/LobbyUser.h"

namespace lobby {

enum Result : int32_t {
  kSuccess = 0, kNameExists = 1, kLimitReached = 2, kNoGame = 3, kNoPlayers = 4, kUserIsHost = 5,
  kAlreadyInGame = 7, kNotAPlayer = 8, kNotTheHost = 9, kUserNameTaken = 12, kNoUser = 14,
};

}  // namespace lobby

class GameProvider {
 public:
  GameProvider() = default;
  // Deletes the users it owns.
  virtual ~GameProvider();
  GameProvider(const GameProvider&) = delete;
  GameProvider& operator=(const GameProvider&) = delete;

  // A user id already present keeps its record (0); a name that is present gives 12.
  int32_t AddUser(const std::string& address, const std::string& name, uint32_t userId);
  LobbyUser* FindUser(uint32_t userId) const;
  // Takes the user out of every game's players, then out of users, and deletes it.
  bool RemoveUser(LobbyUser* user);
  int32_t AddGame(LobbyUser* host, const std::string& name, const std::string& description, uint32_t maxPlayers,
                  const std::string& thirdText, uint32_t gameId);
  int32_t JoinGame(uint32_t gameId, LobbyUser* user);
  int32_t LeaveGame(LobbyUser* user);
  int32_t CloseGame(LobbyUser* user);

  std::map<uint32_t, LobbyGame> games;  // by gameId
  uint32_t gameLimit = 0;               // 0: no limit
  Mutex lock{"Gameprovider mutex"};
  UserSet users;  // owned

 private:
  bool IsUser(const LobbyUser* user) const { return user && users.Find(user->userId) == user; }
};
