/*
 * Loads the world tables of a data folder, indexes them and answers questions about country tags
 * and provinces. Load fixes the root folder and Reload does the work: clear, read the CSV tables,
 * build the lookups from them, then read the map boxes. A province id finds its table row through
 * ProvinceSlots, and the name key kept in the same slot finds its language row through
 * NameKeyLookup. The lookups only borrow row pointers, so they must be emptied or rebuilt when
 * their tables change.
 */
#include "World.h"

#include "NameTables.h"
#include "WorldVocabulary.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

// Columns of the province table that the world reads by position.
constexpr int kColId = 0;
constexpr int kColNameKey = 1;
constexpr int kColTerrain = 6;
constexpr int kColBeach = 11;
constexpr int kColPort = 12;
constexpr int kColIC = 14;

const char* const kIgnoreTags[] = {"MIN", "ALS", "AXI", "ALI", "U00", "U01", "U02", "U03", "U04",
                                   "U05", "U06", "U07", "U08", "U09", "U10", "U11", "U12", "U13",
                                   "U14", "U15", "U16", "U17", "U18", "U19", nullptr};

// Find needs a sorted list, and the duplicate setting only works on one. With dupIgnore the first
// row added for a key stays and later ones are dropped. The caller owns the list.
vcl::TStringList* SortedLookup() {
  auto* list = new vcl::TStringList;
  list->Sorted = true;
  list->Duplicates = vcl::dupIgnore;
  return list;
}

// Starts at the highest byte: 10 01 00 00 (hex) becomes 0x110, or 272. The cast to uint8_t keeps
// bytes above 0x7F from being sign-extended. Four bytes must be present from the given offset.
int32_t LittleEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

}  // namespace

