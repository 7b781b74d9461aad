/*
 * An element without its own drawing does nothing and answers 0.
 */
#include "engine/UIElement.h"

int UIElement::Draw(uint32_t /*arg*/) { return 0; }
