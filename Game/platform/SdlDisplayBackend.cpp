// The game's window on SDL2. A picture reaches the screen one of two ways, whichever costs
// less where the game runs: through a renderer and one streaming 16-bit texture when a graphics
// card draws it, or written straight into the window's own pixels, only where it changed, when
// the processor would draw the texture anyway (no card, or OpenGL by a software rasterizer).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DisplayBackend.h"
#include "platform/PictureFit.h"
#include "platform/PictureScaler.h"
#include "platform/ProcessMemory.h"
#include "platform/SdlMessages.h"
#include "platform/VideoStart.h"
#include "platform/X11SharedImage.h"
#include "platform/X11WindowQuery.h"

namespace platform {
namespace {

class SdlDisplayBackend;
// The open window: mouse events are mapped through its picture rectangle.
SdlDisplayBackend* g_open = nullptr;
void MapOpenWindowPoint(int& x, int& y);

bool SameRect(const DisplayRect& a, const DisplayRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Names OpenGL gives itself when the processor draws.
bool IsSoftwareRasterizer(const char* name) {
  if (!name) return false;
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
    if (std::strstr(name, word)) return true;
  return false;
}

// Whether the renderer's drawing is done by the processor: SDL's own software renderer, or
// OpenGL on a software rasterizer.
bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kRendererName = 0x1F01;
  return getString && IsSoftwareRasterizer(reinterpret_cast<const char*>(getString(kRendererName)));
}

OutputPixels PixelsOf(const SDL_Surface* surface) {
  return {surface->format->BytesPerPixel, surface->format->Rmask, surface->format->Gmask, surface->format->Bmask};
}

class SdlDisplayBackend : public DisplayBackend {
 public:
  ~SdlDisplayBackend() override {
    if (g_open == this) {
      g_open = nullptr;
      SetWindowPointMapper(nullptr);
    }
    if (watching_) SDL_DelEventWatch(WatchWindow, this);
    sharedImage_.Close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A window gone before it was shown leaves no prompt waiting for it.
    EndVideoWait();
  }

  bool Open(const std::string& title, int width, int height, PixelMasks masks, std::string* error,
            bool hidden) {
    hidden_ = hidden;
    masks_ = masks;
    format_ = masks.green == kMasks555.green ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    title_ = title;
    if (!StartVideo()) return Fail(error);
    videoStarted_ = true;
    if (!MakeWindow(width, height)) return Fail(error);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!ChooseOutput(width, height)) return Fail(error);
    SDL_AddEventWatch(WatchWindow, this);
    watching_ = true;
    g_open = this;
    SetWindowPointMapper(MapOpenWindowPoint);
    if (!hidden_) EndVideoWait();
    return true;
  }

  void Show() override {
    if (!hidden_) return;
    hidden_ = false;
    SDL_ShowWindow(window_);
    EndVideoWait();
  }

  bool SetMode(int width, int height, bool fullScreen) override {
    if (width <= 0 || height <= 0) return false;
    complete_ = false;  // the next picture is presented whole
    // Full screen only where something grants it: on an X display without a window manager the
    // request would change SDL's idea of the window's size and nothing on the screen, so the
    // window stays as it is and shows the whole picture.
    const bool full = fullScreen && (!x11_ || X11WindowQuery::CanBeFullScreen(window_));
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) SDL_SetWindowSize(window_, width, height);
    realSizeAt_ = 0;  // asked again of the display
    // The picture keeps its size; whatever size the window gets, Present scales it into it
    // with its proportions kept.
    if (width != width_ || height != height_) return MakePicture(width, height);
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
    OutputSize(outW, outH);
    // X measures windows in pixels; elsewhere a window's units may be larger than its pixels.
    if (x11_) {
      winW = outW;
      winH = outH;
    } else {
      SDL_GetWindowSize(window_, &winW, &winH);
    }
    WindowPointToPicture(x, y, winW, winH, outW, outH, width_, height_);
  }

