#pragma once
// The base of the panels in the sidebar of the map screen: the shared panel art, forward
// and back buttons with the '.' and ',' hotkeys, and symbol and rating-dot helpers. The
// commands a panel does not keep go to PassCommand, which subclasses answer.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/CommandSink.h"
#include "engine/Drawable.h"

class Button;
class ContextMenu;

inline constexpr int32_t kRatingSlots = 6;

class SidebarPanel : public Drawable, public CommandSink {
 public:
  SidebarPanel();
  ~SidebarPanel() override;

  int Draw(uint32_t arg) override;

  virtual void Update() {}
  virtual void Rebuild() {}
  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual ContextMenu* MakeContextMenu(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  // True when the panel took a right click itself; none does here.
  virtual bool HandleRightClick(int32_t /*px*/, int32_t /*py*/) { return false; }
  virtual bool HasNavigation() { return false; }
  virtual void ShowNext() {}
  virtual void ShowPrevious() {}
  // The forward button sees the event first, then the back button; a click turns the page.
  virtual int HandleNavigation(CKQEvent* event);
  virtual void DrawNavigation(int32_t px, int32_t py);
  virtual bool IsNavigationBlocked() { return false; }
  virtual void SetSubject(const TypedId& /*subject*/) {}

  // Commands 57 to 62 stay with the panel; every other id goes to PassCommand.
  using CommandSink::OnCommand;
  virtual int OnCommand(int32_t commandId);

  // Returns the symbol's width.
  int32_t DrawSymbol(int32_t px, int32_t py, int32_t index);
  // One to five dots by value against maximum; slots 0..5 remember the count drawn.
  void DrawRating(int32_t px, int32_t py, float value, float maximum, bool centred, int32_t slot);

  std::unique_ptr<Button> forwardButton;
  std::unique_ptr<Button> backButton;
  std::unique_ptr<Drawable> listHeader;
  uint8_t refreshRequested = 0;
  std::unique_ptr<Drawable> sidebarBackground;
  std::unique_ptr<Drawable> bar;
  std::unique_ptr<Drawable> symbols;
  std::unique_ptr<Drawable> ratingDots;
  int32_t lastRatings[kRatingSlots] = {};

 protected:
  // The commands the panel does not keep; none is taken here.
  virtual int PassCommand(int32_t /*commandId*/) { return 0; }
};

// Replaces the picture in the slot by a single-frame picture button of the named portrait,
// or of the placeholder portrait when the name is empty or no such file exists.
void MakePicture(std::unique_ptr<Button>& slot, const char* name);
