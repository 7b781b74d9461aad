/*
 * Loads the technology tree from nine script files into a fixed array of areas, then answers what
 * a country may research or give up. ReadTechnologyFiles hands each file to Technology::Load,
 * which builds applications, and these build their components; a failed read travels back up as
 * -1. The areas last as long as the program, but their applications, labels and markers are
 * deleted and read again, so no pointer to one may be kept across ClearTechnologyDatabase. Unit
 * models must be loaded first, because reading an application stamps its year on the models its
 * effects name.
 */
#include "data/Technology.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/DivisionModel.h"

namespace {

// One research type: the word that stands for it in script files, and the key of its display name
// in the language texts.
struct ResearchTypeRow {
  const char* keyword;
  const char* textKey;
};

// The row index is the research type number, so rows can't be reordered alone: general_equipment
// must stay at index 5 to agree with kGeneralEquipment, the fallback for unknown words.
const ResearchTypeRow kResearchTypes[kResearchTypeCount] = {
    {"artillery", "RT_ARTILLERY"},
    {"mechanics", "RT_MECHANICS"},
    {"electronics", "RT_ELECTRONICS"},
    {"chemistry", "RT_CHEMISTRY"},
    {"training", "RT_TRAINING"},
    {"general_equipment", "RT_GENERAL_EQUIPMENT"},
    {"rocketry", "RT_ROCKETRY"},
    {"naval_engineering", "RT_NAVAL_ENGINEERING"},
    {"aeronautics", "RT_AERONAUTICS"},
    {"nuclear_physics", "RT_NUCLEAR_PHYSICS"},
    {"nuclear_engineering", "RT_NUCLEAR_ENGINEERING"},
    {"management", "RT_MANAGEMENT"},
    {"industrial_engineering", "RT_INDUSTRIAL_ENGINEERING"},
    {"mathematics", "RT_MATHEMATICS"},
    {"small_unit_tactics", "RT_SMALL_UNIT_TACTICS"},
    {"large_unit_tactics", "RT_LARGE_UNIT_TACTICS"},
    {"centralized_execution", "RT_CENTRALIZED_EXECUTION"},
    {"decentralized_execution", "RT_DECENTRALIZED_EXECUTION"},
    {"technical_efficiency", "RT_TECHNICAL_EFFICIENCY"},
    {"individual_courage", "RT_INDIVIDUAL_COURAGE"},
    {"infantry_focus", "RT_INFANTRY_FOCUS"},
    {"combined_arms_focus", "RT_COMBINED_ARMS_FOCUS"},
    {"large_unit_focus", "RT_LARGE_UNIT_FOCUS"},
    {"naval_artillery", "RT_NAVAL_ARTILLERY"},
    {"naval_training", "RT_NAVAL_TRAINING"},
    {"aircraft_testing", "RT_AIRCRAFT_TESTING"},
    {"fighter_tactics", "RT_FIGHTER_TACTICS"},
    {"bomber_tactics", "RT_BOMBER_TACTICS"},
    {"carrier_tactics", "RT_CARRIER_TACTICS"},
    {"submarine_tactics", "RT_SUBMARINE_TACTICS"},
    {"large_taskforce_tactics", "RT_LARGE_TASKFORCE_TACTICS"},
    {"small_taskforce_tactics", "RT_SMALL_TASKFORCE_TACTICS"},
    {"seamanship", "RT_SEAMANSHIP"},
    {"piloting", "RT_PILOTING"},
};

// Indexed like Areas, and in the same order as TechCategory: entry 5 is the land doctrines file
// and fills Areas[5].
const char* const kTechFiles[kTechAreaCount] = {
    "infantry_tech.txt",       "armor_tech.txt",          "naval_tech.txt",
    "aircraft_tech.txt",       "industry_tech.txt",       "land_doctrines_tech.txt",
    "secret_weapons_tech.txt", "naval_doctrines_tech.txt", "air_doctrines_tech.txt",
};

// Position gives the category number, so this order must match TechCategory; CanAbandon depends on
// 5, 7 and 8 being the doctrines.
const uint32_t kCategoryKeywords[kTechAreaCount] = {
    KW_infantry,       KW_armor,           KW_naval,           KW_aircraft,       KW_industry,
    KW_land_doctrines, KW_secret_weapons,  KW_naval_doctrines, KW_air_doctrines,
};

constexpr const char* kUnknownKey = "unknown lhs in tech file";
// Compared as a whole with what GetText returns, so the line break at the end is part of the
// match.
constexpr const char* kMissingText = "UNKNOWN STRING WANTED\n";

Technology Areas[kTechAreaCount];

bool IsNumber(const Token& t) { return t.id == TOK_NUMBER || t.id == TOK_FLOAT; }
// A token that is not a number counts as 0, and a fraction is cut: 2.7 gives 2.
int32_t IntOf(const Token& t) { return IsNumber(t) ? std::atoi(t.text) : 0; }

// The language text of a key, or the key itself when it has none.
std::string TextOrKey(const char* key) {
  const char* text = GetText(key);
  return std::strcmp(text, kMissingText) == 0 ? std::string(key) : std::string(text);
}

// {x = .. y = ..} after its opening brace.
int32_t ReadPosition(ScriptReader& reader, int32_t& x, int32_t& y) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    // A nested block is skipped whole, or its contents and closing brace would be taken for those
    // of the position.
    if (reader.value.id == TOK_OPEN_BRACE) {
      if (!SkipBlock(reader.file)) return -1;
      return kReadOn;
    }
    if (reader.key.id == KW_x) x = IntOf(reader.value);
    if (reader.key.id == KW_y) y = IntOf(reader.value);
    return kReadOn;
  });
}

