#include "platform/GameRandom.h"

namespace platform {

RandomGenerator& GameRandom() {
  static RandomGenerator gen;
  return gen;
}

RandomGenerator& CosmeticRandom() {
  static RandomGenerator gen;
  return gen;
}

RandomGenerator& MusicRandom() {
  static RandomGenerator gen;
  return gen;
}

RandomGenerator& AuthorityRandom() {
  static RandomGenerator gen;
  return gen;
}

}  // namespace platform
