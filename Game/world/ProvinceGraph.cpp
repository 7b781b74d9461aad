// The province graph: neighbour entries, the hand-made adjacency definitions, the sea
// passages through straits and canals, the naval distances and the adjacency table.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/ExcelFile.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/MessagePump.h"
#include "country/Country.h"
#include "world/AdjacencyBuilder.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/MapPreload.h"
#include "world/Province.h"

namespace {

// Keeps each province's neighbour list and answers border, strait and naval distance questions
// from it and the province data. A list has two parts: the first neighbour_count entries are
// usable, and the rest, up to stored_neighbour_count, lead off into river provinces. ReadAdjacency
// replaces all lists from the binary table, so ReadAdjacencyDefinitions, which adds or changes
// single links, has to run after it. The strait rules rest on one small table of passages and the
// provinces that guard them. Changes to a list are announced through the Note calls.
constexpr uint32_t kAdjacencyHeader = 4 * (kProvinceCount + 1);

// The sea regions closed by straits.
constexpr int32_t kBlackSea = 95;
constexpr int32_t kBalticSea = 96;
constexpr int32_t kWesternMediterranean = 97;
constexpr int32_t kEasternMediterranean = 99;

// The sign is tested before the cast, which would turn -1 into a huge id.
const Province* ProvinceOf(int32_t id) { return id < 0 ? nullptr : GetProvince(static_cast<uint32_t>(id)); }

// Looks at the usable entries only and stops at the first that passes. An empty list, impassable
// links and ids of no province all count as no match.
template <class Test>
bool AnyPassableNeighbour(const Province& p, Test test) {
  if (!p.neighbours) return false;
  for (int32_t i = 0; i < p.neighbour_count; ++i) {
    if (p.neighbours[i].kind == kNeighbourImpassable) continue;
    const Province* n = ProvinceOf(p.neighbours[i].id);
    if (n && test(*n)) return true;
  }
  return false;
}

// A range test, so region 98 counts too, though it has no constant of its own.
bool IsMediterranean(int32_t region) { return region >= kWesternMediterranean && region <= kEasternMediterranean; }

// A strait or canal province the country may pass; open without a province array.
bool IsOpen(uint32_t id, const Country* country) {
  const Province* p = GetProvince(id);
  return !p || !p->IsCanalClosedTo(country);
}

// Case does not matter, and an unknown word gives kind 0.
int32_t ConnectionKind(const char* type) {
  if (strcasecmp(type, "river") == 0) return 1;
  if (strcasecmp(type, "sea") == 0) return 2;
  if (strcasecmp(type, "canal") == 0) return 3;
  if (strcasecmp(type, "impassable") == 0) return kNeighbourImpassable;
  return 0;
}

// Reads the lowest byte first, whatever the machine's own order: 01 02 00 00 gives 513. The top
// byte is cast so that its shift stays out of a sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Entries

void Province::SetNeighbour(int32_t index, const NeighbourEntry& entry) {
  // The bound is the stored count, not the usable one, because entries of the river part are
  // written through here too.
  if (!neighbours || index < 0 || index >= stored_neighbour_count) return;
  neighbours[index] = entry;
  NoteBorderChanged();
  NoteNeighboursChanged();
  // The memo was taken for the entry's old province, if any.
  neighbours[index].sea_passage = 0;
  const Province* n = ProvinceOf(entry.id);
  // The coastal, shore and crossing flags are only raised here, so the order in which entries are
  // set does not matter to them.
  if (n) {
    if (IsLand() && n->terrain == kTerrainOcean && n->area != kLakeArea) coastal = 1;
    if (terrain == kTerrainOcean && n->terrain < kTerrainOcean) shore = 1;
  }
  if (entry.kind == 1 || entry.kind == 2) crossing = 1;
}

void Province::AddNeighbour(const NeighbourEntry& entry) {
  auto* grown = new NeighbourEntry[stored_neighbour_count + 1];
  // The usable entries keep their places, the river-province entries move one back.
  if (neighbours) {
    std::copy(neighbours, neighbours + neighbour_count, grown);
    // With 3 usable of 5 stored, entries 0..2 stay, 3 and 4 move to 4 and 5, and slot 3 is free
    // for the new one.
    std::copy(neighbours + neighbour_count, neighbours + stored_neighbour_count, grown + neighbour_count + 1);
  }
  delete[] neighbours;
  neighbours = grown;
  // Must grow before SetNeighbour, whose bound check would refuse the new slot when the river part
  // is empty.
  ++stored_neighbour_count;
  SetNeighbour(neighbour_count, entry);
  ++neighbour_count;
  ++neighbour_additions;
  NoteNeighboursChanged();
}

void Province::SetNeighbours(const NeighbourEntry* entries, int32_t stored, int32_t usable) {
  // The old array goes first, so the entries passed in must not point into it. They may be null
  // when stored is 0.
  delete[] neighbours;
  neighbours = nullptr;
  NoteBorderChanged();
  NoteNeighboursChanged();
  if (stored < 0) stored = 0;
  stored_neighbour_count = stored;
  neighbour_count = std::clamp(usable, 0, stored);
  if (stored == 0) return;
  neighbours = new NeighbourEntry[stored];
  for (int32_t i = 0; i < stored; ++i) SetNeighbour(i, entries[i]);
}

// ---------------------------------------------------------------------------------------
// Queries

bool Province::BordersOwnedAndControlledBy(const Country* country) const {
  return AnyPassableNeighbour(*this, [country](const Province& n) { return n.owner == country && n.controller == country; });
}

bool Province::BordersControlledBy(const Country* country) const {
  return AnyPassableNeighbour(*this, [country](const Province& n) { return n.owner && n.controller == country; });
}

bool Province::BordersOwnedBy(const Country* country) const {
  return AnyPassableNeighbour(*this, [country](const Province& n) { return n.owner == country; });
}

// With withUnits set, an enemy neighbour counts only if it has units; a province without a
// controller has no enemies.
bool Province::BordersEnemy(bool withUnits) const {
  const Country* own = controller;
  if (!own) return false;
  return AnyPassableNeighbour(*this, [&](const Province& n) {
    return n.controller && own->IsAtWarWith(n.controller->GetIndex()) && (!withUnits || n.HasUnits());
  });
}

bool Province::HasSameController(uint32_t id) const {
  const Province* other = GetProvince(id);
  return other && other->controller == controller;
}

namespace {

// The straits and the land province that guards each; the Bosporus is closed by access.
struct StraitGuard {
  uint32_t passage, guard;
  // True: the passage is closed unless the guard's controller has military access to the country.
  // False: it is closed only while the two are at war.
  bool byAccess;
};
constexpr StraitGuard kStraitGuards[] = {
    {2430, 348, false}, {2453, 900, false}, {2575, 889, false}, {290, 294, false}, {397, 409, true}};

}  // namespace

// Returns 0 when the province is not a guarded passage.
uint32_t GetStraitGuardProvince(uint32_t province) {
  for (const StraitGuard& g : kStraitGuards)
    if (g.passage == province) return g.guard;
  return 0;
}

bool Province::IsCanalClosedTo(const Country* country) const {
  if (!country) return false;
  for (const StraitGuard& g : kStraitGuards) {
    if (g.passage != GetId()) continue;
    const Province* guard = GetProvince(g.guard);
    const Country* holder = guard ? guard->controller : nullptr;
    // A guard province that nobody controls leaves the passage open.
    if (!holder) return false;
    if (g.byAccess) return !holder->HasMilitaryAccessTo(country->GetIndex());
    return holder->IsAtWarWith(country->GetIndex());
  }
  return false;
}

bool IsStraitGuardedRegion(int32_t region) { return region >= kBlackSea && region <= kEasternMediterranean; }

// Judges only the rules of the region being left; CanSailBetween asks from both sides to cover the
// region being entered.
bool Province::CanPassSeaRegion(const Country* country, uint32_t entered) const {
  // Most seas lie outside the guarded regions: the entered province is not read for them.
  if (!IsStraitGuardedRegion(region)) return true;
  const Province* other = GetProvince(entered);
  const int32_t to = other ? other->region : 0;
  if (to == region) return true;
  // Leaving the Black Sea needs 397 open in every case. That is enough for the Mediterranean
  // regions; for others, 2430 or 2453 must be open as well.
  if (region == kBlackSea) {
    if (!IsOpen(397, country)) return false;
    if (IsMediterranean(to)) return true;
    return IsOpen(2430, country) || IsOpen(2453, country);
  }
  if (region == kBalticSea) return IsOpen(290, country);
  // From here on this province lies in regions 97..99: moving from 97 to 99 is free, while moving
  // to 95 asks about 397.
  if (IsMediterranean(to)) return true;
  if (to == kBlackSea) return IsOpen(397, country);
  return IsOpen(2430, country) || IsOpen(2453, country);
}

bool Province::CanSailBetween(const Country* country, uint32_t other) const {
  const Province* p = GetProvince(other);
  if (!p || !IsSea() || !p->IsSea()) return false;
  // A province in an unguarded region lets everyone leave, so a move from there into the Baltic is
  // stopped only by the other province's check of 290.
  return p->CanPassSeaRegion(country, GetId()) && CanPassSeaRegion(country, other);
}

float Province::GetNavalDistance(uint32_t other) const {
  const Province* p = GetProvince(other);
  // A result of 0 also stands for no distance known, as when the table is not loaded or a province
  // has no naval index.
  if (!NavalDistances || !p || naval_index < 0 || p->naval_index < 0) return 0.0f;
  if (naval_index >= kMaxNavalIndices || p->naval_index >= kMaxNavalIndices) return 0.0f;
  // One row of kMaxNavalIndices for each starting index: from 2 to 5 reads element 2 *
  // kMaxNavalIndices + 5.
  return NavalDistances[naval_index * kMaxNavalIndices + p->naval_index];
}

// ---------------------------------------------------------------------------------------
// Files

bool Map::ReadAdjacency(const char* path) {
  // Read ahead by the start-up when it read whole; else here.
  MapPreload::TakenTable taken(path);
  std::optional<std::vector<uint8_t>>& ahead = taken.bytes;
  std::optional<File> file;
  if (!ahead) file.emplace(path);
  std::vector<uint8_t> bytes;
  const uint64_t size = ahead ? ahead->size() : file->size;
  bool ok = (ahead || !file->failed) && size >= kAdjacencyHeader && size != 0xFFFFFFFFu;
  // Never more than the table's entries: a larger file is not read into memory.
  const bool tooLarge = ok && size > kAdjacencyHeader + 12 * static_cast<uint64_t>(kMaxAdjacencyEntries);
  ok = ok && !tooLarge;
  if (ok && ahead) {
    bytes = std::move(*ahead);
  } else if (ok) {
    bytes.resize(size);
    ok = file->Read(bytes.data(), static_cast<uint32_t>(size));
  }
  // Every start, count, id and kind is checked before any list changes.
  uint32_t start[kProvinceCount + 1] = {};
  uint32_t total = 0;
  const char* fault = ok ? nullptr : tooLarge ? "larger than the format allows" : "missing or short";
  if (!fault) {
    // Province p owns entries start[p] up to but not including start[p + 1], and the extra last
    // start is the total. An entry is 12 bytes: id, kind, through-province.
    for (uint32_t p = 0; p <= kProvinceCount; ++p) start[p] = U32(&bytes[4 * p]);
    total = start[kProvinceCount];
    // Multiplied in 64 bits, since a total of 0x40000000 times 12 would wrap to 0 in 32 bits and
    // pass.
    if (start[0] != 0 || static_cast<uint64_t>(total) * 12 > bytes.size() - kAdjacencyHeader)
      fault = "entry count beyond the file";
    // Ascending starts that end at the total keep every province's range inside the entries
    // checked below.
    for (uint32_t p = 1; !fault && p <= kProvinceCount; ++p)
      if (start[p] < start[p - 1]) fault = "start indices not ascending";
    for (uint32_t e = 0; !fault && e < total; ++e) {
      const uint8_t* entry = &bytes[kAdjacencyHeader + 12 * e];
      const uint32_t id = U32(entry), kind = U32(entry + 4), through = U32(entry + 8);
      if (id < 1 || id >= kProvinceCount) fault = "neighbour outside the provinces";
      else if (kind > 4) fault = "unknown kind";
      else if (through >= kProvinceCount) fault = "through-province outside the provinces";
    }
  }
  if (fault) {
    ReportCriticalError("%s: bad adjacency table (%s)\n", path, fault);
    // No province keeps a list from another table.
    for (uint32_t p = 0; p < kProvinceCount; ++p)
      if (Province* province = GetProvince(p)) province->SetNeighbours(nullptr, 0, 0);
    return false;
  }
  std::vector<NeighbourEntry> list;
  for (uint32_t p = 0; p < kProvinceCount; ++p) {
    Province* province = GetProvince(p);
    if (!province) break;
    list.clear();
    // Province 0 always gets an empty list, whatever the table holds for it.
    if (p > 0) {
      for (uint32_t e = start[p]; e < start[p + 1]; ++e) {
        const uint8_t* entry = &bytes[kAdjacencyHeader + 12 * e];
        list.push_back({static_cast<int32_t>(U32(entry)), static_cast<int32_t>(U32(entry + 4)),
                        static_cast<int32_t>(U32(entry + 8))});
      }
    }
    // The usable part ends at the first river province, so entries after it are left out even if
    // they lead elsewhere; the table has to list river provinces last.
    int32_t usable = 0;
    while (usable < static_cast<int32_t>(list.size())) {
      const Province* n = ProvinceOf(list[usable].id);
      if (n && n->terrain == kTerrainRiver) break;
      ++usable;
    }
    province->SetNeighbours(list.data(), static_cast<int32_t>(list.size()), usable);
  }
  return true;
}

void ReadAdjacencyDefinitions() {
  // Ids below kProvinceCount are looked up without a null test further down, which relies on this
  // check.
  if (!ProvinceArray || ProvinceArraySize < kProvinceCount) return;
  ExcelFile table("map\\adj-defs.csv");
  if (!table.IsOpen()) return;
  table.SkipLines(1);
  char type[64];
  for (;;) {
    int a = 0, b = 0, through = 0;
    // The table ends at a negative first id, or at the end of the file without one.
    if (!table.ReadInt(a) || a < 0) return;
    if (a >= static_cast<int>(kProvinceCount)) {
      ReportCriticalError("map\\adj-defs.csv: province %d does not exist\n", a);
      // If the bad field was the last of its row, the reader already stands on the next one, and
      // skipping would lose a good row.
      if (!table.AtLineStart()) table.SkipLines(1);
      continue;
    }
    // A first id of no province, or of one without an area, is passed over: the next field
    // is taken as the first id.
    if (a == 0 || GetProvince(static_cast<uint32_t>(a))->area == 0) continue;
    if (!table.ReadInt(b)) return;
    if (b < 0 || b >= static_cast<int>(kProvinceCount)) {
      ReportCriticalError("map\\adj-defs.csv: province %d does not exist\n", b);
      if (!table.AtLineStart()) table.SkipLines(1);
      continue;
    }
    if (GetProvince(static_cast<uint32_t>(b))->area == 0) continue;
    if (!table.ReadString(type)) return;
    const bool lineEnded = table.AtLineStart();
    // The through-province is optional: a row that ends after the type, or a field that is no
    // number, gives 0.
    if (!lineEnded && !table.ReadInt(through)) through = 0;
    if (!table.AtLineStart()) table.SkipLines(1);
    // Checked after the rest of the row is consumed, so going on needs no further skip.
    if (through < 0 || through >= static_cast<int>(kProvinceCount)) {
      ReportCriticalError("map\\adj-defs.csv: province %d does not exist\n", through);
      continue;
    }
    Province* pa = GetProvince(static_cast<uint32_t>(a));
    Province* pb = GetProvince(static_cast<uint32_t>(b));
    const int32_t kind = ConnectionKind(type);
    // An existing link takes the kind and through-province of the definition, so no second entry
    // for the same neighbour is added.
    if (pa->IsAdjacentTo(b)) {
      auto rekind = [kind, through](Province* p, int32_t id) {
        for (int32_t i = 0; i < p->neighbour_count; ++i)
          if (p->neighbours[i].id == id) p->neighbours[i] = {id, kind, through};
        // The entries were written directly and not through SetNeighbour, so the change has to be
        // announced here.
        Province::NoteNeighboursChanged();
      };
      rekind(pa, b);
      rekind(pb, a);
    } else {
      // The link is entered on both sides, so it can be followed from either province.
      pa->AddNeighbour({b, kind, through});
      pb->AddNeighbour({a, kind, through});
    }
  }
}

bool BuildAdjacencyTable(const Province* provinces, int32_t count) {
  if (!provinces || count < 2) return false;
  // One element longer than the provinces, with a terrain of 0 at the end: 5 provinces give 6
  // bytes.
  std::vector<uint8_t> terrain(static_cast<size_t>(count) + 1, 0);
  for (int32_t i = 0; i < count; ++i) terrain[i] = static_cast<uint8_t>(provinces[i].terrain);
  // Calls the overload that takes the terrain bytes and returns its result.
  return BuildAdjacencyTable(terrain, "map\\id.tbl", "map\\adjacent.tbl");
}
