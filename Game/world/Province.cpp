#include "world/Province.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "country/Country.h"
#include "engine/Font.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/Construction.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/MapOnScreen.h"
#include "world/MapPreload.h"
#include "world/ProvinceMarkers.h"
#include "world/Weather.h"

Province* ProvinceArray = nullptr;
uint32_t ProvinceArraySize = 0;

namespace {

// While the array is made every record asks for the same two fonts: they are looked up once.
struct RecordFonts {
  Font* small;
  Font* large;
};
// Points at a local of CreateProvinceArray, so it must be null again before that function returns;
// Reset then looks the fonts up itself.
const RecordFonts* g_arrayFonts = nullptr;

}  // namespace

bool ListEqual<Province*>::IsEqual(const Province* a, const Province* b) { return a->GetId() == b->GetId(); }

Province::Province() : UIElement(), units(new UnitStack()) {
  SetName("d");
  infrastructureSlot = airBaseSlot = ProvinceImprovement::GetEmpty();
  for (ProvinceImprovement*& slot : otherSlots) slot = ProvinceImprovement::GetEmpty();
  // PENDING(map markers): create the circle, weather and marker sprites.
  Reset();
}

Province::~Province() {
  for (int32_t kind = 0; kind < kImprovementKindCount; ++kind) ClearImprovement(kind);
  DeleteConstructions();
  DeleteCombats();
  delete port_marker;
  delete markers;
  delete units;
  delete[] neighbours;
}

void Province::DeleteConstructions() {
  constructions.DeleteAll();
  SetHasSites(false);
}

// Tells records of the array from provinces made on their own. Addresses are compared as integers
// because ordering pointers into unrelated objects has no guaranteed result.
bool Province::IsArrayRecord() const {
  const auto at = reinterpret_cast<uintptr_t>(this);
  const auto first = reinterpret_cast<uintptr_t>(ProvinceArray);
  return ProvinceArray && at >= first && at < first + sizeof(Province) * ProvinceArraySize;
}

// The early return keeps siteRecords free of duplicates, since an id is inserted only when the
// flag turns from 0 to 1. The list must stay sorted for lower_bound: with {3, 9}, id 5 lands
// before 9 and gives {3, 5, 9}.
void Province::SetHasSites(bool sites) {
  if (hasSites == (sites ? 1 : 0)) return;
  hasSites = sites ? 1 : 0;
  if (!IsArrayRecord()) return;
  const auto id = static_cast<uint32_t>(this - ProvinceArray);
  const auto at = std::lower_bound(siteRecords.begin(), siteRecords.end(), id);
  if (sites)
    siteRecords.insert(at, id);
  else if (at != siteRecords.end() && *at == id)
    siteRecords.erase(at);
}

void Province::ClearForNewGame() {
  DeleteCombats();
  DeleteConstructions();
  units->RemoveAll();
  if (port_marker) {
    port_marker->units.RemoveAll();
    delete port_marker;
    port_marker = nullptr;
    NoteSeaLayoutChanged();
  }
}

// Does not itself touch units or constructions; ClearForNewGame empties those.
void Province::Reset() {
  neighbour_additions = 0;
  beach_icon = 0;
  colour_level = 15;
  hidden = 0;
  sea_mark = 0;
  beaches = 0;
  port_allowed = 0;
  supply_link = 0;
  small_font = g_arrayFonts ? g_arrayFonts->small : GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  large_font = g_arrayFonts ? g_arrayFonts->large : GetFont("gfx\\fonts\\eurostilecond24bold.bmp");
  points = 0;
  // The list owns its battles: deleting only the list would leave them registered.
  DeleteCombats();
  province_revoltrisk = 0;
  effective_revolt_risk = 0;
  revolt_risk = 0;
  garrison_suppression = 0.0f;
  table_field_7 = 0;
  fuel_delivered_today = 0.0f;
  supply_delivered_today = 0.0f;
  supplypool = rarematerialspool = metalpool = energypool = oilpool = 0.0f;
  border_value = 0;
  weather = 0;
  battle_mark = 0;
  nationalism = GameDate();
  owner = nullptr;
  controller = nullptr;
  weather_mark = 0;
  // The marker is owned: dropping it without deleting would lose it. The fleets in it are not.
  delete port_marker;
  port_marker = nullptr;
  NoteSeaLayoutChanged();
  crossing = coastal = shore = 0;
  search_parent = nullptr;
  developments.RemoveAll();
  convoy_countries.RemoveAll();
  // Starts at 1, so this loop passes over kind 0; the destructor starts at 0 and clears it too.
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) ClearImprovement(kind);
}

// ---------------------------------------------------------------------------------------
// Units

void Province::AddUnit(Unit* unit) {
  if (!unit || unit->ignoreEvents) return;
  if (units->Contains(unit)) return;
  if (GetId() == 0) return;
  // RemoveUnit picks the list by the same test, so a port must not appear or vanish while a naval
  // unit is listed, or the removal looks in the wrong list.
  if (port_marker && unit->IsNaval()) {
    port_marker->AddUnit(unit);
    return;
  }
  units->AddInCommandOrder(unit);
}

void Province::RemoveUnit(Unit* unit) {
  if (!unit || GetId() == 0) return;
  if (port_marker && unit->IsNaval()) {
    port_marker->RemoveUnit(unit);
    return;
  }
  units->Remove(unit);
}

// A province whose only units lie in the port marker counts as having none.
bool Province::HasUnits() const { return !units->IsEmpty(); }

CountryArea* Province::GetCountryArea() const { return area_object ? area_object->AsCountryArea() : nullptr; }

