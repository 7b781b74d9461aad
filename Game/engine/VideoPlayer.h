#pragma once
// Films: an AVI decoded frame by frame, either onto the screen (centred, the caller
// waiting until it ends or is stopped) or into a private 16-bit image that the caller
// draws while the main loop keeps polling. The sound track plays on the audio device from
// the film's start until it ends or is stopped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/AudioBackend.h"
#include "platform/FilmDecoder.h"

class CImage;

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
  CImage* PlayVideo(const char* file, bool toScreen);
  // The next frame; false once the film has ended (it is then closed).
  bool Poll();
  bool IsPlaying() const { return playing != 0; }
  void Stop();
  // To-screen mode: lets the window answer (a click or Escape stops the film) until it ends.
  void WaitUntilDone();

  // Frames are shown no sooner than their time in the film; tests may turn that off.
  bool paced = DefaultPacing();

  // For tests of the whole program: whether players made from now on pace their frames, and a
  // call after every frame a player shows on the screen (counted from 1).
  static void SetDefaultPacing(bool pace);
  static bool DefaultPacing();
  static void SetScreenFrameObserver(std::function<void(int32_t frame)> observer);

  uint8_t playing = 0;
  std::unique_ptr<platform::FilmDecoder> stream;
  CImage* sampleSurface = nullptr;  // to-screen mode: the decoded frame
  VideoRect sourceRect;
  VideoRect targetRect;
  CImage* image = nullptr;
  uint8_t toScreen = 0;
  platform::SoundBufferId sound = 0;  // the sound track while it plays
  int32_t framesShown = 0;

 private:
  void StartSound();
  void Close();
  std::chrono::steady_clock::time_point start;
};

extern VideoPlayer* TheVideoPlayer;
