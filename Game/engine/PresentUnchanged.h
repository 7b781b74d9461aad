#pragma once
// A present for a frame that drew nothing: the back buffer is, by the caller's knowledge,
// pixel for pixel what the last Display::Present showed. Only the cursor is put back and drawn
// anew; without that knowledge (another back buffer, screen picture or place), a whole
// Display::Present.
void PresentUnchangedBackBuffer();
