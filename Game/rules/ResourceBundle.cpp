/*
 * Moves resource amounts between the bundle's fields and three outside forms: script blocks, raw
 * offer records and readable offer text. One key table drives both loading and saving, so an entry
 * added to it is read and written alike; a second table is consulted on loading only. The text
 * takes an amount's sign as its side of the deal.
 */
#include "rules/ResourceBundle.h"

#include <cstring>
#include <span>

#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"

namespace {

struct AmountKey {
  uint32_t key;
  float ResourceBundle::*field;
};
// In the order of the saved block.
constexpr AmountKey kAmounts[] = {
    {KW_oil, &ResourceBundle::oil},         {KW_supplies, &ResourceBundle::supplies},
    {KW_rare_materials, &ResourceBundle::rareMaterials}, {KW_metal, &ResourceBundle::metal},
    {KW_energy, &ResourceBundle::energy},   {KW_money, &ResourceBundle::money},
    {KW_transport, &ResourceBundle::transports}, {KW_escort, &ResourceBundle::escorts},
    {KW_ic, &ResourceBundle::industrialCapacity}, {KW_manpower, &ResourceBundle::manpower},
};
// Older games wrote these.
constexpr AmountKey kOldKeys[] = {{KW_transports, &ResourceBundle::transports}, {KW_escorts, &ResourceBundle::escorts}};

// Offsets in a diplomatic offer record.
constexpr size_t kOfferIds = 40;
// The ids fill the space up to here: 40 + 5 * 4 for itemIds + 35 * 4 for itemTable = 200. Six
// floats then reach 224, and the two flag bytes end at 226, which is kOfferRecordSize.
constexpr size_t kOfferAmounts = 200;
constexpr size_t kOfferFlags = 224;

}  // namespace

int32_t ResourceBundle::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    auto take = [&](std::span<const AmountKey> keys) {
      for (const AmountKey& a : keys)
        if (a.key == reader.key.id) {
          // A key that appears twice keeps its last value, and an absent key leaves the field as
          // it was, since nothing is reset here.
          this->*a.field = static_cast<float>(ParseFloat(reader.value.text));
          return true;
        }
      return false;
    };
    if (take(kAmounts) || take(kOldKeys)) return kReadOn;
    // A block under an unknown key must be skipped whole, or the keys inside it would be taken for
    // this bundle's own.
    if (reader.value.id == TOK_OPEN_BRACE && !reader.SkipBlock()) return -1;
    return kReadOn;
  });
}

ScriptBlockNode* ResourceBundle::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void ResourceBundle::WriteRecord(ScriptChildSink& block) const {
  for (const AmountKey& a : kAmounts) block.AddFloat(a.key, this->*a.field);
}

bool ResourceBundle::CopyFromOffer(const void* record, size_t size) {
  if (!record || size < kOfferRecordSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(record);
  std::memcpy(itemIds, bytes + kOfferIds, sizeof itemIds);
  std::memcpy(itemTable, bytes + kOfferIds + sizeof itemIds, sizeof itemTable);
  float amounts[6];
  std::memcpy(amounts, bytes + kOfferAmounts, sizeof amounts);
  // The record has its own order, which is neither that of the saved block nor that of the kinds
  // GetAmount takes.
  supplies = amounts[0];
  oil = amounts[1];
  energy = amounts[2];
  rareMaterials = amounts[3];
  metal = amounts[4];
  money = amounts[5];
  isTradeAgreement = (bytes[kOfferFlags] | bytes[kOfferFlags + 1]) != 0 ? 1 : 0;
  return true;
}

std::string ResourceBundle::Describe(bool tradeAgreement) const {
  ResourceBundle deal = *this;
  deal.isTradeAgreement = tradeAgreement ? 1 : 0;
  std::string text;
  deal.Describe(text);
  return text;
}

void ResourceBundle::Describe(std::string& out) const {
  const struct {
    float amount;
    const char* key;
  } items[] = {{supplies, "RESOURCE_SUPPLY"},  {oil, "RESOURCE_OIL"},       {metal, "RESOURCE_METAL"},
               {rareMaterials, "RESOURCE_RARE_MATERIALS"}, {energy, "RESOURCE_ENERGY"}, {money, "RESOURCE_MONEY"}};
  std::string text = GetText(isTradeAgreement ? "NEG_TA" : "NEG_ONE");
  // The second pass turns the sign: supplies 10 and money -5 print as 10.0 of supplies, then
  // NEG_FOR, then 5.0 of money. An amount of zero appears on neither side.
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
  out = text + ".";
}
