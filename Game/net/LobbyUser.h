#pragma once
// A user of a lobby channel as the server describes it, and a set of users keyed by id.
#include <cstdint>
#include <map>
#include <string>

class LobbyUser {
 public:
  LobbyUser() = default;
  LobbyUser(std::string address, std::string name, uint32_t currentGame, uint32_t userId)
      : address(std::move(address)), name(std::move(name)), currentGame(currentGame), userId(userId) {}
  virtual ~LobbyUser() = default;
  LobbyUser(const LobbyUser&) = default;
  LobbyUser& operator=(const LobbyUser&) = default;

  std::string address = "Invalid ip";
  std::string name = "Invalid user";
  uint32_t currentGame = 0;  // 0: in no game
  uint32_t userId = 0;
};

// Members by userId; the set does not own them.
class UserSet {
 public:
  UserSet() = default;
  virtual ~UserSet() = default;
  UserSet(const UserSet&) = default;
  UserSet& operator=(const UserSet&) = default;

  // Null when a member has the same name (letter case counts). A member already stored
  // under the user's id stays; the user is returned all the same.
  LobbyUser* Insert(LobbyUser* user);
  // False when no member is stored under the user's id.
  bool Erase(const LobbyUser* user);
  LobbyUser* Find(uint32_t userId) const;
  size_t Size() const { return members.size(); }
  bool Empty() const { return members.empty(); }
  void Clear() { members.clear(); }

  auto begin() const { return members.begin(); }
  auto end() const { return members.end(); }

 private:
  std::map<uint32_t, LobbyUser*> members;
};
