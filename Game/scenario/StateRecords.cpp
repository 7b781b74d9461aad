#include "scenario/StateRecords.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/GlobalDataSection.h"
#include "military/MachineComparison.h"
#include "military/Unit.h"
#include "scenario/SaveGameWriter.h"
#include "scripting/EventDatabase.h"
#include "world/Province.h"

namespace {

// The country's block without its units: each unit is a record of its own.
ScriptBlockNode* CountryWithoutUnits(const Country& country) {
  ScriptBlockNode* block = country.ToScriptNode();
  // Collected first and removed afterwards, so the child list is not changed while it is being
  // walked.
  std::vector<ScriptNode*> units;
  for (const ListNode<ScriptNode*>* n = block->children.GetHead(); n; n = n->next) {
    const uint32_t key = n->deleted || !n->value ? 0 : n->value->GetKeyword();
    if (key == KW_landunit || key == KW_navalunit || key == KW_airunit) units.push_back(n->value);
  }
  for (ScriptNode* unit : units) block->RemoveChild(unit);
  return block;
}

// Every province's weather in one line, by id: a province with no other record of its own
// has its weather here too.
ScriptBlockNode* WeatherOfEveryProvince() {
  std::vector<int32_t> weather;
  weather.reserve(kProvinceCount);
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    weather.push_back(p ? p->weather : -1);
  }
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_weather, new ScriptIntListNode(std::move(weather))));
  return block;
}

// The ids of the scripted events that happened and of those asleep.
ScriptBlockNode* EventHistory() {
  auto* block = new ScriptBlockNode;
  if (!TheEventDatabase) return block;
  for (auto [key, list] : {std::pair{KW_history, &TheEventDatabase->GetHistory()},
                           std::pair{KW_sleepevent, &TheEventDatabase->GetSleeping()}}) {
    auto* ids = new ScriptIntListNode;
    for (auto it = list->Begin(); it.IsValid();) ids->values.push_back(static_cast<int32_t>(it.Next().Get().id));
    block->AddChild(new ScriptAssignmentNode(key, ids));
  }
  return block;
}

}  // namespace

std::vector<StateRecord> StateRecordChecksums() {
  const MachineComparison comparison;
  std::vector<std::pair<std::string, ScriptNode*>> records;
  for (uint32_t id = 0; id < kProvinceCount; ++id)
    if (const Province* p = GetProvince(id); p && p->HasSavedState())
      records.emplace_back("province " + std::to_string(id), p->ToScriptNode());
  std::vector<const Unit*> units;
  for (const Country* c : CountryTable)
    if (c)
      for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value) units.push_back(n->value);
  std::sort(units.begin(), units.end(), [](const Unit* a, const Unit* b) {
    const TypedId& x = *a->GetTypedId();
    const TypedId& y = *b->GetTypedId();
    return x.type != y.type ? x.type < y.type : x.id < y.id;
  });
  units.erase(std::unique(units.begin(), units.end()), units.end());
  for (const Unit* u : units)
    records.emplace_back("unit " + std::to_string(u->GetTypedId()->type) + "." + std::to_string(u->GetTypedId()->id),
                         u->Save());
  for (const Country* c : CountryTable)
    if (c) records.emplace_back(std::string("country ") + GetCountryTagRecord(c->GetIndex()).tag, CountryWithoutUnits(*c));
  records.emplace_back("global data", SaveGlobalData());
  records.emplace_back("weather", WeatherOfEveryProvince());
  records.emplace_back("event history", EventHistory());

  // One scratch file, each record's end noted as it is written.
  std::vector<long> ends;
  const std::optional<std::string> text = WriteScratchText("records.tmp", [&records, &ends](ScriptFileRef& file) {
    for (const auto& record : records) {
      if (record.second->Write(file, 0) != 0 || file->Flush() != 0) return false;
      ends.push_back(std::ftell(file->file));
    }
    return true;
  });
  for (const auto& record : records) {
    record.second->AddRef();
    record.second->Release();
  }
  std::vector<StateRecord> out;
  if (!text || ends.size() != records.size()) return out;
  size_t start = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t end = std::min(static_cast<size_t>(ends[i]), text->size());
    const std::string_view record = std::string_view(*text).substr(start, end - start);
    out.push_back({records[i].first, HashWithoutRuntimeIds(record), std::string(record)});
    start = end;
  }
  return out;
}
