#include <gtest/gtest.h>

#include "core/Identity.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "rules/GameReceiver.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

// The session questions and the identity lookups as the game wires them (Seams.cpp
// installs the seams around every test here).
namespace {

TEST(Shell, OnlyAClientOfAnActiveSessionLacksAuthority) {
  EXPECT_TRUE(IsAuthority());  // no session object
  struct Case {
    bool active, host;
    uint32_t players;
    bool authority, multiplayer;
  };
  // An inactive session has authority even with host false. An active host with one player is
  // networked but not multiplayer, which needs a second player.
  for (const Case& c : {Case{false, false, 0, true, false}, Case{true, true, 2, true, true},
                        Case{true, false, 2, false, true}, Case{true, true, 1, true, false}}) {
    NetSession session;
    session.active = c.active;
    session.host = c.host;
    session.playerCount = c.players;
    ScopedService s(TheNetSession, &session);
    EXPECT_EQ(IsAuthority(), c.authority);
    EXPECT_EQ(IsNetworkActive(), c.active);
    EXPECT_EQ(IsMultiplayerGame(), c.multiplayer);
  }
}

TEST(Shell, AGameRunsOnlyWhileTheFrontEndIsHidden) {
  EXPECT_FALSE(IsGameRunning());
  EXPECT_FALSE(IsFrontEndActive());
  EXPECT_FALSE(HasGameStarted());
  GameSession session;
  FrontEndManager frontEnd;
  ScopedService s(TheGameSession, &session);
  ScopedService f(TheFrontEndManager, &frontEnd);
  EXPECT_FALSE(IsGameRunning());
  session.running = true;
  session.started = true;
  EXPECT_TRUE(IsGameRunning());
  EXPECT_TRUE(HasGameStarted());
  // session.running stays true here, so the visible front end alone turns the answer to false.
  frontEnd.active = true;
  EXPECT_TRUE(IsFrontEndActive());
  EXPECT_FALSE(IsGameRunning());
}

TEST(Shell, TheLocalPlayersPauseIsTheOneTheClockReads) {
  EXPECT_EQ(GetLocalPlayer(), nullptr);
  EXPECT_FALSE(IsLocalPlayerPaused());
  qortest::LedCountry<> playerCountry(4);
  LocalPlayer& player = *playerCountry;
  ScopedService p(TheLocalPlayer, &player);
  EXPECT_EQ(GetLocalPlayer(), &player);
  player.SetPause(true);
  EXPECT_TRUE(IsLocalPlayerPaused());
  player.SetPause(false);
  EXPECT_FALSE(IsLocalPlayerPaused());
}

TEST(Shell, FixedObjectsAndProvincesAreFoundThroughTheirFolders) {
  EXPECT_EQ(FindReceiver({4, 5}), nullptr);  // no map yet
  EXPECT_EQ(FindFixedObject({2, 1}), nullptr);
  EXPECT_EQ(FindFixedObject({3, 10}), nullptr);

  GameReceiver receiver;
  ScopedService r(TheGameReceiver, &receiver);
  Country country(10);
  ScopedValue c(CountryTable[10], &country);
  CreateProvinceArray(2608);

  // Ids 7 and 42 both lead to the one receiver, which still reports its own kGameReceiverId.
  EXPECT_EQ(FindFixedObject({2, 7}), &receiver);
  EXPECT_EQ(FindFixedObject({2, 42}), &receiver);
  EXPECT_EQ(*receiver.GetTypedId(), kGameReceiverId);
  EXPECT_EQ(FindFixedObject({5, 1}), nullptr);
  EXPECT_EQ(FindFixedObject({3, 10}), &country);
  EXPECT_EQ(FindFixedObject({3, 11}), nullptr);
  // Indices from a file or the network may lie outside the table.
  EXPECT_EQ(FindFixedObject({3, 284}), nullptr);
  // Read as a signed number this index is -1, which a check of the upper bound alone would let
  // through.
  EXPECT_EQ(FindFixedObject({3, 0xFFFFFFFF}), nullptr);

  // FindReceiver does not answer for the country or the game receiver, though both are installed;
  // those belong to FindFixedObject.
  EXPECT_EQ(FindReceiver({3, 10}), nullptr);
  IdentifiedObject* province = FindReceiver({4, 2607});
  ASSERT_NE(province, nullptr);
  EXPECT_EQ(*province->GetTypedId(), TypedId(4, 2607));
  // With 2608 entries the last valid index is 2607.
  EXPECT_EQ(FindReceiver({4, 2608}), nullptr);
  EXPECT_EQ(FindReceiver({2, 1}), nullptr);

  // No guard holds the province array, so it is released by hand, after the last use of province.
  DestroyProvinceArray();
}

}  // namespace
