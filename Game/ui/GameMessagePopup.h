#pragma once
// The game's notice windows: a message pop-up that sits in the game screen's windows and
// shows a country's shield in both top corners. A pausing pop-up holds a single-player
// game paused while it is open; a picture pop-up carries a row of picture buttons that its
// subclasses answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/List.h"
#include "country/CountryNames.h"
#include "engine/DrawableList.h"
#include "engine/GenericButton.h"
#include "engine/MessagePopup.h"

#include "core/TypedId.h"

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

// The pop-ups of the message routing: one button that closes (group 0), a second that centres
// the map on the message's province (group 1), or one that goes to the message's subject and
// opens a sidebar panel (group 2). Enter is the first button, Space the second, unless the
// chat line of a multiplayer game takes the keys.
class MessageBoxPopup : public PausingPopup {
 public:
  MessageBoxPopup(Country* country, int32_t type) : PausingPopup(type, country) {}
  ~MessageBoxPopup() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  std::unique_ptr<GenericButton> firstButton;
  std::unique_ptr<GenericButton> secondButton;
  int32_t type() const { return messageType; }

 protected:
  // Sizes the window in the type's frame colour and makes the buttons (the second only with a
  // caption), placed on the window's bottom edge at the given fractions of its width.
  void MakeButtons(const char* caption1, const char* caption2);
  // What the second button does: 1 closes the window, 3 keeps it.
  virtual int OnSecondButton() { return 1; }
};

class PlainMessagePopup : public MessageBoxPopup {
 public:
  PlainMessagePopup(Country* country, int32_t type) : MessageBoxPopup(country, type) {}
  void SetButtons(const char* caption1) { MakeButtons(caption1, nullptr); }
};

class ProvinceMessagePopup : public MessageBoxPopup {
 public:
  ProvinceMessagePopup(Country* country, int32_t type) : MessageBoxPopup(country, type) {}
  void SetButtons(const char* caption1, const char* caption2, int32_t messageProvince);
  int32_t province = -1;

 protected:
  // A finished technology opens the technology screen and closes; every other message centres
  // the map on its province and stays.
  int OnSecondButton() override;
};

class SubjectMessagePopup : public MessageBoxPopup {
 public:
  SubjectMessagePopup(Country* country, const TypedId& messageSubject, int32_t type)
      : MessageBoxPopup(country, type), subject(messageSubject) {}
  void SetButtons(const char* caption1, const char* caption2, int32_t messagePanel);
  int32_t panel = -1;
  TypedId subject;

 protected:
  int OnSecondButton() override;
};

// The header and row 1, then rows 2 to 6 up to the first empty one, joined with ';': the rows
// of a message pop-up or a question.
std::string JoinMessageRows(const std::string& keyPrefix);
// A button drawn into the window picture but hit-tested on screen: placed relative to the
// window to draw, then put back.
void DrawButtonInWindow(GenericButton* button, const Dialog& window, uint32_t arg);
// The map centred on the province (-1 stands for province 1).
void CentreMapOn(int32_t province);

// Brings the object a message is about into view, by the message's type: a finished
// production order, a unit, a battle or (every other type) a division; then opens the panel.
// Nothing happens for an object no longer there.
void GoToMessageSubject(int32_t type, int32_t panel, const TypedId& subject);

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

