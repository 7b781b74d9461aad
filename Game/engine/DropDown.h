#pragma once
// A one-line selection box: collapsed it shows the chosen entry in a framed box with a
// button at its right edge; opened it shows a scrolling list of entries, from which one
// click chooses an entry and collapses the box again.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Drawable.h"
#include "engine/UIElement.h"

class Button;
class CImageBase;
class Font;
class SelectableTextLabel;
class TextLabel;
class WidgetList;

// A colour of -1 takes the default look.
inline constexpr int32_t kDefaultBoxColour = -1;

// A rectangle frame filled with a colour, optionally with a caption set into its top
// edge (a group box).
class FramedBox : public Drawable {
 public:
  FramedBox(int32_t width, int32_t height, const char* caption, int32_t frameColour, int32_t fillColour);
};

class DropDown : public UIElement {
 public:
  DropDown(int32_t width, int32_t height, int32_t kind);
  ~DropDown() override;
  DropDown(const DropDown&) = delete;
  DropDown& operator=(const DropDown&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  void SetPosition(int32_t newX, int32_t newY);
  void AddItem(const char* text, int32_t value, bool enabled);
  void AddText(const char* text);
  void SelectByValue(int32_t value);
  void RemoveByValue(int32_t value);
  int32_t GetSelectedValue() const;
  const char* GetSelectedText() const;
  bool IsCollapsed() const { return collapsed; }

  std::unique_ptr<WidgetList> list;
  CImageBase* destination = nullptr;
  SelectableTextLabel* selected = nullptr;
  Font* font = nullptr;
  std::unique_ptr<FramedBox> labelBox;
  std::unique_ptr<FramedBox> listBox;
  std::unique_ptr<Button> openButton;
  std::unique_ptr<Button> closeButton;
  int32_t x = 0, y = 0;
  bool collapsed = true;
  // A copy: a reload of the texts (the console's language) frees the database's own.
  std::string noSelectionText;
  int32_t kind = 0;

 private:
  bool HasEntry(const char* text) const;
  void Open();
  void Collapse();
};
