#pragma once
// One of the nine technology trees as a picture: its background and labels, a button for
// every place of each technology (the button's picture tells the research state) and a button
// for every secret weapon event, whose tooltip names the event's conditions.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "engine/Button.h"
#include "engine/Drawable.h"

class TechApplication;
class TechTreeView;

class TechButton : public Button {
 public:
  TechButton(const TechApplication& technology, TechTreeView* view);
  ~TechButton() override;
  int Draw(uint32_t arg) override;
  void OnClickedDown() override;
  void OnClickedUp() override {}
  TechApplication* GetTechnology() const;

  TypedId technology;
  TechTreeView* view = nullptr;
  std::unique_ptr<Drawable> outline;
  std::unique_ptr<Drawable> blueprintIcon;
  Point place;  // on the tree
};

class SecretWeaponButton : public Button {
 public:
  SecretWeaponButton(int32_t x, int32_t y, int32_t eventId, int32_t technologyId);
  int32_t placeX = 0, placeY = 0;
  int32_t eventId = 0;
  int32_t technologyId = 0;
};

class TechTreeView : public Drawable {
 public:
  static constexpr int32_t kTreeCount = 9;

  explicit TechTreeView(int32_t tree);
  ~TechTreeView() override;
  TechTreeView(const TechTreeView&) = delete;
  TechTreeView& operator=(const TechTreeView&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  bool HitTest(int32_t px, int32_t py) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  // The technology of the first pressed button; null when none is.
  TechApplication* GetSelectedTech() const;
  TechButton* GetSelectedButton() const;
  void ClearSelection();
  int32_t GetTree() const { return tree; }

  int32_t tree = 0;
  std::vector<std::unique_ptr<TechButton>> techButtons;
  std::vector<std::unique_ptr<SecretWeaponButton>> secretWeaponButtons;
  std::unique_ptr<Drawable> background;
};

// The picture of a research state (CheckResearchable's answer).
const char* TechButtonImage(uint32_t state);
