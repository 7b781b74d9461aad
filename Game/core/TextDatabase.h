#pragma once
// The language texts by key, loaded from the semicolon tables of config\ with one
// column per language. A key that is not found yields "UNKNOWN STRING WANTED\n".
#include <cstdint>

#include "core/ResourceDictionary.h"

class TextDatabase : public ResourceDictionary<char> {
 public:
  ~TextDatabase() override { ClearAll(); }

  // (Re)loads every text in language column 0..9. Pointers from GetText die here.
  bool LoadAll(uint32_t language);
  void LoadFile(const char* path, uint32_t language);
  // Never null; owned by the database until the next LoadAll.
  const char* GetText(const char* key) const;

  void FreeValue(char* value) override { delete[] value; }

  static constexpr int kFileCount = 15;
  static const char* const kFiles[kFileCount];
  static constexpr uint32_t kLanguageCount = 10;
  static constexpr size_t kMaxKey = 255;
  static constexpr size_t kMaxText = 8191;

 protected:
  void ReleaseDuplicate(char* value) override { delete[] value; }
};

// The one text database, alive for the whole run.
extern TextDatabase TheTextDatabase;

const char* GetText(const char* key);
