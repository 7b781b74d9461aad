#pragma once
// Where a picture of a fixed size sits in an output of any size: as large as fits with its
// proportions kept, centred, bars beside or above it. Pointer positions go back through the
// same rectangle, so a click lands where the picture shows it.
#include "platform/DisplayBackend.h"

namespace platform {

// The picture's rectangle in output pixels; empty when either size is not positive.
DisplayRect FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// A point of the window (in window units, which may differ from output pixels on scaled
// desktops) as a picture position, held inside the picture.
void WindowPointToPicture(int& x, int& y, int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                          int pictureWidth, int pictureHeight);

}  // namespace platform
