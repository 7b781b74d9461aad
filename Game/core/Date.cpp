/*
 * Converts a GameDate to and from a script block of four keys. Load stores each assignment as the
 * reader meets it and holds month, day and hour to ranges that start at 0. Save and Write both go
 * through WriteKeys, so their blocks have the same keys in the same order.
 */
#include "core/Date.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// The value is narrowed to eight bits before the range test: 300 becomes 44 and gives high, 200
// becomes -56 and gives 0.
int8_t ClampByte(int value, int8_t high) {
  auto b = static_cast<int8_t>(value);
  if (b > high) return high;
  if (b < 0) return 0;
  return b;
}

}  // namespace

int32_t Date::Load(GameDate& date, ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_year:
        if (value.id == TOK_NUMBER) date.year = static_cast<int16_t>(std::atoi(value.text));
        break;
      case KW_month: {
        // A month name becomes its distance from KW_january, so the ids of the names must be
        // consecutive; a number is taken as already counted from 0.
        int month = (value.id >= KW_january && value.id <= KW_december) ? static_cast<int>(value.id - KW_january)
                                                                        : std::atoi(value.text);
        date.month = ClampByte(month, 11);
        break;
      }
      case KW_day:
        if (value.id == TOK_NUMBER) date.day = static_cast<int8_t>(std::atoi(value.text));
        date.day = ClampByte(date.day, 29);
        break;
      case KW_hour:
        if (value.id == TOK_NUMBER) date.hour = static_cast<int8_t>(std::atoi(value.text));
        date.hour = ClampByte(date.hour, 23);
        break;
      default:
        reader.ReportParseError("Date : Unexpected field");
    }
  });
}

void Date::WriteKeys(ScriptChildSink& block, const GameDate& date) {
  block.WillHoldMany();
  // The month selects a keyword id, so one outside 0 to 11 is written as january and not as an
  // unrelated word.
  const int month = date.month >= 0 && date.month <= 11 ? date.month : 0;
  block.AddInt(KW_year, date.year);
  block.AddWord(KW_month, KW_january + static_cast<uint32_t>(month));
  block.AddInt(KW_day, date.day);
  block.AddInt(KW_hour, date.hour);
}

ScriptBlockNode* Date::Save(const GameDate& date) {
  return BlockOf([&](ScriptChildSink& block) { WriteKeys(block, date); });
}

void Date::Write(ScriptChildSink& block, uint32_t key, const GameDate& date) {
  block.AddBlock(key, [&](ScriptChildSink& keys) { WriteKeys(keys, date); });
}
