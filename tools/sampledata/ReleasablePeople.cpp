#include "ReleasablePeople.h"

#include "Scenario1936Internal.h"
#include "StaffTables.h"

namespace sample {

void WriteReleasablePeople(DataFolder& out) {
  // Blocks far above those of the countries in play, so no id is shared.
  constexpr int kUkraineBlock = 100;
  WriteCabinet(out, "UKR", kUkraineBlock);
  WriteStaff(out, "UKR", kUkraineBlock);
}

}  // namespace sample
