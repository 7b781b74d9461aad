#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"

bool Country::LoadMilitaryTable(ScriptReader& reader) {
  (void)reader;
  return false;
}

void Country::SaveMilitaryTables(ScriptBlockNode* block) const { (void)block; }
