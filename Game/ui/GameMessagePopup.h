#pragma once
// The game's notice windows: a message pop-up that sits in the game screen's windows and
// shows a country's shield in both top corners. A pausing pop-up holds a single-player
// game paused while it is open; a picture pop-up carries a row of picture buttons that its
// subclasses answer.
#include <cstddef>
#include <cstdint>

#include "core/List.h"
#include "country/CountryNames.h"
#include "engine/DrawableList.h"
#include "engine/MessagePopup.h"

class Button;
class Country;

class GameMessagePopup : public MessagePopup {
 public:
  // Appended to the game screen's windows when append is set, else put at their head.
  GameMessagePopup(Country* country, bool append);
  ~GameMessagePopup() override;

  // None without a country.
  virtual void SetShield(Country* country);

  Country* shieldCountry = nullptr;

 protected:
  void DrawShield() override { SetShield(shieldCountry); }
};

class PausingPopup : public GameMessagePopup {
 public:
  PausingPopup(int32_t messageType, Country* country);
  ~PausingPopup() override;

  int32_t messageType = 0;
  // Set when this pop-up took a pause; only such a pop-up gives one back.
  bool holdsPause = false;
};

class PicturePopup : public GameMessagePopup {
 public:
  PicturePopup(uint8_t flag, Country* country);
  ~PicturePopup() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  virtual void LayoutDefault() { Layout(0); }
  virtual int OnPictureClicked(int32_t /*value*/) { return 0; }
  virtual bool IsPictureSelected(int32_t /*value*/) { return false; }
  virtual const char* GetPictureTooltip(int32_t /*value*/) { return nullptr; }
  // The pictures' heights with 4 pixels each.
  virtual int32_t PicturesHeight();
  virtual int32_t PicturesHeightWithText() { return PicturesHeight() + 120; }

  // Hit-tested by rectangle from now on; the pop-up owns it.
  void AddPicture(Button* button);

  DrawableList pictureList;
  uint8_t flag = 0;
};

