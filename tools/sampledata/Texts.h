#pragma once
#include "DataFolder.h"

namespace sample {

struct TextEntry {
  const char* key;
  const char* english;
};

// Every language key the program needs so far, in file order.
const std::vector<TextEntry>& LanguageTexts();

// config\text.csv: key and ten language columns a line, English in each, "#EOF" last.
void WriteLanguageFiles(DataFolder& out);

}  // namespace sample
