#pragma once
#include "DataFolder.h"

namespace sample {

// The nine technology chart backgrounds (560 x 368) and the picture shown for an application
// without one, 8-bit on the portrait palette as the game draws them.
void WriteTechTreeBackgrounds(DataFolder& out);
// The project view's background of each of the nine trees, each its own colour and emblem.
void WriteProjectBackgrounds(DataFolder& out);
// gfx\interface\tech\<id>.bmp (344 x 266): a drawing of what tree `tree` researches.
void WriteTechPicture(DataFolder& out, int tree, int id);

}  // namespace sample
