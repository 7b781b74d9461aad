#pragma once
// The script form of a GameDate: a block of year, month, day and hour.
#include <cstdint>

#include "core/GameDate.h"

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

struct Date {
  // Reads a date block's assignments up to and including its closing brace (the
  // opening brace already taken), changing only the fields that appear. 0 when read;
  // -1 when the input ends inside the block.
  static int32_t Load(GameDate& date, ScriptReader& reader);
  // The block Load reads back: year, month (by name), day and hour, always all four.
  static ScriptBlockNode* Save(const GameDate& date);
  // key = the block Save makes, written without it.
  static void Write(ScriptChildSink& block, uint32_t key, const GameDate& date);
  // The children of the block Save makes.
  static void WriteKeys(ScriptChildSink& block, const GameDate& date);
};