PortMarker* Province::CreatePort() {
  if (!port_marker) {
    port_marker = new PortMarker();
    NoteSeaLayoutChanged();
  }
  return port_marker;
}

// ---------------------------------------------------------------------------------------
// Neighbours and geography

namespace {

template <class Test>
bool AnyUsableNeighbour(const Province& p, Test test) {
  if (!p.neighbours) return false;
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (test(p.neighbours[i])) return true;
  return false;
}

// A neighbour id outside the array names no province.
const Province* NeighbourOf(const NeighbourEntry& e) { return e.id < 0 ? nullptr : GetProvince(static_cast<uint32_t>(e.id)); }

}  // namespace

// Only a known land neighbour rules an island out, so a province that is not sea and has no
// neighbour list also counts as one.
bool Province::IsIsland() const {
  if (IsSea()) return false;
  return !AnyUsableNeighbour(*this, [](const NeighbourEntry& e) {
    const Province* n = NeighbourOf(e);
    return n && n->IsLand();
  });
}

bool Province::IsAdjacentTo(int32_t id) const {
  return AnyUsableNeighbour(*this, [id](const NeighbourEntry& e) { return e.id == id; });
}

bool Province::IsPassablyAdjacentTo(int32_t id) const {
  return AnyUsableNeighbour(*this, [id](const NeighbourEntry& e) { return e.id == id && e.kind != 4; });
}

bool Province::IsAdjacentAcrossWater(int32_t id) const {
  return AnyUsableNeighbour(*this,
                            [id](const NeighbourEntry& e) { return e.id == id && (e.kind == 1 || e.kind == 2); });
}

// Compares owners, not controllers; an ownerless land neighbour also counts when this province has
// an owner.
bool Province::IsBorderProvince() const {
  return AnyUsableNeighbour(*this, [this](const NeighbourEntry& e) {
    const Province* n = NeighbourOf(e);
    return n && n->IsLand() && n->owner != owner;
  });
}

bool Province::IsInOutlyingRegion() const {
  if (continent == 6) return true;
  switch (region) {
    case 1: case 5: case 8: case 15: case 22: case 26: case 41:
    case 42: case 43: case 58: case 59: case 66: case 67: case 76:
      return true;
    default:
      return false;
  }
}

bool Province::IsCapital() const { return owner && owner->capital == GetId(); }

// The countries' lists hold the id of the province table.
bool Province::IsNationalOf(const Country* country) const {
  return country && table_id >= 0 && country->HasNationalProvince(static_cast<uint32_t>(table_id));
}

// With 5 neighbours the value starts at 5 / 2 = 2, and being alone in its area adds 2, making 4. A
// neighbour under another controller with fort level 80 then gives 80 * 0.02 + 4 + 1 = 6.6, stored
// as 6. The sum is cut to an integer after each neighbour, so a second such one gives 8.6 and thus
// 8, not 9.
void Province::UpdateBorderValue() {
  border_value = 0;
  if (IsSea() || !owner) return;
  border_value = neighbour_count / 2;
  if (area_object && area_object->provinces.GetCount() < 2)
    border_value = border_value + (neighbour_count > 0 ? 2 : 1);
  if (!neighbours) return;
  for (int32_t i = 0; i < neighbour_count; ++i) {
    const Province* n = NeighbourOf(neighbours[i]);
    if (!n || !n->controller || n->controller == controller) continue;
    border_value = static_cast<int32_t>(static_cast<double>(n->GetLandFortLevel()) * 0.02 + border_value + 1.0);
  }
}

// ---------------------------------------------------------------------------------------
// The array

static_assert(alignof(Province) == 64 && sizeof(Province) / 64 % 2 == 1,
              "a record of an odd number of lines (see Province::lineSpacing)");

void CreateProvinceArray(uint32_t size) {
  DestroyProvinceArray();
  // The records are made in memory the start-up's read-ahead already touched when it has some
  // of this size: a fresh array pays a page fault every few records.
  const size_t bytes = sizeof(Province) * size;
  void* storage = MapPreload::TakeProvinceStorage(bytes);
  if (!storage) storage = ::operator new (bytes, std::align_val_t{alignof(Province)});
  ProvinceArray = static_cast<Province*>(storage);
  const RecordFonts fonts{GetFont("gfx\\fonts\\eurostilecond14bold.bmp"), GetFont("gfx\\fonts\\eurostilecond24bold.bmp")};
  g_arrayFonts = &fonts;
  for (uint32_t i = 0; i < size; ++i) new (&ProvinceArray[i]) Province();
  g_arrayFonts = nullptr;
  ProvinceArraySize = size;
  ForgetProvincesOnScreen();
  for (uint32_t i = 0; i < size; ++i) ProvinceArray[i].SetIdParts(4, i);
  Province::NoteBorderChanged();
  Province::NoteNeighboursChanged();
  Province::NoteArrayChanged();
}

void DestroyProvinceArray() {
  // The geography lists hold records of the array.
  ClearGeographyLists();
  // The last record first, as delete[] would.
  for (uint32_t i = ProvinceArraySize; i-- > 0;) ProvinceArray[i].~Province();
  ::operator delete (ProvinceArray, std::align_val_t{alignof(Province)});
  ProvinceArray = nullptr;
  ProvinceArraySize = 0;
  Province::NoteBorderChanged();
  Province::NoteNeighboursChanged();
  Province::NoteArrayChanged();
  ForgetProvincesOnScreen();
  ReleaseMarkerPlaceholder();
}
