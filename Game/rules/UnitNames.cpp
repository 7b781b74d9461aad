/*
 * Finds a free name for a new unit or division, and renames units through an event. The loaders
 * fill lists per country from the name files; a naming walks the matching list in order, then
 * counts ordinals up from 1 until one is borne by nothing the country has. Taken names are looked
 * up through a short-lived helper that becomes a hash table after its first hit. The finished text
 * sits in one shared buffer and the helper's storage is static, so namings must run one at a time
 * and a result must be used or copied before the next.
 */
#include "rules/UnitNames.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Development.h"

namespace {

constexpr int32_t kSubmarineType = 28;
constexpr int32_t kNavalSubmarineType = 29;
// From this many divisions a fleet is no squadron and an army no corps.
constexpr uint32_t kLargeFormation = 6;

struct NameTables {
  UnitNameList army[kCountryCount];
  UnitNameList navy[kCountryCount];
  UnitNameList air[kCountryCount];
  UnitNameList divisions[kCountryCount][kUnitNameDivisionTypes];
};

// The tables are a quarter megabyte of lists: until one is asked for, all are empty and are
// not walked.
bool tablesAsked = false;

// The tables are built at the first call. ClearUnitNames has to test the flag before it calls
// this, or it would build them just to empty them.
NameTables& Tables() {
  static NameTables tables;
  tablesAsked = true;
  return tables;
}

// A negative index arrives as a very large unsigned number, so it too ends at country 0.
uint32_t CountryIndex(uint32_t country) { return country < static_cast<uint32_t>(kCountryCount) ? country : 0; }

struct TypeWord {
  const char* text;
  int32_t type;
};
// Words are compared whole and by case, so "L Arm" and "Arm" cannot be mixed up whatever their
// order. Two words share type 15, and type 27 has no word: a file can name it only by number.
constexpr TypeWord kTypeWords[] = {
    {"Inf", 0},   {"Cav", 1},  {"Mot", 2},  {"Mec", 3},   {"L Arm", 4}, {"Arm", 5},   {"Par", 6},
    {"Mar", 7},   {"Mtn", 8},  {"Gar", 9},  {"HQ", 10},   {"Mil", 11},  {"Fig", 12},  {"Int F", 13},
    {"Str", 14},  {"Tac", 15}, {"Esc F", 15}, {"Nav", 16}, {"CAS", 17}, {"Trp", 18},  {"V1", 19},
    {"V2", 20},   {"BB", 21},  {"CL", 22},  {"CA", 23},   {"BC", 24},   {"DD", 25},   {"CV", 26},
    {"SS", 28},   {"NS", 29},  {"TP", 30},
};

// Windows-1252 letters the name font has besides plain ASCII.
constexpr unsigned char kKeptHigh[] = {0x91, 0x92, 0x9A, 0xB4, 0xC4, 0xC5, 0xC8, 0xC9, 0xD5, 0xD6, 0xD8, 0xDC,
                                       0xDF, 0xE0, 0xE1, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEB, 0xED,
                                       0xF1, 0xF3, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFC};

bool IsKept(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the zero that ends its search string, so a zero byte has to be ruled out
  // separately.
  if (std::strchr(" !'()-./`", c) && c != '\0') return true;
  for (unsigned char k : kKeptHigh)
    if (c == k) return true;
  return false;
}

// One field of a name file, at most kUnitNameFieldLength characters, without a line's CR.
bool ReadNameField(ExcelFile& file, char (&out)[kUnitNameFieldLength + 1]) {
  const bool read = file.ReadString(out);
  const size_t n = std::strlen(out);
  // In a file with CRLF line ends the last field of a line still carries the CR. Left in place it
  // would become part of the name, and a field holding nothing else would not count as empty.
  if (n > 0 && out[n - 1] == '\r') out[n - 1] = '\0';
  return read;
}

// Tag; name per line into the table of the tag's country.
void LoadTagNameFile(const char* path, UnitNameList* table, bool blankLineTest) {
  ExcelFile file(path);
  if (!file.IsOpen()) return;
  const uint32_t lines = file.CountLines();
  char tag[kUnitNameFieldLength + 1];
  char name[kUnitNameFieldLength + 1];
  for (uint32_t i = 0; i < lines; ++i) {
    if (!ReadNameField(file, tag)) return;
    // A line with an empty tag is dropped whole. The rest is skipped only if the reader is still
    // inside that line; otherwise the next line would be lost.
    if (blankLineTest && tag[0] == '\0') {
      if (!file.AtLineStart()) file.SkipLines(1);
      continue;
    }
    // A line that ends after its tag has no name: nothing is read from the next line.
    if (file.AtLineStart()) continue;
    const bool more = ReadNameField(file, name);
    // Stored before the result of the read is looked at, so a name delivered by the read that ends
    // the file still counts.
    if (name[0] != '\0') table[CountryIndex(FindCountryByTag(tag))].push_back(name);
    if (!more) return;
    if (!file.AtLineStart()) file.SkipLines(1);
  }
}

void LoadDivisionNameFile() {
  ExcelFile file("db\\unitnames.csv");
  if (!file.IsOpen()) return;
  const uint32_t lines = file.CountLines();
  // Without user settings the filter is on.
  const bool filter = !(TheUserSettings && TheUserSettings->alternativeUpperCase);
  char tag[kUnitNameFieldLength + 1];
  char type[kUnitNameFieldLength + 1];
  char name[kUnitNameFieldLength + 1];
  for (uint32_t i = 0; i < lines; ++i) {
    if (!ReadNameField(file, tag)) return;
    // A line that ends after its tag, or after its type below, is given up here, so that the next
    // line's tag is not taken for its missing field.
    if (file.AtLineStart()) continue;
    if (!ReadNameField(file, type)) return;
    if (file.AtLineStart()) continue;
    const bool more = ReadNameField(file, name);
    const int32_t t = ParseUnitNameType(type);
    const std::string kept = filter ? FilterUnitName(name) : std::string(name);
    // Type -1 would index before the table, and a name may have lost all its characters to the
    // filter; both drop the line.
    if (t >= 0 && !kept.empty()) Tables().divisions[CountryIndex(FindCountryByTag(tag))][t].push_back(kept);
    if (!more) return;
    if (!file.AtLineStart()) file.SkipLines(1);
  }
}

char NameBuffer[256];

// Has and Gather must hash alike, because the hash picks the slot where the search for a name
// starts. The product wraps at 64 bits, which unsigned arithmetic permits.
uint64_t HashName(const char* name) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
    h = (h ^ *c) * 1099511628211ull;
  return h;
}

