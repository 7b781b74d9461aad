#pragma once
// Three small action panels: a lasting trade agreement's six amounts set on sliders, the
// choice of an agreement in force to cancel, and the refusal of expeditionary forces.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "country/Deal.h"
#include "engine/WidgetList.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

class Slider;

// The shared parts of the trade panels: the large shield of a country (4 frames), the estimate
// of an agreement's efficiency in percent (the mean of the two countries' trade factors
// toward each other) and a slider of their look.
std::unique_ptr<Drawable> MakeCountryShield(uint32_t country);
double TradeEfficiencyEstimate(const Country& a, const Country& b);
std::unique_ptr<Slider> MakeTradeSlider(float minimum, float maximum, float step);

class OfferTradeAgreementPanel : public DiplomaticActionPanel {
 public:
  static constexpr int kResources = 6;  // oil, energy, metal, rare materials, money, supplies

  OfferTradeAgreementPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~OfferTradeAgreementPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  bool CanSend() override;
  Deal* GetDeal() override;
  // The sliders' knob limits from the two countries' daily balances.
  void UpdateSliderLimits();

  Deal deal;
  std::unique_ptr<Drawable> playerShield;
  std::unique_ptr<Drawable> targetShield;
  std::array<std::unique_ptr<Slider>, kResources> sliders;
  std::array<std::unique_ptr<Drawable>, kResources> icons;

 private:
  static std::string tooltip;
};

// A list that keeps one row selected: the row's cross marks it.
class TradeAgreementList : public WidgetList {
 public:
  TradeAgreementList();
  void SelectItem(Widget* item) override;
};

class CancelTradeAgreementPanel : public DiplomaticActionPanel {
 public:
  CancelTradeAgreementPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~CancelTradeAgreementPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  bool CanSend() override { return GetTradeAgreement() != nullptr; }
  Treaty* GetTradeAgreement() override;

  std::unique_ptr<TradeAgreementList> agreements;
};

class RefuseForcesPanel : public DiplomaticActionPanel {
 public:
  using DiplomaticActionPanel::DiplomaticActionPanel;
  int HandleEvent(CKQEvent* /*event*/) override { return 0; }
  int Draw(uint32_t arg) override;
};
