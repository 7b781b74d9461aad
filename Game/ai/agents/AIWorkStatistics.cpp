#include "ai/agents/AIWorkStatistics.h"

#include <array>
#include <cstring>
#include <string_view>

#include "core/Log.h"
#include "country/Country.h"
#include "military/Unit.h"

namespace {

using NameTable = std::map<std::string, AIWorkEntry, std::less<>>;

// Which entry a country or a unit booked into last, by its address: a sample then costs a slot
// read and one name comparison instead of a search by name. A hint gone stale (the object
// renamed, another one at the same address, or two sharing a slot) fails the comparison and
// the name is searched again.
class Hints {
 public:
  // The slot is the caller's number (a country's index, a unit's spread address) modulo the
  // slots: every country has one of its own.
  AIWorkEntry& EntryOf(NameTable& table, const void* owner, size_t number, const char* name) {
    Slot& slot = slots[number % kSlots];
    if (slot.entry && slot.owner == owner && std::strcmp(slot.entry->first.c_str(), name) == 0)
      return slot.entry->second;
    return Refill(slot, table, owner, name);
  }
  void Clear() { slots.fill(Slot{}); }

 private:
  // Four to a cache line: countries tick in turn, and neighbours share a line.
  struct Slot {
    const void* owner = nullptr;
    NameTable::value_type* entry = nullptr;  // null while unset
  };
  static_assert(sizeof(Slot) == 16);
  static constexpr size_t kSlots = 512;

  [[gnu::noinline]] static AIWorkEntry& Refill(Slot& slot, NameTable& table, const void* owner,
                                               const char* name) {
    auto it = table.find(std::string_view(name));
    if (it == table.end()) it = table.emplace(std::string(name), AIWorkEntry{}).first;
    slot = Slot{owner, &*it};
    return it->second;
  }

  std::array<Slot, kSlots> slots{};
};

// The tags' entries, by tag: there are a handful of tags, booked many times an hour.
class TagHints {
 public:
  AIWorkEntry& EntryOf(std::map<int32_t, AIWorkEntry>& table, int32_t tag) {
    Slot& slot = slots[static_cast<uint32_t>(tag) % kSlots];
    if (slot.entry && slot.tag == tag) return *slot.entry;
    slot = Slot{tag, &table[tag]};
    return *slot.entry;
  }
  void Clear() { slots.fill(Slot{}); }

 private:
  struct Slot {
    int32_t tag = 0;
    AIWorkEntry* entry = nullptr;
  };
  static constexpr size_t kSlots = 128;
  std::array<Slot, kSlots> slots{};
};

// A unit's number for the hints: its address spread over the slots, as units lie at regular
// strides.
size_t NumberOf(const void* unit) {
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit));
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 55);
}

AIWorkTables g_tables;
Hints g_countryHints;
Hints g_unitHints;
TagHints g_tagHints;

void BookInto(AIWorkEntry& entry, double cycles) {
  entry.cycles += cycles;
  entry.count += 1;
}

}  // namespace

uint64_t ProfileSample::resets = 0;

const AIWorkTables& GetAIWorkStatistics() { return g_tables; }

void ResetAIWorkStatistics() {
  g_tables = AIWorkTables{};
  g_countryHints.Clear();
  g_unitHints.Clear();
  g_tagHints.Clear();
  ProfileSample::noUnitEntry = nullptr;
  ++ProfileSample::resets;
  ProfileSample::recording = true;
}

void StopAIWorkStatistics() {
  ResetAIWorkStatistics();
  ProfileSample::recording = false;
}

void WriteAIWorkStatistics() {
  for (const auto& [tag, entry] : g_tables.byTag)
    SaveDebugLog("LineSample\t%d\t%d\t%.0f\n", tag, entry.count, entry.cycles);
  for (const auto* table : {&g_tables.byCountry, &g_tables.byUnit})
    for (const auto& [name, entry] : *table)
      SaveDebugLog("CountrySample\t%s\t%d\t%.0f\n", name.c_str(), entry.count, entry.cycles);
}

AIWorkEntry* ProfileSample::UnitEntry(const Unit* unit) {
  const char* unitName = unit ? unit->GetName() : nullptr;
  if (unitName) return &g_unitHints.EntryOf(g_tables.byUnit, unit, NumberOf(unit), unitName);
  // Most samples have no unit, and that name never changes.
  if (!noUnitEntry) noUnitEntry = &g_unitHints.EntryOf(g_tables.byUnit, nullptr, 0, "No unit");
  return noUnitEntry;
}

void ProfileSample::Book(uint32_t elapsed) const {
  if (generation != resets) return;
  const double cycles = elapsed;
  BookInto(g_tagHints.EntryOf(g_tables.byTag, tag), cycles);
  const char* countryName = country ? country->GetName() : nullptr;
  BookInto(g_countryHints.EntryOf(g_tables.byCountry, country, country ? country->GetIndex() : 0,
                                  countryName ? countryName : ""),
           cycles);
  BookInto(*unitEntry, cycles);
}
