#pragma once
// Which save notice the status bar shows in a frame: the autosave's for that one frame, and a
// save the player asked for while it is pending and for a while after the session wrote it,
// so that the player sees that the game was saved. A save that failed shows nothing more
// (the session has told the player).
#include <cstdint>

class SaveNotice {
 public:
  // Frames the notice stays after the save was written.
  static constexpr int32_t kShownFrames = 150;

  // The text key to show this frame, or null. `autosave` is the autosave's one-frame flag,
  // `pending` the session's save request, `written` the count of saves it has written.
  const char* Next(bool autosave, bool pending, uint32_t written);

 private:
  uint32_t written_ = 0;
  bool waiting_ = false;
  int32_t framesLeft_ = 0;
};
