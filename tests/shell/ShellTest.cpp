#include <gtest/gtest.h>

#include "events/SessionState.h"
#include "net/NetSession.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"

namespace {

TEST(Shell, OnlyAClientOfAnActiveSessionLacksAuthority) {
  EXPECT_TRUE(IsAuthority());  // no session object
  struct Case {
    bool active, host, authority;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
    NetSession session;
    session.active = c.active;
    session.host = c.host;
    TheNetSession = &session;
    EXPECT_EQ(IsAuthority(), c.authority);
    TheNetSession = nullptr;
  }
}

TEST(Shell, AGameRunsOnlyWhileTheFrontEndIsHidden) {
  EXPECT_FALSE(IsGameRunning());
  EXPECT_FALSE(IsFrontEndActive());
  GameSession session;
  FrontEndManager frontEnd;
  TheGameSession = &session;
  TheFrontEndManager = &frontEnd;
  EXPECT_FALSE(IsGameRunning());
  session.running = true;
  EXPECT_TRUE(IsGameRunning());
  frontEnd.active = true;
  EXPECT_TRUE(IsFrontEndActive());
  EXPECT_FALSE(IsGameRunning());
  TheGameSession = nullptr;
  TheFrontEndManager = nullptr;
}

}  // namespace
