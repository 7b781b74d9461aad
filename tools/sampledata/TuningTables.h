#pragma once
#include "DataFolder.h"

namespace sample {

// The tables of tuning numbers: db\units\modifiers.csv, db\misc.txt,
// db\resource_values.csv and db\difficulty.csv.
void WriteTuningTables(DataFolder& out);

}  // namespace sample
