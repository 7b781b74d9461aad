#pragma once
// The terms of a trade proposal as the diplomatic event carries them.
#include <cstdint>

struct TradeRecord {
  uint32_t action = 0;
  uint32_t amounts[8][5] = {};  // eight groups of five traded amounts
  uint32_t values[6] = {};
  uint8_t flag = 0;
};
