#pragma once
// The sidebar panels that show a selection (units, reorganisation, combat, leaders): the map
// order of a right click is theirs before anything else of the panel.
#include "ui/PlayerPanel.h"

class SelectionPanel : public PlayerPanel {
 public:
  using PlayerPanel::PlayerPanel;
  int HandleEvent(CKQEvent* event) override;
};
