#include "core/TypedId.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

int TypedId::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (reader.key.id == KW_type) {
      long value = std::strtol(reader.value.text, nullptr, 10);
      if (value > 32760) ReportCriticalError("Illegal id-type %ld", value);
      type = static_cast<uint16_t>(value);
    } else if (reader.key.id == KW_id) {
      // Written unsigned; -1 (the broadcast id) is read as well.
      id = static_cast<uint32_t>(std::strtoll(reader.value.text, nullptr, 10));
    } else {
      DebugTrace("unexpected field %s found in an id at about line %d\n", reader.key.text,
                 static_cast<int>(reader.file->line + 1));
      return -2;
    }
    return kReadOn;
  });
}

ScriptIdNode* TypedId::ToScriptNode() const { return new ScriptIdNode(*this); }
