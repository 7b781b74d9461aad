#pragma once
// Captions engraved into a button's own picture, as the front end's buttons and the
// file dialog's buttons carry them.

class Button;
class Font;

// Paints the text of a language key into the four frames of the button's own picture,
// centred in each, in the colours of the normal, highlighted, pressed and disabled frame.
void DrawEngravedText(const char* textKey, Button* button, Font* font);
