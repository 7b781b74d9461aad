#include "rules/ProvinceImprovement.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/Token.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "rules/CostTables.h"
#include "world/HubPick.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

struct KindRow {
  uint32_t blockKey;
  uint32_t typeWord;
  const char* nameKey;
  float maxLevel;
};

// The row number is the kind, so reordering rows would break the numbers tested in this code, such
// as 6 for air bases. Block key and type word can differ: kind 4 is KW_anti_air as a block but
// KW_flak as a type. Infrastructure is kept as a fraction, hence its maximum of 1.
const KindRow kKinds[kImprovementKindCount] = {
    {0, 0, nullptr, 100.0f},
    {KW_ic, KW_ic, "QORPP_INDUSTRY", 100.0f},
    {KW_coastalfort, KW_coastal_fort, "QORPP_COASTAL", 10.0f},
    {KW_landfort, KW_land_fort, "QORPP_LAND", 10.0f},
    {KW_anti_air, KW_flak, "QORPP_AA", 10.0f},
    {KW_infra, KW_infrastructure, "QORPP_INFRA", 1.0f},
    {KW_air_base, KW_air_base, "QORPP_AIR_BASE", 10.0f},
    {KW_naval_base, KW_naval_base, "QORPP_NAVAL_BASE", 10.0f},
    {KW_radar_station, KW_radar_station, "QORPP_RADAR_STATION", 10.0f},
    {KW_nuclear_reactor, KW_nuclear_reactor, "QORPP_NUCLEAR_REACTOR", 10.0f},
    {KW_rocket_test, KW_rocket_test, "QORPP_ROCKET_TEST", 10.0f},
};

bool IsBuildingKind(int32_t kind) { return kind >= 1 && kind < kImprovementKindCount; }

// The text with its first number conversion (%f, %.1f, %g ...) filled with value and "%%" as
// "%"; any other conversion is copied as it stands, so a text from the data folder can never
// make the formatter read an argument it was not given.
std::string FormatOneNumber(const char* text, double value) {
  std::string out;
  bool filled = false;
  for (const char* p = text; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    const char* q = p + 1;
    while (*q && std::strchr("-+ #0", *q)) ++q;
    while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
    if (*q == '.') {
      ++q;
      while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
    }
    // Only a conversion that takes a double is passed on, as value is one. The length limit keeps
    // the copy inside the buffer: at most 16 characters and the end mark go into 20. For "%.1f" q
    // stands on the f, four characters are copied, and 85 comes out as 85.0.
    if (!filled && *q && std::strchr("fFgGeE", *q) && q - p < 16) {
      char conversion[20];
      std::snprintf(conversion, sizeof conversion, "%.*s", static_cast<int>(q - p + 1), p);
      char number[64];
      std::snprintf(number, sizeof number, conversion, value);
      out += number;
      filled = true;
      p = q;
      continue;
    }
    out += *p;
  }
  return out;
}

CostEntry g_buildings[kImprovementKindCount];

}  // namespace

void ProvinceImprovement::SetKind(int32_t newKind) {
  kind = newKind;
  // A province's naval and air bases are read from their kinds.
  Province::NoteBorderChanged();
  if ((kind == 9 || kind == 10) && currentLevel < 0.001f) currentLevel = 0.001f;
}

// The address marks a slot as empty, so a level written to this record would show in every empty
// slot at once.
ProvinceImprovement* ProvinceImprovement::GetEmpty() {
  static ProvinceImprovement empty;
  return &empty;
}

const char* ProvinceImprovement::GetName() const {
  const char* name = GetImprovementName(kind);
  return name ? name : "";
}

int ProvinceImprovement::Load(ScriptReader& reader) {
  const int32_t end = reader.ReadBlock(CutBlock::Fail, [&] {
    const uint32_t key = reader.key.id;
    if (reader.value.id == TOK_OPEN_BRACE) {
      // The id block and any other block are passed over whole.
      reader.SkipBlock();
    } else if (key == KW_type) {
      kind = ImprovementKindFromTypeWord(reader.value.id);
    } else if (key == KW_location) {
      province = static_cast<uint32_t>(TextToInt(reader.value.text));
    } else if (key == KW_size) {
      baseLevel = static_cast<float>(ParseFloat(reader.value.text));
    } else if (key == KW_current_size) {
      currentLevel = static_cast<float>(ParseFloat(reader.value.text));
    }
  });
  // A level below nothing (or no number) reads as nothing, as the number form and the province
  // table read it: the rules weigh levels as counts, and the air routes' step cost with a
  // negative anti-aircraft level would make a cycle of negative cost the search never leaves.
  if (!(baseLevel >= 0.0f)) baseLevel = 0.0f;
  // The negated test also catches NaN: comparisons with it are false, so a plain < 0 would let it
  // pass.
  if (!(currentLevel >= 0.0f)) currentLevel = 0.0f;
  if (currentLevel > baseLevel) baseLevel = currentLevel;
  return end;
}

