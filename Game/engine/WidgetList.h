#pragma once
// The scrolling list of widgets of menus, the front end, the ledger and most panels:
// a band of items with up and down buttons, a draggable thumb and a painted track.
// The list owns its items.
#include <cstdint>
#include <memory>

#include "core/List.h"
#include "core/TypedId.h"
#include "engine/CommandSink.h"
#include "engine/UIElement.h"
#include "engine/Widget.h"

class Button;
class CImageBase;
class Font;

// The look of a list's scroll bar.
struct WidgetListColors {
  // The ten columns of the track, left to right; the transparent colour leaves a column unpainted.
  uint16_t colours[10] = {};
  int32_t trackX = 0;
  int32_t trackTop = 0;
  int32_t trackLength = 0;
};

class WidgetList : public List<Widget*>, public UIElement, public CommandSink {
 public:
  WidgetList(int32_t width, int32_t height, int32_t style, int32_t itemLimit);
  ~WidgetList() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int OnCommand(CKQEvent* event) override { return HandleEvent(event); }

  virtual void SelectItem(Widget* item);
  virtual void SetPosition(int32_t newX, int32_t newY);
  virtual void SetCurrentItem(Widget* item);
  virtual const char* GetTooltip(int32_t px, int32_t py);
  virtual const char* GetTooltipDetail(int32_t px, int32_t py);

  void SetDestination(CImageBase* image);
  // Deletes the item only when this list held it.
  bool RemoveAndDelete(Widget* item);
  // Deletes every item and forgets the current, first visible and tooltip-owning ones.
  void DeleteItems();
  void ClearCurrent() { ClearCurrentItem(); }
  void ClearCurrentItem() { SetCurrentItem(nullptr); }
  // Also forgets the tooltip owner.
  void ScrollToTop();
  // The node becomes the first visible item; the rows are fitted again so that the list does
  // not end above the bottom of its band.
  void SetFirstVisible(Node* node);
  // An item with a window of its own open: it is asked first for tooltips, takes the events
  // before the other items and is drawn above them.
  void SetTooltipOwner(Widget* item) { tooltipOwner = item; }
  // The owner's Update runs and it is forgotten.
  void ReleaseTooltipOwner();
  void GrowItems(int32_t dh);
  void ShiftScrollBar(int32_t dx);
  bool HitTest(int32_t px, int32_t py) const;
  bool HitTestItems(int32_t px, int32_t py);
  int32_t GetTotalHeight() const;
  double GetScrollFraction() const;
  void ScrollToFraction(double fraction);
  void ScrollUp();
  void ScrollDown();
  void FillView();
  bool IsScrolled() const { return firstVisible && firstVisible != head; }
  bool Overflows() const;

  void AddTextItem(const char* text, int32_t value, bool enabled, const TypedId& object);
  void AddWrappedText(const char* text, uint16_t colour);
  void AddWrappedTextDefault(const char* text);
  void AddWrappedTextChat(const char* text, uint16_t colour);
  void AddWrappedTextChatDefault(const char* text);

  Widget* currentItem = nullptr;
  Widget* tooltipOwner = nullptr;
  int32_t height = 0, width = 0, x = 0, y = 0;
  int32_t scrollBarRight = 0;
  Node* firstVisible = nullptr;
  std::unique_ptr<Button> upButton;
  std::unique_ptr<Button> downButton;
  std::unique_ptr<Button> thumb;
  CImageBase* destination = nullptr;
  std::unique_ptr<WidgetListColors> colors;
  Font* font = nullptr;
  uint16_t textColour = 0;
  bool centred = false;
  bool shadowed = true;
  bool clearCurrentOnRelease = true;
  int32_t itemYOffset = 0;
  bool dragging = false;
  int32_t dragOffset = 0;
  int32_t itemLimit = 0;

 private:
  void LayOut(int32_t right);
  void PlaceThumb();
  void SnapTo(int32_t target);
  void PaintTrack();
  void EmitLine(char* line, bool chat);
  void Wrap(const char* text, bool chat);
  int32_t ThumbRange() const;
};