// The names one country's units, divisions and orders bear, for one naming. A name table is
// walked to its first free entry and the ordinals counted up from 1: once the first name asked
// for is taken, the names are gathered in one walk instead of a walk per name asked for. Only
// names that begin as a name asked for may begin are kept: a table's or an ordinal's.
class TakenNames {
 public:
  // Notes each first byte that a name asked for may have: the digits 1 to 9 for ordinals and the
  // first byte of each listed name. Has must not be asked for a name that begins otherwise, since
  // after the gathering a taken one would be reported free.
  TakenNames(const Country* country, const UnitNameList& list) : country(country) {
    for (unsigned char c = '1'; c <= '9'; ++c) Allow(c);
    for (const std::string& name : list) Allow(static_cast<unsigned char>(name[0]));
  }

  bool Has(const char* name) {
    if (!name || !country) return false;
    if (!gathered) {
      // Until the first hit a plain walk answers, so a naming whose first choice is free never
      // builds the table.
      if (!IsUnitNameUsed(country, name)) return false;
      Gather();
      return true;
    }
    const std::vector<const char*>& slots = Slots();
    // Probes slot after slot, wrapping at the end. The search stops because Gather leaves at least
    // half the slots empty.
    for (size_t i = HashName(name) & mask;; i = (i + 1) & mask) {
      const char* slot = slots[i];
      if (!slot) return false;
      if (std::strcmp(slot, name) == 0) return true;
    }
  }

 private:
  // Kept between namings so that a naming allocates nothing once they have grown.
  static std::vector<const char*>& Names() {
    static std::vector<const char*> names;
    return names;
  }
  static std::vector<const char*>& Slots() {
    static std::vector<const char*> slots;
    return slots;
  }

  // A set of 256 bits in four words: 'A' is 65, so it is bit 1 of word 1.
  void Allow(unsigned char c) { firstBytes[c / 64] |= uint64_t{1} << (c % 64); }
  bool Allowed(const char* name) const {
    const auto c = static_cast<unsigned char>(name[0]);
    return (firstBytes[c / 64] >> (c % 64)) & 1;
  }

