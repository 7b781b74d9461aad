#pragma once
// The diplomatic pop-ups as a player meets them in the harness tests: the proposals waiting as
// icons in the column at the screen's right edge, a click on one, the texts of an open one and
// of the message boxes; and the steps a role of a two-program game runs once it plays.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/MessagePopup.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "shell/GameSession.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/TwoProgramSteps.h"
#include "ui/DiploPopup.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/RelationLines.h"

namespace qortest {

// A text as the panels and pop-ups show it, wrapped: its words without the spaces between.
inline std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

inline std::string RowsText(const MessagePopup& popup) {
  std::string text;
  for (const auto& row : popup.rows) text += LinesText(row.get());
  return text;
}

// The lines the diplomacy panel shows for its chosen country, one after another.
inline std::string RelationText(const DiplomacyPanel& panel) {
  std::string text;
  for (auto* n = panel.relationList ? panel.relationList->GetHead() : nullptr; n; n = n->next)
    if (auto* item = dynamic_cast<RelationLineItem*>(n->value)) text += item->line;
  return text;
}

// The pop-ups waiting as icons, in the order the column shows them.
inline std::vector<DiploPopup*> IconColumn() {
  std::vector<DiploPopup*> icons;
  if (!TheLocalPlayer) return icons;
  for (auto* n = TheLocalPlayer->popupWindows.GetHead(); n; n = n->next)
    if (auto* popup = n->deleted ? nullptr : dynamic_cast<DiploPopup*>(n->value); popup && popup->iconified)
      icons.push_back(popup);
  return icons;
}

inline int PlaceOf(const std::vector<DiploPopup*>& icons, const DiploPopup* popup) {
  const auto at = std::find(icons.begin(), icons.end(), popup);
  return at == icons.end() ? -1 : static_cast<int>(at - icons.begin());
}

// The pop-up of that kind from the country, waiting as an icon or open; none when there is no
// such pop-up.
template <class Kind>
Kind* ProposalFrom(uint32_t country, bool iconified) {
  if (!TheLocalPlayer) return nullptr;
  for (auto* n = TheLocalPlayer->popupWindows.GetHead(); n; n = n->next) {
    auto* popup = n->deleted ? nullptr : dynamic_cast<Kind*>(n->value);
    if (!popup || popup->iconified != iconified) continue;
    if constexpr (std::is_same_v<Kind, MilitaryAccessPopup>) {
      if (popup->asking == country) return popup;
    } else if (popup->proposer == country) {
      return popup;
    }
  }
  return nullptr;
}

// The proposal from the country once it has been drawn a few times, waiting as an icon or
// open already (a proposal may open at once); none before.
template <class Kind>
Kind* ProposalShown(uint32_t country, int& seenFor) {
  Kind* popup = ProposalFrom<Kind>(country, true);
  if (!popup) popup = ProposalFrom<Kind>(country, false);
  seenFor = popup ? seenFor + 1 : 0;
  return seenFor >= 3 ? popup : nullptr;
}

// The place of the column's kth icon: the screen's right edge less 48, 70 + 26 k.
struct IconPlace {
  int x, y;
};
inline IconPlace PlaceInColumn(int width, int k) { return {width - 48, 70 + 26 * k}; }

inline void ClickIcon(int width, int k) {
  const IconPlace at = PlaceInColumn(width, k);
  GameHarness::MovePointer(at.x + 23, at.y + 13);
  GameHarness::Click(at.x + 23, at.y + 13);
}

// Runs the steps in order, one a pass once the game runs and the goal window is answered; a
// step answering false is asked again on the next pass. Scripted events of the two countries
// are answered as they come and the computer's proposals declined; messages in boxes are
// read (`read` gets their rows) and closed with Enter. `watch`, when set, looks at the game on every pass of the running game.
struct RoleSteps {
  std::vector<std::function<bool()>> list;
  size_t next = 0;
  int waited = 0;
  std::function<void(const std::string&)> read;
  std::function<void()> watch;
  void Install(GameHarness& game) {
    game.everyPass = [this, eventFrames = 0, boxFrames = 0, offerFrames = 0]() mutable {
      if (!TheGameSession || !TheGameSession->started || !TheLocalPlayer) return;
      if (watch) watch();
      // The computer's countries offer trade as the days pass; the players turn it down.
      if (AnswerOpenPopups(eventFrames, offerFrames, ComputerProposals)) return;
      if (TopMessageBox()) {
        if (++boxFrames == 4) {
          const std::string rows = RowsText(*TopMessageBox());
          Mark(("message read: " + rows).c_str());
          if (read) read(rows);
          GameHarness::PressKey(SDLK_RETURN);
        }
        if (boxFrames >= 8) boxFrames = 0;
        return;
      }
      if (++waited < 6 || next >= list.size()) return;
      if (list[next]()) {
        ++next;
        waited = 0;
      }
    };
  }
  bool Done() const { return next >= list.size(); }
  // Runs the role's program through the steps; every step must have run.
  void Play(GameHarness& game, int maxPasses) {
    Install(game);
    EXPECT_EQ(game.Run("WINDOWED", maxPasses), 0);
    EXPECT_TRUE(Done()) << "step " << next << " of " << list.size();
  }
};

// The host's last step: it stays until the client's player has left, or 1500 passes more.
inline std::function<bool()> HostStaysForTheClient(GameHarness& game) {
  return [&game, quitAt = -1]() mutable {
    if (quitAt < 0) quitAt = game.passes + 1500;
    if (TheNetSession && TheNetSession->playerCount >= 2 && game.passes < quitAt) return false;
    GameHarness::PushQuit();
    return true;
  };
}

// What a role found, written beside its folder for the test that started it.
inline std::filesystem::path FactsPath(const std::filesystem::path& dir) {
  return dir.parent_path() / (dir.filename().string() + "_facts.txt");
}

}  // namespace qortest
