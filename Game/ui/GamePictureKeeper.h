#pragma once
// Whether a frame of the game screen may keep the picture drawn last instead of drawing the
// map, the fog of war, the panels and the windows again. It may while the game clock stands
// and nothing the picture is drawn from changed: no event handled, no animation frame stepped
// (ChangeCount), the same pointer, buttons, view, map redraw count, panel, windows and
// draw list, the delayed tooltip's turn. The handlers of a frame's tick run after its present,
// so a picture is kept only after a few quiet frames drawn whole.
#include <cstddef>
#include <cstdint>
#include <optional>

class GamePictureKeeper {
 public:
  // Frames drawn whole after the last change before the picture is kept.
  static constexpr uint32_t kSettleFrames = 3;

  // Once per frame, before its drawing: true when the back buffer already holds this frame's
  // picture, so the frame draws nothing and presents the buffer unchanged.
  bool KeepPicture();
  // The next frame draws whole (a new game, another screen drew into the back buffer).
  void Forget();
  // The frames that kept their picture so far.
  uint64_t KeptFrames() const { return keptFrames; }

 private:
  struct Inputs {
    const void* backBuffer = nullptr;
    int32_t width = 0, height = 0;
    int32_t pointerX = 0, pointerY = 0;
    bool shift = false, ctrl = false, mouseSuppressed = false, tooltipDue = false;
    uint32_t changes = 0, mapChanges = 0;
    int32_t originX = 0, originY = 0, zoom = 0, mapMode = 0;
    uint32_t drawFlags = 0, selectedProvince = 0;
    const void* country = nullptr;
    int32_t panel = 0;
    size_t windows = 0, drawList = 0, listeners = 0, buttons = 0;
    int32_t cursor = 0;
    bool operator==(const Inputs&) const = default;
  };
  // Nothing while no picture may be kept at all: the clock runs, a network game, a button
  // held, the console, a film, the map's redraw asked, timed markers or a pause count-down.
  static std::optional<Inputs> Current();

  std::optional<Inputs> last;
  uint32_t quietFrames = 0;
  uint64_t keptFrames = 0;
};

// The game's one keeper, used by the main loop's frame.
extern GamePictureKeeper TheGamePictureKeeper;
