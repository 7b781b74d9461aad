#pragma once
#include "DataFolder.h"

namespace sample {

// Research teams, ministers and leaders of a few major countries, one table per country
// in the editor's layout (CR LF, rows as wide as their header). Each country's ids lie
// in its own blocks: teams of 100, ministers of 500, leaders of 2000.
void WritePeopleTables(DataFolder& out);

}  // namespace sample
