#pragma once
// Sidebar panel 9: every province the player's country controls, one plate a line, sorted
// by name, land divisions, industry, resource output or battles first. The plate is also
// the province plate of the other windows, in a normal and a compact form.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"
#include "ui/PlayerPanel.h"

class Button;
class Drawable;
class Province;
class WidgetList;

class ProvinceListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 224;

  ProvinceListItem(int32_t province, bool compact);
  ~ProvinceListItem() override;
  ProvinceListItem(const ProvinceListItem&) = delete;
  ProvinceListItem& operator=(const ProvinceListItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return compact ? 20 : 24; }
  int32_t GetWidth() override { return kWidth; }
  // The plate goes with the item, so that a line scrolled away takes no click.
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

  // The province of the item; null for an id outside 1..2607.
  Province* GetProvinceRecord() const;

  int32_t province = 0;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> provinceIcon;
  std::unique_ptr<Drawable> battleIcon;
  std::unique_ptr<Drawable> metalIcon;
  std::unique_ptr<Drawable> oilIcon;
  std::unique_ptr<Drawable> rareMaterialsIcon;
  std::unique_ptr<Drawable> energyIcon;
  uint8_t compact = 0;
  std::unique_ptr<Drawable> constructionIcon;
};

// The land divisions standing in a province, every unit counted.
int32_t CountLandDivisionsIn(const Province& province);
// The province of an id; none outside 1..2607 (a country without provinces has none to name).
Province* ValidProvince(int32_t id);

class ProvinceListPanel : public PlayerPanel {
 public:
  enum SortMode { kByName = 0, kByDivisions = 1, kByIndustry = 2, kByResources = 3, kBattlesFirst = 4 };

  explicit ProvinceListPanel(LocalPlayer* owner);
  ~ProvinceListPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  void RebuildList();

  // Whether province p goes before q in the mode.
  static bool Precedes(int32_t mode, const Province& p, const Province& q);

  std::unique_ptr<WidgetList> list;
  std::unique_ptr<Button> sortManpower;
  std::unique_ptr<Button> sortCombat;
  std::unique_ptr<Button> sortResources;
  std::unique_ptr<Button> sortAlphabetic;
  std::unique_ptr<Button> sortIndustry;
  int32_t sortMode = kByName;
};
