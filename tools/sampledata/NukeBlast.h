#pragma once
#include "DataFolder.h"

namespace sample {

// The nuclear blast over a province: a strip of 116 frames and its own fire palette.
void WriteNukeBlast(DataFolder& out);

}  // namespace sample
