#pragma once
// A building under way in a province: what is built, where, how far, and when it is done.
#include <cstdint>

#include "core/GameDate.h"

class ScriptBlockNode;
class ScriptReader;

class Construction {
 public:
  // The block after its opening brace, up to and including the closing one: type, location,
  // size and date; other keys and blocks are passed over. 0, or -1 when the input ends.
  int32_t Load(ScriptReader& reader);
  // The block Load reads; the caller holds it.
  ScriptBlockNode* Save() const;

  int32_t kind = 0;       // improvement kind 1..10
  uint32_t province = 0;  // where it is built
  float size = 0.0f;      // the levels it adds
  GameDate date;          // when it is finished
};
