#pragma once
// The game's random numbers: the classic C library sequence, so every machine of a
// game draws the same values from the same seed. Cosmetic draws (animation start
// frames and the like) use a second generator so they never shift the game's sequence.
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 0x7FFF;

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_;
};

RandomGenerator& GameRandom();
RandomGenerator& CosmeticRandom();

inline void GameSrand(uint32_t seed) { GameRandom().Seed(seed); }
inline int GameRand() { return GameRandom().Next(); }
inline int CosmeticRand() { return CosmeticRandom().Next(); }

}  // namespace platform
