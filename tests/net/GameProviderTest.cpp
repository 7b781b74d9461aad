/*
 * Checks GameProvider's bookkeeping of users and games without any network. Adding, joining,
 * leaving and closing return 0 or a numbered refusal, and the tests then read the records to see
 * what changed. A user's currentGame and the game's player set have to agree: creating or joining
 * a game sets both, leaving or closing undoes both, and 0 means no game. LobbyGame's password
 * check and defaults are tested on their own at the end.
 */
#include "net/GameProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Users 1 Anna, 2 Bob, 3 Cleo, 4 Dan; Anna hosts game 40 "Europe 1936" with room for two.
class GameProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(provider.AddUser("10.0.0.1", "Anna", 1), 0);
    ASSERT_EQ(provider.AddUser("10.0.0.2", "Bob", 2), 0);
    ASSERT_EQ(provider.AddUser("10.0.0.3", "Cleo", 3), 0);
    ASSERT_EQ(provider.AddUser("10.0.0.4", "Dan", 4), 0);
    // The users come first because a game is refused unless its host is a known user. The host
    // counts as a player, so with a limit of 2 one place is left.
    ASSERT_EQ(provider.AddGame(User(1), "Europe 1936", "N:1.2 P:", 2, "N:1.2 P:", 40), 0);
  }
  LobbyUser* User(uint32_t id) { return provider.FindUser(id); }
  // Ids in the order the player set yields them. The game must exist, because at() throws for an
  // unknown id.
  std::vector<uint32_t> Players(uint32_t gameId) {
    std::vector<uint32_t> ids;
    for (const auto& [id, user] : provider.games.at(gameId).players) ids.push_back(id);
    return ids;
  }

  GameProvider provider;
};

TEST_F(GameProviderTest, ATakenNameIsRefusedButOtherLetterCaseIsAccepted) {
  EXPECT_EQ(provider.AddUser("10.0.0.9", "Anna", 9), 12);
  EXPECT_EQ(provider.FindUser(9), nullptr);
  EXPECT_EQ(provider.users.Size(), 4u);
  EXPECT_EQ(provider.AddUser("10.0.0.9", "ANNA", 9), 0);
  ASSERT_NE(provider.FindUser(9), nullptr);
  EXPECT_EQ(provider.FindUser(9)->name, "ANNA");
  // A known id keeps its record.
  EXPECT_EQ(provider.AddUser("10.9.9.9", "Zed", 2), 0);
  EXPECT_EQ(User(2)->name, "Bob");
  EXPECT_EQ(User(2)->address, "10.0.0.2");
  // Four from SetUp plus "ANNA": neither the refused name nor the repeated id added a record.
  EXPECT_EQ(provider.users.Size(), 5u);
}

TEST_F(GameProviderTest, AddingAGameChecksHostLimitCurrentGameAndNameInThatOrder) {
  // Never added to the provider, so it is refused like a missing host although the object itself
  // is complete.
  LobbyUser stranger("10.0.0.8", "Eve", 0, 8);
  struct Case {
    const char* what;
    LobbyUser* host;
    const char* name;
    uint32_t limit;
    int32_t result;
  };
  // Each of the first four cases breaks two rules, and the result shows which is checked first.
  // Anna with limit 1, for example, is already in a game while one game exists, and gets 2 for the
  // limit instead of 7. A limit of 0 means no limit.
  const Case cases[] = {
      {"no host, limit reached", &stranger, "Europe 1936", 1, 14},
      {"limit reached, host in a game", User(1), "Europe 1936", 1, 2},
      {"host in a game, name taken", User(1), "Europe 1936", 0, 7},
      {"name taken", User(2), "Europe 1936", 0, 1},
      {"null host", nullptr, "Asia", 0, 14},
  };
  for (const Case& c : cases) {
    provider.gameLimit = c.limit;
    EXPECT_EQ(provider.AddGame(c.host, c.name, "", 0, "", 41), c.result) << c.what;
    EXPECT_EQ(provider.games.size(), 1u) << c.what;
  }
  provider.gameLimit = 0;
  EXPECT_EQ(provider.AddGame(User(2), "Asia", "N:1.2 P:", 0, "third", 41), 0);
  const LobbyGame& game = provider.games.at(41);
  EXPECT_EQ(User(2)->currentGame, 41u);
  EXPECT_EQ(Players(41), std::vector<uint32_t>{2});
  EXPECT_EQ(game.host.name, "Bob");
  // The host record inside the game carries the new id as well, not the 0 Bob had before the call.
  EXPECT_EQ(game.host.currentGame, 41u);
  EXPECT_EQ(game.thirdText, "third");
}