ScriptBlockNode* ProvinceImprovement::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void ProvinceImprovement::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  block.AddWord(KW_type, ImprovementKindToTypeWord(kind));
  block.AddInt(KW_location, static_cast<int32_t>(province));
  block.AddFloat(KW_size, baseLevel);
  block.AddFloat(KW_current_size, currentLevel);
}

const char* ProvinceImprovement::Describe() const {
  static std::string text;
  char levels[96];
  std::snprintf(levels, sizeof levels, "%.2f/%.2f", currentLevel, baseLevel);
  text = GetName();
  text += "\n";
  text += levels;
  if (kind == 4) {
    const Province* p = GetProvince(province);
    const float efficiency = p && p->controller ? p->controller->AA_efficiency : 0.0f;
    text += FormatOneNumber(GetText("AA_POWER"), efficiency * 100.0);
  }
  return text.c_str();
}

void ProvinceImprovement::Repair(float q) {
  if (!IsBuildingKind(kind) || currentLevel >= baseLevel) return;
  float level = currentLevel + baseLevel * (1.0f / 30.0f) * q;
  level = std::clamp(level, 0.0f, GetImprovementMaxLevel(kind));
  const float before = currentLevel;
  currentLevel = std::min(level, baseLevel);
  if (currentLevel != before && (kind == kIndustry || kind == kCoastalFort)) RepickHubAt(province);
}

// Units are held by id, so one that is gone is simply not found and adds nothing; its id stays in
// the list.
void AirBase::UpdateStationedWings() {
  float wings = 0.0f;
  for (ListNode<TypedId>* n = stationedUnits.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    if (const auto* unit = dynamic_cast<const Unit*>(FindObject(n->value)))
      wings += static_cast<float>(unit->divisions.GetCount());
  }
  stationedWings = wings;
}

// A plan may stand here only once, or GetPlanLoad would count its wings twice. The list holds bare
// pointers that GetPlanLoad follows, so a plan has to be taken out with RemovePlan before it is
// destroyed.
void AirBase::AddPlan(AIObject* plan) {
  if (plan && !assignedPlans.Contains(plan)) assignedPlans.AddTail(plan);
}

// The built level divides, not the working one: 12 wings on a base built to 4 give 3, even while
// its working level is lower.
double AirBase::GetPlanLoad() const {
  double wings = 0.0;
  for (const ListNode<AIObject*>* n = assignedPlans.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) wings += n->value->GetAirWingCount();
  // A base without a level carries its plans' wings undivided.
  return baseLevel > 0.0f ? wings / static_cast<double>(baseLevel) : wings;
}

const uint16_t* AirBase::GetProvincesInRange(float range, int32_t& count) {
  // Map distances count in hundreds of the wings' range, as an air unit's reach does.
  const float reach = range * 0.01f;
  if (!measured) {
    // Only provinces of the map: an id without a record would measure 0 and come first.
    measured = true;
    unordered.reserve(kProvinceCount);
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (GetProvince(id)) unordered.push_back({GetProvinceDistance(province, id), static_cast<uint16_t>(id)});
    sortedReach = -std::numeric_limits<float>::infinity();
    // Room for the whole map at once: the ids given out stay where they are as the order grows.
    byDistance.reserve(unordered.size());
    distances.reserve(unordered.size());
  }
  // A wing reaches a few hundred of the map's provinces: only those within the longest reach
  // asked so far are put in order, the rest wait unordered until a longer reach needs them.
  if (sortedReach < reach && !unordered.empty()) {
    const auto within =
        std::partition(unordered.begin(), unordered.end(), [reach](const Measured& m) { return !(reach < m.distance); });
    // Distances are never NaN: ordered by distance, then id, as a stable sort of the ids is.
    // The order is total, so the ordered part is the same however it was gathered.
    std::sort(unordered.begin(), within, [](const Measured& a, const Measured& b) {
      return a.distance < b.distance || (!(b.distance < a.distance) && a.id < b.id);
    });
    for (auto m = unordered.begin(); m != within; ++m) {
      byDistance.push_back(m->id);
      distances.push_back(m->distance);
    }
    unordered.erase(unordered.begin(), within);
    sortedReach = reach;
  }
  count = static_cast<int32_t>(std::upper_bound(distances.begin(), distances.end(), reach) - distances.begin());
  return byDistance.data();
}