// Areas, applications and components all take their ids here, so they share the one id type and
// differ only in the number.
void SetTechId(IdentifiedObject& object, const Token& value) {
  const TypedId id(kTechIdType, static_cast<uint32_t>(IntOf(value)));
  // A second read of the same file gives an area its own id again: that is no clash.
  if (*object.GetTypedId() != id) object.SetId(id);
}

ScriptBlockNode* IdBlock(const TypedId& id) {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_id, id.ToScriptNode()));
  return block;
}

template <class T>
void DeleteAll(List<T*>& list) {
  // Only the values are deleted in the loop, so each node can still give its next; the list is
  // emptied afterwards so that no dead pointer stays in it.
  for (auto* n = list.GetHead(); n; n = n->next) delete n->value;
  list.RemoveAll();
}

bool HasProject(Country* country, const TechApplication* application) {
  for (auto* n = country->research_projects.GetHead(); n; n = n->next) {
    // Entries of another class give null from the cast and are passed over.
    auto* project = dynamic_cast<ResearchProject*>(n->value);
    if (project && project->GetApplication() == application) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- research types

const char* GetResearchTypeName(int32_t type) {
  if (type < 0 || type >= kResearchTypeCount) return nullptr;
  return GetText(kResearchTypes[type].textKey);
}

// Case is ignored, so "Training" gives 4. A word found in no row gives 5, general_equipment, so
// callers can't tell a misspelling from the real word.
int32_t ResearchTypeFromText(const char* text) {
  for (int32_t t = 0; t < kResearchTypeCount; ++t)
    if (strcasecmp(text, kResearchTypes[t].keyword) == 0) return t;
  return kGeneralEquipment;
}

int32_t ResearchTypeFromKeyword(uint32_t keywordId) {
  const char* text = KeywordName(keywordId);
  return text ? ResearchTypeFromText(text) : kGeneralEquipment;
}

const char* ResearchTypeToKeyword(int32_t type) {
  // Out-of-range types fall back to general_equipment, where GetResearchTypeName answers null
  // instead.
  if (type < 0 || type >= kResearchTypeCount) type = kGeneralEquipment;
  return kResearchTypes[type].keyword;
}

// ---------------------------------------------------------------- labels and markers

int32_t TechLabel::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    // The position test has to come before the general block test, which would skip the
    // coordinates along with any other block.
    if (reader.key.id == KW_position && reader.value.id == TOK_OPEN_BRACE) {
      if (ReadPosition(reader, x, y) != 0) return -1;
    } else if (reader.value.id == TOK_OPEN_BRACE) {
      if (!SkipBlock(reader.file)) return -1;
    } else if (reader.key.id == KW_tag) {
      text = GetText(reader.value.text);
    }
    return kReadOn;
  });
}

