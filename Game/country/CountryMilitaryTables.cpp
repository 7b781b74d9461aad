// The country record's twelve military tables: upgrade templates, model lists, allowed types
// and buildings, production modifiers, mission efficiencies, positioning limits and the unit
// modifiers. Every index comes from a keyword mapping that names the table's own range, so a
// file never indexes outside a table.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptBlockMemo.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "core/Token.h"
#include "country/Country.h"
#include "country/UnitModifiers.h"
#include "country/UpgradeTemplates.h"
#include "data/Globals.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "rules/ProvinceImprovement.h"

namespace {

static_assert(kDivisionTypes == kDivisionTypeCount && kBrigadeTypes == kBrigadeTypeCount);
static_assert(kBuildingKinds == kImprovementKindCount && kMissionIds == static_cast<int32_t>(kMissionKindCount));

// The 45 unit modifiers are the keywords blizzard_attack .. urban_move without paradrop_attack.
constexpr uint32_t kFirstModifierKeyword = KW_blizzard_attack;
constexpr uint32_t kLastModifierKeyword = KW_urban_move;
static_assert(kLastModifierKeyword - kFirstModifierKeyword == kUnitValueCount);

// -1 for a keyword that is no unit modifier (paradrop_attack among them).
int32_t UnitModifierFromKeyword(uint32_t id) {
  if (id < kFirstModifierKeyword || id > kLastModifierKeyword || id == KW_paradrop_attack) return -1;
  return static_cast<int32_t>(id - kFirstModifierKeyword) - (id > KW_paradrop_attack ? 1 : 0);
}

// Convoy kinds: 0 transports, 1 escorts, 2 for any other keyword.
int32_t ConvoyKindFromKeyword(uint32_t id) { return id == KW_transports ? 0 : id == KW_escorts ? 1 : 2; }
uint32_t ConvoyKindKeyword(int32_t kind) { return kind == 1 ? KW_escorts : KW_transports; }

bool IsYes(const Token& value) { return value.id == KW_yes; }
float FloatValue(const Token& value) { return static_cast<float>(ParseFloat(value.text)); }

// The common loop of the tables keyed by type: store(key id, value) for each assignment up to
// the block's closing brace (consumed) or the end of input.
template <class Store>
void ReadTable(ScriptReader& reader, Store store) {
  reader.ReadBlock(CutBlock::Keep, [&] { store(reader.key.id, reader.value); });
}

// A flag table: the index is the mapping's result; `none` is its value for other keywords.
template <class Map>
void ReadFlags(ScriptReader& reader, uint8_t* flags, int32_t none, Map map, const char* message) {
  ReadTable(reader, [&](uint32_t key, const Token& value) {
    const int32_t i = map(key);
    if (i == none) reader.ReportParseError(message);
    flags[i] = IsYes(value) ? 1 : 0;
  });
}

template <class Map>
void ReadFloats(ScriptReader& reader, float* values, int32_t none, Map map, const char* message) {
  ReadTable(reader, [&](uint32_t key, const Token& value) {
    const int32_t i = map(key);
    if (i == none) reader.ReportParseError(message);
    values[i] = FloatValue(value);
  });
}

// The tables are a large part of a country's record: each block is written as its text straight
// away, not as a tree of a node per value. One builder for all: their texts share its memory.
ScriptPackedText& TableText() {
  thread_local ScriptPackedText text;
  return text;
}

// Each model once, newest first, as the game keeps the list: a list read back from a save
// holds model 0 before what the file adds, and would otherwise be written in another order.
void PutModelList(ScriptPackedText& text, uint32_t key, const List<int32_t>& list) {
  // Kept for the next list: a saved game writes thousands.
  thread_local std::vector<int32_t> models;
  models.clear();
  for (const ListNode<int32_t>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && std::find(models.begin(), models.end(), n->value) == models.end()) models.push_back(n->value);
  std::sort(models.begin(), models.end(), std::greater<>());
  text.BeginChild(false);
  text.KeywordEquals(key);
  text.OpenBlock();
  for (const int32_t model : models) {
    text.BeginChild(true);
    text.Int(model);
    text.EndChild();
  }
  text.CloseBlock();
  text.EndChild();
}

bool HasEntries(const List<int32_t>& list) {
  for (const ListNode<int32_t>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) return true;
  return false;
}

// Appends the numbers of the value block as the short-list reader takes them (cut to 16 bits,
// a 0 only once in the whole list). A broken block adds nothing: its numbers would go
// unchecked. False when it is broken.
bool AppendShortList(ScriptReader& reader, List<int32_t>& list) {
  List<int16_t> shorts;
  for (const ListNode<int32_t>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) shorts.AddTail(static_cast<int16_t>(n->value));
  const uint32_t had = shorts.GetCount();
  if (reader.ReadShortList(shorts) != 0) return false;
  uint32_t i = 0;
  for (const ListNode<int16_t>* n = shorts.GetHead(); n; n = n->next, ++i)
    if (i >= had) list.AddTail(n->value);
  return true;
}

// The models or obsolete_models block: numbers appended to the type's list, then every entry
// of that list checked against the database's models of the type.
void ReadModelLists(Country& c, ScriptReader& reader, bool obsolete) {
  ReadTable(reader, [&](uint32_t key, const Token& value) {
    List<int32_t>* list = nullptr;
    int32_t count = 0;
    const char* name = nullptr;
    if (const int32_t d = DivisionTypeFromKeyword(key); d != kNoDivisionType) {
      list = obsolete ? &c.scrapped_division_models[d] : &c.division_models[d];
      count = Globals::GetUnitTypeListCount(d);
      name = GetDivisionTypeName(d);
    } else if (const int32_t b = BrigadeTypeFromKeyword(key); b != kNoBrigadeType) {
      list = obsolete ? &c.scrapped_brigade_models[b] : &c.brigade_models[b];
      count = Globals::GetBrigadeTypeListCount(b);
      name = GetBrigadeTypeName(b);
    } else {
      reader.ReportParseError("Parse error in country division/brigade models!");
    }
    if (value.id != TOK_OPEN_BRACE || !AppendShortList(reader, *list)) return;
    for (const ListNode<int32_t>* n = list->GetHead(); n; n = n->next) {
      // Model 0 is the entry every country starts with, so it stands even where the
      // database has no model of the type (a save must read back without one).
      if (n->deleted || n->value == 0 || (n->value > 0 && n->value < count)) continue;
      char message[160];
      std::snprintf(message, sizeof message, "Illegal model %d for %s", n->value, name ? name : KeywordName(key));
      reader.ReportParseError(message);
    }
  });
}

// The value of the record's "modifiers" key: a block of the division types, each a block of
// the unit modifiers.
ScriptPackedNode* BuildUnitModifiersNode(const int16_t (&unit_values)[kDivisionTypes][kUnitValueCount]) {
  ScriptPackedText& text = TableText();
  text.OpenBlock();
  for (int32_t d = 0; d < kDivisionTypes; ++d) {
    text.BeginChild(false);
    text.KeywordEquals(DivisionTypeKeywordId(d));
    text.OpenBlock();
    for (int32_t i = 0; i < kUnitValueCount; ++i) {
      text.BeginChild(false);
      text.KeywordEquals(UnitModifierToKeyword(i));
      text.Int(unit_values[d][i]);
      text.EndChild();
    }
    text.CloseBlock();
    text.EndChild();
  }
  text.CloseBlock();
  return text.Take(SNK_BLOCK);
}

// The table is the largest part of a record and changes only with technologies and events:
// each country's last text is kept with the values it was made of and written again while they
// stay the same (a packed text never changes, so holders share it), as the text last written.
struct KeptModifiers {
  int16_t values[kDivisionTypes][kUnitValueCount];
  ScriptPackedNode* node = nullptr;
};

ScriptNode* UnitModifiersNode(uint32_t country, const int16_t (&unit_values)[kDivisionTypes][kUnitValueCount]) {
  // Kept for the program's run; saves are written on the main thread.
  static auto* const kept = new std::vector<KeptModifiers>(kCountryCount);
  if (country >= kept->size()) return BuildUnitModifiersNode(unit_values);
  KeptModifiers& last = (*kept)[country];
  if (last.node && std::memcmp(last.values, unit_values, sizeof last.values) == 0) return last.node;
  if (last.node) last.node->Release();
  last.node = nullptr;
  // Countries of the same values share one text: a save then copies the same few KB from cache
  // for each of them rather than each its own from memory.
  for (const KeptModifiers& other : *kept)
    if (other.node && std::memcmp(other.values, unit_values, sizeof other.values) == 0) {
      last.node = other.node;
      break;
    }
  if (!last.node) {
    last.node = BuildUnitModifiersNode(unit_values);
    last.node->KeepWrittenText();
  }
  last.node->AddRef();
  std::memcpy(last.values, unit_values, sizeof last.values);
  return last.node;
}

// A table's last text per country, kept with the bytes of the values it was made of and
// written again while they stay the same, as UnitModifiersNode keeps its own: the tables
// change only with technologies, models and events, and most of a record is theirs.
class KeptTexts {
 public:
  // The block `put` fills, made anew only when the bytes differ from the kept text's.
  template <class Put>
  ScriptNode* Get(uint32_t country, const void* bytes, size_t size, Put put) {
    if (country >= kept_.size()) return Build(put);
    Kept& last = kept_[country];
    const auto* first = static_cast<const unsigned char*>(bytes);
    if (last.node && last.bytes.size() == size && std::memcmp(last.bytes.data(), first, size) == 0)
      return last.node;
    if (last.node) last.node->Release();
    last.node = nullptr;
    // Shared with a country kept with the same bytes, as the unit modifiers are.
    for (const Kept& other : kept_)
      if (other.node && other.bytes.size() == size && std::memcmp(other.bytes.data(), first, size) == 0) {
        last.node = other.node;
        break;
      }
    if (!last.node) {
      last.node = Build(put);
      last.node->KeepWrittenText();
    }
    last.node->AddRef();
    last.bytes.assign(first, first + size);
    return last.node;
  }

