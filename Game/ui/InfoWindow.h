#pragma once
// The scenario information window that F1 opens.
// PENDING(info window): the full window of the country's scenario information; until then a
// message window with the text that stays until its OK is pressed.
#include "engine/MessageDialog.h"

class Country;

class InfoWindow : public MessageDialog {
 public:
  // Its time never runs out within a game.
  static constexpr int32_t kNoTimeout = 1000000;
  InfoWindow(Country* owner, const char* text) : MessageDialog(text, kNoTimeout), country(owner) {}
  Country* country;  // not owned
};
