#pragma once
// The game's screens stepped through by input, for the harness tests of the interface: a
// click on a picture's middle or a top-bar button, a screenshot under the build tree, and a
// list of steps run once the 1936 game as Germany has started.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/Drawable.h"
#include "engine/DropDown.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"

namespace qortest {

// The pointer over the middle of the picture, and a click there.
inline void ClickCentre(Drawable& d) {
  const Point at = d.GetPosition();
  GameHarness::MovePointer(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
  GameHarness::Click(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
}

inline void ClickTopBar(int32_t id) {
  InterfaceButton* button = TheLocalPlayer ? TheLocalPlayer->buttons->GetButton(id) : nullptr;
  ASSERT_NE(button, nullptr) << "no top-bar button " << id << (TheLocalPlayer ? "" : ": no player's country");
  ClickCentre(*button);
}

// The open drop-down's list scrolled until the entry of the value shows, then the entry
// clicked; false while it scrolls (up when the entry lies above the part shown).
inline bool ChooseDropDownEntry(DropDown& box, int32_t value) {
  WidgetList& entries = *box.list;
  for (auto* n = entries.firstVisible ? entries.GetHead() : nullptr; n && n != entries.firstVisible; n = n->next)
    if (auto* entry = dynamic_cast<SelectableTextLabel*>(n->value); entry && entry->value == value) {
      ClickCentre(*entries.upButton);
      return false;
    }
  for (auto* n = entries.firstVisible; n; n = n->next) {
    auto* entry = dynamic_cast<SelectableTextLabel*>(n->value);
    if (!entry || entry->value != value) continue;
    if (entry->y + entry->GetHeight() > entries.y + entries.height) break;
    GameHarness::MovePointer(entry->x + 10, entry->y + entry->GetHeight() / 2);
    GameHarness::Click(entry->x + 10, entry->y + entry->GetHeight() / 2);
    return true;
  }
  ClickCentre(*entries.downButton);
  return false;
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
  // Asked before each step: true when it closed a window of the game's own (a box the running
  // war raised) that would take the step's click; the step then waits for a later pass.
  std::function<bool()> beforeEach;
  size_t next = 0;
  int waited = 0;
  int stepPasses = 0;
  bool stopped = false;
  int Run(GameHarness& game, StartAsGermany& start, int maxPasses = 9000) {
    int eventFrames = 0, proposalFrames = 0;
    game.everyPass = [&] {
      game.ticks.Tick(2);
      if (!start.Step()) return;
      // Other countries' offers come as the days pass; the player turns them down.
      if (AnswerOpenPopups(eventFrames, proposalFrames)) return;
      if (++waited < 8) return;
      if (next >= list.size() || stopped) {
        GameHarness::PushQuit();
        return;
      }
      if (beforeEach && beforeEach()) {
        waited = 6;
        return;
      }
      // After a failure the screens are not what the later steps expect (a panel they use may
      // be gone): the run ends with the failed step.
      const bool done = list[next]();
      if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "step %zu failed: the run stops\n", next);
        stopped = true;
      } else if (done) {
        ++next;
        waited = 0;
        stepPasses = 0;
      } else {
        waited = 6;
        // A step that waits for long says which it is, once.
        if (++stepPasses == 3000) std::fprintf(stderr, "step %zu still waits\n", next);
      }
    };
    return game.Run("", maxPasses);
  }
};

}  // namespace qortest
