/*
 * Holds one model per division and brigade type, created in the constructor and then read and
 * written in place. Save wraps WriteRecord in a new block, and WriteRecord prefetches the models
 * before it walks them. Load tries each key as a division type, then as a brigade type, and passes
 * the block to that template, so a type missing from the input keeps what it held.
 */
#include "country/UpgradeTemplates.h"

#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/Token.h"

UpgradeTemplates::UpgradeTemplates() {
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    // The walks and Prefetch use these pointers without a check, so each slot must be filled here.
    divisions[t].reset(NewDivisionModelForType(t));
    divisions[t]->type = t;
  }
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t) brigades[t].reset(NewBrigadeModelForType(t));
}

DivisionModel* UpgradeTemplates::GetDivisionTemplate(int32_t type) const {
  return type >= 0 && type < kDivisionTypeCount ? divisions[type].get() : nullptr;
}

DivisionModel* UpgradeTemplates::GetBrigadeTemplate(int32_t type) const {
  return type >= 0 && type < kBrigadeTypeCount ? brigades[type].get() : nullptr;
}

ScriptBlockNode* UpgradeTemplates::Save() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void UpgradeTemplates::Prefetch() const {
  // The models lie apart in memory: fetched all at once, every line of each, rather than one
  // after another.
  const auto fetch = [](const DivisionModel* model) {
    const auto* bytes = reinterpret_cast<const char*>(model);
    // One prefetch per 64 bytes, the usual cache line; it is a hint and changes no result.
    for (size_t at = 0; at < sizeof(DivisionModel); at += 64) __builtin_prefetch(bytes + at);
  };
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) fetch(divisions[t].get());
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t) fetch(brigades[t].get());
}

void UpgradeTemplates::WriteRecord(ScriptChildSink& block) const {
  Prefetch();
  ForEachTemplate([&block](uint32_t typeKeyword, const DivisionModel& model) {
    block.AddBlock(typeKeyword, [&model](ScriptChildSink& keys) { model.WriteKeys(keys); });
  });
}

int32_t UpgradeTemplates::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&] {
    DivisionModel* record = nullptr;
    const int32_t d = DivisionTypeFromKeyword(reader.key.id);
    if (d != kNoDivisionType) {
      record = divisions[d].get();
    } else {
      const int32_t b = BrigadeTypeFromKeyword(reader.key.id);
      if (b != kNoBrigadeType) record = brigades[b].get();
    }
    // The Load below dereferences record, so this relies on ReportParseError not returning for an
    // unknown key.
    if (!record || reader.value.id != TOK_OPEN_BRACE)
      reader.ReportParseError("Parse error in country division upgrade templates!");
    record->Load(reader);
  });
}
