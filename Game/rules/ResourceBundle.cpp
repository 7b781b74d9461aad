#include "rules/ResourceBundle.h"

#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"

namespace {

struct Amount {
  uint32_t key;
  float ResourceBundle::*field;
};
constexpr Amount kAmounts[] = {
    {KW_supplies, &ResourceBundle::supplies},     {KW_oil, &ResourceBundle::oil},
    {KW_rare_materials, &ResourceBundle::rareMaterials}, {KW_metal, &ResourceBundle::metal},
    {KW_energy, &ResourceBundle::energy},         {KW_money, &ResourceBundle::money},
    {KW_transports, &ResourceBundle::transports}, {KW_escorts, &ResourceBundle::escorts},
    {KW_ic, &ResourceBundle::industrialCapacity}, {KW_manpower, &ResourceBundle::manpower},
};

}  // namespace

int32_t ReadResourceBundle(ScriptReader& reader, ResourceBundle& bundle) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    for (const Amount& a : kAmounts)
      if (a.key == reader.key.id) bundle.*a.field = static_cast<float>(ParseFloat(reader.value.text));
  });
}

ScriptBlockNode* WriteResourceBundle(const ResourceBundle& bundle) {
  auto* block = new ScriptBlockNode;
  for (const Amount& a : kAmounts) block->AddChild(new ScriptAssignmentNode(a.key, new ScriptFloatNode(bundle.*a.field)));
  return block;
}

std::string ResourceBundle::Describe(bool tradeAgreement) const {
  const struct {
    float amount;
    const char* key;
  } items[] = {{supplies, "RESOURCE_SUPPLY"},  {oil, "RESOURCE_OIL"},       {metal, "RESOURCE_METAL"},
               {rareMaterials, "RESOURCE_RARE_MATERIALS"}, {energy, "RESOURCE_ENERGY"}, {money, "RESOURCE_MONEY"}};
  std::string text = GetText(tradeAgreement ? "NEG_TA" : "NEG_ONE");
  for (const float sign : {1.0f, -1.0f}) {
    if (sign < 0.0f) text += GetText("NEG_FOR");
    bool any = false;
    for (const auto& item : items) {
      if (item.amount * sign <= 0.0f) continue;
      if (any) text += ", ";
      text += FormatCheckedArgs("%.1f %s", {static_cast<double>(item.amount * sign), GetText(item.key)});
      any = true;
    }
    if (!any) text += GetText("NEG_NOTHING");
  }
  return text + ".";
}
