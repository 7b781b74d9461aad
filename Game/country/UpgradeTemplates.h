#pragma once
// A country's upgrade templates: one record per division type and per brigade type, of the
// type's model class, whose fields are added to every model of that type the country fields.
#include <cstdint>
#include <memory>

#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

class UpgradeTemplates {
 public:
  // All zero; a division template carries its type.
  UpgradeTemplates();

  // None for a type outside the table.
  DivisionModel* GetDivisionTemplate(int32_t type) const;
  DivisionModel* GetBrigadeTemplate(int32_t type) const;

  // A block of one assignment per division type, then per brigade type: the type's keyword
  // and its template's block, empty blocks too.
  ScriptBlockNode* Save() const;
  // Its children, added to a block.
  void WriteRecord(ScriptChildSink& block) const;
  // Each template in the written order as visit(type keyword, template): the division types,
  // then the brigade types.
  template <class Visit>
  void ForEachTemplate(Visit&& visit) const {
    for (int32_t t = 0; t < kDivisionTypeCount; ++t) visit(DivisionTypeKeywordId(t), *divisions[t]);
    for (int32_t t = 0; t < kBrigadeTypeCount; ++t) visit(BrigadeTypeKeywordId(t), *brigades[t]);
  }
  // The templates lie apart in memory: every line of each fetched at once, before a walk.
  void Prefetch() const;
  // Reads such a block up to its closing brace (consumed) or the end of input. A key that
  // names neither a division nor a brigade type ends the program ("Parse error in country
  // division upgrade templates!").
  int32_t Load(ScriptReader& reader);

 private:
  std::unique_ptr<DivisionModel> divisions[kDivisionTypeCount];
  std::unique_ptr<DivisionModel> brigades[kBrigadeTypeCount];
};
