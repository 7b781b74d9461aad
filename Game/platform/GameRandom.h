#pragma once
// The game's random numbers: the classic C library sequence, so every machine of a
// game draws the same values from the same seed. Cosmetic draws (animation start
// frames and the like) use a second generator so they never shift the game's sequence.
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 0x7FFF;

class RandomGenerator {
 public:
  // One step: state * kMultiplier + kIncrement; the draw is bits 16..30 of the new state.
  static constexpr uint32_t kMultiplier = 214013u;
  static constexpr uint32_t kIncrement = 2531011u;
  static constexpr int DrawOf(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }

  explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * kMultiplier + kIncrement;
    return DrawOf(state_);
  }
  uint32_t State() const { return state_; }
  // Leaves the generator where that many draws would, in a few steps however many.
  void Discard(uint64_t draws) {
    uint32_t mul = kMultiplier, add = kIncrement;
    for (; draws; draws >>= 1) {
      if (draws & 1) state_ = state_ * mul + add;
      add = add * mul + add;
      mul *= mul;
    }
  }

 private:
  uint32_t state_;
};

RandomGenerator& GameRandom();
RandomGenerator& CosmeticRandom();
// The music's choice of its next track. A track ends when the sound device has played it, a
// moment of the wall clock, not of the game: drawn from the cosmetic sequence it would shift, at
// random, what the figures' start frames and this machine's automatic answers draw after it.
RandomGenerator& MusicRandom();
// Draws only the machine with authority makes (the computer opponent's choices, its judgement
// of requests, battles and spotting, the clock's weather seed): kept apart so that the shared
// sequence above is drawn alike on every machine of a game. Seeded from the game's seed when
// a game starts and kept in its saved games.
RandomGenerator& AuthorityRandom();

// The authority generator's start for a game's seed: not the shared one's, so that the two
// sequences never run alike.
constexpr uint32_t AuthoritySeedOf(uint32_t gameSeed) { return gameSeed * 2654435761u + 0x6A09E667u; }

inline void GameSrand(uint32_t seed) { GameRandom().Seed(seed); }
inline int GameRand() { return GameRandom().Next(); }
inline int CosmeticRand() { return CosmeticRandom().Next(); }
inline int AuthorityRand() { return AuthorityRandom().Next(); }

}  // namespace platform
