/*
 * Fills the model lists of Globals from one script file per division and brigade type.
 * LoadUnitModelFiles empties the lists, then ReadUnitModelFile appends each model block in file
 * order, so a model's place in its file is its index.
 */
#include "data/UnitModelFiles.h"

#include <memory>
#include <string>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"

void ReadUnitModelFile(ScriptReader& reader, int32_t type, bool brigade) {
  if (!brigade) ClearAllowedBrigades(type);
  reader.ReadFile([&] {
    // Only division files may hold this key; in a brigade file it falls through to the parse
    // error.
    if (reader.key.id == KW_allowed_brigades && !brigade) {
      const int32_t b = BrigadeTypeFromKeyword(reader.value.id);
      if (b != kNoBrigadeType) SetBrigadeAllowed(b, type);
      return;
    }
    if (reader.key.id == KW_model) {
      // A model without a block has nothing to read; its value is passed over.
      if (reader.value.id != TOK_OPEN_BRACE) return;
      // Held by the unique_ptr until release hands it to the list in Globals.
      std::unique_ptr<DivisionModel> m(brigade ? NewBrigadeModelForType(type) : NewDivisionModelForType(type));
      m->Load(reader);
      if (brigade) {
        Globals::AppendBrigadeTypeModel(type, m.release());
      } else {
        m->type = type;
        // The count is taken before the append, so it equals the new model's index: with three
        // models listed, the next gets 3.
        m->model = Globals::GetUnitTypeListCount(type);
        Globals::AppendUnitTypeModel(type, m.release());
      }
      return;
    }
    reader.ReportParseError("unknown lhs in unit file");
  });
}

void LoadUnitModelFiles() {
  Globals::ClearUnitModels();
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    const std::string path = std::string("db\\units\\divisions\\") + DivisionTypeToKeyword(t) + ".txt";
    ScriptFile file(path.c_str(), "r");
    ScriptReader reader(&file);
    ReadUnitModelFile(reader, t, false);
  }
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t) {
    const std::string path = std::string("db\\units\\brigades\\") + BrigadeTypeToKeyword(t) + ".txt";
    ScriptFile file(path.c_str(), "r");
    ScriptReader reader(&file);
    ReadUnitModelFile(reader, t, true);
  }
}
