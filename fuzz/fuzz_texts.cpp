// The language-text loader on arbitrary bytes, in each language column: keys and texts of
// any length must be cut to their limits and every key found again must give a text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameData.h"
#include "core/TextDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteDataFile("texts.csv", data, size);
  TextDatabase texts;
  texts.LoadFile("texts.csv", size ? data[0] % TextDatabase::kLanguageCount : 0);
  // The first field of the input is a key; looking it up must give a terminated text.
  char key[TextDatabase::kMaxKey + 1] = "";
  size_t n = 0;
  while (n < size && n < TextDatabase::kMaxKey && data[n] != ';' && data[n] != '\n' && data[n] != '\r') {
    key[n] = static_cast<char>(data[n]);
    ++n;
  }
  key[n] = '\0';
  const char* text = texts.GetText(key);
  if (!text || std::strlen(text) > TextDatabase::kMaxText) std::abort();
  fuzzsupport::TrimLogs();
  return 0;
}
