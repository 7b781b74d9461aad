/*
 * Turns a province into its script record and back. Load takes the block key by key, hands
 * building keys to ReadImprovementEntry and at the end lifts the resource maxima to the current
 * amounts. WriteRecord leaves out values that equal the map's base or are empty, so the province
 * must already carry its base values when a record is loaded over it. HasSavedState tells whether
 * a province has anything worth a record, and ToScriptNode wraps the same writer in a block node.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "data/Globals.h"
#include "rules/Construction.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

// A date with year 0 or less counts as never set, and the writer leaves it out.
bool IsSet(const GameDate& date) { return date.year > 0; }

struct TerrainWord {
  const char* name;
  int32_t terrain;
};
// Several words share a number: sea and ocean are 8, lake and river 9. Those two numbers have no
// entry in kTerrainNames, so they are read but not written.
constexpr TerrainWord kTerrainWords[] = {{"clear", 0}, {"forest", 1}, {"mountain", 2}, {"hills", 5},
                                         {"lake", 9},  {"marsh", 4},  {"desert", 3},   {"sea", 8},
                                         {"ocean", 8}, {"river", 9},  {"jungle", 6}};
// Indexed by the terrain number, so the order must follow the numbers in kTerrainWords: desert is
// 3, marsh 4, hills 5.
constexpr const char* kTerrainNames[] = {"clear", "forest", "mountain", "desert", "marsh", "hills", "jungle"};

float ClampLevel(float value, float maxLevel) {
  value = std::min(value, maxLevel);
  return value < 0.0f ? 0.0f : value;
}

}  // namespace

// A plain number adds to the building's levels, a block loads the building's own record. Any other
// value still leaves a building of this kind in the slot.
void Province::ReadImprovementEntry(ScriptReader& reader, int32_t kind) {
  const Token& value = reader.value;
  const bool number = value.id == TOK_NUMBER || value.id == TOK_FLOAT;
  if (area == 0) {
    // A province without an area keeps no buildings: the entry is read and dropped.
    if (!number && value.id == TOK_OPEN_BRACE) {
      // The block has to be consumed, or its inner keys would be taken for keys of the province.
      ProvinceImprovement dropped;
      dropped.Load(reader);
    }
    return;
  }
  // An unused slot yields the shared empty improvement of kind 0. Writing into that would change
  // every province that uses it, so a new object takes the slot first.
  ProvinceImprovement* improvement = GetImprovement(kind);
  if (!improvement || improvement->GetKind() == 0) {
    improvement = NewImprovement(kind);
    improvement->SetKind(kind);
    SetImprovement(kind, improvement);
    improvement->province = GetId();
  }
  if (number) {
    const float v = static_cast<float>(ParseFloat(value.text));
    const float maxLevel = GetImprovementMaxLevel(kind);
    // Entries add up: two entries of 3 on an empty base level give 6, or the kind's maximum if
    // that is lower.
    improvement->baseLevel = ClampLevel(improvement->baseLevel + v, maxLevel);
    // A current level of exactly 0 starts from 0.001, so adding 3 gives 3.001 before the cap, and
    // adding 0 leaves 0.001 rather than nothing.
    if (improvement->currentLevel == 0.0f) improvement->currentLevel = 0.001f;
    improvement->currentLevel = ClampLevel(improvement->currentLevel + v, maxLevel);
  } else if (value.id == TOK_OPEN_BRACE) {
    improvement->Load(reader);
    // The key names the building: a type word in the block that names another kind, or
    // none, would leave a record the save writes under another key or leaves out.
    improvement->SetKind(kind);
  }
}

int32_t Province::Load(ScriptReader& reader) {
  reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    // Building keys are recognised before the switch, so they never reach its unexpected-field
    // report.
    if (const int32_t kind = ImprovementKindFromBlockKey(key); kind >= 1 && kind < kImprovementKindCount) {
      ReadImprovementEntry(reader, kind);
      return kReadOn;
    }
    // The three date keys only choose the target here; the block is read in one place after the
    // switch.
    GameDate* date = nullptr;
    switch (key) {
      case KW_nationalism: date = &nationalism; break;
      case KW_convoy: date = &convoy; break;
      case KW_control: date = &control; break;
      case KW_points: points = std::atoi(value.text); break;
      case KW_manpower:
      case KW_max_manpower: {
        const int32_t v = std::atoi(value.text);
        if (v > 100) reader.ReportParseError("Out of range Manpower");
        (key == KW_manpower ? manpower : max_manpower) = v;
        break;
      }
      case KW_oil: oil = static_cast<float>(ParseFloat(value.text)); break;
      case KW_rare_materials: rare_materials = static_cast<float>(ParseFloat(value.text)); break;
      case KW_energy: energy = static_cast<float>(ParseFloat(value.text)); break;
      case KW_metal: metal = static_cast<float>(ParseFloat(value.text)); break;
      case KW_max_oil: max_oil = static_cast<float>(ParseFloat(value.text)); break;
      case KW_max_rare_materials: max_rare_materials = static_cast<float>(ParseFloat(value.text)); break;
      case KW_max_energy: max_energy = static_cast<float>(ParseFloat(value.text)); break;
      case KW_max_metal: max_metal = static_cast<float>(ParseFloat(value.text)); break;
      case KW_supplypool: supplypool = static_cast<float>(ParseFloat(value.text)); break;
      case KW_rarematerialspool: rarematerialspool = static_cast<float>(ParseFloat(value.text)); break;
      case KW_metalpool: metalpool = static_cast<float>(ParseFloat(value.text)); break;
      case KW_energypool: energypool = static_cast<float>(ParseFloat(value.text)); break;
      case KW_oilpool: oilpool = static_cast<float>(ParseFloat(value.text)); break;
      // Read as a decimal because WriteRecord writes it as one; the fraction is dropped.
      case KW_province_revoltrisk: province_revoltrisk = static_cast<int32_t>(ParseFloat(value.text)); break;
      case KW_weather:
        // An unknown word would otherwise become a weather with no picture or season: it
        // leaves the weather as it was.
        if (const int32_t w = WeatherFromKeyword(value.id); w < kWeatherCount) weather = w;
        break;
      case KW_terrain:
        // A terrain word must match exactly. An unknown word, a number or a block leaves the
        // terrain unchanged.
        if (value.id != TOK_NUMBER && value.id != TOK_FLOAT && value.id != TOK_OPEN_BRACE) {
          for (const TerrainWord& t : kTerrainWords)
            if (std::strcmp(value.text, t.name) == 0) {
              terrain = t.terrain;
              NoteSeaLayoutChanged();
            }
        }
        break;
      case KW_construction:
        if (value.id == TOK_OPEN_BRACE) {
          auto* construction = new Construction;
          const int32_t result = construction->Load(reader);
          // Added before the result is looked at, so the list holds the object even when its load
          // fails.
          constructions.AddTail(construction);
          NoteSiteAdded();
          if (result != 0) return 0;
        }
        break;
      default:
        reader.ReportParseError("Province : Unexpected field");
    }
    if (date && value.id == TOK_OPEN_BRACE) {
      // The result is kept and acted on last, because a failed read may already have altered the
      // date and the notes below must still be made.
      const bool failed = Date::Load(*date, reader) != 0;
      // Whatever was read, the frame tick must see a control date it has to pull back.
      if (date == &control) SetControlDate(control);
      if (date == &convoy) NoteConvoyDateChanged();
      if (failed) return 0;
    }
    return kReadOn;
  });
  // Done after the whole block because the keys may come in any order: oil 4 with max_oil 2 ends
  // with a maximum of 4.
  max_metal = std::max(max_metal, metal);
  max_energy = std::max(max_energy, energy);
  max_oil = std::max(max_oil, oil);
  max_rare_materials = std::max(max_rare_materials, rare_materials);
  return 0;
}

bool Province::HasSavedState() const {
  // Hidden provinces and those without an area never get a record, whatever they hold; this goes
  // before FreeSettingFlag.
  if (hidden || area == 0) return false;
  if (FreeSettingFlag) return true;
  if (max_manpower > 0 || !constructions.IsEmpty() || IsSet(nationalism) || province_revoltrisk > 0 ||
      owner != controller || max_oil > 0 || oilpool > 0 || supplypool > 0 || energypool > 0 || metalpool > 0 ||
      rarematerialspool > 0 || points > 0 || weather != 0 || max_metal > 0 || max_rare_materials > 0 ||
      max_energy > 0 || IsSet(control))
    return true;
  // The writer puts out no buildings for a sea province, so they are no reason to save one.
  if (IsSea()) return false;
  for (int32_t kind = 1; kind < kImprovementKindCount; ++kind)
    if (Slot(kind)->GetKind() != 0) return true;
  return false;
}

ScriptBlockNode* Province::ToScriptNode() const {
  return BlockOf([this](ScriptChildSink& record) { WriteRecord(record); });
}

void Province::FetchBuildings() const {
  // A prefetch is only a hint to the processor and changes no state. Sea provinces are skipped
  // because their buildings are not written.
  if (!IsSea())
    for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) __builtin_prefetch(Slot(kind));
}

void Province::WriteRecord(ScriptChildSink& block) const {
  // The buildings lie apart in memory: fetched all at once rather than one after another.
  FetchBuildings();
  // The id, the terrain and two buildings make more than three children: the block's form is
  // known before the first, so none is held back.
  if (!IsSea() && terrain >= 0 && terrain <= 6) {
    int32_t buildings = 0;
    for (int32_t kind = 1; kind < kImprovementKindCount; ++kind) buildings += Slot(kind)->GetKind() != 0;
    if (buildings >= 2) block.WillHoldMany();
  }
  block.AddInt(KW_id, static_cast<int32_t>(GetId()));
  if (IsSet(nationalism)) Date::Write(block, KW_nationalism, nationalism);
  if (IsSet(convoy)) Date::Write(block, KW_convoy, convoy);
  if (IsSet(control)) Date::Write(block, KW_control, control);
  if (points > 0) block.AddInt(KW_points, points);
  // The reader refuses more than 100: a game's own save must load again.
  if (manpower != base_manpower)
    block.AddInt(KW_manpower, std::min(manpower, 100));
  if (max_manpower != base_manpower)
    block.AddInt(KW_max_manpower, std::min(max_manpower, 100));
  // Compared with the base and not with zero: a province with base oil 2 that has run dry must
  // write its 0, or loading would leave it at 2.
  if (oil != static_cast<float>(base_oil)) block.AddFloat(KW_oil, oil);
  if (max_oil != static_cast<float>(base_oil)) block.AddFloat(KW_max_oil, max_oil);
  if (energy != static_cast<float>(base_energy)) block.AddFloat(KW_energy, energy);
  if (max_energy != static_cast<float>(base_energy)) block.AddFloat(KW_max_energy, max_energy);
  if (metal != static_cast<float>(base_metal)) block.AddFloat(KW_metal, metal);
  if (max_metal != static_cast<float>(base_metal)) block.AddFloat(KW_max_metal, max_metal);
  if (rare_materials != static_cast<float>(base_rare_materials)) block.AddFloat(KW_rare_materials, rare_materials);
  if (max_rare_materials != static_cast<float>(base_rare_materials))
    block.AddFloat(KW_max_rare_materials, max_rare_materials);
  // The pools have no base value, so an empty pool is simply left out.
  if (rarematerialspool > 0) block.AddFloat(KW_rarematerialspool, rarematerialspool);
  if (energypool > 0) block.AddFloat(KW_energypool, energypool);
  if (metalpool > 0) block.AddFloat(KW_metalpool, metalpool);
  if (oilpool > 0) block.AddFloat(KW_oilpool, oilpool);
  if (supplypool > 0) block.AddFloat(KW_supplypool, supplypool);
  if (province_revoltrisk > 0) block.AddFloat(KW_province_revoltrisk, static_cast<float>(province_revoltrisk));
  if (weather != 0) {
    const uint32_t word = WeatherToKeyword(weather);
    block.AddWord(KW_weather, word);
  }
  // The range test also guards the table index.
  if (terrain >= 0 && terrain <= 6)
    block.AddString(KW_terrain, kTerrainNames[terrain]);
  if (!IsSea()) {
    for (int32_t kind = 1; kind < kImprovementKindCount; ++kind)
      if (Slot(kind)->GetKind() != 0)
        block.AddBlock(ImprovementKindToBlockKey(kind),
                       [&](ScriptChildSink& record) { Slot(kind)->WriteRecord(record); });
  }
  // Each construction becomes an entry of its own under the same key, and Load appends them one by
  // one, which keeps their order.
  for (const auto* n = constructions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) block.AddChild(new ScriptAssignmentNode(KW_construction, n->value->Save()));
}
