#pragma once
// The language texts by key, loaded from the semicolon tables of config\ with one
// column per language. A key that is not found yields "UNKNOWN STRING WANTED\n".
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ResourceDictionary.h"

class LanguageTable;

class TextDatabase : public ResourceDictionary<char> {
 public:
  ~TextDatabase() override { ClearAll(); }

  void ClearAll() override;
  // (Re)loads every text in language column 0..9. Pointers from GetText die here. False
  // when the main table, config\text.csv, is missing or holds no text (FailedFile names it).
  bool LoadAll(uint32_t language);
  // The number of texts the table gave.
  int32_t LoadFile(const char* path, uint32_t language);
  const char* FailedFile() const { return failedFile; }
  // Never null; owned by the database until the next LoadAll.
  const char* GetText(const char* key) const;

  void FreeValue(char* value) override {
    if (!textBlocks.Owns(value)) delete[] value;
  }

  static constexpr int kFileCount = 15;
  static const char* const kFiles[kFileCount];
  static constexpr uint32_t kLanguageCount = 10;
  static constexpr size_t kMaxKey = 255;
  static constexpr size_t kMaxText = 8191;

 protected:
  void ReleaseDuplicate(char* value) override {
    if (!textBlocks.Owns(value)) delete[] value;
  }

 private:
  static constexpr int kMainFile = 1;  // config\text.csv
  int32_t ReadTable(LanguageTable& table, uint32_t language);
  const char* failedFile = "";

  // The loaded texts sit packed in a few large blocks, freed together; a value given to
  // Insert from outside is its own heap copy, as before.
  StringBlocks textBlocks{64 * 1024};
};

// The one text database, alive for the whole run.
extern TextDatabase TheTextDatabase;

const char* GetText(const char* key);
// The text of the key, or the key itself when no text has it (scripts may give either).
const char* GetTextOrKey(const char* key);
