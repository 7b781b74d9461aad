#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

struct TextEntry {
  const char* key;
  const char* english;
};

// Every language key the program needs so far, in file order.
const std::vector<TextEntry>& LanguageTexts();

// config\text.csv: key and ten language columns a line, English in each, "#EOF" last.
// The extra texts (the world's) follow the fixed ones.
void WriteLanguageFiles(DataFolder& out, const std::vector<std::pair<std::string, std::string>>& extra = {});

}  // namespace sample
