#include "rules/Development.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "military/DivisionTypes.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kImprovementKeywords[] = {KW_ic,       KW_coastal_fort, KW_land_fort,     KW_flak,
                                             KW_infrastructure, KW_air_base, KW_naval_base, KW_radar_station,
                                             KW_nuclear_reactor, KW_rocket_test};

void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}

float FloatOf(const Token& value) { return static_cast<float>(ParseFloat(value.text)); }
int8_t Int8Of(const Token& value) { return static_cast<int8_t>(std::atoi(value.text)); }

}  // namespace

Development::Development(const TypedId& id) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}

int Development::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&]() -> int32_t {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_id: {
        TypedId id;
        if (value.id == TOK_OPEN_BRACE && id.Read(reader) == 0 && !id.IsNull()) SetId(id);
        break;
      }
      case KW_name:
      {
        // Cut to the order's name field.
        const size_t length = std::min(std::strlen(value.text), sizeof name - 1);
        std::memcpy(name, value.text, length);
        name[length] = '\0';
        SetName(name);
      }
        break;
      case KW_progress: progress = FloatOf(value); break;
      case KW_location: province = static_cast<uint16_t>(std::atoi(value.text)); break;
      case KW_cost: cost = FloatOf(value); break;
      case KW_date:
        if (value.id == TOK_OPEN_BRACE && Date::Load(date, reader) != 0) return 0;
        break;
      case KW_manpower: manpower = FloatOf(value); break;
      case KW_halted: halted = value.id == KW_yes ? 1 : 0; break;
      case KW_state: state = std::atoi(value.text); break;
      case KW_total_progress: total_progress = FloatOf(value); break;
      case KW_size: size = static_cast<uint8_t>(std::atoi(value.text)); break;
      case KW_done: done = std::atoi(value.text); break;
      case KW_days: days = std::atoi(value.text); break;
      case KW_days_for_first: days_for_first = std::atoi(value.text); break;
      case KW_gearing_bonus: gearing_bonus = FloatOf(value); break;
      default:
        if (!LoadOwnKey(reader)) reader.ReportParseError(UnknownKeyText());
    }
    return kReadOn;
  });
}

ScriptBlockNode* Development::Save() const {
  auto* block = new ScriptBlockNode;
  Add(block, KW_id, GetTypedId()->ToScriptNode());
  Add(block, KW_name, new ScriptStringNode(name));
  Add(block, KW_progress, new ScriptFloatNode(progress));
  Add(block, KW_location, new ScriptIntNode(province));
  Add(block, KW_cost, new ScriptFloatNode(cost));
  Add(block, KW_date, Date::Save(date));
  Add(block, KW_manpower, new ScriptFloatNode(manpower));
  if (halted) Add(block, KW_halted, new ScriptKeywordNode(KW_yes));
  if (state != 0) Add(block, KW_state, new ScriptIntNode(state));
  Add(block, KW_total_progress, new ScriptFloatNode(total_progress));
  Add(block, KW_size, new ScriptIntNode(size));
  Add(block, KW_done, new ScriptIntNode(done));
  Add(block, KW_days, new ScriptIntNode(days));
  Add(block, KW_days_for_first, new ScriptIntNode(days_for_first));
  Add(block, KW_gearing_bonus, new ScriptFloatNode(gearing_bonus));
  SaveOwnKeys(block);
  return block;
}

ProvinceDevelopment::~ProvinceDevelopment() {
  if (province == 0) return;
  if (Province* p = GetProvince(province)) p->developments.Remove(this);
}

bool ProvinceDevelopment::LoadOwnKey(ScriptReader& reader) {
  if (reader.key.id != KW_type) return false;
  kind = static_cast<uint32_t>(GetImprovementKindFromKeyword(reader.value.id));
  return true;
}

void ProvinceDevelopment::SaveOwnKeys(ScriptBlockNode* block) const {
  Add(block, KW_type, new ScriptKeywordNode(GetImprovementKeyword(static_cast<int32_t>(kind))));
}

bool ConvoyDevelopment::LoadOwnKey(ScriptReader& reader) {
  if (reader.key.id != KW_type) return false;
  kind = static_cast<uint32_t>(GetConvoyKindFromKeyword(reader.value.id));
  return true;
}

void ConvoyDevelopment::SaveOwnKeys(ScriptBlockNode* block) const {
  Add(block, KW_type, new ScriptKeywordNode(kind == 1 ? KW_escorts : KW_transports));
}

bool DivisionDevelopment::LoadOwnKey(ScriptReader& reader) {
  const Token& value = reader.value;
  switch (reader.key.id) {
    case KW_type: type = static_cast<int8_t>(DivisionTypeFromKeyword(value.id)); return true;
    case KW_extra: extra = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra1: extras[0] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra2: extras[1] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra3: extras[2] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_extra4: extras[3] = static_cast<int8_t>(BrigadeTypeFromKeyword(value.id)); return true;
    case KW_model: model = Int8Of(value); return true;
    case KW_brigade_model: brigadeModel = Int8Of(value); return true;
    case KW_brigade_model1: brigadeModels[0] = Int8Of(value); return true;
    case KW_brigade_model2: brigadeModels[1] = Int8Of(value); return true;
    case KW_brigade_model3: brigadeModels[2] = Int8Of(value); return true;
    case KW_brigade_model4: brigadeModels[3] = Int8Of(value); return true;
    default: return false;
  }
}

void DivisionDevelopment::SaveOwnKeys(ScriptBlockNode* block) const {
  Add(block, KW_type, new ScriptKeywordNode(DivisionTypeKeywordId(type)));
  Add(block, KW_extra, new ScriptKeywordNode(BrigadeTypeKeywordId(extra)));
  const uint32_t extraKeys[] = {KW_extra1, KW_extra2, KW_extra3, KW_extra4};
  for (int i = 0; i < 4; ++i) Add(block, extraKeys[i], new ScriptKeywordNode(BrigadeTypeKeywordId(extras[i])));
  Add(block, KW_model, new ScriptIntNode(model));
  Add(block, KW_brigade_model, new ScriptIntNode(brigadeModel));
  const uint32_t modelKeys[] = {KW_brigade_model1, KW_brigade_model2, KW_brigade_model3, KW_brigade_model4};
  for (int i = 0; i < 4; ++i) Add(block, modelKeys[i], new ScriptIntNode(brigadeModels[i]));
}

bool BrigadeDevelopment::LoadOwnKey(ScriptReader& reader) {
  switch (reader.key.id) {
    case KW_type: type = static_cast<int8_t>(BrigadeTypeFromKeyword(reader.value.id)); return true;
    case KW_model: model = Int8Of(reader.value); return true;
    default: return false;
  }
}

void BrigadeDevelopment::SaveOwnKeys(ScriptBlockNode* block) const {
  Add(block, KW_type, new ScriptKeywordNode(BrigadeTypeKeywordId(type)));
  Add(block, KW_model, new ScriptIntNode(model));
}

int32_t GetImprovementKindFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < 10; ++i)
    if (kImprovementKeywords[i] == keyword) return i + 1;
  return 0;
}

uint32_t GetImprovementKeyword(int32_t kind) { return kind >= 1 && kind <= 10 ? kImprovementKeywords[kind - 1] : KW_ic; }

int32_t GetConvoyKindFromKeyword(uint32_t keyword) {
  return keyword == KW_transports ? 0 : keyword == KW_escorts ? 1 : 2;
}