TWorld::TWorld(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      WorldNames(new TCsvComponent(this)),
      CountryTable(new TCsvComponent(this)),
      ProvinceTable(new TCsvComponent(this)),
      ProvinceNames(new TCsvComponent(this)),
      ExpNames(new TCsvComponent(this)),
      TagLookup(SortedLookup()),
      ProvinceSlots(new vcl::TStringList),
      NameKeyLookup(SortedLookup()),
      BoundBoxes(new vcl::TList) {}

// Clear must run first, because deleting a TList does not free the objects it points to.
TWorld::~TWorld() {
  Clear();
  delete BoundBoxes;
  delete NameKeyLookup;
  delete ProvinceSlots;
  delete TagLookup;
  // The five tables are owned components: the base frees them.
}

int TWorld::Load(const std::string& folder) {
  RootFolder = folder.empty() ? "." : folder;
  if (RootFolder.back() != '\\') RootFolder += '\\';
  return Reload();
}

int TWorld::Reload() {
  Clear();
  WorldNames->Load(RootFolder + "config\\world_names.csv");
  CountryTable->Load(RootFolder + "db\\country.csv");
  ProvinceTable->Load(RootFolder + "db\\province.csv");
  ProvinceNames->Load(RootFolder + "config\\province_names.csv");
  ExpNames->Load(RootFolder + "config\\zuzuziredev.csv");
  RebuildQuickLookup();
  RebuildProvinceLookup();
  ReadBoundBoxes();
  return 0;
}

// No lookup is rebuilt, since none of the three here holds rows of this table.
int TWorld::ReloadExp() {
  ExpNames->Clear();
  ExpNames->Load(RootFolder + "config\\zuzuziredev.csv");
  return 0;
}

void TWorld::Clear() {
  for (int i = 0; i < BoundBoxes->Count(); ++i) delete BoundBoxes->Get(i);
  BoundBoxes->Clear();
  TagLookup->Clear();
  ProvinceSlots->Clear();
  NameKeyLookup->Clear();
  WorldNames->Clear();
  CountryTable->Clear();
  ProvinceTable->Clear();
  ProvinceNames->Clear();
  ExpNames->Clear();
}

int TWorld::Save() {
  TReadOnlyAnswer answer = raNo;
  // Once a save reports an abort, the remaining tables are skipped: an abort at the second leaves
  // the last three unsaved. The result is 0 either way.
  bool aborted = false;
  for (TCsvComponent* doc : {WorldNames, CountryTable, ProvinceTable, ProvinceNames, ExpNames})
    if (!aborted) aborted = SaveDocument(this, doc, answer, OnReadOnly, RootFolder);
  return 0;
}

int TWorld::Save(const std::string&) { return 0; }

int TWorld::SaveExp() {
  TReadOnlyAnswer answer = raNo;
  SaveDocument(this, ExpNames, answer, OnReadOnly, RootFolder);
  return 0;
}

void TWorld::RebuildQuickLookup() {
  TagLookup->Clear();
  for (int r = 0; r < WorldNames->GetInt(1); ++r) {
    TCsvObject* row = WorldNames->GetObjectA(r);
    if (!row) continue;
    const std::string tag = row->GetCell(0);
    // Only rows whose first cell is also a tag in the country table are kept, so other texts never
    // show up in GetTag.
    if (CountryTable->FindColumnValue(0, tag) >= 0) TagLookup->AddObject(tag, row);
  }
}

// The slot number is the province id, so this list must stay unsorted. With ids 0 and 3, slots 1
// and 2 are padding without a row, and GetProvince(1) returns null. For a repeated id the later
// row wins.
void TWorld::RebuildProvinceLookup() {
  ProvinceSlots->Clear();
  NameKeyLookup->Clear();
  for (int r = 0; r < ProvinceTable->GetInt(1); ++r) {
    TCsvObject* row = ProvinceTable->GetObjectA(r);
    if (!row || row->IsComment) continue;
    const int id = row->GetCellInt(kColId);
    if (id < 0) continue;
    while (ProvinceSlots->Count() <= id) ProvinceSlots->Add(std::string());
    ProvinceSlots->Put(id, row->GetCell(kColNameKey));
    ProvinceSlots->PutObject(id, row);
  }
  for (int r = 0; r < ProvinceNames->GetInt(1); ++r) {
    TCsvObject* row = ProvinceNames->GetObjectA(r);
    if (row && !row->IsComment) NameKeyLookup->AddObject(row->GetCell(0), row);
  }
}

// Boxes are numbered by table row, while Box looks them up by province id, so province n is
// expected in row n.
void TWorld::ReadBoundBoxes() {
  const std::string bytes = vcl::FileSystem().ReadFile(RootFolder + "map\\boundbox.tbl");
  // One box per table row; rows past the end of a short file get empty boxes.
  for (int r = 0; r < ProvinceTable->GetInt(1); ++r) {
    auto* box = new TBoundBox;
    const size_t at = static_cast<size_t>(r) * 16;
    // Row 2 starts at byte 32 and is read only if the file has at least 48 bytes.
    if (at + 16 <= bytes.size()) {
      box->Left = LittleEndian32(bytes, at);
      box->Top = LittleEndian32(bytes, at + 4);
      box->Right = LittleEndian32(bytes, at + 8);
      box->Bottom = LittleEndian32(bytes, at + 12);
    }
    BoundBoxes->Add(box);
  }
}

int TWorld::GetInt(int what) const {
  if (what == 0) return TagLookup->Count();
  if (what == 1) return ProvinceSlots->Count();
  return 0;
}

std::string TWorld::GetTag(int i) const {
  return i >= 0 && i < TagLookup->Count() ? TagLookup->Get(i) : std::string();
}

void TWorld::AssignTags(vcl::TStrings* list) const {
  if (list) list->Assign(*TagLookup);
}

bool TWorld::IsIgnoreTag(const std::string& tag) const { return TableIndex(kIgnoreTags, tag) >= 0; }

TCsvObject* TWorld::GetProvince(int id) const {
  if (id < 0 || id >= ProvinceSlots->Count()) return nullptr;
  return static_cast<TCsvObject*>(ProvinceSlots->GetObject(id));
}

TCsvObject* TWorld::FindProvinceTag(int id) const {
  if (id < 0 || id >= ProvinceSlots->Count()) return nullptr;
  int index = 0;
  if (!NameKeyLookup->Find(ProvinceSlots->Get(id), index)) return nullptr;
  return static_cast<TCsvObject*>(NameKeyLookup->GetObject(index));
}

std::string TWorld::ProvinceName(int id, int language) const {
  const TCsvObject* row = FindProvinceTag(id);
  return row ? row->GetCell(language) : std::string();
}

std::string TWorld::ProvinceName(int id, int language, int fallback) const {
  if (const TCsvObject* row = FindProvinceTag(id)) {
    // Column 0 is the name key itself, the last resort before the made-up name, which for id 12 is
    // PROV12.
    for (int c : {language, fallback, 0}) {
      const std::string name = row->GetCell(c);
      if (!name.empty()) return name;
    }
  }
  return vcl::Format("PROV%d", id);
}

void TWorld::UpdateProvinceName(int id, const std::string& name, int language) {
  // Column 0 is the key that links this row to the province table and orders NameKeyLookup, so it
  // must not be overwritten.
  if (language == 0) return;
  if (TCsvObject* row = FindProvinceTag(id)) row->SetCell(language, name);
}

bool TWorld::IsPort(int id) const {
  const TCsvObject* row = GetProvince(id);
  return row && row->GetCellInt(kColPort) > 0;
}

bool TWorld::HasBeach(int id) const {
  const TCsvObject* row = GetProvince(id);
  return row && row->GetCellInt(kColBeach) > 0;
}

int TWorld::ProvinceIC(int id) const {
  const TCsvObject* row = GetProvince(id);
  return row ? row->GetCellInt(kColIC) : 0;
}

bool TWorld::IsLand(int id) const {
  if (id < 1) return false;
  const TCsvObject* row = GetProvince(id);
  if (!row) return false;
  const int terrain = TerrainIndex(row->GetCell(kColTerrain));
  // Ocean is 0 and an unknown word is negative, so both fall outside the land range.
  return terrain >= 1 && terrain <= 9;
}

std::string TWorld::Terrain(int id) const {
  const TCsvObject* row = GetProvince(id);
  if (!row) return std::string();
  const int terrain = TerrainIndex(row->GetCell(kColTerrain));
  return terrain >= 0 ? TerrainToken(terrain) : std::string();
}

const TBoundBox* TWorld::Box(int id) const {
  if (id < 0 || id >= BoundBoxes->Count()) return nullptr;
  return static_cast<const TBoundBox*>(BoundBoxes->Get(id));
}

int TWorld::GetMap(int id, int what) const {
  const TBoundBox* b = Box(id);
  if (!b) return 0;
  switch (what) {
    case 0: return b->Left;
    case 1: return b->Right;
    case 2: return b->Top;
    case 3: return b->Bottom;
    case 4:
      // The box wraps round the map's side edge. Box 0 supplies the map's width: if it spans 0 to
      // 99, a box with Left 95 and Right 4 gives 99 - 91 + 2 = 10 columns.
      if (b->Right < b->Left) {
        const TBoundBox* first = Box(0);
        return (first->Right - first->Left) + (b->Right - b->Left) + 2;
      }
      // Both edges count, so 10 to 14 is 5 wide, and an empty box still measures 1.
      return b->Right - b->Left + 1;
    case 5: return b->Bottom - b->Top + 1;
    default: return 0;
  }
}
