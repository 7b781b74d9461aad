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

// A language table as the game reads it and the editor writes it: a '#' header line, then a
// key and its text in all ten language columns a line, "#EOF" last; CR LF line ends.
class LanguageTable {
 public:
  void Add(const std::string& key, const std::string& text);
  std::string Text() const;

 private:
  std::string csv_;
};

// Every language key the program needs so far, in file order.
const std::vector<TextEntry>& LanguageTexts();

// The texts whose keys neither the fixed table nor the given texts hold, in their order; a
// key twice in the texts keeps its first text.
std::vector<std::pair<std::string, std::string>> FreshTexts(std::vector<std::pair<std::string, std::string>> texts,
                                                            const std::vector<std::pair<std::string, std::string>>& given);

// config\text.csv: key and ten language columns a line, English in each, "#EOF" last.
// The extra texts (the world's) follow the fixed ones.
void WriteLanguageFiles(DataFolder& out, const std::vector<std::pair<std::string, std::string>>& extra = {});

}  // namespace sample
