#pragma once
#include "DataFolder.h"

namespace sample {

// The people of the nations not in play in 1936 that a release or an event brings in
// (Ukraine, from the Soviet Union; Republican Spain): their cabinets, leaders and research
// teams, read only when the nation is made.
void WriteReleasablePeople(DataFolder& out);

}  // namespace sample
