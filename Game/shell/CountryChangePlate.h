#pragma once
// The pop-up list of flags with which the host replaces a nation's country in a scenario
// that allows it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/List.h"
#include "engine/Widget.h"

class CKQEvent;
class CountrySelection;
class Drawable;
class WidgetList;

// One country of the list: its waving flag and its name.
class CountryFlagItem : public Widget {
 public:
  explicit CountryFlagItem(uint32_t countryIndex);
  ~CountryFlagItem() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 24; }
  int32_t GetWidth() override { return 160; }

  uint32_t country = 0;
  std::string name;
  std::unique_ptr<Drawable> flag;
};

class CountryChangePlate {
 public:
  // The nation's current country first, then every selectable country no shield shows.
  CountryChangePlate(uint32_t country, const List<uint32_t>& selectable, CountrySelection* owner);
  virtual ~CountryChangePlate();
  CountryChangePlate(const CountryChangePlate&) = delete;
  CountryChangePlate& operator=(const CountryChangePlate&) = delete;

  // 1 close; otherwise the list's result.
  virtual uint32_t Update(CKQEvent* event);
  virtual int Draw(uint32_t arg);

  int32_t x = 0, y = 0;
  uint32_t country = 0;
  CountrySelection* owner = nullptr;
  std::unique_ptr<WidgetList> list;
  std::unique_ptr<Drawable> plate;
};
