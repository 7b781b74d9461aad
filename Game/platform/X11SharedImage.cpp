#include "platform/X11SharedImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <system_error>

#include "platform/ProcessMemory.h"
#include "platform/X11ErrorTrap.h"

namespace platform {

struct X11SharedImage::State {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
};

X11SharedImage::~X11SharedImage() { Close(); }

bool X11SharedImage::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  XWindowAttributes attributes;
  int major = 0, minor = 0;
  Bool sharedPixmaps = False;
  // SDL takes a direct-colour visual where there is one and sets its colour map to pass pixels
  // through, so its pixels are laid out as a true-colour visual's.
  if (!d || !w || !XShmQueryVersion(d, &major, &minor, &sharedPixmaps) || !XGetWindowAttributes(d, w, &attributes) ||
      !attributes.visual || (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
    return false;
  state_ = new State;
  state_->display = d;
  state_->window = w;
  state_->visual = attributes.visual;
  state_->depth = attributes.depth;
  state_->gc = XCreateGC(d, w, 0, nullptr);
  if (!state_->gc || !Resize(attributes.width, attributes.height)) {
    Close();
    return false;
  }
  return true;
}

void X11SharedImage::Close() {
  if (!state_) return;
  Release();
  if (state_->gc) XFreeGC(state_->display, state_->gc);
  XSync(state_->display, False);
  delete state_;
  state_ = nullptr;
}

void X11SharedImage::Release() {
  if (toucher_.joinable()) toucher_.join();
  State& s = *state_;
  if (s.attached) {
    XShmDetach(s.display, &s.segment);
    // The server lets go of the memory before it is given back.
    XSync(s.display, False);
    s.attached = false;
  }
  if (s.image) {
    s.image->data = nullptr;
    XDestroyImage(s.image);
    s.image = nullptr;
  }
  if (s.segment.shmaddr && s.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(s.segment.shmaddr);
  s.segment = {};
  pixels_ = nullptr;
  pitch_ = width_ = height_ = 0;
}

bool X11SharedImage::Resize(int width, int height) {
  if (!state_ || width <= 0 || height <= 0) return false;
  if (width == width_ && height == height_ && pixels_) return true;
  Release();
  State& s = *state_;
  s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr, &s.segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!s.image) return false;
  const OutputPixels format{s.image->bits_per_pixel / 8, static_cast<uint32_t>(s.image->red_mask),
                            static_cast<uint32_t>(s.image->green_mask), static_cast<uint32_t>(s.image->blue_mask)};
  // Pixels are written in this machine's byte order.
  const bool sameOrder = (s.image->byte_order == LSBFirst) == (SDL_BYTEORDER == SDL_LIL_ENDIAN);
  if (!sameOrder || !PictureScaler::CanWrite(format)) {
    Release();
    return false;
  }
  const size_t bytes = static_cast<size_t>(s.image->bytes_per_line) * height;
  s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.segment.shmid < 0) {
    Release();
    return false;
  }
  s.segment.shmaddr = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
  s.segment.readOnly = False;
  bool attached = false;
  if (s.segment.shmaddr != reinterpret_cast<char*>(-1)) {
    // A server on another machine, or one kept from this memory, refuses it.
    X11ErrorTrap trap(s.display);
    attached = XShmAttach(s.display, &s.segment) && !trap.Failed();
  }
  // Gone once both sides have let go of it.
  shmctl(s.segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    Release();
    return false;
  }
  s.attached = true;
  s.image->data = s.segment.shmaddr;
  pixels_ = reinterpret_cast<uint8_t*>(s.segment.shmaddr);
  pitch_ = s.image->bytes_per_line;
  width_ = width;
  height_ = height;
  format_ = format;
  // All at once rather than page by page as the first picture touches them, and on a thread of
  // its own: besides backing them, the first write to each page is costly on some machines
  // (where the system runs under another). The pages are zero already, so writing a zero to
  // each changes nothing.
  const auto touch = [pixels = pixels_, bytes] {
    BackPages(pixels, pixels + bytes);
    for (size_t at = 0; at < bytes; at += 4096) reinterpret_cast<volatile uint8_t*>(pixels)[at] = 0;
  };
  try {
    toucher_ = std::thread(touch);
  } catch (const std::system_error&) {
    // No thread to be had: done here, as before.
    touch();
  }
  return true;
}

void X11SharedImage::Show(const DisplayRect& r) {
  if (!state_ || !pixels_) return;
  const int left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int right = std::min(r.right, width_), bottom = std::min(r.bottom, height_);
  if (left >= right || top >= bottom) return;
  State& s = *state_;
  XShmPutImage(s.display, s.window, s.gc, s.image, left, top, left, top, static_cast<unsigned>(right - left),
               static_cast<unsigned>(bottom - top), False);
  XFlush(s.display);
}

}  // namespace platform
