#pragma once
// The game's screens stepped through by input, for the harness tests of the interface: a
// click on a picture's middle or a top-bar button, a screenshot under the build tree, and a
// list of steps run once the 1936 game as Germany has started.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/Drawable.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "ui/InterfaceButton.h"
#include "ui/PlayerCountry.h"

namespace qortest {

// The pointer over the middle of the picture, and a click there.
inline void ClickCentre(Drawable& d) {
  const Point at = d.GetPosition();
  GameHarness::MovePointer(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
  GameHarness::Click(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
}

inline void ClickTopBar(int32_t id) {
  InterfaceButton* button = LocalPlayerCountry ? LocalPlayerCountry->buttons->GetButton(id) : nullptr;
  ASSERT_NE(button, nullptr);
  ClickCentre(*button);
}

// The back buffer, also written as a picture of that name into the folder.
inline std::vector<uint16_t> Shot(const std::filesystem::path& folder, const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(WritePng565(folder / name, shot, *w, h)) << name;
  return shot;
}

// Steps run one after another; a step answering false is asked again on a later pass. The
// clock runs a little each pass, more while a step waits for the date.
struct ScreenSteps {
  std::vector<std::function<bool()>> list;
  size_t next = 0;
  int waited = 0;
  int Run(GameHarness& game, StartAsGermany& start, int maxPasses = 9000) {
    int eventFrames = 0;
    game.everyPass = [&] {
      game.ticks.Tick(2);
      if (!start.Step()) return;
      if (AnswerOpenEventPopup(eventFrames)) return;
      if (++waited < 8) return;
      if (next >= list.size()) {
        GameHarness::PushQuit();
        return;
      }
      if (list[next]()) {
        ++next;
        waited = 0;
      } else {
        waited = 6;
      }
    };
    return game.Run("", maxPasses);
  }
};

}  // namespace qortest
