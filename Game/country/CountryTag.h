#pragma once
// The fixed table that joins country indexes and their three-letter tags.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#pragma pack(push, 1)
struct CountryTag {
  char tag[256];
  uint32_t id;                 // the country index this tag names
  uint32_t colour;             // of the country whose index is this record's position
  uint32_t leaderPoolCountry;  // likewise
  uint32_t spriteCountry;      // likewise

  constexpr CountryTag(const char* tagText, uint32_t countryId)
      : tag{}, id(countryId), colour(0), leaderPoolCountry(3), spriteCountry(0) {
    for (size_t i = 0; tagText && tagText[i] && i + 1 < sizeof tag; ++i) tag[i] = tagText[i];
  }
};
#pragma pack(pop)
static_assert(sizeof(CountryTag) == 272);
static_assert(offsetof(CountryTag, id) == 256);

inline constexpr int kCountryTagRecords = 288;
inline constexpr int kCountryTagLookups = 284;  // the last four records are never found

extern CountryTag CountryTagTable[kCountryTagRecords];

// The index of the first of the 284 looked-up records whose tag equals the text
// without regard to case; 0 ("---", no country) when none does.
uint32_t FindCountryByTag(const char* tag);

// The record of a country index; for an index no record holds, one whose tag is "MIN".
const CountryTag& GetCountryTagRecord(uint32_t countryId);

// For a walk during which no record of the table changes (a saved game's reading or writing):
// the first record of each country index and of each tag found once, so GetCountryTagRecord and
// FindCountryByTag need not search the table for each. While one lives it is the one they ask.
class CountryTagIndex {
 public:
  CountryTagIndex();
  ~CountryTagIndex();
  CountryTagIndex(const CountryTagIndex&) = delete;
  CountryTagIndex& operator=(const CountryTagIndex&) = delete;

  // The record GetCountryTagRecord gives without an index; none for an index beyond those
  // kept (then it is searched for).
  const CountryTag* Find(uint32_t countryId) const;

  // What FindCountryByTag gives without an index; false when the index cannot tell (a text other
  // than three ASCII characters, or one it lacks while some record's tag is not), and the table is
  // searched.
  bool FindTag(const char* tag, uint32_t& countryId) const;

 private:
  static constexpr uint32_t kKept = 512;
  // The position of each index's first record, -1 for none.
  int16_t first_[kKept];
  // Three folded characters, and the position of the first record whose tag they are; by letters.
  std::vector<std::pair<uint32_t, int16_t>> byTag_;
  // Every looked-up record's tag is three ASCII characters.
  bool tagsPlain_ = true;
  const CountryTagIndex* previous_;
};

// The display name of a country: the language text whose key is its tag ("MIN"'s text for
// an index no record holds).
const char* GetCountryName(uint32_t countryId);

// The map colour of a country index, packed red, green, blue from the lowest byte up.
uint32_t GetCountryColour(uint32_t countryId);

// The colour index of a colour name of db\country.csv, in any case; 18 ("LightOrange") for
// a name the colour table does not hold.
uint32_t ParseColourName(const char* name);

// Reads db\country.csv once at start-up: per line a tag, its colour name, the country whose
// random leaders it uses and the country whose unit sprites it shows, up to "END".
void LoadCountryColours();
