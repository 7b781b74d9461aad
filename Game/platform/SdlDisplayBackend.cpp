// The game's window on SDL2: one window, one renderer and one streaming 16-bit
// texture that each presented picture is written into.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/DisplayBackend.h"
#include "platform/LargeBuffers.h"
#include "platform/PictureFit.h"
#include "platform/SdlMessages.h"

namespace platform {
namespace {

class SdlDisplayBackend;
// The open window: mouse events are mapped through its picture rectangle.
SdlDisplayBackend* g_open = nullptr;
void MapOpenWindowPoint(int& x, int& y);

class SdlDisplayBackend : public DisplayBackend {
 public:
  ~SdlDisplayBackend() override {
    if (g_open == this) {
      g_open = nullptr;
      SetWindowPointMapper(nullptr);
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const std::string& title, int width, int height, PixelMasks masks, std::string* error) {
    masks_ = masks;
    format_ = masks.green == kMasks555.green ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    // The window's surface and the texture are whole-screen buffers.
    UseLargeBuffersForSdl();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error);
    videoStarted_ = true;
    // Any size the player gives the window shows the whole picture.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return Fail(error);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Fail(error);
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!MakeTexture(width, height)) return Fail(error);
    g_open = this;
    SetWindowPointMapper(MapOpenWindowPoint);
    return true;
  }

  bool SetMode(int width, int height, bool fullScreen) override {
    if (width <= 0 || height <= 0) return false;
    complete_ = false;  // the next picture is presented whole
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(window_, width, height);
    // The picture keeps its size; whatever size the window gets, Present scales it into it
    // with its proportions kept.
    if (width != width_ || height != height_) return MakeTexture(width, height);
    return true;
  }

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  PixelMasks Masks() const override { return masks_; }
  // The picture is the window's inside, so the frame lies just outside it.
  DisplayRect WindowRect() const override { return {-4, 0, width_ - 4, height_}; }
  int CaptionHeight() const override { return 0; }
  int DialogFrameHeight() const override { return 0; }

  void CursorPos(int& x, int& y) const override {
    SDL_GetMouseState(&x, &y);
    WindowToPicture(x, y);
  }

  DisplayRect PictureRect() const override {
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    return FitPicture(outW, outH, width_, height_);
  }

  void WindowToPicture(int& x, int& y) const {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    OutputSize(outW, outH);
    WindowPointToPicture(x, y, winW, winH, outW, outH, width_, height_);
  }

  void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  bool Present(const uint16_t* pixels, int pitchBytes, int width, int height) override {
    if (!pixels || width != width_ || height != height_) return false;
    // Written straight into the streaming texture: one copy, no upload of a second buffer.
    void* texturePixels = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &texturePixels, &targetPitch) != 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    const auto* from = reinterpret_cast<const uint8_t*>(pixels);
    auto* to = static_cast<uint8_t*>(texturePixels);
    if (pitchBytes == targetPitch && static_cast<size_t>(pitchBytes) == rowBytes) {
      std::memcpy(to, from, rowBytes * static_cast<size_t>(height));
    } else {
      for (int row = 0; row < height; ++row)
        std::memcpy(to + static_cast<size_t>(row) * targetPitch, from + static_cast<size_t>(row) * pitchBytes,
                    rowBytes);
    }
    SDL_UnlockTexture(texture_);
    complete_ = true;
    RenderWhole(PictureRect());
    return true;
  }

  bool PresentChanged(const uint16_t* pixels, int pitchBytes, int width, int height,
                      const DisplayRect& changed) override {
    if (!pixels || width != width_ || height != height_) return false;
    // A window of a new size shows the picture again at once, scaled anew; so does a texture
    // that never got a whole picture.
    const DisplayRect target = PictureRect();
    const bool moved = target.left != shownRect_.left || target.top != shownRect_.top ||
                       target.right != shownRect_.right || target.bottom != shownRect_.bottom;
    if (moved || !complete_) return Present(pixels, pitchBytes, width, height);
    const SDL_Rect part{std::max(changed.left, 0), std::max(changed.top, 0),
                        std::min(changed.right, width) - std::max(changed.left, 0),
                        std::min(changed.bottom, height) - std::max(changed.top, 0)};
    const bool same = part.w <= 0 || part.h <= 0;
    // An idle screen: the window already shows the picture, so only a refresh now and then
    // (a window uncovered again) goes to the renderer.
    if (same) {
      if (SDL_GetTicks() - shownAt_ >= kRefreshMs) RenderWhole(target);
      return true;
    }
    const auto* from = reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(part.y) * pitchBytes +
                       static_cast<size_t>(part.x) * sizeof(uint16_t);
    if (SDL_UpdateTexture(texture_, &part, from, pitchBytes) != 0) return false;
    // Drawn in software at the picture's own size, the output keeps the last picture: only
    // the changed part is converted into it. Anything else draws the texture whole.
    if (!softwareRenderer_ || target.right - target.left != width || target.bottom - target.top != height) {
      RenderWhole(target);
      return true;
    }
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect place{target.left + part.x, target.top + part.y, part.w, part.h};
    SDL_RenderCopy(renderer_, texture_, &part, &place);
    SDL_RenderPresent(renderer_);
    return true;
  }

  void WaitForVerticalBlank() override {}

  std::vector<DisplayModeInfo> Modes() const override {
    std::vector<DisplayModeInfo> modes;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) == 0)
        modes.push_back({m.w, m.h, static_cast<int32_t>(SDL_BITSPERPIXEL(m.format))});
    }
    return modes;
  }

 private:
  static constexpr Uint32 kRefreshMs = 250;

  // The whole texture into the output, with black bars beside it when there are any.
  void RenderWhole(const DisplayRect& target) {
    // The whole output, in its own pixels: the picture's rectangle is ours, not the renderer's.
    SDL_RenderSetViewport(renderer_, nullptr);
    // The picture covers the whole output unless there are bars beside it; only then is
    // there anything to clear.
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    if (target.left != 0 || target.top != 0 || target.right != outW || target.bottom != outH) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    const SDL_Rect place{target.left, target.top, target.right - target.left, target.bottom - target.top};
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    SDL_RenderPresent(renderer_);
    shownAt_ = SDL_GetTicks();
    shownRect_ = target;
  }

  // The renderer's output in pixels; the window's size when the renderer cannot tell.
  void OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  }

  static bool Fail(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  bool MakeTexture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width, height);
    complete_ = false;
    if (!texture_) return false;
    width_ = width;
    height_ = height;
    return true;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 format_ = SDL_PIXELFORMAT_RGB565;
  PixelMasks masks_;
  int width_ = 0, height_ = 0;
  bool videoStarted_ = false;
  bool complete_ = false;  // the texture holds a whole picture
  bool softwareRenderer_ = false;
  Uint32 shownAt_ = 0;  // when the texture was last drawn whole
  DisplayRect shownRect_;  // where the last picture went in the output
};

void MapOpenWindowPoint(int& x, int& y) {
  if (g_open) g_open->WindowToPicture(x, y);
}

}  // namespace

std::unique_ptr<DisplayBackend> CreateSdlDisplayBackend(const std::string& title, int width, int height,
                                                        PixelMasks masks, std::string* error) {
  auto backend = std::make_unique<SdlDisplayBackend>();
  if (!backend->Open(title, width, height, masks, error)) return nullptr;
  return backend;
}

}  // namespace platform
