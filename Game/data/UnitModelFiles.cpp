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
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r == 1) {
      if (reader.key.id == KW_allowed_brigades && !brigade) {
        const int32_t b = BrigadeTypeFromKeyword(reader.value.id);
        if (b != kNoBrigadeType) SetBrigadeAllowed(b, type);
        continue;
      }
      if (reader.key.id == KW_model) {
        // A model without a block has nothing to read; its value is passed over.
        if (reader.value.id != TOK_OPEN_BRACE) continue;
        std::unique_ptr<DivisionModel> m(brigade ? NewBrigadeModelForType(type) : NewDivisionModelForType(type));
        m->Load(reader);
        if (brigade) {
          Globals::AppendBrigadeTypeModel(type, m.release());
        } else {
          m->type = type;
          m->model = Globals::GetUnitTypeListCount(type);
          Globals::AppendUnitTypeModel(type, m.release());
        }
        continue;
      }
      reader.ReportParseError("unknown lhs in unit file");
    }
    if (r == -1) return;
    // A stray closing brace is taken and passed over, so it is never read again.
    if (r == 0) reader.file->Next();
    // -2: a word without '=' was taken; go on.
  }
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
