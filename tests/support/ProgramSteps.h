#pragma once
// A player's session in the running program as a list of steps: the game starts through the
// menus as Germany, then the steps run one after another, a few passes apart; a step answering
// false is asked again on a later pass. The clock runs a little each pass, more while a step
// waits for the date. Open event pop-ups are answered as they come.
#include <cstddef>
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

struct ProgramSteps {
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

// A click in the middle of the element where it was last drawn, the pointer moved there first.
inline void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  GameHarness::MovePointer(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
  GameHarness::Click(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
}

// The top bar's button of the id.
inline void ClickTopBar(int32_t id) {
  InterfaceButton* button = LocalPlayerCountry ? LocalPlayerCountry->buttons->GetButton(id) : nullptr;
  if (!button) {
    ADD_FAILURE() << "no top-bar button " << id;
    return;
  }
  ClickCentreOf(*button);
}

// The back buffer now, also written as a PNG file under the folder.
inline std::vector<uint16_t> Shot(const std::filesystem::path& folder, const char* name, int* width) {
  int height = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(width, &height);
  EXPECT_TRUE(WritePng565(folder / name, shot, *width, height)) << name;
  return shot;
}

}  // namespace qortest
