// The row reader of db\province.csv.
#include <strings.h>

#include <cstdlib>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

int32_t NavalIndexCount = 0;

namespace {

constexpr int32_t kTableFields = 35;

// Reads a row's fields in order and notes a line that ends before the row's last field, so
// the reader never takes the next line's fields for its own.
class RowReader {
 public:
  explicit RowReader(ExcelFile& table) : table_(table) {}

  // A field cut off by the end of the file still counts; the row is short only when a
  // further field is wanted.
  bool Text(char* out, size_t size) {
    out[0] = '\0';
    if (!Next()) return false;
    if (!table_.ReadString(out, size)) ended_ = true;
    return true;
  }
  template <size_t N>
  bool Text(char (&out)[N]) {
    return Text(out, N);
  }
  int Int() {
    char field[ExcelFile::kMaxNumberField + 1];
    Text(field);
    return std::atoi(field);
  }
  // The row ended early or the file did.
  bool Short() const { return short_; }
  // Skips what is left of the line.
  void Finish() {
    if (!short_ && !ended_ && !table_.AtLineStart()) table_.SkipLines(1);
  }

 private:
  // The id before the reader's first field has been read, so a line end at any point
  // before the next field means the row is short.
  bool Next() {
    if (short_) return false;
    if (ended_ || table_.AtLineStart()) short_ = true;
    return !short_;
  }
  ExcelFile& table_;
  bool short_ = false;
  bool ended_ = false;
};

}  // namespace

int32_t GetTerrainCode(const char* name) {
  static const char* const kNames[] = {"clear", "forest", "mountain", "desert", "marsh", "hills", "jungle", "urban"};
  for (int32_t i = 0; i < 8; ++i)
    if (strcasecmp(name, kNames[i]) == 0) return i;
  if (strcasecmp(name, "sea") == 0 || strcasecmp(name, "ocean") == 0) return kTerrainOcean;
  if (strcasecmp(name, "river") == 0 || strcasecmp(name, "lake") == 0) return kTerrainRiver;
  return 0;
}

bool Province::ReadTableRow(ExcelFile& table, bool first, uint32_t row) {
  if (first) NavalIndexCount = 0;
  int id = 0;
  if (!table.ReadInt(id)) return false;
  if (id != static_cast<int>(row)) {
    // Provinces are found by id as the record index: a record must not take another's id,
    // and an id of a pseudo-province or beyond names no row.
    ReportCriticalError("db\\province.csv row %u: id %d is not the row number\n", row, id);
    if (!table.AtLineStart()) table.SkipLines(1);
    return true;
  }
  SetIdParts(4, static_cast<uint32_t>(id));
  table_id = id;
  naval_index = -1;

  RowReader f(table);
  char text[256];
  f.Text(text);
  if (text[0]) SetName(GetText(text));
  f.Text(text);
  area = FindAreaIndex(text);
  AreaProvinces[area].AddTail(this);
  f.Text(text);
  region = FindRegionIndex(text);
  RegionProvinces[region].AddTail(this);
  f.Text(text);
  continent = FindContinentIndex(text);
  ContinentProvinces[continent].AddTail(this);
  f.Text(text);
  climate = FindClimateIndex(text);
  f.Text(text);
  terrain = GetTerrainCode(text);
  NoteSeaLayoutChanged();
  table_field_7 = f.Int();
  table_field_8 = f.Int();

  auto building = [this](int32_t kind, float level) {
    const float most = static_cast<float>(GetImprovementMaxLevel(kind));
    if (level > most) level = most;
    if (level < 0.0f) level = 0.0f;
    auto* b = new ProvinceImprovement();
    b->SetKind(kind);
    b->province = GetId();
    b->baseLevel = b->currentLevel = level;
    SetImprovement(kind, b);
  };
  building(kInfrastructure, static_cast<float>(f.Int()) * 0.01f);
  f.Int();  // read and discarded
  beaches = f.Int();
  port_allowed = f.Int();
  port_sea_zone = f.Int();
  NoteSeaLayoutChanged();
  building(kIndustry, static_cast<float>(f.Int()));
  manpower = max_manpower = base_manpower = f.Int();
  auto resource = [&f](float& current, float& most, int32_t& whole) {
    whole = f.Int();
    current = most = static_cast<float>(whole);
  };
  resource(oil, max_oil, base_oil);
  resource(metal, max_metal, base_metal);
  resource(energy, max_energy, base_energy);
  resource(rare_materials, max_rare_materials, base_rare_materials);

  const MapPoint centre = GetProvinceCenter(id);
  bool counterGiven = true;
  auto point = [&](GamePoint& out) {
    out.x = f.Int();
    out.y = f.Int();
    const bool given = out.x != 0 || out.y != 0;
    if (!given) out = GamePoint{centre.x, centre.y};
    return given;
  };
  point(city_point);
  point(army_point);
  second_army_point = army_point;
  point(port_point);
  point(beach_point);
  beach_icon = f.Int();
  point(fort_point);
  point(aa_point);
  counterGiven = point(counter_point);
  if (port_sea_zone != 0 && !counterGiven)
    DebugTrace("Missing coordinates for port in %d (%s)  Seazone should be in %d\n", id, GetName(), port_sea_zone);
  if (f.Short()) {
    ReportCriticalError("db\\province.csv row %u: fewer than %d fields\n", row, kTableFields);
    return true;
  }
  f.Finish();

  auto nextNavalIndex = [this] {
    if (NavalIndexCount >= kMaxNavalIndices) {
      // The distance table has room for no more.
      ReportCriticalError("db\\province.csv province %u: more than %d naval indices\n", GetId(), kMaxNavalIndices);
      return;
    }
    naval_index = NavalIndexCount++;
  };
  naval_index = -1;
  if (port_sea_zone > 0) {
    if (port_allowed) {
      PortMarker* marker = CreatePort();
      marker->seaZone = static_cast<uint32_t>(port_sea_zone);
      marker->position = port_point;
    }
    nextNavalIndex();
  }
  if (area > kLakeArea) nextNavalIndex();
  return true;
}