// Works like TechLabel::Load, but keeps two numbers instead of a text. Keys it doesn't know are
// ignored here, while components, applications and areas report them as parse errors.
int32_t TechEventMarker::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (reader.key.id == KW_position && reader.value.id == TOK_OPEN_BRACE) {
      if (ReadPosition(reader, x, y) != 0) return -1;
    } else if (reader.value.id == TOK_OPEN_BRACE) {
      if (!SkipBlock(reader.file)) return -1;
    } else if (reader.key.id == KW_technology) {
      technology = std::atoi(reader.value.text);
    } else if (reader.key.id == KW_id) {
      id = std::atoi(reader.value.text);
    }
    return kReadOn;
  });
}

// ---------------------------------------------------------------- components

int TechComponent::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&] {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_name: SetName(TextOrKey(v.text).c_str()); break;
      // An unknown word is no parse error here: the component becomes general_equipment.
      case KW_type: researchType = static_cast<uint32_t>(ResearchTypeFromText(v.text)); break;
      case KW_difficulty: difficulty = static_cast<uint32_t>(IntOf(v)); break;
      // Only "yes", in any case, doubles the target from 100 to 200; every other word means no.
      case KW_double_time: doubleTime = strcasecmp(v.text, "yes") == 0 ? 1 : 0; break;
      case KW_id: SetTechId(*this, v); break;
      default: reader.ReportParseError(kUnknownKey);
    }
  });
}

ScriptBlockNode* TechComponent::Save() const { return IdBlock(*GetTypedId()); }

TechComponent* TechComponentAt(const TechApplication* application, int32_t index) {
  if (!application) return nullptr;
  // Any index is accepted: with two components loaded, 7 is clamped to slot 4, which is empty and
  // gives null.
  if (index < 0) index = 0;
  if (index >= kTechComponentSlots) index = kTechComponentSlots - 1;
  return application->components[index];
}

// ---------------------------------------------------------------- applications

TechApplication::~TechApplication() {
  // The slots own their components. Deleting a null slot does nothing, so a partly filled array
  // needs no test.
  for (TechComponent*& c : components) {
    delete c;
    c = nullptr;
  }
}

// Reads one application block, whose keys may come in any order; two steps rely on that care: the
// id case passes a late id on to components already read, and the model years are set only after
// the closing brace.
int TechApplication::Load(ScriptReader& reader) {
  description.clear();
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const bool block = v.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_name:
        SetName(TextOrKey(v.text).c_str());
        // A name key X is looked up twice, as X and as SHORT_X; only the long name falls back to
        // the key itself.
        shortName = GetText((std::string("SHORT_") + v.text).c_str());
        break;
      case KW_year: year = static_cast<uint32_t>(IntOf(v)); break;
      case KW_desc: description = TextOrKey(v.text); break;
      case KW_position:
        if (block) {
          TechPosition p;
          if (ReadPosition(reader, p.x, p.y) != 0) return -1;
          positions.AddTail(p);
        }
        break;
      case KW_component:
        if (!block) break;
        // Only five slots: a further block is passed over whole.
        if (componentCount >= kTechComponentSlots) {
          if (!SkipBlock(reader.file)) return -1;
          break;
        }
        {
          auto* component = new TechComponent();
          // This is the application's id as read so far; if the id line comes later, the KW_id
          // case sets the owner again.
          component->owner = *GetTypedId();
          // Stored before it is loaded, so that the destructor frees it even when the read fails
          // halfway.
          components[componentCount++] = component;
          if (component->Load(reader) != 0) return -1;
        }
        break;
      case KW_required:
      case KW_OR_required:
        // Both keys hold a list of technology ids and differ only in the target: every id in
        // required is needed, but just one of those in orRequired.
        if (block && reader.ReadIdList(kTechIdType, reader.key.id == KW_required ? required : orRequired) != 0)
          return -1;
        break;
      case KW_effects:
        if (block && effects.Read(reader) != 0) return -1;
        break;
      case KW_id:
        SetTechId(*this, v);
        for (TechComponent* c : components)
          if (c) c->owner = *GetTypedId();
        break;
      default: reader.ReportParseError(kUnknownKey);
    }
    return kReadOn;
  });
  // After a failed read the year or the effects may be incomplete, so no model is touched.
  if (read != 0) return read;
  // The models an application brings get its year.
  for (auto* n = effects.commands.GetHead(); n; n = n->next) {
    const EventCommand* c = n->value;
    // In a new-model command, which picks the unit type and value the model's place in that type's
    // list. Commands for brigades are left out, and a place without a model is skipped.
    if (c->type != kCommandNewModel || c->brigadeFlag) continue;
    if (DivisionModel* model = Globals::GetUnitTypeListEntry(c->which, static_cast<int32_t>(c->value)))
      model->year = static_cast<int32_t>(year);
  }
  return 0;
}

