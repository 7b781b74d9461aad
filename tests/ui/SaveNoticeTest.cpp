#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Frame {
  bool autosave, pending;
  uint32_t written;
};

// The notices of a run of frames, "-" for none.
std::vector<std::string> Notices(const std::vector<Frame>& frames) {
  SaveNotice notice;
  std::vector<std::string> out;
  for (const Frame& f : frames) {
    const char* key = notice.Next(f.autosave, f.pending, f.written);
    out.push_back(key ? key : "-");
  }
  return out;
}

TEST(SaveNotice, ASaveThePlayerAskedForIsConfirmedOnceWrittenAndTheAutosaveShowsOneFrame) {
  // Asked for, written at the frame's end: the notice stays after it.
  auto asked = Notices({{false, false, 0}, {false, true, 0}, {false, false, 1}, {false, false, 1}});
  EXPECT_EQ(asked, (std::vector<std::string>{"-", "NORMALSAVE", "NORMALSAVE", "NORMALSAVE"}));
  // A save that failed is not confirmed.
  EXPECT_EQ(Notices({{false, true, 0}, {false, false, 0}}), (std::vector<std::string>{"NORMALSAVE", "-"}));
  // The autosave: one frame, nothing after it although it was written.
  EXPECT_EQ(Notices({{true, true, 3}, {false, false, 4}, {false, false, 4}}),
            (std::vector<std::string>{"AUTOSAVE", "-", "-"}));

  // The confirmation lasts its frames, then goes.
  SaveNotice notice;
  notice.Next(false, true, 0);
  int shown = 0;
  while (notice.Next(false, false, 1) && shown < 10 * SaveNotice::kShownFrames) ++shown;
  EXPECT_EQ(shown, SaveNotice::kShownFrames);
}

}  // namespace
