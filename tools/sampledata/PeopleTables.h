#pragma once
#include "DataFolder.h"

namespace sample {

// Research teams, ministers and leaders of a few major countries, one table per country
// in the editor's layout (CR LF, rows as wide as their header). Each country's ids lie
// in its own blocks: teams of 100, ministers of 500, leaders of 2000.
// Every picture those tables name is written too: portraits of 36 x 50 for ministers and
// leaders, 96 x 96 for teams, 8-bit in the portrait palette as the game draws them.
void WritePeopleTables(DataFolder& out);

// A head-and-shoulders portrait in the portrait palette; seed varies the shades, and a
// negative seed gives the plain stand-in of an unknown person.
Bytes PortraitBmp(int width, int height, int seed);

}  // namespace sample
