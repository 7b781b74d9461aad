// The sample 1936 game played by the computer alone to the first day of 1946, on two seeds: the
// Second World War plays out. Italy's war in Ethiopia ends by 1937's close; Germany fights
// Poland, France and Britain by 1940 and the Soviet Union by 1942; Japan fights China by 1938
// and the United States by 1943; from 1939 to 1945 at least a hundred provinces change hands
// every year; armies land from the sea, countries fall and a peace is signed. The summary is
// printed whole. A game of ten years takes minutes in an optimized build and hours under the
// sanitizers, so only an optimized build has these cases (CI's optimized stage runs them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/GameDate.h"
#include "support/AiGame.h"
#include "support/SampleDataRoot.h"

#if defined(__OPTIMIZE__)

namespace {

using qortest::AiGame;
using qortest::AiGameSummary;

std::string Text(const GameDate& d) {
  char text[24];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", d.year, d.month + 1, d.day + 1);
  return text;
}

// The first day of the year.
GameDate NewYear(int year) { return GameDate(0, 0, 0, static_cast<int16_t>(year)); }

// Seen at war with each other, and first so before the year began.
void ExpectWarBefore(const AiGameSummary& s, const char* a, const char* b, int year) {
  const GameDate first = s.FirstWar(a, b);
  EXPECT_TRUE(first.year > 0 && NewYear(year).IsAfter(first))
      << a << " and " << b << " were first at war on " << (first.year > 0 ? Text(first) : "no day") << ", wanted before "
      << year;
}

void PlaysAsTheSecondWorldWar(uint32_t seed) {
  const std::string root = qortest::SampleDataRoot();
  ASSERT_FALSE(root.empty()) << "no sample data folder";
  AiGame game(root, true, seed);
  ASSERT_TRUE(game.Started()) << "the sample 1936 game did not start";
  ASSERT_TRUE(game.RunUntil(NewYear(1946))) << "the clock stood still on " << Text(game.Date());
  const AiGameSummary s = game.Summary();
  AiGame::Print(s, stdout);
  ASSERT_FALSE(s.ended) << "the game ended before 1946";

  // Italy's war in Ethiopia: over by the end of 1937, by peace or by the end of Ethiopia.
  const GameDate ethiopia = s.LastWar("ITA", "ETH");
  EXPECT_TRUE(s.FirstWar("ITA", "ETH").year > 0) << "the scenario's war in Ethiopia was never seen";
  EXPECT_TRUE(NewYear(1938).IsAfter(ethiopia)) << "Italy still fought Ethiopia on " << Text(ethiopia);
  for (const char* enemy : {"POL", "FRA", "ENG"}) ExpectWarBefore(s, "GER", enemy, 1940);
  ExpectWarBefore(s, "GER", "SOV", 1942);
  ExpectWarBefore(s, "JAP", "CHI", 1938);
  ExpectWarBefore(s, "JAP", "USA", 1943);
  for (int year = 1939; year <= 1945; ++year) {
    const AiGameSummary::Year* y = s.YearOf(year);
    ASSERT_NE(y, nullptr) << year;
    EXPECT_GE(y->controlChanges, 100) << "provinces that changed controller in " << year;
  }
  EXPECT_GE(s.landings, 3) << "armies landed from the sea";
  EXPECT_GE(s.fallen, 2) << "countries annexed or made puppets";
  EXPECT_GE(s.peaceTreaties, 1) << "peace treaties signed";
}

TEST(WarYears1946, TheGameOfTheScenarioSeed) { PlaysAsTheSecondWorldWar(AiGame::kSeed); }

TEST(WarYears1946, AGameOfAnotherSeed) { PlaysAsTheSecondWorldWar(2); }

}  // namespace

#endif
