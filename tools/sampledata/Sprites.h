#pragma once
#include "DataFolder.h"

namespace sample {

// The unit figures (every type, four actions, eight directions) with their sprite set files,
// their palette, and the order colour palettes of the route band.
void WriteSprites(DataFolder& out);

}  // namespace sample
