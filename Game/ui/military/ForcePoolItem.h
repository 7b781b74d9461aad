#pragma once
// The rows of what a country holds off the map: a production order whose result waits to be
// placed (DevelopmentListItem) and an entry of its force pool, a whole division or a loose
// brigade (ForcePoolItem). Both are 220 x 48 plates; a click opens the deploy panel for
// their object, or, in the division panel's brigade pop-up, attaches the brigade. Each keeps
// its object by id and does nothing once it is gone.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Development;
class Division;
class Drawable;

// What the two rows share: the object's id and whether it is an order.
class PoolListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 220;
  static constexpr int32_t kHeight = 48;

  int32_t GetWidth() override { return kWidth; }
  virtual bool IsDevelopment() const = 0;
  // The listed object's id, and whether it still exists.
  const TypedId& GetObjectId() const { return object; }
  virtual bool IsGone() const = 0;

 protected:
  TypedId object;
};

class DevelopmentListItem : public PoolListItem {
 public:
  // owner is kept for the list's panel and never read.
  DevelopmentListItem(Development* development, void* owner);
  ~DevelopmentListItem() override;
  DevelopmentListItem(const DevelopmentListItem&) = delete;
  DevelopmentListItem& operator=(const DevelopmentListItem&) = delete;

  Development* GetDevelopment() const;
  bool IsDevelopment() const override { return true; }
  bool IsGone() const override { return GetDevelopment() == nullptr; }

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // 48; the plate's height and 2 while the province window is shown.
  int32_t GetHeight() override;
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  void* owner = nullptr;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> picture;
  std::unique_ptr<Drawable> brigadeIcon;
  std::unique_ptr<Drawable> organisationBar;
  std::unique_ptr<Drawable> strengthBar;
};

class ForcePoolItem : public PoolListItem {
 public:
  ForcePoolItem(Division* entry, void* owner);
  ~ForcePoolItem() override;
  ForcePoolItem(const ForcePoolItem&) = delete;
  ForcePoolItem& operator=(const ForcePoolItem&) = delete;

  // The pool entry, or null once it is gone.
  Division* GetEntry() const;
  bool IsDevelopment() const override { return false; }
  bool IsGone() const override { return GetEntry() == nullptr; }

  // 1 when the entry is gone or has joined a unit; else the buttons' answer.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  void* owner = nullptr;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> picture;
  std::unique_ptr<Drawable> brigadeIcon;
  std::unique_ptr<Button> cancelButton;
  std::unique_ptr<Drawable> organisationBar;
  std::unique_ptr<Drawable> strengthBar;

 private:
  // Whole divisions and loose brigades place the icon and the cancel button apart.
  void PlaceParts(const Division& entry);
};
