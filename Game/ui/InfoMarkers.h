#pragma once
// The markers that draw the player's eye: an arrow at a province, a screen point, an
// interface button or a screen object (with an optional framed text); a red dot on a
// province; a message box; a pulsing square. The program-wide list gives its markers every
// event, deletes those that have served and draws the others.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "core/List.h"
#include "engine/InfoMarker.h"

class Dialog;
class Drawable;
class MessageDialog;

// The base's expiry from a duration: no expiry for a zero span, else the game date plus it.
GameDate MarkerExpiry(const GameDate& duration);
// The duration of the adding functions: that many months, or none with noLimit.
GameDate MarkerDuration(int32_t months, bool noLimit);

class DotMarker : public InfoMarker {
 public:
  DotMarker(int32_t province, const GameDate& duration);
  ~DotMarker() override;
  int HandleEvent(CKQEvent* event) override;
  int32_t savedMode = 0;
};

class MessageMarker : public InfoMarker {
 public:
  static constexpr int32_t kDelay = 666;
  MessageMarker(const char* text, uint32_t noLimit, const GameDate& duration);
  ~MessageMarker() override;
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  MessageDialog* box = nullptr;  // owned
  uint32_t noLimit = 0;
};

class ArrowMarker : public InfoMarker {
 public:
  // Pointing at a fixed screen point.
  ArrowMarker(int32_t x, int32_t y, const char* text);
  // Pointing at a province, from its bounding box's centre, or its own map point with usePoint.
  ArrowMarker(int32_t province, uint32_t noLimit, const GameDate& duration);
  ArrowMarker(int32_t province, const char* text, uint32_t noLimit, bool usePoint, const GameDate& duration);
  // Pointing at an interface button, or at a screen object.
  static std::unique_ptr<ArrowMarker> AtButton(int32_t button, const char* text);
  static std::unique_ptr<ArrowMarker> AtObject(Drawable* object, const char* text);

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void SetScreenTarget(int32_t x, int32_t y) { screenTarget = {x, y}; }
  void SetToPortPoint();
  // Places and turns the arrow for the current screen and view.
  void Place();

  struct XY {
    int32_t x = 0, y = 0;
  };
  // The text box: its text, place and size, and the framed window the text is drawn into; no
  // text, no box.
  struct TextBox {
    TextBox();
    ~TextBox();
    std::string text;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::unique_ptr<Dialog> frame;
  };
  static constexpr int32_t kPictureSize = 64;
  int32_t angle = 0;
  int32_t province = 0;
  // The arrow is drawn into it every frame: 8-bit, the screen palette, its centre the place.
  std::unique_ptr<Drawable> picture;
  std::unique_ptr<TextBox> textBox;
  XY target;
  XY position;
  // A province arrow's map point; position is where the arrow stands on the screen.
  XY mapPoint;
  XY screenTarget{-1, -1};
  uint32_t noLimit = 0;
  int32_t button = 0;
  Drawable* object = nullptr;  // not owned

 private:
  ArrowMarker();
  void MakeTextBox(const char* text);
  // Paints the turned arrow and its shadow into the picture.
  void PaintPicture();
};

class PulseMarker : public InfoMarker {
 public:
  PulseMarker(int32_t province, uint32_t seconds);
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  ArrowMarker::XY point;
  std::array<int32_t, 10> rings{};
  uint32_t lastStep = 0;
};

// Turned: whole degrees of the direction from (fromX, fromY) to (toX, toY); straight up when
// the two points are the same.
int32_t ArrowAngle(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

class InfoMarkerList : public List<InfoMarker*>, public UIElement {
 public:
  static constexpr int32_t kDrawPriority = 3000;
  InfoMarkerList() = default;
  // Out of the draw list, every marker deleted.
  ~InfoMarkerList() override;
  // Every marker sees the event; those answering 1 are deleted. Always 0.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
};

extern InfoMarkerList* TheInfoMarkerList;
void CreateInfoMarkerList();
void DestroyInfoMarkerList();

// Each makes its marker and appends it to the list; nothing without the list.
void AddMessageMarker(const char* text, int32_t months, bool noLimit);
void AddButtonArrow(int32_t button);
void AddProvinceTextArrow(int32_t province, const char* text, int32_t months, bool noLimit);
void AddProvinceArrow(int32_t province, int32_t months, bool noLimit);
void AddTimerMarker(uint32_t n, const char* text);
void AddPulseMarker(int32_t province, uint32_t seconds);
