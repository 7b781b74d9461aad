// The semicolon table reader on arbitrary bytes: every field reader, line skipping,
// counting and rewinding must stay inside the caller's buffers and end at the file's end.
#include <cstdint>

#include "GameData.h"
#include "core/ExcelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteDataFile("table.csv", data, size);
  ExcelFile table("table.csv");
  if (!table.IsOpen()) return 0;
  // The first bytes pick the readers in turn, as the loaders mix them.
  unsigned choice = size ? data[0] : 0;
  table.CountLines();
  table.Rewind();
  char small[4], large[300];
  int whole = 0;
  uint16_t shortValue = 0;
  double real = 0;
  float single = 0;
  // Bounded: every read takes at least one character or fails at the end.
  for (size_t round = 0; round <= size + 1; ++round) {
    bool more = false;
    switch ((choice >> (round % 3 * 2)) % 8) {
      case 0: more = table.ReadInt(whole); break;
      case 1: more = table.ReadShort(shortValue); break;
      case 2: more = table.ReadDouble(real); break;
      case 3: more = table.ReadFloat(single); break;
      case 4: more = table.ReadString(small); break;
      case 5: more = table.ReadString(large); break;
      case 6: more = table.SkipFields(2); break;
      case 7: more = table.SkipLines(1); break;
    }
    if (!more) break;
    choice += round;
  }
  fuzzsupport::TrimLogs();
  return 0;
}
