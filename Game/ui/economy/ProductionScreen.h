#pragma once
// Panel 14 of the local player, the full-screen production screen: the five economy
// sliders that split the IC, the production queue, the unit and installation panes that
// order divisions, brigades, buildings and convoy ships, the resource column with the IC
// line, the trade agreements, the convoys and the stockpiles, and the automation window. It
// changes the game only by posting requests.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "ui/PlayerPanel.h"
#include "ui/economy/ProductionOrders.h"
#include "ui/economy/SliderBalance.h"
#include "world/LocalPlayerSide.h"

class AutomationWindow;
class CreateConvoyDialog;
class Button;
class Convoy;
class Drawable;
class GenericButton;
class Slider;
class WidgetList;

class ProductionScreen : public PlayerPanel {
 public:
  enum SliderIndex { kConsumerGoods = 0, kProduction = 1, kSupplies = 2, kReinforcement = 3, kUpgrade = 4 };

  explicit ProductionScreen(LocalPlayer* owner);
  ~ProductionScreen() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Loads the sliders from the country and the lists, and opens on the queue pane.
  void Update() override;
  // Leaving the screen posts the slider values at once.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  bool HandleRightClick(int32_t px, int32_t py) override;

  // The convoy dialog for a convoy row of this screen or of the statistics.
  void OpenConvoyDialog(Convoy* convoy);
  void RebuildQueueList();
  void RebuildConvoyList();
  void RebuildStockpileList();
  void RebuildTradeList();
  // The unit pane: the category's models, count and runs back to 1.
  void RebuildModelList();
  // The current model's costs, days and brigade rows; a new model clears the ticks.
  void RefreshUnitChoice();
  // The installation pane for a kind (3..15).
  void SelectInstallation(int32_t kind);
  void OrderInstallations();

  // The sliders as the model's side sees them, and set from the automatic adjustment.
  void GetIcShareSliders(LocalPlayerSide::IcShareSlider (&out)[kShareSliders]) const;
  void SetIcShareSliders(const float (&values)[kShareSliders]);
  // The automation window's switch of the automatic sliders frees every knob.
  void UnlockSliderKnobs();
  // Posts the five values as the country's IC shares (request 154).
  void PostSliderValues();
  // The effect text of a slider, formatted from its language text.
  std::string GetSliderEffectText(int32_t index) const;
  // The "PROD_NEED" figure of a slider and whether that area is short.
  float GetSliderNeed(int32_t index, bool* shortage) const;
  // A resource's stock and daily balance ("120 (-3.5)"); manpower shows two decimals.
  static std::string FormatStock(float stock, float balance, bool manpower);
  // A pool of ships, whole ships only.
  static std::string FormatShips(float pool);

  uint8_t knobHeld = 0;
  std::unique_ptr<Drawable> background;
  std::unique_ptr<Drawable> overlay;
  std::unique_ptr<Slider> sliders[kShareSliders];
  std::unique_ptr<WidgetList> modelList;
  std::unique_ptr<WidgetList> stockpileList;
  std::unique_ptr<WidgetList> convoyList;
  std::unique_ptr<WidgetList> tradeList;
  std::unique_ptr<WidgetList> queueList;
  uint8_t unitChoiceActive = 0;
  uint8_t queueShown = 0;
  uint8_t commitPending = 0;
  int32_t category = 0;
  std::unique_ptr<GenericButton> startButton;
  std::unique_ptr<GenericButton> closeButton;
  std::unique_ptr<Button> convoyButton;
  // Divisions, air, naval (large); brigades, air base, naval base (medium); anti-aircraft,
  // radar, nuclear reactor, rocket test site, transports, escorts (small).
  std::unique_ptr<Button> createPlates[12];
  std::unique_ptr<Drawable> armyIcon, airIcon, navyIcon;
  std::unique_ptr<Drawable> brigadeIcon, airBaseIcon, navalBaseIcon;
  // Oil, metal, energy, rare materials, supplies, money, manpower, IC.
  std::unique_ptr<Drawable> resourceIcons[8];
  std::unique_ptr<AutomationWindow> automationWindow;
  std::unique_ptr<CreateConvoyDialog> convoyDialog;
  std::unique_ptr<GenericButton> automationButton;

  // The unit and installation panes.
  std::unique_ptr<Drawable> unitBackground;
  std::unique_ptr<Drawable> illustration;
  Drawable* preview = nullptr;  // not owned: the picture the preview box shows
  int32_t divisionType = 0, brigadeType = 0, model = 0;
  int32_t count = 1, runs = 1;
  int32_t reactorsInQueue = 0;
  GameDate buildTime;  // a duration in days
  float cost = 0.0f;
  float manpower = 0.0f;
  std::unique_ptr<Drawable> installationBackground;
  std::unique_ptr<Drawable> installationPicture;
  uint8_t installationShown = 0;
  int32_t installationKind = 0;
  std::unique_ptr<Drawable> unitPreviewBackground;
  std::unique_ptr<Button> countPlus, countMinus, runsPlus, runsMinus;
  std::unique_ptr<Drawable> brigadePicture;
  // The brigade rows: an icon and a tick box each; rowType is the brigade type a row shows.
  std::unique_ptr<Drawable> rowIcons[kProductionBrigadeTypes];
  std::unique_ptr<Button> rowTicks[kProductionBrigadeTypes];
  int32_t rowType[kProductionBrigadeTypes] = {};
  uint8_t rowChecked[kProductionBrigadeTypes] = {};
  uint8_t brigadeSelected[kProductionBrigadeTypes] = {};
  // Green, yellow, red.
  std::unique_ptr<Drawable> lamps[3];

 private:
  bool ProductionRuleOn() const;
  void EnablePlates();
  void HandleSliders(CKQEvent* event, int& result);
  void RefreshConvoyList();
  void RefreshStockpileList();
  int32_t CountStockpileCells() const;
  void DrawSliders(uint32_t arg);
  void DrawResourceColumn();
  int32_t SliderUnder(int32_t px, int32_t py) const;
  void EnableInstallationPlates();
  void HandleUnitPane(CKQEvent* event, int& result);
  void HandleInstallationPane(CKQEvent* event, int& result);
  // The count and runs buttons; the reactor's plus buttons stop at the free allowance.
  void HandleCounters(CKQEvent* event, int& result, bool reactor);
  void OrderUnits();
  // What the unit pane's choice costs: the model's terms of the order it would place.
  OrderTerms UnitPaneTerms() const;
  void DrawUnitPane(uint32_t arg);
  void DrawInstallationPane(uint32_t arg);
  void DrawCounters(int32_t labelX, int32_t valueX, int32_t minusX, int32_t plusX, int32_t countY, int32_t runsY);
  void DrawLampAndCosts(int32_t lampX, int32_t lampY, int32_t textX, int32_t textY);
  void DrawCombatValues();
  void RefreshInstallationCosts();
  void RefreshTradeList();
  int32_t CountListedAgreements() const;

  mutable std::string tooltip;
};
