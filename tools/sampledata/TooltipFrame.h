#pragma once
#include "DataFolder.h"

namespace sample {

// The nine 8-pixel pieces of the tooltip's frame: a pale yellow ground in a black line.
void WriteTooltipFrame(DataFolder& out);

}  // namespace sample