ScriptBlockNode* TechApplication::Save() const { return IdBlock(*GetTypedId()); }

// The first reason that applies is returned, so a known technology reports known even if it is
// also deactivated. With required {A, B} and orRequired {C, D}, a country knowing A, B and D
// passes, while one knowing A, C and D does not. An empty orRequired demands nothing. The country
// must not be null.
uint32_t TechApplication::CheckResearchable(Country* country) const {
  const TypedId& id = *GetTypedId();
  List<TypedId>& known = *country->GetKnownTechs();
  if (known.Contains(id)) return kTechKnown;
  if (country->GetDeactivatedTechs()->Contains(id)) return kTechDeactivated;
  for (auto* n = required.GetHead(); n; n = n->next)
    if (!known.Contains(n->value)) return kTechRequirementsMissing;
  if (!orRequired.IsEmpty()) {
    bool any = false;
    for (auto* n = orRequired.GetHead(); n && !any; n = n->next) any = known.Contains(n->value);
    if (!any) return kTechRequirementsMissing;
  }
  if (HasProject(country, this)) return kTechBeingResearched;
  return kResearchable;
}

// The result is kept after the first call, so that call must wait until all nine files are read;
// applications added later would be missing from it. All areas are searched because a requirement
// may lie in another area.
List<TypedId>& TechApplication::GetSuccessors() {
  if (successorsBuilt) return successors;
  const TypedId& id = *GetTypedId();
  for (int32_t a = 0; a < kTechAreaCount; ++a)
    for (auto* n = Areas[a].applications.GetHead(); n; n = n->next)
      if (n->value->required.Contains(id) || n->value->orRequired.Contains(id))
        successors.AddTail(*n->value->GetTypedId());
  successorsBuilt = 1;
  return successors;
}

// Applies the tests in turn and stops at the first that fails. A project on this same application
// does not block, only one on another application of the category. A known successor blocks even
// if it names this technology merely as one of several alternatives in orRequired.
bool TechApplication::CanAbandon(Country* country) {
  if (!country) return false;
  if (category != kTechLandDoctrines && category != kTechNavalDoctrines && category != kTechAirDoctrines) return false;
  List<TypedId>& known = *country->GetKnownTechs();
  if (!known.Contains(*GetTypedId())) return false;
  for (auto* n = country->research_projects.GetHead(); n; n = n->next) {
    auto* project = dynamic_cast<ResearchProject*>(n->value);
    const TechApplication* other = project ? project->GetApplication() : nullptr;
    if (other && other != this && other->category == category) return false;
  }
  for (auto* n = GetSuccessors().GetHead(); n; n = n->next)
    if (known.Contains(n->value)) return false;
  return true;
}

int TechApplication::PostRemoveTech(Country* country) const {
  if (!country) return 0;
  // The event carries the country's full id but only the number of the technology's id, without
  // its type.
  return ExecEventNetLocal(new IntValueEvent(CKQEVT_REMOVE_TECH, *country->GetTypedId(), GetTypedId()->id));
}

const char* TechApplication::DescribeEffects() const {
  // One buffer serves all applications, so describing a second one overwrites the text of the
  // first; copy it before calling again.
  static std::string text;
  text.clear();
  for (auto* n = effects.commands.GetHead(); n; n = n->next) text += n->value->Describe() + "\n";
  return text.c_str();
}