 private:
  template <class Put>
  static ScriptPackedNode* Build(Put& put) {
    ScriptPackedText& text = TableText();
    text.OpenBlock();
    put(text);
    text.CloseBlock();
    return text.Take(SNK_BLOCK);
  }

  struct Kept {
    std::vector<unsigned char> bytes;
    ScriptPackedNode* node = nullptr;
  };
  std::vector<Kept> kept_ = std::vector<Kept>(kCountryCount);
};

// Kept for the program's run, one per table; saves are written on the main thread.
KeptTexts& Kept(uint32_t key) {
  static auto* const tables = new std::vector<std::pair<uint32_t, KeptTexts*>>;
  for (auto& [k, texts] : *tables)
    if (k == key) return *texts;
  tables->emplace_back(key, new KeptTexts);
  return *tables->back().second;
}

// key = yes for each flag set, as the record's child of that key.
template <class Word>
void AddKeptFlags(ScriptChildSink& block, uint32_t country, uint32_t key, const uint8_t* flags, int32_t first,
                  int32_t count, Word word) {
  block.AddChild(new ScriptAssignmentNode(
      key, Kept(key).Get(country, flags, static_cast<size_t>(count), [&](ScriptPackedText& text) {
        for (int32_t i = first; i < count; ++i) {
          if (!flags[i]) continue;
          text.BeginChild(false);
          text.KeywordEquals(word(i));
          text.Keyword(KW_yes);
          text.EndChild();
        }
      })));
}

// key = value for each of the factors, as the record's child of that key.
template <class Word>
void AddKeptFloats(ScriptChildSink& block, uint32_t country, uint32_t key, const float* values, int32_t first,
                   int32_t count, Word word) {
  block.AddChild(new ScriptAssignmentNode(
      key,
      Kept(key).Get(country, values, sizeof(float) * static_cast<size_t>(count), [&](ScriptPackedText& text) {
        for (int32_t i = first; i < count; ++i) {
          text.BeginChild(false);
          text.KeywordEquals(word(i));
          text.Float(values[i]);
          text.EndChild();
        }
      })));
}

// The upgrade templates' block, kept as the tables are: keyed by the bytes of every
// template's fields (from its type on) and its class, which decide what it writes, so the same
// numbers give the same text and any change a new one.
ScriptNode* UpgradeTemplatesNode(uint32_t country, const UpgradeTemplates& templates) {
  templates.Prefetch();
  // Kept for the next country: a saved game writes one per country.
  thread_local std::vector<unsigned char> written;
  written.clear();
  templates.ForEachTemplate([](uint32_t, const DivisionModel& model) {
    written.push_back(static_cast<unsigned char>(model.IsLand() | model.IsAir() << 1 | model.IsNaval() << 2));
    const auto* fields = reinterpret_cast<const unsigned char*>(&model.type);
    written.insert(written.end(), fields,
                   reinterpret_cast<const unsigned char*>(&model) + sizeof(DivisionModel));
  });
  return Kept(KW_upgrade).Get(country, written.data(), written.size(), [&](ScriptPackedText& text) {
    templates.ForEachTemplate([&text](uint32_t typeKeyword, const DivisionModel& model) {
      text.BeginChild(false);
      text.KeywordEquals(typeKeyword);
      text.OpenBlock();
      model.ForEachWrittenKey([&text](uint32_t keyword, auto value) {
        text.BeginChild(false);
        text.KeywordEquals(keyword);
        if constexpr (std::is_same_v<decltype(value), int32_t>)
          text.Int(value);
        else
          text.Float(value);
        text.EndChild();
      });
      text.CloseBlock();
      text.EndChild();
    });
  });
}

// The modifier keys in the order BuildUnitModifiersNode writes them.
const std::array<WrittenKey, kUnitValueCount>& WrittenModifierKeys() {
  static const std::array<WrittenKey, kUnitValueCount> keys = [] {
    std::array<WrittenKey, kUnitValueCount> k;
    for (int32_t i = 0; i < kUnitValueCount; ++i) k[i] = WrittenKey(UnitModifierToKeyword(i));
    return k;
  }();
  return keys;
}

// The unit modifiers a block sets; the others stay as they were.
struct ReadModifiers {
  int16_t values[kDivisionTypes][kUnitValueCount];
  bool set[kDivisionTypes][kUnitValueCount];
};

// Every country of a saved game mostly has the same table: each text is read once per file.
void ReadUnitModifiers(ScriptReader& reader, int16_t (&unit_values)[kDivisionTypes][kUnitValueCount]) {
  thread_local ScriptBlockMemo<ReadModifiers> memo;
  const auto read = [&reader](ReadModifiers& into) {
    ReadTable(reader, [&](uint32_t typeKey, const Token& value) {
      const int32_t type = DivisionTypeFromKeyword(typeKey);
      if (type == kNoDivisionType) reader.ReportParseError("Parse error in country unit modifiers.");
      if (value.id != TOK_OPEN_BRACE) return;
      const auto set = [&](uint32_t modifierKey, int32_t modifier) {
        const int32_t i = UnitModifierFromKeyword(modifierKey);
        if (i < 0) return;
        into.values[type][i] = static_cast<int16_t>(modifier);
        into.set[type][i] = true;
      };
      // The table as the game writes it is read straight, its keys expected in the writer's
      // order; anything else the long way.
      reader.TakeWrittenInts(WrittenModifierKeys().data(), kUnitValueCount, set);
      ReadTable(reader, [&](uint32_t modifierKey, const Token& modifier) {
        set(modifierKey, std::atoi(modifier.text));
      });
    });
  };
  memo.Take(reader, read, [&unit_values](const ReadModifiers& values) {
    for (int32_t d = 0; d < kDivisionTypes; ++d)
      for (int32_t i = 0; i < kUnitValueCount; ++i)
        if (values.set[d][i]) unit_values[d][i] = values.values[d][i];
  });
}

}  // namespace