  void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  bool Present(const uint16_t* pixels, int pitchBytes, int width, int height) override {
    if (!pixels || width != width_ || height != height_) return false;
    if (surfaceOutput_) return PresentToSurface(pixels, pitchBytes, nullptr);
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
    if (surfaceOutput_) return PresentToSurface(pixels, pitchBytes, &changed);
    // A window of a new size shows the picture again at once, scaled anew; so does a texture
    // that never got a whole picture.
    const DisplayRect target = PictureRect();
    if (!SameRect(target, shownRect_) || !complete_) return Present(pixels, pitchBytes, width, height);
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
  // How long the window's size as the display last gave it is taken as still true.
  static constexpr Uint32 kRealSizeMs = 250;

  bool MakeWindow(int width, int height) {
    // Any size the player gives the window shows the whole picture.
    window_ = SDL_CreateWindow(
        title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        static_cast<Uint32>(SDL_WINDOW_RESIZABLE) | (hidden_ ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u));
    x11_ = window_ && X11WindowQuery::IsX11(window_);
    return window_ != nullptr;
  }

  // The cheapest way to the screen. Where no graphics card can draw (the dummy driver, an X
  // server that offers no direct rendering) the window's own pixels, without trying OpenGL,
  // whose start alone costs more than many frames; else a renderer, given up for the window's
  // pixels when it turns out to draw in software. A renderer the player names (SDL's own
  // SDL_RENDER_DRIVER) is used as it is.
  bool ChooseOutput(int width, int height) {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = named && *named;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool noCard = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                                   (x11_ && !X11WindowQuery::HasDirectRendering(window_)));
    if (!chosen && noCard && UseSurface(width, height)) return true;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    if (!chosen && DrawsInSoftware(renderer_)) {
      // A fresh window: one that OpenGL has drawn to is no longer the system's to write.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_DestroyWindow(window_);
      if (!MakeWindow(width, height)) return false;
      if (UseSurface(width, height)) return true;
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) return false;
    }
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return MakePicture(width, height);
  }

  // The window's pixels: on X in memory shared with the server, else (or where the server
  // cannot share it) SDL's surface of the window.
  bool UseSurface(int width, int height) {
    if (!(x11_ && sharedImage_.Open(window_))) {
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      if (!surface || !PictureScaler::CanWrite(PixelsOf(surface))) return false;
    }
    surfaceOutput_ = true;
    return MakePicture(width, height);
  }

  // Where the window's pixels are written: the shared image (at the window's size) or SDL's
  // surface. False when there are none.
  struct Canvas {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    OutputPixels format;
  };
  bool GetCanvas(int outW, int outH, Canvas& c) {
    if (sharedImage_.IsOpen()) {
      if (sharedImage_.Resize(outW, outH)) {
        c = {sharedImage_.Pixels(), sharedImage_.Pitch(), sharedImage_.Width(), sharedImage_.Height(),
             sharedImage_.Format()};
        return true;
      }
      // No shared memory of this size: SDL's surface from now on.
      sharedImage_.Close();
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    // A new surface is memory the system has not handed over yet: all at once, not page by page
    // as the picture first touches it.
    if (surface->pixels != shownPixels_ || surface->w != shownW_ || surface->h != shownH_)
      BackPages(surface->pixels, static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * surface->h);
    c = {static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h, PixelsOf(surface)};
    return true;
  }

  // Whatever changes the window's pixels behind the game's back (a new size, a window that was
  // covered) has the next picture put there whole.
  static int WatchWindow(void* self, SDL_Event* event) {
    auto* backend = static_cast<SdlDisplayBackend*>(self);
    if (event->type == SDL_WINDOWEVENT && SDL_GetWindowFromID(event->window.windowID) == backend->window_) {
      switch (event->window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          backend->complete_ = false;
          backend->realSizeAt_ = 0;
          break;
        default:
          break;
      }
    }
    return 0;
  }

  // The picture into the window's pixels: whole, or only where it changed.
  bool PresentToSurface(const uint16_t* pixels, int pitchBytes, const DisplayRect* changed) {
    int outW = 0, outH = 0;
    OutputSize(outW, outH);
    Canvas canvas;
    if (!GetCanvas(outW, outH, canvas)) return false;
    outW = std::min(outW, canvas.width);
    outH = std::min(outH, canvas.height);
    const DisplayRect target = FitPicture(outW, outH, width_, height_);
    if (!scaler_.Configure(masks_, width_, height_, canvas.format, target)) return false;
    const bool whole = !changed || !complete_ || canvas.pixels != shownPixels_ || canvas.width != shownW_ ||
                       canvas.height != shownH_ || !SameRect(target, shownRect_);
    DisplayRect part = target;
    if (!whole) {
      part = scaler_.OutputRect(*changed);
      // An idle screen: the window's pixels already hold the picture, and a window uncovered
      // says so (the watch above has the next picture shown whole).
      if (part.left >= part.right || part.top >= part.bottom) return true;
    }
    SDL_Surface* surface = sharedImage_.IsOpen() ? nullptr : SDL_GetWindowSurface(window_);
    if (surface && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (whole) {
      ClearBars(canvas, target, outW, outH);
      scaler_.Forget();
    }
    // Only pixels that came out other than they were go to the screen: a cursor drawn again
    // where it was changes nothing there.
    const DisplayRect differs = scaler_.Put(pixels, pitchBytes, part, canvas.pixels, canvas.pitch);
    if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    complete_ = true;
    shownPixels_ = canvas.pixels;
    shownW_ = canvas.width;
    shownH_ = canvas.height;
    shownRect_ = target;
    return ShowSurface(whole ? DisplayRect{0, 0, outW, outH} : differs);
  }

  bool ShowSurface(const DisplayRect& r) {
    if (r.left >= r.right || r.top >= r.bottom) return true;
    if (sharedImage_.IsOpen()) {
      sharedImage_.Show(r);
      return true;
    }
    const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    return SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
  }

  // Black beside the picture, inside the output.
  void ClearBars(const Canvas& c, const DisplayRect& t, int outW, int outH) {
    const DisplayRect bars[] = {
        {0, 0, outW, t.top}, {0, t.bottom, outW, outH}, {0, t.top, t.left, t.bottom}, {t.right, t.top, outW, t.bottom}};
    const uint32_t black = scaler_.Pack(0);
    for (const DisplayRect& bar : bars)
      for (int y = bar.top; y < bar.bottom; ++y) {
        uint8_t* row = c.pixels + static_cast<size_t>(y) * c.pitch;
        for (int x = bar.left; x < bar.right; ++x)
          std::memcpy(row + static_cast<size_t>(x) * c.format.bytesPerPixel, &black, c.format.bytesPerPixel);
      }
  }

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

  // The output in pixels. On X it is the size the server gives the window, which after a
  // request for full screen may not be the size SDL takes it to have; it is held within the
  // window's pixels SDL keeps.
  void OutputSize(int& w, int& h) const {
    if (surfaceOutput_) {
      SDL_GetWindowSizeInPixels(window_, &w, &h);
      if (x11_) RealSize(w, h);
      // SDL's surface is as large as SDL takes the window to be.
      if (!sharedImage_.IsOpen())
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
          w = std::min(w, surface->w);
          h = std::min(h, surface->h);
        }
      return;
    }
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    if (x11_) {
      // The renderer draws into what SDL takes the window to be; the part the display shows.
      int realW = w, realH = h;
      RealSize(realW, realH);
      w = std::min(w, realW);
      h = std::min(h, realH);
    }
  }

  // The window's size as the X server has it, asked again a few times a second.
  void RealSize(int& w, int& h) const {
    const Uint32 now = SDL_GetTicks();
    if (realSizeAt_ == 0 || now - realSizeAt_ >= kRealSizeMs || realW_ <= 0) {
      int rw = 0, rh = 0;
      if (X11WindowQuery::RealSize(window_, rw, rh)) {
        realW_ = rw;
        realH_ = rh;
      }
      realSizeAt_ = now ? now : 1;
    }
    if (realW_ > 0 && realH_ > 0) {
      w = realW_;
      h = realH_;
    }
  }

  static bool Fail(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  bool MakePicture(int width, int height) {
    complete_ = false;
    if (surfaceOutput_) {
      width_ = width;
      height_ = height;
      return true;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    width_ = width;
    height_ = height;
    return true;
  }

  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 format_ = SDL_PIXELFORMAT_RGB565;
  PixelMasks masks_;
  int width_ = 0, height_ = 0;
  bool videoStarted_ = false;
  bool hidden_ = false;  // made, not shown yet
  bool watching_ = false;
  bool x11_ = false;
  bool surfaceOutput_ = false;  // the window's own pixels, not a renderer
  bool complete_ = false;  // the output holds a whole picture
  bool softwareRenderer_ = false;
  Uint32 shownAt_ = 0;  // when the renderer last drew the texture whole
  DisplayRect shownRect_;  // where the last picture went in the output
  const uint8_t* shownPixels_ = nullptr;  // where the last picture was written
  int shownW_ = 0, shownH_ = 0;
  PictureScaler scaler_;
  X11SharedImage sharedImage_;
  mutable int realW_ = 0, realH_ = 0;
  mutable Uint32 realSizeAt_ = 0;
};

void MapOpenWindowPoint(int& x, int& y) {
  if (g_open) g_open->WindowToPicture(x, y);
}

}  // namespace

std::unique_ptr<DisplayBackend> CreateSdlDisplayBackend(const std::string& title, int width, int height,
                                                        PixelMasks masks, std::string* error, bool hidden) {
  auto backend = std::make_unique<SdlDisplayBackend>();
  if (!backend->Open(title, width, height, masks, error, hidden)) return nullptr;
  return backend;
}

}  // namespace platform