// ---------------------------------------------------------------- areas

Technology::~Technology() {
  ClearApplications();
  DeleteAll(labels);
  DeleteAll(events);
}

// Pointers got from FindTechApplication or GetResearchableApplications are dead after this call.
void Technology::ClearApplications() { DeleteAll(applications); }

// Blocks are appended to the area's lists, so reading again without ClearTechnologyDatabase would
// leave two of everything, while id, name and category are simply overwritten.
int Technology::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    const bool block = v.id == TOK_OPEN_BRACE;
    switch (reader.key.id) {
      case KW_id: SetTechId(*this, v); break;
      case KW_category:
        // A word that matches none of the nine keywords leaves the category as it was.
        for (uint32_t c = 0; c < kTechAreaCount; ++c)
          if (v.id == kCategoryKeywords[c]) category = c;
        break;
      case KW_name: SetName(TextOrKey(v.text).c_str()); break;
      case KW_desc: description = TextOrKey(v.text); break;
      case KW_label:
        if (block) {
          auto* label = new TechLabel();
          // The list takes the object before it is loaded, so a failed read still leaves it with
          // an owner; markers and applications are handled the same way.
          labels.AddTail(label);
          if (label->Load(reader) != 0) return -1;
        }
        break;
      case KW_event:
        if (block) {
          auto* marker = new TechEventMarker();
          events.AddTail(marker);
          if (marker->Load(reader) != 0) return -1;
        }
        break;
      case KW_application:
        if (block) {
          auto* application = new TechApplication();
          applications.AddTail(application);
          const int result = application->Load(reader);
          // An application has no category key of its own and takes the area's value at this
          // moment, so the category line must stand before the application blocks in the file.
          application->category = category;
          if (result != 0) return -1;
        }
        break;
      default: reader.ReportParseError(kUnknownKey);
    }
    return kReadOn;
  });
}

ScriptBlockNode* Technology::Save() const { return IdBlock(*GetTypedId()); }

// The list belongs to the caller, but the applications in it still belong to the area. When
// nothing can be started the list is empty, not null.
List<TechApplication*>* Technology::GetResearchableApplications(Country* country) const {
  auto* list = new List<TechApplication*>();
  for (auto* n = applications.GetHead(); n; n = n->next)
    if (n->value->CheckResearchable(country) == kResearchable) list->AddTail(n->value);
  return list;
}

Technology* GetTechnologyArea(int32_t index) {
  return index >= 0 && index < kTechAreaCount ? &Areas[index] : nullptr;
}

void ReadTechnologyFiles() {
  for (int32_t i = 0; i < kTechAreaCount; ++i) {
    char path[64];
    // The longest name, naval_doctrines_tech.txt, needs 33 bytes with the folder and the closing
    // zero, well within the 64.
    std::snprintf(path, sizeof path, "db\\tech\\%s", kTechFiles[i]);
    ScriptFile file(path, "r");
    // A file that can't be opened is passed over without a report, and its area keeps what it had.
    if (!file.IsOpen()) continue;
    ScriptReader reader(&file);
    reader.ReadFile([&]() -> int32_t {
      if (reader.key.id != KW_technology) reader.ReportParseError(kUnknownKey);
      if (reader.value.id != TOK_OPEN_BRACE) return kReadOn;
      // A failed block answers 0 instead of kReadOn, which ends this file; the loop still goes on
      // to the next one.
      return Areas[i].Load(reader) == 0 ? kReadOn : 0;
    });
  }
}

// The areas themselves stay, with their ids, names and categories, which is why SetTechId has to
// accept an id that is already set.
void ClearTechnologyDatabase() {
  for (Technology& area : Areas) {
    area.ClearApplications();
    // Labels and markers come again with the next read.
    DeleteAll(area.labels);
    DeleteAll(area.events);
  }
}

// Searches every area in turn and compares application ids only, so the id of an area or component
// is not found here even though its type is the same.
TechApplication* FindTechApplication(const TypedId& id) {
  for (Technology& area : Areas)
    for (auto* n = area.applications.GetHead(); n; n = n->next)
      if (*n->value->GetTypedId() == id) return n->value;
  return nullptr;
}