uint32_t UnitModifierToKeyword(int32_t index) {
  if (index < 0 || index >= kUnitValueCount) return kFirstModifierKeyword;
  const auto id = kFirstModifierKeyword + static_cast<uint32_t>(index);
  return id >= KW_paradrop_attack ? id + 1 : id;
}


bool Country::LoadMilitaryTable(ScriptReader& reader) {
  const uint32_t key = reader.key.id;
  switch (key) {
    case KW_upgrade: case KW_models: case KW_obsolete_models: case KW_allowed_divisions:
    case KW_allowed_brigades: case KW_allowed_buildings: case KW_building_prod_mod: case KW_convoy_prod_mod:
    case KW_mission_efficiency: case KW_max_positioning: case KW_min_positioning: case KW_modifiers:
      break;
    default:
      return false;
  }
  // A table given as a single value has no block to read: the entry is passed over.
  if (reader.value.id != TOK_OPEN_BRACE) return true;
  switch (key) {
    case KW_upgrade:
      upgradeTemplates.Load(reader);
      break;
    case KW_models:
    case KW_obsolete_models:
      ReadModelLists(*this, reader, key == KW_obsolete_models);
      break;
    case KW_allowed_divisions:
      ReadFlags(reader, division_type_active, kNoDivisionType, DivisionTypeFromKeyword, "Error in division types allowed");
      break;
    case KW_allowed_brigades:
      ReadFlags(reader, brigade_type_active, kNoBrigadeType, BrigadeTypeFromKeyword, "Error in brigade types allowed");
      break;
    case KW_allowed_buildings:
      ReadFlags(reader, allowed_buildings, 0, ImprovementKindFromTypeWord, "Error in building types allowed");
      break;
    case KW_building_prod_mod:
      ReadFloats(reader, building_prod_mod, 0, ImprovementKindFromTypeWord, "Error in building production modifiers");
      break;
    case KW_convoy_prod_mod: {
      float mods[2] = {convoy_prod_mod, escort_prod_mod};
      ReadFloats(reader, mods, 2, ConvoyKindFromKeyword, "Error in convoy production modifiers");
      convoy_prod_mod = mods[0];
      escort_prod_mod = mods[1];
      break;
    }
    case KW_mission_efficiency:
      // Any key that names no mission, none included, is mission 0's.
      ReadTable(reader, [&](uint32_t id, const Token& value) {
        const uint32_t m = MissionFromKeyword(id);
        task_efficiency[m < kMissionKindCount ? m : 0] = FloatValue(value);
      });
      break;
    case KW_max_positioning:
      ReadFloats(reader, max_positioning, kNoDivisionType, DivisionTypeFromKeyword, "Error in max positioning values");
      break;
    case KW_min_positioning:
      ReadFloats(reader, min_positioning, kNoDivisionType, DivisionTypeFromKeyword, "Error in min positioning values");
      break;
    case KW_modifiers:
      ReadUnitModifiers(reader, unit_values);
      break;
    default:
      break;
  }
  return true;
}

