/*
 * Reads an object's type and id from a script block and wraps them as a script node. ReadBlock
 * calls the lambda for the fields, which may come in either order; a field that is absent keeps
 * the value it had.
 */
#include "core/TypedId.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// strtol of a token's text, without the library's call for the usual short numbers.
long TextToLong(const char* text) {
  const char* p = text + (*text == '-');
  long v = 0;
  int digits = 0;
  // The unsigned cast turns characters below '0' into large numbers, so one comparison tests both
  // ends of the digit range.
  for (; static_cast<unsigned>(*p - '0') <= 9; ++p) {
    if (++digits > 18) return std::strtol(text, nullptr, 10);
    v = v * 10 + (*p - '0');
  }
  // Text that does not start with a digit, such as a leading blank or plus sign, is left to
  // strtol.
  if (digits == 0) return std::strtol(text, nullptr, 10);
  return *text == '-' ? -v : v;
}

}  // namespace

int TypedId::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (reader.key.id == KW_type) {
      const long value = TextToLong(reader.value.text);
      if (value > 32760) ReportCriticalError("Illegal id-type %ld", value);
      // "-1" passes the upper limit and becomes 0xFFFF, the type half of kBroadcastId.
      type = static_cast<uint16_t>(value);
    } else if (reader.key.id == KW_id) {
      // Written unsigned; -1 (the broadcast id) is read as well.
      id = static_cast<uint32_t>(TextToLong(reader.value.text));
    } else {
      DebugTrace("unexpected field %s found in an id at about line %d\n", reader.key.text,
                 static_cast<int>(reader.file->line + 1));
      return -2;
    }
    return kReadOn;
  });
}

ScriptIdNode* TypedId::ToScriptNode() const { return new ScriptIdNode(*this); }
