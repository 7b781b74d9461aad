#pragma once
// The pixels of an SDL window on an X server, in memory the server shares with the program: a
// changed rectangle is sent to the window without waiting for the server to take it, so the
// server copies while the game goes on (the first picture, whose pages the server must map
// first, among them). Pixels written later land in a later request, so the window always ends
// up showing the last of them.
#include <cstdint>
#include <thread>

#include "platform/DisplayBackend.h"
#include "platform/PictureScaler.h"

struct SDL_Window;

namespace platform {

class X11SharedImage {
 public:
  X11SharedImage() = default;
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // For the window, when it is on an X server that shares memory with the program and shows
  // pixels the scaler writes; false otherwise (nothing is kept then).
  bool Open(SDL_Window* window);
  // Lets go of the image and the server's part of it (before the window goes).
  void Close();
  bool IsOpen() const { return state_ != nullptr; }

  // The image at this size: a new one when the size differs, its pixels black.
  bool Resize(int width, int height);
  // The pixels to write, once a new image's pages are the program's (see Resize).
  uint8_t* Pixels() {
    if (toucher_.joinable()) toucher_.join();
    return pixels_;
  }
  int Pitch() const { return pitch_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const OutputPixels& Format() const { return format_; }

  // Sends the rectangle of the image to the same place of the window; returns at once.
  void Show(const DisplayRect& r);

 private:
  void Release();

  struct State;
  // Makes a new image's pages the program's, beside the start-up's other work.
  std::thread toucher_;
  State* state_ = nullptr;
  uint8_t* pixels_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
  OutputPixels format_;
};

}  // namespace platform
