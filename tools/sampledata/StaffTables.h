#pragma once
#include <string>

#include "DataFolder.h"

namespace sample {

// Every country with a ministers table also gets military leaders (five per service) and
// research teams (three at work in every year from 1936 to 1949) when it has none yet, in
// the editor's layout; the pictures they name exist at the sizes the editor checks.
// Runs after every ministers, leaders and teams table is written.
void WriteStaffTables(DataFolder& out);
// The leaders and teams of one tag in that layout, their ids the block's.
void WriteStaff(DataFolder& out, const std::string& tag, int block);

}  // namespace sample
