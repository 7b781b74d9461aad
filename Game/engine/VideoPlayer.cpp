#include "engine/VideoPlayer.h"

#include <thread>

#include "platform/PathResolver.h"
#include "shell/Shell.h"

VideoPlayer* TheVideoPlayer = nullptr;

namespace {

// The screen the films are centred on, and how a decoded frame reaches it.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr bool kScreenIs555 = false;
void ShowOnScreen(const std::vector<uint16_t>& /*frame*/, const VideoRect& /*source*/,
                  const VideoRect& /*target*/) {}

}  // namespace

VideoPlayer::~VideoPlayer() { Close(); }

VideoImage* VideoPlayer::PlayVideo(const char* file, bool screen) {
  if (!file) return nullptr;
  auto host = platform::FindDataFile(file, ModFolder);
  if (!host) return nullptr;
  Close();
  image = nullptr;
  toScreen = screen ? 1 : 0;
  stream = platform::OpenFilm(*host);
  if (!stream) return nullptr;
  const int32_t w = stream->Width(), h = stream->Height();
  sourceRect = {0, 0, w, h};
  if (toScreen) {
    const int32_t left = (kScreenWidth - w) / 2, top = (kScreenHeight - h) / 2;
    targetRect = {left, top, left + w, top + h};
    sampleSurface.assign(size_t(w) * size_t(h), 0);
  } else {
    targetRect = {0, 0, w, h};
    image = new VideoImage(w, h);
  }
  playing = 1;
  start = std::chrono::steady_clock::now();
  if (toScreen) {
    WaitUntilDone();
    return nullptr;
  }
  return image;
}

bool VideoPlayer::Poll() {
  if (!playing || !stream) return false;
  uint16_t* pixels = toScreen ? sampleSurface.data() : image->pixels.data();
  const int32_t pitch = toScreen ? sourceRect.right * 2 : image->pitch;
  double seconds = 0;
  if (stream->NextFrame(pixels, pitch, kScreenIs555, seconds)) {
    if (paced) std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
    if (toScreen) ShowOnScreen(sampleSurface, sourceRect, targetRect);
    return true;
  }
  // The end: the film closes and no longer counts as playing, so the main loop stops polling.
  Close();
  return false;
}

void VideoPlayer::Stop() {
  if (playing) Close();
}

void VideoPlayer::WaitUntilDone() {
  while (playing) {
    PumpPendingMessage();
    if (!playing) break;  // stopped by the window
    Poll();
  }
}

void VideoPlayer::Close() {
  playing = 0;
  stream.reset();
  sampleSurface.clear();
}