  // Must visit the same places as IsUnitNameUsed, or answers would change once the table is built.
  // It keeps pointers to the names, not copies, so no name may change or vanish until the naming
  // is done.
  void Gather() {
    gathered = true;
    std::vector<const char*>& names = Names();
    names.clear();
    const auto add = [&](const char* name) {
      if (name && Allowed(name)) names.push_back(name);
    };
    for (auto* u = country->units.GetHead(); u; u = u->next) {
      add(u->value->GetName());
      for (auto* d = u->value->divisions.GetHead(); d; d = d->next) add(d->value->GetName());
    }
    for (auto* d = country->division_pool.GetHead(); d; d = d->next) add(d->value->GetName());
    for (auto* o = country->developments.GetHead(); o; o = o->next) add(o->value->name);
    // A power of two, so that the mask can stand in for a remainder, and at least twice the number
    // of names: 20 names take 16, 32, then 64 slots.
    size_t size = 16;
    while (size < 2 * names.size()) size *= 2;
    std::vector<const char*>& slots = Slots();
    slots.assign(size, nullptr);
    mask = size - 1;
    for (const char* name : names) {
      // Stops at an empty slot or at an equal name, so duplicates share one slot.
      size_t i = HashName(name) & mask;
      while (slots[i] && std::strcmp(slots[i], name) != 0) i = (i + 1) & mask;
      slots[i] = name;
    }
  }

  const Country* country;
  uint64_t firstBytes[4] = {};
  bool gathered = false;
  size_t mask = 0;
};

// Appends to NameBuffer as snprintf would: cut at its end, always terminated.
class NameWriter {
 public:
  // Empties the shared buffer, so each chain of writes starts a new name.
  NameWriter() { NameBuffer[0] = '\0'; }
  NameWriter& operator<<(const char* text) {
    if (!text) text = "(null)";
    while (*text && length + 1 < sizeof NameBuffer) NameBuffer[length++] = *text++;
    NameBuffer[length] = '\0';
    return *this;
  }
  NameWriter& operator<<(int32_t n) {
    // A 32-bit number takes at most 11 characters with its sign, which leaves space for the zero.
    char digits[16];
    *std::to_chars(digits, digits + sizeof digits - 1, n).ptr = '\0';
    return *this << digits;
  }

 private:
  size_t length = 0;
};

const char* FirstFree(TakenNames& taken, const UnitNameList& list) {
  for (const std::string& name : list)
    if (!taken.Has(name.c_str())) {
      // Copied so that callers get the same buffer whichever way the name was found. A name field
      // of 255 characters and its zero just fit.
      NameWriter() << name.c_str();
      return NameBuffer;
    }
  return nullptr;
}

bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

UnitNameList& ArmyNameList(uint32_t country) { return Tables().army[CountryIndex(country)]; }
UnitNameList& NavyNameList(uint32_t country) { return Tables().navy[CountryIndex(country)]; }
UnitNameList& AirNameList(uint32_t country) { return Tables().air[CountryIndex(country)]; }
UnitNameList& DivisionNameList(uint32_t country, int32_t type) {
  // A type out of range shares the list of type 0; MakeDivisionName therefore checks the range
  // before it asks.
  if (type < 0 || type >= kUnitNameDivisionTypes) type = 0;
  return Tables().divisions[CountryIndex(country)][type];
}

void ClearUnitNames() {
  // Never asked for: every list is still empty.
  if (!tablesAsked) return;
  NameTables& t = Tables();
  for (int32_t c = 0; c < kCountryCount; ++c) {
    t.army[c].clear();
    t.navy[c].clear();
    t.air[c].clear();
    for (auto& list : t.divisions[c]) list.clear();
  }
}

void LoadUnitNames() {
  // The loaders append, so a second load over full lists would enter each name twice.
  ClearUnitNames();
  LoadTagNameFile("db\\armynames.csv", Tables().army, true);
  LoadTagNameFile("db\\navynames.csv", Tables().navy, false);
  LoadTagNameFile("db\\airnames.csv", Tables().air, false);
  LoadDivisionNameFile();
}

int32_t ParseUnitNameType(const char* text) {
  for (const TypeWord& w : kTypeWords)
    if (std::strcmp(w.text, text) == 0) return w.type;
  // Text without leading digits gives 0, and digits count up to the first other character. The
  // types end at 30, so "31" gives -1.
  const int32_t n = std::atoi(text);
  return n >= 0 && n < kUnitNameDivisionTypes ? n : -1;
}

