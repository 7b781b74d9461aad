/*
 * Shows an error box through SDL, or prints the text to standard error when headless or when SDL
 * fails.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/ErrorPrompt.h"

namespace platform {

void ShowMessageBox(const std::string& caption, const std::string& text) {
  if (IsHeadless() ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace platform