void Country::SaveMilitaryTables(ScriptChildSink& block) const {
  // The model lists' nodes lie apart in memory: the first of each fetched at once rather than
  // one list after another.
  for (int32_t b = 1; b < kBrigadeTypes; ++b) {
    __builtin_prefetch(brigade_models[b].GetHead());
    __builtin_prefetch(scrapped_brigade_models[b].GetHead());
  }
  for (int32_t d = 0; d < kDivisionTypes; ++d) {
    __builtin_prefetch(division_models[d].GetHead());
    __builtin_prefetch(scrapped_division_models[d].GetHead());
  }
  const uint32_t country = GetIndex();
  block.AddChild(new ScriptAssignmentNode(KW_upgrade, UpgradeTemplatesNode(country, upgradeTemplates)));
  ScriptPackedText& text = TableText();
  for (const bool obsolete : {false, true}) {
    text.OpenBlock();
    for (int32_t b = 1; b < kBrigadeTypes; ++b) {
      const List<int32_t>& list = obsolete ? scrapped_brigade_models[b] : brigade_models[b];
      if (HasEntries(list)) PutModelList(text, BrigadeTypeKeywordId(b), list);
    }
    for (int32_t d = 0; d < kDivisionTypes; ++d) {
      const List<int32_t>& list = obsolete ? scrapped_division_models[d] : division_models[d];
      if (HasEntries(list)) PutModelList(text, DivisionTypeKeywordId(d), list);
    }
    text.CloseBlock();
    block.AddChild(new ScriptAssignmentNode(obsolete ? KW_obsolete_models : KW_models, text.Take(SNK_BLOCK)));
  }

  // The flag and factor tables, each the country's kept text while its values stay.
  AddKeptFlags(block, country, KW_allowed_divisions, division_type_active, 0, kDivisionTypes,
               DivisionTypeKeywordId);
  AddKeptFlags(block, country, KW_allowed_brigades, brigade_type_active, 0, kBrigadeTypes,
               BrigadeTypeKeywordId);
  AddKeptFlags(block, country, KW_allowed_buildings, allowed_buildings, 1, kBuildingKinds,
               ImprovementKindToTypeWord);
  AddKeptFloats(block, country, KW_building_prod_mod, building_prod_mod, 1, kBuildingKinds,
                ImprovementKindToTypeWord);
  const float convoyMods[2] = {convoy_prod_mod, escort_prod_mod};
  AddKeptFloats(block, country, KW_convoy_prod_mod, convoyMods, 0, 2, ConvoyKindKeyword);
  AddKeptFloats(block, country, KW_mission_efficiency, task_efficiency, 0, kMissionIds,
                [](int32_t m) { return MissionToKeyword(static_cast<uint32_t>(m)); });
  AddKeptFloats(block, country, KW_max_positioning, max_positioning, 0, kDivisionTypes,
                DivisionTypeKeywordId);
  AddKeptFloats(block, country, KW_min_positioning, min_positioning, 0, kDivisionTypes,
                DivisionTypeKeywordId);

  block.AddChild(new ScriptAssignmentNode(KW_modifiers, UnitModifiersNode(GetIndex(), unit_values)));
}