TEST_F(GameProviderTest, AGameWithoutAnIdIsRefusedSoItsHostCannotHostASecond) {
  // currentGame 0 stands for no game, so a host of game 0 would still look free and could open
  // another one.
  EXPECT_EQ(provider.AddGame(User(2), "Asia", "N:1.2 P:", 0, "", 0), 3);
  EXPECT_EQ(User(2)->currentGame, 0u);
  EXPECT_EQ(provider.games.count(0), 0u);
  EXPECT_EQ(provider.AddGame(User(2), "Africa", "N:1.2 P:", 0, "", 42), 0);
  // Bob is already hosting here, yet the result is 3: the missing id is noticed before his current
  // game.
  EXPECT_EQ(provider.AddGame(User(2), "Pacific", "N:1.2 P:", 0, "", 0), 3);
  EXPECT_EQ(provider.AddGame(User(2), "Pacific", "N:1.2 P:", 0, "", 43), 7);
  size_t hosted = 0;
  for (const auto& [id, game] : provider.games) hosted += game.host.userId == 2 ? 1 : 0;
  EXPECT_EQ(hosted, 1u);
  EXPECT_EQ(User(2)->currentGame, 42u);
}

TEST_F(GameProviderTest, JoiningChecksTheGameTheUserAndTheRoom) {
  LobbyUser stranger("10.0.0.8", "Eve", 0, 8);
  EXPECT_EQ(provider.JoinGame(40, &stranger), 14);
  // Game id 0 is answered with 14, like an unknown user, whereas an id that merely does not exist
  // gives 3.
  EXPECT_EQ(provider.JoinGame(0, User(2)), 14);
  EXPECT_EQ(provider.JoinGame(99, User(2)), 3);
  EXPECT_EQ(provider.JoinGame(40, User(1)), 7);
  EXPECT_EQ(provider.JoinGame(40, User(2)), 0);
  EXPECT_EQ(User(2)->currentGame, 40u);
  // Anna and Bob fill the two places, so Cleo is refused and her currentGame stays 0.
  EXPECT_EQ(provider.JoinGame(40, User(3)), 2);
  EXPECT_EQ(User(3)->currentGame, 0u);
  EXPECT_EQ(Players(40), (std::vector<uint32_t>{1, 2}));
}

TEST_F(GameProviderTest, TheHostCannotLeaveAPlayerCan) {
  ASSERT_EQ(provider.JoinGame(40, User(2)), 0);
  EXPECT_EQ(provider.LeaveGame(User(1)), 5);
  EXPECT_EQ(Players(40), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(provider.LeaveGame(User(3)), 3);
  EXPECT_EQ(provider.LeaveGame(nullptr), 14);
  EXPECT_EQ(provider.LeaveGame(User(2)), 0);
  EXPECT_EQ(User(2)->currentGame, 0u);
  EXPECT_EQ(Players(40), std::vector<uint32_t>{1});
}

TEST_F(GameProviderTest, OnlyTheHostClosesAndEveryPlayerIsFreed) {
  ASSERT_EQ(provider.JoinGame(40, User(2)), 0);
  // Bob plays in the game without hosting it and gets 9; Cleo is in no game and gets 3.
  EXPECT_EQ(provider.CloseGame(User(2)), 9);
  EXPECT_EQ(provider.CloseGame(User(3)), 3);
  EXPECT_EQ(provider.games.size(), 1u);
  EXPECT_EQ(provider.CloseGame(User(1)), 0);
  EXPECT_TRUE(provider.games.empty());
  EXPECT_EQ(User(1)->currentGame, 0u);
  EXPECT_EQ(User(2)->currentGame, 0u);
  // Both may host again.
  EXPECT_EQ(provider.AddGame(User(2), "Europe 1936", "", 0, "", 42), 0);
}

TEST_F(GameProviderTest, ARemovedUserLeavesEveryPlayerSet) {
  ASSERT_EQ(provider.JoinGame(40, User(2)), 0);
  // Bob is removed while still a player, so his entry in game 40 has to go with him.
  EXPECT_TRUE(provider.RemoveUser(User(2)));
  EXPECT_EQ(provider.FindUser(2), nullptr);
  EXPECT_EQ(Players(40), std::vector<uint32_t>{1});
  EXPECT_FALSE(provider.RemoveUser(nullptr));
  // The room freed is usable.
  EXPECT_EQ(provider.JoinGame(40, User(3)), 0);
}

TEST(LobbyGameTest, APasswordNeedsTwoCharactersAfterItsMark) {
  struct Case {
    const char* description;
    bool password;
  };
  // "N:1 P:ab" passes with two characters after the mark, but "P:ab", only four characters in all,
  // does not; "P:abc" does. In "N:P:xy" the mark counts without a space before it.
  const Case cases[] = {
      {"", false},           {"P:ab", false},      {"N:1 P:", false}, {"N:1 P:a", false},
      {"N:1 P:ab", true},    {"N:1.2 P:abc", true}, {"P:abc", true},  {"N:P:xy", true},
      {"no mark here", false},
  };
  for (const Case& c : cases) {
    LobbyGame game;
    game.description = c.description;
    EXPECT_EQ(game.HasPassword(), c.password) << c.description;
  }
}

TEST(LobbyGameTest, DefaultsNameNoHostAndNoLimit) {
  LobbyGame game;
  // ClientLobbyTest expects this same text as the launch address for a game the mirror does not
  // know.
  EXPECT_EQ(game.host.address, "Invalid ip");
  EXPECT_EQ(game.host.name, "Invalid user");
  EXPECT_EQ(game.host.userId, 0u);
  EXPECT_EQ(game.maxPlayers, 0u);
  EXPECT_TRUE(game.players.Empty());
}

}  // namespace