float GetImprovementMaxLevel(int32_t kind) { return IsBuildingKind(kind) ? kKinds[kind].maxLevel : 100.0f; }

const char* GetImprovementName(int32_t kind) { return IsBuildingKind(kind) ? GetText(kKinds[kind].nameKey) : nullptr; }

uint32_t ImprovementKindToBlockKey(int32_t kind) { return IsBuildingKind(kind) ? kKinds[kind].blockKey : 0; }

int32_t ImprovementKindFromBlockKey(uint32_t keywordId) {
  for (int32_t k = 1; k < kImprovementKindCount; ++k)
    if (kKinds[k].blockKey == keywordId) return k;
  return 0;
}

uint32_t ImprovementKindToTypeWord(int32_t kind) { return kKinds[IsBuildingKind(kind) ? kind : 1].typeWord; }

int32_t ImprovementKindFromTypeWord(uint32_t keywordId) {
  for (int32_t k = 1; k < kImprovementKindCount; ++k)
    if (kKinds[k].typeWord == keywordId) return k;
  return 0;
}

// The base classes carry the lists of stationed units, so kinds 6 and 7 need their own type. Kind
// and province are not set here; the caller has to do that.
ProvinceImprovement* NewImprovement(int32_t kind) {
  if (kind == 6) return new AirBase;
  if (kind == 7) return new NavalBase;
  return new ProvinceImprovement;
}

void AddImprovementAmount(Province& province, int32_t kind, float amount) {
  if (!IsBuildingKind(kind)) return;
  ProvinceImprovement* record = province.GetImprovement(kind);
  if (record == ProvinceImprovement::GetEmpty()) {
    record = NewImprovement(kind);
    record->SetKind(kind);
    province.SetImprovement(kind, record);
    record->province = province.GetId();
  }
  if (kind == 5) amount /= 100.0f;
  const float max = GetImprovementMaxLevel(kind);
  record->baseLevel = std::clamp(record->baseLevel + amount, 0.0f, max);
  record->currentLevel = std::clamp(record->currentLevel + amount, 0.0f, max);
  if (record->baseLevel <= 0.0f && kind != 5) province.SetImprovement(kind, ProvinceImprovement::GetEmpty());
  if (kind == kIndustry || kind == kCoastalFort) RepickHubAt(province.GetId());
}

void AddFinishedBuilding(Province& province, int32_t kind) {
  if (!IsBuildingKind(kind)) return;
  ProvinceImprovement* record = province.GetImprovement(kind);
  if (record == ProvinceImprovement::GetEmpty()) {
    record = NewImprovement(kind);
    record->SetKind(kind);
    province.SetImprovement(kind, record);
    record->province = province.GetId();
  }
  const float max = GetImprovementMaxLevel(kind);
  // The working level is left for Repair to raise. Growth is cut to the room left: at 9.5 of 10 a
  // size of 1 adds 0.5.
  record->baseLevel += std::min(GetBuildingSize(kind), max - record->baseLevel);
}

void ReadBuildingCosts() {
  ReadCostBlocks("db\\building_costs.txt", "Unknown Type in building_costs.txt", ImprovementKindFromBlockKey,
                 g_buildings);
}

namespace {
// Returns a reference, so the entry handed out for kinds outside the table has to be static.
const CostEntry& BuildingEntry(int32_t kind) {
  static const CostEntry kNone;
  return kind >= 0 && kind < kImprovementKindCount ? g_buildings[kind] : kNone;
}
}  // namespace

float GetBuildingCost(int32_t kind) { return BuildingEntry(kind).cost; }
float GetBuildingManpower(int32_t kind) { return BuildingEntry(kind).manpower; }
uint16_t GetBuildingTime(int32_t kind) { return BuildingEntry(kind).buildtime; }
float GetBuildingSize(int32_t kind) { return BuildingEntry(kind).size; }
