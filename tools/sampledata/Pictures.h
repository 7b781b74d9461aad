#pragma once
#include "DataFolder.h"

namespace sample {

// The widget toolkit's pictures: placeholder, cursors, window frames, scroll bars,
// slider caps, sidebar panel art, drop-down and save/load buttons, generic buttons.
void WriteInterfacePictures(DataFolder& out);

// The front end's buttons, boxes and the shadow sprites drawn under them.
void WriteFrontEndButtons(DataFolder& out);

// Full-screen backgrounds, the start picture, the front end's buttons, boxes, shadows
// and the credits screen.
void WriteFrontEnd(DataFolder& out);

// The stock widths of the generic buttons.
const std::vector<int>& GenericButtonWidths();

}  // namespace sample
