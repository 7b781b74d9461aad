#pragma once
// One country in the diplomacy and intelligence panels: a row of a country list (waving flag,
// name, the resources it has in surplus, a summary as tooltip) and the large shield with the
// country's name, ideology, relation and belligerence beside it. Both only display; the
// panel decides what a click means. The country is held by index and read on every draw.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Widget.h"

class Drawable;

// The row of the intelligence panel's list, which shows the spy network instead of resources.
inline constexpr uint32_t kSpyNetworkRows = 5;

class CountryListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 224;
  static constexpr int32_t kHeight = 24;

  explicit CountryListItem(uint32_t countryIndex);
  ~CountryListItem() override;

  // Every event reaches the flag, so that it waves; the list selects the row.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t mode) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  const char* GetTooltip(int32_t px, int32_t py) override;

  uint32_t country = 0;
  std::unique_ptr<Drawable> flag;
  std::unique_ptr<Drawable> highlight;
};

// The summary of a country as the local player sees it: ideology, relation, belligerence,
// war or alliance with him, its master, its IC and its daily resource balances. Empty when
// the country is gone.
std::string FormatCountrySummary(uint32_t countryIndex);
// The relation line ("OURLEATION") and the belligerence line ("BELILIGINFO").
std::string FormatRelationLine(uint32_t countryIndex);
std::string FormatBelligerenceLine(uint32_t countryIndex);

class CountryShieldButton : public Button {
 public:
  explicit CountryShieldButton(uint32_t countryIndex);

  int Draw(uint32_t arg) override;

  uint32_t country = 0;
};
