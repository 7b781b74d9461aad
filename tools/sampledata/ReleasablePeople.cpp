#include "ReleasablePeople.h"

#include <utility>

#include "Scenario1936Internal.h"
#include "StaffTables.h"

namespace sample {

void WriteReleasablePeople(DataFolder& out) {
  // Blocks far above those of the countries in play, so no id is shared.
  const std::pair<const char*, int> nations[] = {{"UKR", 100}, {"SPR", 101}, {"KOR", 102}};
  for (const auto& [tag, block] : nations) {
    WriteCabinet(out, tag, block);
    WriteStaff(out, tag, block);
  }
}

}  // namespace sample
