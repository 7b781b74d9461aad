/*
 * Pins the random generator to a fixed sequence, since the same seed must give the same draws, and
 * checks that cosmetic draws and skipping ahead keep to it.
 */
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
  // The second number of seed 1, in spite of the five cosmetic draws in between.
  EXPECT_EQ(platform::GameRand(), 18467);
  platform::GameSrand(1);
  EXPECT_EQ(platform::GameRand(), 41);
}

TEST(GameRandom, DiscardingDrawsLeavesTheGeneratorWhereDrawingThemDoes) {
  for (uint32_t seed : {1u, 1936u, 0xFFFFFFFFu}) {
    for (uint64_t draws : {0ull, 1ull, 2ull, 3ull, 7ull, 10ull, 64ull, 333ull, 1000ull, 4097ull}) {
      SCOPED_TRACE(testing::Message() << seed << " less " << draws);
      platform::RandomGenerator drawn(seed), discarded(seed);
      for (uint64_t i = 0; i < draws; ++i) drawn.Next();
      discarded.Discard(draws);
      // Zero draws must leave the state as seeded; the further draw shows both generators go on
      // alike.
      EXPECT_EQ(discarded.State(), drawn.State());
      EXPECT_EQ(discarded.Next(), drawn.Next());
    }
  }
}
