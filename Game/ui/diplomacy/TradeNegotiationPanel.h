#pragma once
// The one-time trade: two negotiation windows side by side, the player's goods on the left
// and the partner's on the right (provinces, technologies, divisions and six resources), the
// deal's title, the estimated efficiency and the chance that the partner accepts.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "country/Deal.h"
#include "engine/Drawable.h"
#include "engine/Widget.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

class Button;
class NegotiationWindow;
class Slider;
class WidgetList;

class NegotiationItem : public Widget {
 public:
  enum Category { kProvince = 0, kTechnology = 1, kResources = 2, kDivision = 3 };
  static constexpr int32_t kMaxPerCategory = 5;

  NegotiationItem(const char* name, int32_t id, int32_t category, WidgetList* list, WidgetList* otherList,
                  NegotiationWindow* window, bool offered, int32_t secondId);

  // A click moves the item between the available and the offered list.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 10; }
  int32_t GetWidth() override { return 90; }
  const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) override { return name.c_str(); }

  WidgetList* list = nullptr;       // not owned
  WidgetList* otherList = nullptr;  // not owned
  std::string name;
  int32_t id = 0;
  int32_t secondId = 0;
  int32_t category = 0;
  bool offered = false;
  NegotiationWindow* window = nullptr;  // not owned
};

class NegotiationWindow : public Drawable {
 public:
  enum Resource { kSupplies, kOil, kEnergy, kRareMaterials, kMetal, kMoney, kResourceCount };

  NegotiationWindow(uint32_t giver, uint32_t receiver, bool proposerSide);
  ~NegotiationWindow() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void UpdateTabStates();
  void FillAvailableList();
  // By category, then by name without regard to case; equal keys keep their order.
  static void InsertSorted(NegotiationItem* item, WidgetList& list);
  Country* GetGiver() const;
  Country* GetReceiver() const;
  // The offered items of the category, in list order.
  std::vector<const NegotiationItem*> Offered(int32_t category) const;
  // A slider's amount by the deal's resource order (0 oil, 1 energy, 2 metal, 3 rare
  // materials, 4 money, 5 supplies).
  float GetAmount(int32_t kind) const;

  int32_t tab = NegotiationItem::kTechnology;
  std::vector<std::unique_ptr<NegotiationItem>> parked;
  std::unique_ptr<Drawable> shield;
  std::unique_ptr<WidgetList> availableList;
  std::unique_ptr<WidgetList> offeredList;
  uint32_t giver = 0;
  uint32_t receiver = 0;
  bool proposerSide = false;
  // By category: provinces, technologies, resources, divisions.
  std::array<std::unique_ptr<Button>, 4> tabs;
  // By Resource.
  std::array<std::unique_ptr<Slider>, kResourceCount> sliders;
  std::array<std::unique_ptr<Drawable>, kResourceCount> icons;
};

class TradeNegotiationPanel : public DiplomaticActionPanel {
 public:
  TradeNegotiationPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~TradeNegotiationPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  Deal* GetDeal() override;

  int32_t lastChance = 0;
  std::unique_ptr<NegotiationWindow> ourWindow;
  std::unique_ptr<NegotiationWindow> theirWindow;
  Deal deal;
};
