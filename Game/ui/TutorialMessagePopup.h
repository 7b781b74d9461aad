#pragma once
// A tutorial note on the game screen: a title and a text in a framed window without buttons.
// It does not pause the game and stays until the tutorial takes it away.
#include <string>

#include "ui/GameMessagePopup.h"

class TutorialMessagePopup : public PicturePopup {
 public:
  static constexpr int32_t kWidth = 384;
  // Copies of the two texts; the window joins the game screen's windows.
  TutorialMessagePopup(const char* title, const char* body);
  ~TutorialMessagePopup() override;
  // Lays the window out: the title centred at the top, the text 20 pixels below it.
  void Build();
  void LayoutDefault() override { Build(); }

  std::string title;
  std::string body;
};
