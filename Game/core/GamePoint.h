#pragma once
// A point written as a block with the keys x and y.
#include <cstdint>

class ScriptReader;
class ScriptBlockNode;

struct GamePoint {
  int32_t x = 0;
  int32_t y = 0;

  // The assignments of a point block up to and including its closing brace; a key
  // that is missing leaves its coordinate alone. 0, or -1 when the input ends first.
  int32_t Read(ScriptReader& reader);
  ScriptBlockNode* ToScriptNode() const;
};
