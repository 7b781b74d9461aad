/*
 * Keeps the channel's users and games consistent with each other. A game's player set points at
 * records that belong to users, and a user's currentGame names the game it is in, 0 for none, so
 * hosting, joining, leaving and closing change both sides together. A user must be added before it
 * can host or join. No method here takes the lock.
 */
#include "net/GameProvider.h"

#include <memory>

GameProvider::~GameProvider() {
  // Games go first because their player sets point at the users deleted next.
  games.clear();
  for (const auto& [id, user] : users) delete user;
}

// The unique_ptr frees the record on each path where the set did not take it, such as a taken
// name.
int32_t GameProvider::AddUser(const std::string& address, const std::string& name, uint32_t userId) {
  auto user = std::make_unique<LobbyUser>(address, name, 0, userId);
  if (!users.Insert(user.get())) return lobby::kUserNameTaken;
  // Stored only when the id was new; otherwise the record is discarded.
  if (users.Find(userId) == user.get()) user.release();
  return lobby::kSuccess;
}

LobbyUser* GameProvider::FindUser(uint32_t userId) const { return users.Find(userId); }

bool GameProvider::RemoveUser(LobbyUser* user) {
  if (!user) return false;
  // No player set may keep pointing at the deleted record.
  for (auto& [id, game] : games)
    if (game.players.Find(user->userId) == user) game.players.Erase(user);
  // A pointer that is not the stored record is neither erased nor deleted.
  bool erased = IsUser(user) && users.Erase(user);
  if (erased) delete user;
  return erased;
}

// Refusals come before the first change, so a failed call leaves host and games as they were.
int32_t GameProvider::AddGame(LobbyUser* host, const std::string& name, const std::string& description,
                              uint32_t maxPlayers, const std::string& thirdText, uint32_t gameId) {
  if (!IsUser(host)) return lobby::kNoUser;
  // Id 0 is "in no game": a host recorded with it could host a second game.
  if (gameId == 0) return lobby::kNoGame;
  if (gameLimit != 0 && games.size() >= gameLimit) return lobby::kLimitReached;
  if (host->currentGame != 0) return lobby::kAlreadyInGame;
  for (const auto& [id, game] : games)
    if (game.name == name) return lobby::kNameExists;
  LobbyGame game;
  game.gameId = gameId;
  game.name = name;
  game.description = description;
  game.maxPlayers = maxPlayers;
  game.thirdText = thirdText;
  host->currentGame = gameId;
  game.players.Insert(host);
  // Copied after currentGame is set, so the copy already shows the host in this game.
  game.host = *host;
  games[gameId] = std::move(game);
  return lobby::kSuccess;
}

int32_t GameProvider::JoinGame(uint32_t gameId, LobbyUser* user) {
  if (gameId == 0 || !IsUser(user)) return lobby::kNoUser;
  auto found = games.find(gameId);
  if (found == games.end()) return lobby::kNoGame;
  if (user->currentGame != 0) return lobby::kAlreadyInGame;
  LobbyGame& game = found->second;
  // The host counts: with maxPlayers 4, the host and three others fill the game.
  if (game.maxPlayers != 0 && game.players.Size() >= game.maxPlayers) return lobby::kLimitReached;
  user->currentGame = gameId;
  if (!game.players.Insert(user)) {
    // Undone so that a failed insert does not leave the user marked as in a game.
    user->currentGame = 0;
    return lobby::kAlreadyInGame;
  }
  return lobby::kSuccess;
}

int32_t GameProvider::LeaveGame(LobbyUser* user) {
  if (!IsUser(user)) return lobby::kNoUser;
  auto found = games.find(user->currentGame);
  if (found == games.end()) return lobby::kNoGame;
  LobbyGame& game = found->second;
  // The host cannot leave; its way out is CloseGame, which ends the game for everyone.
  if (user->userId == game.host.userId) return lobby::kUserIsHost;
  if (game.players.Empty()) return lobby::kNoPlayers;
  if (game.players.Find(user->userId) != user) return lobby::kNotAPlayer;
  game.players.Erase(user);
  user->currentGame = 0;
  return lobby::kSuccess;
}

int32_t GameProvider::CloseGame(LobbyUser* user) {
  if (!IsUser(user)) return lobby::kNoUser;
  auto found = games.find(user->currentGame);
  if (found == games.end()) return lobby::kNoGame;
  LobbyGame& game = found->second;
  if (game.host.userId != user->userId) return lobby::kNotTheHost;
  // Without this reset the former players would be refused as already in a game when they next
  // host or join.
  for (const auto& [id, player] : game.players) player->currentGame = 0;
  game.players.Clear();
  games.erase(found);
  return lobby::kSuccess;
}
