#pragma once
// The language texts by key, loaded from the semicolon tables of config\ with one
// column per language. A key that is not found yields "UNKNOWN STRING WANTED\n".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ResourceDictionary.h"
#include "platform/FileSystem.h"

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

  // LoadAll in three steps, so that a worker can take the first two while the thread that owns
  // the settings does other work. FindTables needs no language; it reads each table whole into
  // the heap (mapped instead when it can't be read). ReadTables touches nothing
  // outside this database: the prompts a faulty table gives are kept, in order, in heldPrompts
  // (shown at once when it is null). FinishLoad, after the held prompts are shown, sets what
  // the texts decide outside the database.
  struct FoundTables {
    std::optional<std::string> found[kFileCount];
    std::unique_ptr<char[]> bytes[kFileCount];
    size_t sizes[kFileCount] = {};
    platform::MappedDataFile mapped[kFileCount];
    size_t lines = 0;
  };
  static void FindTables(FoundTables& tables);
  bool ReadTables(FoundTables& tables, uint32_t language, std::vector<std::string>* heldPrompts);
  void FinishLoad(uint32_t language);

 protected:
  void ReleaseDuplicate(char* value) override {
    if (!textBlocks.Owns(value)) delete[] value;
  }

 private:
  friend class LanguageTable;
  static constexpr int kMainFile = 1;  // config\text.csv
  int32_t ReadTable(LanguageTable& table, uint32_t language);
  // The prompt now, or kept for later while a load holds them.
  void Prompt(std::string text);
  std::vector<std::string>* heldPrompts = nullptr;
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
