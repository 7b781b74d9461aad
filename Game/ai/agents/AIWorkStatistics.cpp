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

ProfileSample::ProfileSample(int32_t sampleTag, const Unit* unit, const Country* country)
    : tag(sampleTag),
      unitName(unit && unit->GetName() ? unit->GetName() : "No unit"),
      countryName(country && country->GetName() ? country->GetName() : "") {
  timer.Start();
}

void ProfileSample::Close() {
  if (!open) return;
  open = false;
  const double elapsed = timer.Stop();
  Book(g_tables.byTag[tag], elapsed);
  Book(g_tables.byCountry[countryName], elapsed);
  Book(g_tables.byUnit[unitName], elapsed);
}
