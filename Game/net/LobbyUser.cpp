/*
 * Keeps lobby users findable by id in an ordered map, and refuses a user whose name a member
 * already carries.
 */
#include "net/LobbyUser.h"

LobbyUser* UserSet::Insert(LobbyUser* user) {
  for (const auto& [id, member] : members)
    if (member->name == user->name) return nullptr;
  members.emplace(user->userId, user);
  return user;
}

bool UserSet::Erase(const LobbyUser* user) { return members.erase(user->userId) > 0; }

LobbyUser* UserSet::Find(uint32_t userId) const {
  auto found = members.find(userId);
  return found == members.end() ? nullptr : found->second;
}
