#pragma once
#include "DataFolder.h"

namespace sample {

// The people of a nation not in play in 1936 that a release brings in (Ukraine, from the
// Soviet Union): its cabinet, leaders and research teams, read only when it is made.
void WriteReleasablePeople(DataFolder& out);

}  // namespace sample
