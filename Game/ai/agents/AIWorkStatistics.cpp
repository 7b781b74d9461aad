#include "ai/agents/AIWorkStatistics.h"

#include "core/Log.h"
#include "country/Country.h"
#include "military/Unit.h"

namespace {

AIWorkTables g_tables;

void Book(AIWorkEntry& entry, double cycles) {
  entry.cycles += cycles;
  entry.count += 1;
}

AIWorkEntry& EntryOf(std::map<std::string, AIWorkEntry, std::less<>>& table, std::string_view name) {
  auto it = table.find(name);
  if (it == table.end()) it = table.emplace(std::string(name), AIWorkEntry{}).first;
  return it->second;
}

}  // namespace

const AIWorkTables& GetAIWorkStatistics() { return g_tables; }

void ResetAIWorkStatistics() { g_tables = AIWorkTables{}; }

void WriteAIWorkStatistics() {
  for (const auto& [tag, entry] : g_tables.byTag)
    SaveDebugLog("LineSample\t%d\t%d\t%.0f\n", tag, entry.count, entry.cycles);
  for (const auto* table : {&g_tables.byCountry, &g_tables.byUnit})
    for (const auto& [name, entry] : *table)
      SaveDebugLog("CountrySample\t%s\t%d\t%.0f\n", name.c_str(), entry.count, entry.cycles);
}

ProfileSample::ProfileSample(int32_t sampleTag, const Unit* unit, const Country* owner)
    : tag(sampleTag), country(owner), hasUnit(unit && unit->GetName()) {
  if (hasUnit) unitName = unit->GetName();
  timer.Start();
}

void ProfileSample::Close() {
  if (!open) return;
  open = false;
  const double elapsed = timer.Stop();
  Book(g_tables.byTag[tag], elapsed);
  const char* countryName = country ? country->GetName() : nullptr;
  Book(EntryOf(g_tables.byCountry, countryName ? countryName : ""), elapsed);
  Book(EntryOf(g_tables.byUnit, hasUnit ? std::string_view(unitName) : std::string_view("No unit")), elapsed);
}
