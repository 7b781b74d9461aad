/*
 * Looks up geography names, and works out which areas and which regions touch and what colour each
 * one gets. The steps depend on each other: ClearGeographyLists empties the lists,
 * BuildGeographyNeighbours fills the neighbour lists from the provinces' adjacency, and
 * AssignGeographyColours reads those lists. The province filings are only emptied here.
 */
#include "world/Geography.h"

#include <strings.h>

#include "core/TextDatabase.h"
#include "world/Province.h"

ProvinceFiling AreaProvinces[kAreaCount];
ProvinceFiling RegionProvinces[kRegionCount];
ProvinceFiling ContinentProvinces[kContinentCount];
List<int32_t> AreaNeighbours[kAreaCount];
List<int32_t> RegionNeighbours[kRegionCount];
int32_t AreaColours[kAreaCount];
int32_t RegionColours[kRegionCount];

namespace {

// Case is ignored. Null and unknown names give 0, the same answer as a match on the first entry,
// so a caller cannot tell them apart.
int32_t FindIndex(const GeographyTable& table, const char* name) {
  if (!name) return 0;
  for (int32_t i = 0; i < table.count; ++i)
    if (strcasecmp(table.entries[i].name, name) == 0) return i;
  return 0;
}

// Adds each bordering index once; the entry's own index and the skipped ones add nothing.
template <int32_t N>
void AddBorders(List<int32_t> (&lists)[N], int32_t own, int32_t lake, const Province& p,
                int32_t Province::*field) {
  if (own <= 0 || own >= N || own == lake || !p.neighbours) return;
  for (int32_t i = 0; i < p.neighbour_count; ++i) {
    const int32_t id = p.neighbours[i].id;
    const Province* n = id >= 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
    if (!n) continue;
    const int32_t other = n->*field;
    if (other == own || lists[own].Contains(other)) continue;
    lists[own].AddTail(other);
  }
}

// Greedy colouring in index order, starting at 3; neighbours not yet coloured hold 0 and never
// clash. Each clash restarts the scan, because an earlier neighbour may hold the next colour: with
// neighbours coloured 4 and 3 in that order, 3 clashes, then 4, and the entry gets 5.
template <int32_t N>
void Colour(const List<int32_t> (&neighbours)[N], int32_t (&colours)[N]) {
  for (int32_t& c : colours) c = 0;
  for (int32_t i = 1; i < N; ++i) {
    int32_t c = 3;
    for (bool taken = true; taken; ) {
      taken = false;
      for (auto* n = neighbours[i].GetHead(); n; n = n->next) {
        const int32_t other = n->value;
        if (other >= 0 && other < N && colours[other] == c) {
          taken = true;
          ++c;
          break;
        }
      }
    }
    colours[i] = c;
  }
}

}  // namespace

int32_t FindAreaIndex(const char* name) { return FindIndex(kAreaTable, name); }
int32_t FindRegionIndex(const char* name) { return FindIndex(kRegionTable, name); }
int32_t FindContinentIndex(const char* name) { return FindIndex(kContinentTable, name); }
int32_t FindClimateIndex(const char* name) { return FindIndex(kClimateTable, name); }

const char* GetAreaText(int32_t index) { return GetText(kAreaTable.Key(index)); }
const char* GetRegionText(int32_t index) { return GetText(kRegionTable.Key(index)); }
const char* GetContinentText(int32_t index) { return GetText(kContinentTable.Key(index)); }
const char* GetClimateText(int32_t index) { return GetText(kClimateTable.Key(index)); }
const char* GetAreaName(int32_t index) { return kAreaTable.Name(index); }

// AddBorders only appends, so old borders would survive into the next build without this. The
// colours need no clearing, as Colour resets them itself.
void ClearGeographyLists() {
  for (auto& l : AreaProvinces) l.RemoveAll();
  for (auto& l : RegionProvinces) l.RemoveAll();
  for (auto& l : ContinentProvinces) l.RemoveAll();
  for (auto& l : AreaNeighbours) l.RemoveAll();
  // Emptied too, so every game's lists come from its own adjacency table alone.
  for (auto& l : RegionNeighbours) l.RemoveAll();
}

void BuildGeographyNeighbours() {
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    // The walk ends at the first missing province, so later ids add no borders of their own.
    if (!p) break;
    AddBorders(AreaNeighbours, p->area, kLakeArea, *p, &Province::area);
    AddBorders(RegionNeighbours, p->region, kLakeRegion, *p, &Province::region);
  }
}

void AssignGeographyColours() {
  Colour(AreaNeighbours, AreaColours);
  Colour(RegionNeighbours, RegionColours);
}

bool AreasAreNeighbours(int32_t a, int32_t b) {
  // Only a is used as an array index and needs the range check; b is merely searched for.
  if (a < 0 || a >= kAreaCount) return false;
  return AreaNeighbours[a].Contains(b);
}
