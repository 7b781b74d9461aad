/*
 * Picks the save notice for a frame from three inputs and what it remembers of the frames before.
 */
#include "ui/SaveNotice.h"

const char* SaveNotice::Next(bool autosave, bool pending, uint32_t written) {
  if (autosave) {
    // The autosave's own notice is its one frame.
    waiting_ = false;
    written_ = written;
    framesLeft_ = 0;
    return "AUTOSAVE";
  }
  if (pending) {
    // written_ stays untouched while waiting, so a save counted before pending clears is still
    // noticed.
    waiting_ = true;
    return "NORMALSAVE";
  }
  if (waiting_ && written != written_) framesLeft_ = kShownFrames;
  waiting_ = false;
  written_ = written;
  if (framesLeft_ <= 0) return nullptr;
  --framesLeft_;
  return "NORMALSAVE";
}
