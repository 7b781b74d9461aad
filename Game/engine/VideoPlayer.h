#pragma once
// Films: an AVI decoded frame by frame, either onto the screen (centred, the caller
// waiting until it ends or is stopped) or into a private 16-bit image that the caller
// draws while the main loop keeps polling.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FilmDecoder.h"

// The 16-bit picture a film plays into.
struct VideoImage {
  VideoImage(int32_t w, int32_t h) : width(w), height(h), pitch(w * 2), pixels(size_t(w) * size_t(h), 0) {}
  int32_t width;
  int32_t height;
  int32_t pitch;  // bytes
  std::vector<uint16_t> pixels;
};

struct VideoRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class VideoPlayer {
 public:
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;
  ~VideoPlayer();

  // In image mode the new image (the caller owns it); none in to-screen mode or on failure.
  VideoImage* PlayVideo(const char* file, bool toScreen);
  // The next frame; false once the film has ended (it is then closed).
  bool Poll();
  bool IsPlaying() const { return playing != 0; }
  void Stop();
  // To-screen mode: lets the window answer (a click or Escape stops the film) until it ends.
  void WaitUntilDone();

  // Frames are shown no sooner than their time in the film; tests may turn that off.
  bool paced = true;

  uint8_t playing = 0;
  std::unique_ptr<platform::FilmDecoder> stream;
  std::vector<uint16_t> sampleSurface;  // to-screen mode: the decoded frame
  VideoRect sourceRect;
  VideoRect targetRect;
  VideoImage* image = nullptr;
  uint8_t toScreen = 0;

 private:
  void Close();
  std::chrono::steady_clock::time_point start;
};

extern VideoPlayer* TheVideoPlayer;
