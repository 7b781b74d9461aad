#pragma once
// The model step of the database load: the 31 division and 27 brigade model files into the
// model lists of Globals and the allowed-brigades table.
#include <cstdint>

class ScriptReader;

// Reads "db\units\divisions\<keyword>.txt" for every division type and
// "db\units\brigades\<keyword>.txt" for every brigade type, in type order, after
// emptying the lists. An unknown top-level key ends the program ("unknown lhs in unit
// file"), as does an unknown key inside a model block.
void LoadUnitModelFiles();

// One file's top level, for a division type (brigade = false) or a brigade type.
void ReadUnitModelFile(ScriptReader& reader, int32_t type, bool brigade);
