#pragma once
// The base of the panels in the sidebar of the map screen: the shared panel art, forward
// and back buttons with the '.' and ',' hotkeys, symbol and rating-dot helpers, and the
// pass-through of commands to the player country that owns every panel.
#include <cstdint>

#include "core/TypedId.h"
#include "engine/CommandSink.h"
#include "engine/Drawable.h"

class Button;
class ContextMenu;
class Country;
class Leader;
class PlayerCountry;

inline constexpr int32_t kRatingSlots = 6;

class SidebarPanel : public Drawable, public CommandSink {
 public:
  explicit SidebarPanel(PlayerCountry* owner);
  ~SidebarPanel() override;

  int Draw(uint32_t arg) override;

  virtual void Update() {}
  virtual void Rebuild() {}
  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual ContextMenu* MakeContextMenu(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual bool HasNavigation() { return false; }
  virtual void ShowNext() {}
  virtual void ShowPrevious() {}
  // The forward button sees the event first, then the back button; a click turns the page.
  virtual int HandleNavigation(CKQEvent* event);
  virtual void DrawNavigation(int32_t px, int32_t py);
  virtual bool IsNavigationBlocked() { return false; }
  virtual void SetSubject(const TypedId& /*subject*/) {}

  // Commands 57 to 62 stay with the panel; every other id goes to the owner's handler.
  using CommandSink::OnCommand;
  virtual int OnCommand(int32_t commandId);

  // Returns the symbol's width.
  int32_t DrawSymbol(int32_t px, int32_t py, int32_t index);
  // One to five dots by value against maximum; slots 0..5 remember the count drawn.
  void DrawRating(int32_t px, int32_t py, float value, float maximum, bool centred, int32_t slot);

  Button* forwardButton = nullptr;
  Button* backButton = nullptr;
  Drawable* listHeader = nullptr;
  uint8_t refreshRequested = 0;
  PlayerCountry* owner = nullptr;
  Drawable* sidebarBackground = nullptr;
  Drawable* bar = nullptr;
  Drawable* symbols = nullptr;
  Drawable* ratingDots = nullptr;
  int32_t lastRatings[kRatingSlots] = {};
};

// Replaces the picture in the slot by a single-frame picture button of the named portrait,
// or of the placeholder portrait when the name is empty or no such file exists.
void MakePicture(Button*& slot, const char* name);
void MakeLeaderPicture(Button*& slot, const Leader* leader);

// Folds the holder's empty units in a province into the fullest unit of their kind there,
// or disbands them when there is none. Used after divisions were moved out of units.
void RemoveEmptyUnits(Country* holder, uint32_t province);
