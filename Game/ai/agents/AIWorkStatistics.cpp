#include "ai/agents/AIWorkStatistics.h"

#include <unordered_map>

#include "core/Log.h"
#include "country/Country.h"
#include "military/Unit.h"

namespace {

using NameTable = std::map<std::string, AIWorkEntry, std::less<>>;
// Which entry a country or a unit booked into last, by its address: a sample then costs a
// pointer lookup and one name comparison instead of a search by name. A hint gone stale (the
// object renamed, or another one at the same address) fails the comparison and the name is
// searched again.
using Hints = std::unordered_map<const void*, NameTable::iterator>;

AIWorkTables g_tables;
Hints g_countryHints;
Hints g_unitHints;
uint64_t g_generation = 0;

void Book(AIWorkEntry& entry, double cycles) {
  entry.cycles += cycles;
  entry.count += 1;
}

AIWorkEntry& EntryOf(NameTable& table, Hints& hints, const void* owner, std::string_view name) {
  auto [hint, made] = hints.try_emplace(owner);
  if (!made && hint->second->first == name) return hint->second->second;
  auto it = table.find(name);
  if (it == table.end()) it = table.emplace(std::string(name), AIWorkEntry{}).first;
  hint->second = it;
  return it->second;
}

}  // namespace

const AIWorkTables& GetAIWorkStatistics() { return g_tables; }

void ResetAIWorkStatistics() {
  g_tables = AIWorkTables{};
  g_countryHints.clear();
  g_unitHints.clear();
  ++g_generation;
}

void WriteAIWorkStatistics() {
  for (const auto& [tag, entry] : g_tables.byTag)
    SaveDebugLog("LineSample\t%d\t%d\t%.0f\n", tag, entry.count, entry.cycles);
  for (const auto* table : {&g_tables.byCountry, &g_tables.byUnit})
    for (const auto& [name, entry] : *table)
      SaveDebugLog("CountrySample\t%s\t%d\t%.0f\n", name.c_str(), entry.count, entry.cycles);
}

ProfileSample::ProfileSample(int32_t sampleTag, const Unit* unit, const Country* owner)
    : tag(sampleTag), country(owner), generation(g_generation) {
  const char* unitName = unit ? unit->GetName() : nullptr;
  unitEntry =
      &EntryOf(g_tables.byUnit, g_unitHints, unitName ? unit : nullptr, unitName ? unitName : "No unit");
  timer.Start();
}

void ProfileSample::Close() {
  if (!open) return;
  open = false;
  const double elapsed = timer.Stop();
  if (generation != g_generation) return;
  Book(g_tables.byTag[tag], elapsed);
  const char* countryName = country ? country->GetName() : nullptr;
  Book(EntryOf(g_tables.byCountry, g_countryHints, country, countryName ? countryName : ""), elapsed);
  Book(*unitEntry, elapsed);
}
