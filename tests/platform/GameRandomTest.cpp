#include "platform/GameRandom.h"

#include <gtest/gtest.h>

TEST(GameRandom, ClassicSequenceForSeedOne) {
  platform::RandomGenerator gen(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int v : expected) EXPECT_EQ(gen.Next(), v);
}

TEST(GameRandom, CosmeticDrawsLeaveTheGameSequenceAlone) {
  platform::GameSrand(1);
  EXPECT_EQ(platform::GameRand(), 41);
  for (int i = 0; i < 5; ++i) platform::CosmeticRand();
  EXPECT_EQ(platform::GameRand(), 18467);
  platform::GameSrand(1);
  EXPECT_EQ(platform::GameRand(), 41);
}
