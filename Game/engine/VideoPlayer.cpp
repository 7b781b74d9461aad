#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "core/DataPath.h"
#include "core/MessagePump.h"
#include "engine/CImage.h"
#include "engine/Display.h"

VideoPlayer* TheVideoPlayer = nullptr;

namespace {

bool g_defaultPacing = true;
std::function<void(int32_t)> g_screenFrameObserver;

// Copies the frame into the back buffer at the target, clipped to it, and shows it.
void ShowOnScreen(CImage& frame, const VideoRect& source, const VideoRect& target) {
  CImage* screen = Display::backBuffer;
  if (!screen) return;
  uint8_t* from = frame.Lock();
  uint8_t* to = screen->Lock();
  if (from && to) {
    // A film larger than the screen gets a negative target corner: 800 wide on a 640 screen gives
    // left -80, so the copy starts at screen column 0 and film column 80.
    const int32_t left = std::max(target.left, 0), top = std::max(target.top, 0);
    const int32_t right = std::min(target.right, screen->width), bottom = std::min(target.bottom, screen->height);
    for (int32_t y = top; y < bottom; ++y) {
      const int32_t sy = source.top + (y - target.top), sx = source.left + (left - target.left);
      if (right > left)
        std::memcpy(to + size_t(y) * size_t(screen->pitch) + size_t(left) * 2,
                    from + size_t(sy) * size_t(frame.pitch) + size_t(sx) * 2, size_t(right - left) * 2);
    }
  }
  screen->Unlock();
  frame.Unlock();
  Display::Present();
}

}  // namespace

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::SetDefaultPacing(bool pace) { g_defaultPacing = pace; }
bool VideoPlayer::DefaultPacing() { return g_defaultPacing; }
void VideoPlayer::SetScreenFrameObserver(std::function<void(int32_t)> observer) {
  g_screenFrameObserver = std::move(observer);
}

void VideoPlayer::StartSound() {
  platform::WaveFormat format;
  std::vector<uint8_t> samples;
  if (!stream || !stream->ReadSound(format, samples)) return;
  platform::AudioBackend* audio = platform::OpenAudio();
  if (!audio) return;
  sound = audio->CreateBuffer(format, samples.data(), static_cast<uint32_t>(samples.size()));
  if (sound && !audio->Play(sound, false)) {
    audio->ReleaseBuffer(sound);
    sound = 0;
  }
}

CImage* VideoPlayer::PlayVideo(const char* file, bool screen) {
  if (!file) return nullptr;
  auto host = ResolveDataFile(file);
  if (!host) return nullptr;
  Close();
  image = nullptr;
  toScreen = screen ? 1 : 0;
  stream = platform::OpenFilm(*host);
  if (!stream) return nullptr;
  const int32_t w = stream->Width(), h = stream->Height();
  sourceRect = {0, 0, w, h};
  if (toScreen) {
    const int32_t left = (GetScreenWidth() - w) / 2, top = (GetScreenHeight() - h) / 2;
    targetRect = {left, top, left + w, top + h};
    sampleSurface = new CImage(w, h, 16, 1);
  } else {
    targetRect = {0, 0, w, h};
    image = new CImage(w, h, 16, 1);  // starts black
  }
  playing = 1;
  framesShown = 0;
  StartSound();
  start = std::chrono::steady_clock::now();
  if (toScreen) {
    WaitUntilDone();
    return nullptr;
  }
  return image;
}

bool VideoPlayer::Poll() {
  if (!playing || !stream) return false;
  CImage* target = toScreen ? sampleSurface : image;
  uint8_t* pixels = target ? target->Lock() : nullptr;
  double seconds = 0;
  const bool decoded = pixels && stream->NextFrame(reinterpret_cast<uint16_t*>(pixels), target->pitch,
                                                   Display::pixelFormat == kFormat555, seconds);
  if (target) target->Unlock();
  if (decoded) {
    if (paced) std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
    ++framesShown;
    if (toScreen) {
      ShowOnScreen(*sampleSurface, sourceRect, targetRect);
      if (g_screenFrameObserver) g_screenFrameObserver(framesShown);
    }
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
  if (sound) {
    if (platform::AudioBackend* audio = platform::OpenAudio()) {
      audio->Stop(sound);
      audio->ReleaseBuffer(sound);
    }
    sound = 0;
  }
  stream.reset();
  delete sampleSurface;
  sampleSurface = nullptr;
}
