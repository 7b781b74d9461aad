#pragma once
// The terms of a trade proposal as the diplomatic event carries them.
#include <cstdint>
#include <cstring>

#include "events/EventPayloads.h"

struct TradeRecord {
  uint32_t action = 0;
  uint32_t amounts[8][5] = {};  // eight groups of five traded amounts
  uint32_t values[6] = {};
  uint8_t flag = 0;
};

// The goods of a received proposal as its answer sends them back: the ids and amounts as they
// came, a standing agreement when either of the record's two flags says so.
inline TradeRecord TradeAnswerTerms(const DiplomaticPayload& d) {
  TradeRecord record;
  record.action = 18;
  std::memcpy(record.amounts, d.tradeAmounts, sizeof record.amounts);
  const uint32_t values[6] = {d.supplies, d.oil, d.energy, d.rareMaterials, d.metal, d.money};
  std::memcpy(record.values, values, sizeof record.values);
  record.flag = (d.proposerRecurring || d.addressedRecurring) ? 1 : 0;
  return record;
}

// The same goods changing hands, compared bit for bit.
inline bool SameGoods(const TradeRecord& a, const TradeRecord& b) {
  return std::memcmp(a.amounts, b.amounts, sizeof a.amounts) == 0 &&
         std::memcmp(a.values, b.values, sizeof a.values) == 0 && a.flag == b.flag;
}