std::string FilterUnitName(const char* text) {
  std::string kept;
  for (const char* c = text; *c; ++c)
    if (IsKept(static_cast<unsigned char>(*c))) kept += *c;
  return kept;
}

const char* OrdinalSuffixKey(int32_t n) {
  static const char* const kKeys[10] = {"0TH", "1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
  // The last two digits decide first, since 11 to 13 break the pattern: 111 gives "1TH", but 21
  // gives "1ST" and 113 "3TH". The number must not be negative, as the remainder would then index
  // before the keys.
  switch (n % 100) {
    case 11: return "1TH";
    case 12: return "2TH";
    case 13: return "3TH";
    default: return kKeys[n % 10];
  }
}

// One name space covers all four places: a division cannot take a name that a unit or a production
// order bears. Objects without a name are passed over.
bool IsUnitNameUsed(const Country* country, const char* name) {
  if (!country || !name) return false;
  for (auto* u = country->units.GetHead(); u; u = u->next) {
    if (Same(u->value->GetName(), name)) return true;
    for (auto* d = u->value->divisions.GetHead(); d; d = d->next)
      if (Same(d->value->GetName(), name)) return true;
  }
  for (auto* d = country->division_pool.GetHead(); d; d = d->next)
    if (Same(d->value->GetName(), name)) return true;
  for (auto* o = country->developments.GetHead(); o; o = o->next)
    if (Same(o->value->name, name)) return true;
  return false;
}

const char* MakeDivisionName(const Country* country, int32_t type) {
  const uint32_t index = country ? country->GetIndex() : 0;
  // For a type out of range an empty list is used, which leads straight to the ordinals. It is
  // static because the reference below and the helper need an object that lasts.
  static const UnitNameList kNone;
  const UnitNameList& list =
      type >= 0 && type < kUnitNameDivisionTypes ? DivisionNameList(index, type) : kNone;
  TakenNames taken(country, list);
  if (const char* listed = FirstFree(taken, list)) return listed;
  const char* word = GetText(type == kSubmarineType || type == kNavalSubmarineType ? "FLOTILLA" : "DIVISION");
  // The number leads the text, so each round gives a different name even if the end is cut, and a
  // country's finite names must leave one free. Without a country nothing counts as taken and the
  // first try is returned.
  for (int32_t n = 1;; ++n) {
    NameWriter() << n << GetText(OrdinalSuffixKey(n)) << " " << GetDivisionTypeShortName(type) << ". "
                 << word;
    if (!taken.Has(NameBuffer)) return NameBuffer;
  }
}

const char* MakeUnitName(const Unit* unit) {
  if (!unit || !unit->owner) return nullptr;
  const Country* owner = unit->owner;
  const uint32_t index = owner->GetIndex();
  // A fleet is tested for first, then an air unit; the rest use the army list.
  const UnitNameList& list =
      unit->IsNaval() ? NavyNameList(index) : unit->IsAir() ? AirNameList(index) : ArmyNameList(index);
  TakenNames taken(owner, list);
  if (const char* listed = FirstFree(taken, list)) return listed;
  // With 5 divisions a land unit is a corps, with 6 an army; air units have one word whatever
  // their size.
  const bool large = unit->divisions.GetCount() >= kLargeFormation;
  const char* key = unit->IsNaval() ? (large ? "UNITNAMEFLEET" : "UNITNAMESQUADRON")
                    : unit->IsAir() ? "UNITNAMEAIRFLEET"
                    : large         ? "UNITNAMEARMY"
                                    : "UNITNAMECORPS";
  const char* word = GetText(key);
  for (int32_t n = 1;; ++n) {
    NameWriter() << n << GetText(OrdinalSuffixKey(n)) << " " << word;
    if (!taken.Has(NameBuffer)) return NameBuffer;
  }
}

void AssignUnitName(Unit* unit) {
  const char* name = MakeUnitName(unit);
  // A name is returned only for a unit with an owner, which the event's address below depends on.
  if (!name) return;
  auto* rename = new RenameObjectEvent(CKQEVT_RENAME_OBJECT, *unit->owner->GetTypedId());
  // The name is copied out of the shared buffer before the event runs, since handling it could
  // lead to another naming.
  rename->Record().object = *unit->GetTypedId();
  // Cut to the event's field, always terminated.
  std::snprintf(rename->Record().name, sizeof rename->Record().name, "%s", name);
  ExecEvent(rename);
}
