#include "ui/economy/ProductionScreen.h"

#include <algorithm>
#include <bit>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "ui/PlayerCountry.h"
#include "ui/economy/AutomationWindow.h"
#include "ui/economy/ProductionListItems.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/DivisionPlate.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kSliderX = 808;
constexpr int32_t kFirstSliderY = 164;
constexpr int32_t kSliderSpacing = 42;
constexpr int32_t kLastLandType = 11, kLastAirType = 20, kLastNavalType = 30;
constexpr int32_t kBrigadeTypeCount = 27;

struct SliderTexts {
  const char* label;
  const char* tooltip;
  const char* effect;
};
constexpr SliderTexts kSliderTexts[kShareSliders] = {
    {"PRODUCTION_CONSUMER", "SLIDER_CONSUMER", "DEL_SLIDER_CONSUMER"},
    {"PRODUCTION_PRODUCTION", "SLIDER_PRODUCTION", "DEL_SLIDER_PRODUCTION"},
    {"PRODUCTION_SUPPLY", "SLIDER_SUPPLIES", "DEL_SLIDER_SUPPLIES2"},
    {"PRODUCTION_REINFORCEMENT", "SLIDER_REINFORCEMENT", "DEL_SLIDER_REINFORCEMENT"},
    {"PRODUCTION_UPGRADE", "SLIDER_UPGRADE", "DEL_SLIDER_UPGRADE"}};

// The create plates: bitmap size, position, icon, label and whether the label is centred.
struct PlateLayout {
  const char* bitmap;
  int32_t x, y;
  const char* label;
  int32_t labelX, labelY;
  bool centred;
};
constexpr PlateLayout kPlates[12] = {{"plate_create_large.bmp", 72, 112, "PRODIW_DIV", 120, 120, false},
                                     {"plate_create_large.bmp", 244, 112, "PRODIW_AIR", 292, 120, false},
                                     {"plate_create_large.bmp", 420, 112, "PRODIW_NAV", 468, 120, false},
                                     {"plate_create_medium.bmp", 72, 160, "PRODIW_BRI", 120, 164, false},
                                     {"plate_create_medium.bmp", 244, 160, "PRODIW_AIB", 292, 164, false},
                                     {"plate_create_medium.bmp", 420, 160, "PRODIW_NAB", 468, 164, false},
                                     {"plate_create_small.bmp", 72, 192, "PRODIW_AA", 96, 196, true},
                                     {"plate_create_small.bmp", 156, 192, "PRODIW_RA", 180, 196, true},
                                     {"plate_create_small.bmp", 240, 192, "PRODIW_NU", 264, 196, true},
                                     {"plate_create_small.bmp", 324, 192, "PRODIW_RO", 348, 196, true},
                                     {"plate_create_small.bmp", 408, 192, "PRODIW_CO", 432, 196, true},
                                     {"plate_create_small.bmp", 492, 192, "PRODIW_ES", 516, 196, true}};
enum Plate { kDivisionsPlate, kAirPlate, kNavalPlate, kBrigadesPlate };

// The resource rows: icon (index into resourceIcons), label, y of icon and label, value y,
// the country's resource kind and the kind of the player's resource tooltip.
struct ResourceRow {
  int32_t icon;
  const char* label;
  int32_t y, valueY;
  int32_t kind;  // -1: manpower
  int32_t tooltipKind;
};
enum Icon { kOilIcon, kMetalIcon, kEnergyIcon, kRareIcon, kSuppliesIcon, kMoneyIcon, kManpowerIcon, kIcIcon };
constexpr ResourceRow kResourceRows[] = {
    {kEnergyIcon, "RESOURCE_ENERGY", 112, 124, 1, 5},       {kMetalIcon, "RESOURCE_METAL", 144, 156, 2, 1},
    {kRareIcon, "RESOURCE_RARE_MATERIALS", 176, 188, 3, 2}, {kOilIcon, "RESOURCE_OIL", 208, 220, 0, 0},
    {kSuppliesIcon, "RESOURCE_SUPPLY", 240, 252, 5, 7},     {kMoneyIcon, "RESOURCE_MONEY", 272, 284, 4, 3},
    {kManpowerIcon, "RESOURCE_MANPOWER", 304, 316, -1, 4}};
constexpr int32_t kIcTooltipKind = 6;

std::unique_ptr<Button> PlateButton(const std::string& name) {
  auto b = std::make_unique<Button>(("gfx\\interface\\" + name).c_str(), 0, static_cast<char>(-1));
  b->solid = true;
  return b;
}

bool HoldsStockpile(const Province& p) {
  return p.oilpool > 0.0f || p.rarematerialspool > 0.0f || p.energypool > 0.0f || p.metalpool > 0.0f ||
         p.supplypool > 0.0f;
}

// Every province of the country's controlled list that holds a stockpile, in list order.
template <class Visit>
void ForEachStockpile(const Country& country, Visit&& visit) {
  for (const ListNode<uint32_t>* n = country.controlled_provinces.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : ValidProvince(static_cast<int32_t>(n->value));
        p && HoldsStockpile(*p))
      visit(static_cast<int32_t>(n->value));
}

float UnfinishedDevelopmentsCost(const Country& country) {
  float sum = 0.0f;
  for (const ListNode<Development*>* n = country.developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->IsSeriesFinished()) sum += n->value->cost;
  return sum;
}

int32_t CountUnfinished(const Country& country) {
  int32_t count = 0;
  for (const ListNode<Development*>* n = country.developments.GetHead(); n; n = n->next)
    count += !n->deleted && n->value && !n->value->IsSeriesFinished() ? 1 : 0;
  return count;
}

bool AnyModelBetween(const Country& country, int32_t first, int32_t last) {
  for (int32_t type = first; type <= last; ++type)
    if (country.GetBestDivisionModel(type) >= 0) return true;
  return false;
}

bool AnyBrigade(const Country& country) {
  for (int32_t type = 1; type < kBrigadeTypeCount; ++type)
    if (country.GetBestBrigadeModel(type) >= 0) return true;
  return false;
}

// The share of a need the allocation covers, in percent; 100 when nothing is needed.
double Coverage(float allocated, float need) {
  return need > 0.0f ? static_cast<double>(allocated / need * 100.0f) : 100.0;
}

}  // namespace

ProductionScreen::ProductionScreen(PlayerCountry* panelOwner) : PlayerPanel(panelOwner) {
  background = InterfacePicture("bg_production.bmp");
  overlay = InterfacePicture("bg_production_overlay.bmp");
  for (auto& slider : sliders) {
    slider = std::make_unique<Slider>(
        0.0f, kShareTotal, 500.0f, 0.1f, "gfx\\interface\\button area\\btn_minus_Small.bmp",
        "gfx\\interface\\button area\\btn_plus_small.bmp", "gfx\\interface\\button area\\btn_slider.bmp",
        "gfx\\interface\\sprite_slider.bmp");
    slider->fastSteps = true;
  }
  modelList = std::make_unique<WidgetList>(232, 140, 0, 0);
  stockpileList = std::make_unique<WidgetList>(152, 144, 0, 0);
  convoyList = std::make_unique<WidgetList>(152, 144, 0, 0);
  tradeList = std::make_unique<WidgetList>(324, 96, 0, 0);
  queueList = std::make_unique<WidgetList>(ProductionQueueEntry::kWidth, 384, 0, 0);
  Font* bold = GetFont(kBoldFont);
  startButton = std::make_unique<GenericButton>(GetText("PRODIW_START"), bold, 120);
  closeButton = std::make_unique<GenericButton>(GetText("PRODIW_CLOSE"), bold, 120);
  // PENDING(unit production pane): the pane that places these two.
  startButton->SetPosition(-1000, -1000);
  closeButton->SetPosition(-1000, -1000);
  convoyButton = PlateButton("button_convoys.bmp");
  for (size_t i = 0; i < std::size(createPlates); ++i) createPlates[i] = PlateButton(kPlates[i].bitmap);
  auto categoryIcon = [](const char* name) {
    return InterfacePicture((std::string("button area\\") + name).c_str(), 4);
  };
  airIcon = categoryIcon("airwing_btn.bmp");
  armyIcon = categoryIcon("army_btn.bmp");
  navyIcon = categoryIcon("navy_btn.bmp");
  airBaseIcon = InterfacePicture("icon_b_airbase.bmp");
  brigadeIcon = InterfacePicture("icon_b_brigade.bmp");
  navalBaseIcon = InterfacePicture("icon_b_naval.bmp");
  const char* icons[8] = {"oil", "metal", "energy", "rubber", "supplies", "money", "manpower", "ic"};
  for (size_t i = 0; i < 8; ++i) {
    resourceIcons[i] = InterfacePicture((std::string("icon_large_") + icons[i] + ".bmp").c_str());
    resourceIcons[i]->solid = true;
  }
  automationButton = std::make_unique<GenericButton>(GetText("AUTO_PROD_BUTTON"), GetFont(kPlainFont), 156);
  for (int32_t i = 0; i < kShareSliders; ++i)
    sliders[i]->SetPosition(kSliderX, kFirstSliderY + kSliderSpacing * i);
}

ProductionScreen::~ProductionScreen() = default;

bool ProductionScreen::ProductionRuleOn() const { return GameRules.production != 0; }

// ---- Showing and leaving

void ProductionScreen::Update() {
  const Country* country = owner;
  const float ic = country ? std::max(1.0f, static_cast<float>(country->GetIC())) : 1.0f;
  const float shares[kShareSliders] = {country ? country->consumer : 0.0f,
                                       country ? country->production : 0.0f, country ? country->supply : 0.0f,
                                       country ? country->reinforcement : 0.0f,
                                       country ? country->upgrading : 0.0f};
  for (int32_t i = 0; i < kShareSliders; ++i) {
    Slider& s = *sliders[i];
    s.value = std::max(std::min(shares[i] * kShareTotal, s.maximum), s.minimum);
    // One step is a hundredth of an IC.
    s.step = kShareTotal / ic * 0.01f;
    s.SetPosition(kSliderX, kFirstSliderY + kSliderSpacing * i);
  }
  RebuildStockpileList();
  RebuildQueueList();
  RebuildConvoyList();
  RebuildTradeList();
  queueShown = 1;
  unitChoiceActive = 0;
  category = 0;
  if (TheMap) TheMap->ClearSelection();
}

void ProductionScreen::Rebuild() {
  if (ProductionRuleOn()) {
    PostSliderValues();
    commitPending = 0;
  }
  // PENDING(convoy centre): the convoy dialog goes too.
  automationWindow.reset();
}

void ProductionScreen::PostSliderValues() {
  if (!owner) return;
  const auto share = [&](int32_t i) { return std::bit_cast<uint32_t>(sliders[i]->value * 0.001f); };
  owner->PostInvestmentChangeRequest(share(kConsumerGoods), share(kSupplies), share(kProduction),
                                     share(kReinforcement), share(kUpgrade));
}

// ---- The sliders as the model sees them

void ProductionScreen::GetIcShareSliders(LocalPlayerSide::IcShareSlider (&out)[kShareSliders]) const {
  for (int32_t i = 0; i < kShareSliders; ++i) {
    out[i].value = sliders[i]->value;
    out[i].minimum = sliders[i]->minimum;
    out[i].maximum = sliders[i]->maximum;
    out[i].locked = sliders[i]->knob->IsLocked();
  }
}

void ProductionScreen::SetIcShareSliders(const float (&values)[kShareSliders]) {
  for (int32_t i = 0; i < kShareSliders; ++i) {
    Slider& s = *sliders[i];
    s.value = values[i];
    s.knob->Release();
    s.SetPosition(s.x, s.y);
  }
}

void ProductionScreen::UnlockSliderKnobs() {
  for (auto& s : sliders) {
    s->knob->Enable();
    s->SetPosition(s->x, s->y);
  }
}

// ---- Lists

void ProductionScreen::RebuildQueueList() {
  TypedId firstShown;
  if (queueList->firstVisible)
    if (auto* entry = dynamic_cast<ProductionQueueEntry*>(queueList->firstVisible->value))
      firstShown = entry->developmentId;
  queueList->DeleteItems();
  if (owner)
    for (ListNode<Development*>* n = owner->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && !n->value->IsSeriesFinished())
        queueList->AddTail(new ProductionQueueEntry(n->value, this));
  queueList->ScrollToTop();
  if (!firstShown.IsNull())
    for (ListNode<Widget*>* n = queueList->GetHead(); n; n = n->next)
      if (auto* entry = dynamic_cast<ProductionQueueEntry*>(n->value);
          entry && entry->developmentId == firstShown) {
        queueList->SetFirstVisible(n);
        break;
      }
}

void ProductionScreen::RebuildConvoyList() {
  convoyList->DeleteItems();
  if (owner)
    for (ListNode<RegisteredObject*>* n = owner->convoys.GetHead(); n; n = n->next)
      if (const auto* convoy = n->deleted ? nullptr : dynamic_cast<const Convoy*>(n->value))
        convoyList->AddTail(new ConvoyLineItem(*convoy));
  convoyList->ScrollToTop();
}

void ProductionScreen::RefreshConvoyList() {
  if (!owner) return;
  uint32_t convoys = 0;
  for (ListNode<RegisteredObject*>* n = owner->convoys.GetHead(); n; n = n->next)
    convoys += !n->deleted && dynamic_cast<const Convoy*>(n->value) ? 1 : 0;
  if (convoys != convoyList->GetCount()) RebuildConvoyList();
}

int32_t ProductionScreen::CountStockpileCells() const {
  if (!owner) return 1;
  int32_t count = 1;
  const auto counted = [&](int32_t) { ++count; };
  ForEachStockpile(*owner, counted);
  const uint32_t self = owner->GetIndex();
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (const Country* c = CountryTable[i]; c && c != owner && c->GetMasterIndex() == self && self != 0)
      ForEachStockpile(*c, counted);
  return count;
}

void ProductionScreen::RebuildStockpileList() {
  const double fraction = stockpileList->GetScrollFraction();
  stockpileList->DeleteItems();
  if (owner) {
    // The supply capital always heads the list; its cell copes with a country that has none.
    stockpileList->AddTail(new StockpileCell(static_cast<int32_t>(owner->GetSupplyCapital())));
    const auto add = [&](int32_t province) { stockpileList->AddTail(new StockpileCell(province)); };
    ForEachStockpile(*owner, add);
    const uint32_t self = owner->GetIndex();
    for (int32_t i = 0; i < kCountryCount; ++i)
      if (const Country* c = CountryTable[i]; c && c != owner && c->GetMasterIndex() == self && self != 0)
        ForEachStockpile(*c, add);
  }
  stockpileList->ScrollToTop();
  stockpileList->ScrollToFraction(fraction);
}

void ProductionScreen::RefreshStockpileList() {
  if (CountStockpileCells() != static_cast<int32_t>(stockpileList->GetCount())) RebuildStockpileList();
}

void ProductionScreen::RebuildTradeList() {
  // PENDING(trade list): the trade-agreement rows.
  tradeList->DeleteItems();
}

void ProductionScreen::OpenConvoyDialog(Convoy* /*convoy*/) {
  // PENDING(convoy centre): the create-convoy dialog set up with the convoy.
}

bool ProductionScreen::HandleRightClick(int32_t /*px*/, int32_t /*py*/) {
  // PENDING(trade list): the trade-agreement menu.
  return false;
}

// ---- Events

void ProductionScreen::EnablePlates() {
  for (int32_t i : {kDivisionsPlate, kAirPlate, kNavalPlate, kBrigadesPlate}) createPlates[i]->Enable();
  automationButton->Enable();
  const Country* country = owner;
  if (!country || !AnyBrigade(*country)) createPlates[kBrigadesPlate]->Disable();
  if (!country || !AnyModelBetween(*country, 0, kLastLandType)) createPlates[kDivisionsPlate]->Disable();
  if (!country || !AnyModelBetween(*country, kLastAirType + 1, kLastNavalType))
    createPlates[kNavalPlate]->Disable();
  if (!country || !AnyModelBetween(*country, kLastLandType + 1, kLastAirType))
    createPlates[kAirPlate]->Disable();
  if (!ProductionRuleOn()) {
    for (int32_t i : {kDivisionsPlate, kNavalPlate, kAirPlate, kBrigadesPlate}) createPlates[i]->Disable();
    automationButton->Disable();
  }
}

void ProductionScreen::HandleSliders(CKQEvent* event, int& result) {
  for (auto& slider : sliders) {
    if (result != kNotHandled) break;
    result = slider->HandleEvent(event);
    if (slider->dragging && !slider->knob->IsDown()) commitPending = 1;
  }
  SliderState states[kShareSliders];
  for (int32_t i = 0; i < kShareSliders; ++i) {
    const Slider& s = *sliders[i];
    states[i] = {s.value, s.minimum, s.maximum, s.knob->IsLocked(), s.dragging, s.knob->IsDown()};
  }
  BalanceSliders(states);
  for (int32_t i = 0; i < kShareSliders; ++i) {
    Slider& s = *sliders[i];
    if (s.value == states[i].value) continue;
    s.value = states[i].value;
    s.SetPosition(s.x, s.y);
  }
  knobHeld = 0;
  for (auto& slider : sliders)
    if (slider->knob->IsDown()) {
      knobHeld = 1;
      break;
    }
  if (commitPending && event && event->GetType() == CKQEVT_TIMER_DAY && !knobHeld) {
    commitPending = 0;
    PostSliderValues();
  }
  knobHeld = 0;
}

int ProductionScreen::HandleEvent(CKQEvent* event) {
  int result = kNotHandled;
  auto offer = [&](auto& element) {
    if (result == kNotHandled) result = element.HandleEvent(event);
  };
  // PENDING(convoy centre): the convoy dialog sees the event first.
  if (automationWindow) {
    result = automationWindow->HandleEvent(event);
    if (result == kCloseMe) {
      automationWindow.reset();
      result = kConsumed;
    }
  }
  offer(*stockpileList);

  EnablePlates();
  for (int32_t i : {kDivisionsPlate, kNavalPlate, kAirPlate, kBrigadesPlate}) offer(*createPlates[i]);
  offer(*convoyButton);
  // PENDING(convoy centre): convoyButton opens the create-convoy dialog.
  // A button not offered this pass keeps the click flag of an earlier one.
  automationButton->clicked = false;
  offer(*automationButton);
  if (automationButton->clicked) automationWindow = std::make_unique<AutomationWindow>(owner, this);
  // PENDING(installation pane): the installation plates' rules.
  for (int32_t i = 4; i < 12; ++i) offer(*createPlates[i]);
  // PENDING(unit production pane), PENDING(installation pane): a plate's click opens its
  // pane; until then the queue stays up.

  if (queueShown) {
    bool stale = owner && CountUnfinished(*owner) != static_cast<int32_t>(queueList->GetCount());
    for (ListNode<Widget*>* n = queueList->GetHead(); n && !stale; n = n->next)
      if (auto* entry = dynamic_cast<ProductionQueueEntry*>(n->value); entry && !entry->GetDevelopment())
        stale = true;
    if (stale) RebuildQueueList();
    offer(*startButton);
    offer(*closeButton);
    offer(*queueList);
  }

  // PENDING(trade list): the trade-agreement refresh.
  RefreshStockpileList();
  offer(*tradeList);
  offer(*convoyList);
  RefreshConvoyList();
  if (ProductionRuleOn()) HandleSliders(event, result);
  if (result == kNotHandled) result = PlayerPanel::HandleEvent(event);
  return result;
}

// ---- Needs and effects

float ProductionScreen::GetSliderNeed(int32_t index, bool* shortage) const {
  bool isShort = false;
  float need = 0.0f;
  if (const Country* c = owner; c && index >= 0 && index < kShareSliders) {
    const float ic = static_cast<float>(c->GetIC());
    const float share = sliders[index]->value * 0.001f;
    const float allocated = ic * sliders[index]->value * 0.001f;
    switch (index) {
      case kConsumerGoods: {
        const float g = c->GetNeededConsumerGoodsShare();
        need = ic * g;
        isShort = share < g;
        break;
      }
      case kProduction:
        need = UnfinishedDevelopmentsCost(*c);
        isShort = c->GetProductionICInUse() > allocated;
        break;
      case kSupplies: {
        const float s = std::max(0.0f, c->supplies_need - c->res_trade_in[5]) /
                        std::max(1.0f, c->GetSuppliesProduction(1.0f));
        need = ic * s;
        isShort = share < s;
        break;
      }
      case kReinforcement:
        need = c->GetReinforcementNeed();
        isShort = need > allocated;
        break;
      default:
        need = c->GetUpgradeNeed();
        isShort = need > allocated;
        break;
    }
  }
  if (shortage) *shortage = isShort;
  return need;
}

std::string ProductionScreen::GetSliderEffectText(int32_t index) const {
  const Country* c = owner;
  if (!c || index < 0 || index >= kShareSliders) return {};
  const float s = sliders[index]->value * 0.001f;
  const float ic = static_cast<float>(c->GetIC());
  const char* format = GetText(kSliderTexts[index].effect);
  switch (index) {
    case kConsumerGoods: {
      const float made = c->GetMoneyProduction(s);
      const float upkeep = c->GetDailyUpkeepSum();
      const float trade = c->res_trade_in[4] - c->res_trade_out[4];
      return FormatCheckedArgs(format, {static_cast<double>(made - upkeep + trade), static_cast<double>(made),
                                        static_cast<double>(-upkeep), static_cast<double>(trade),
                                        static_cast<double>(c->GetDissentChange(s))});
    }
    case kProduction:
      return FormatCheckedArgs(format, {Coverage(ic * s, UnfinishedDevelopmentsCost(*c))});
    case kSupplies: {
      const float expense = c->res_trade_out[5], income = c->res_trade_in[5];
      return FormatCheckedArgs(format, {static_cast<double>(c->GetSuppliesProduction(s)),
                                        static_cast<double>(c->supplies_need - expense),
                                        static_cast<double>(income), static_cast<double>(expense)});
    }
    case kReinforcement:
      return FormatCheckedArgs(format, {Coverage(ic * s, c->GetReinforcementNeed()),
                                        static_cast<double>(c->GetReinforcementDemand())});
    default: {
      int32_t divisions = 0, brigades = 0;
      c->GetUpgradeCounts(divisions, brigades);
      return FormatCheckedArgs(format, {Coverage(ic * s, c->GetUpgradeNeed()), static_cast<int>(divisions),
                                        static_cast<int>(brigades)});
    }
  }
}

// ---- Drawing

std::string ProductionScreen::FormatStock(float stock, float balance, bool manpower) {
  return FormatCheckedArgs(manpower ? "%.0f (%+.2f)" : "%.0f (%+.1f)",
                           {static_cast<double>(stock), static_cast<double>(balance)});
}

std::string ProductionScreen::FormatShips(float pool) {
  // Whole ships: a pool beyond the integers is shown at the integers' end.
  const float whole = std::clamp(pool, -2147483520.0f, 2147483520.0f);
  return FormatChecked("%d", static_cast<long>(static_cast<int32_t>(whole)));
}

void ProductionScreen::DrawSliders(uint32_t arg) {
  Font* font = GetFont(kPlainFont);
  Font* large = GetFont(kLargeFont);
  CImage* target = Display::backBuffer;
  const uint16_t amber = RgbTo16(255, 189, 0), white = RgbTo16(255, 255, 255), red = RgbTo16(196, 22, 28);
  const float ic = owner ? static_cast<float>(owner->GetIC()) : 0.0f;
  for (int32_t i = 0; i < kShareSliders; ++i) {
    const int32_t y = kFirstSliderY + kSliderSpacing * i;
    Slider& s = *sliders[i];
    s.SetPosition(kSliderX, y);
    s.Draw(arg);
    if (!target) continue;
    if (font) font->DrawText(GetText(kSliderTexts[i].label), kSliderX, y - 25, target, amber);
    bool isShort = false;
    const float need = GetSliderNeed(i, &isShort);
    const std::string allocated = FormatChecked("%.2f", static_cast<double>(ic * s.value * 0.001f));
    if (large) large->DrawTextRight(allocated.c_str(), 952, y - 14, target, isShort ? red : white);
    if (font)
      font->DrawText(FormatChecked(GetText("PROD_NEED"), static_cast<double>(need)).c_str(), kSliderX, y - 14,
                     target, white);
  }
}

void ProductionScreen::DrawResourceColumn() {
  Font* font = GetFont(kPlainFont);
  Font* bold = GetFont(kBoldFont);
  CImage* target = Display::backBuffer;
  const Country* c = owner;
  if (!c || !target) return;
  const uint16_t amber = RgbTo16(255, 189, 0), white = RgbTo16(255, 255, 255), black = RgbTo16(0, 0, 0);
  for (const ResourceRow& row : kResourceRows) {
    resourceIcons[row.icon]->MoveToAndDraw(632, row.y);
    if (!font) continue;
    font->DrawText(GetText(row.label), 672, row.y, target, amber);
    const std::string value =
        row.kind < 0 ? FormatStock(c->manpower, c->GetDailyManpowerGain(), true)
                     : FormatStock(c->GetStockpile(row.kind), c->GetResourceBalance(row.kind), false);
    font->DrawText(value.c_str(), 672, row.valueY, target, white);
  }
  resourceIcons[kIcIcon]->MoveToAndDraw(808, 108);
  if (font) {
    font->DrawText(GetText("RESOURCE_IC"), 848, 108, target, amber);
    font->DrawText(
        FormatCheckedArgs("%d/%d/%d", {static_cast<int>(c->GetFreeIC()), static_cast<int>(c->GetIC()),
                                       static_cast<int>(c->gross_ic)})
            .c_str(),
        848, 120, target, white);
  }
  automationButton->SetPosition(624, 351);
  automationButton->Draw(0);
  // PENDING(trade list): the trade-agreement headers.
  tradeList->SetPosition(624, 400);
  tradeList->Draw(0);
  convoyButton->SetPosition(624, 507);
  convoyButton->Draw(0);
  if (font) font->DrawText(GetText("PRODIW_CONVOY"), 628, 509, target, black);
  if (bold) {
    bold->DrawText(FormatShips(c->transports).c_str(), 712, 509, target, black);
    bold->DrawText(FormatShips(c->escorts).c_str(), 768, 509, target, black);
  }
  convoyList->SetPosition(624, 536);
  convoyList->Draw(0);
  if (font) font->DrawText(GetText("PRODIW_SUDEP"), 800, 512, target, white);
  stockpileList->SetPosition(800, 536);
  stockpileList->Draw(0);
}

int ProductionScreen::Draw(uint32_t arg) {
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0);
  background->MoveToAndDraw(56, 96);
  for (size_t i = 0; i < std::size(createPlates); ++i) {
    const PlateLayout& p = kPlates[i];
    createPlates[i]->SetPosition(p.x, p.y);
    createPlates[i]->Draw(arg);
  }
  armyIcon->MoveToAndDraw(80, 120);
  airIcon->MoveToAndDraw(252, 120);
  navyIcon->MoveToAndDraw(428, 120);
  brigadeIcon->MoveToAndDraw(80, 164);
  airBaseIcon->MoveToAndDraw(252, 164);
  navalBaseIcon->MoveToAndDraw(428, 164);
  if (font && target)
    for (const PlateLayout& p : kPlates) {
      if (p.centred)
        font->DrawTextCentered(GetText(p.label), p.labelX, p.labelY, target, black);
      else
        font->DrawText(GetText(p.label), p.labelX, p.labelY, target, black);
    }
  // PENDING(unit production pane), PENDING(installation pane): the other two panes.
  if (queueShown) {
    queueList->SetPosition(72, 248);
    queueList->Draw(arg);
  }
  DrawSliders(arg);
  DrawResourceColumn();
  if (!ProductionRuleOn()) overlay->MoveToAndDraw(56, 96);
  // PENDING(convoy centre): the convoy dialog at (616, 96).
  if (automationWindow) {
    automationWindow->SetPosition(616, 96);
    automationWindow->Draw(arg);
  }
  return 0;
}

// ---- Tooltips

int32_t ProductionScreen::SliderUnder(int32_t px, int32_t py) const {
  for (int32_t i = 0; i < kShareSliders; ++i)
    if (sliders[i]->HitTestParts(px, py)) return i;
  return -1;
}

const char* ProductionScreen::GetTooltip(int32_t px, int32_t py) {
  if (automationWindow && automationWindow->HitTestBox(px, py)) return automationWindow->GetTooltip(px, py);
  const Country* c = owner;
  if (convoyButton->HitTest(px, py)) {
    tooltip.clear();
    if (c && c->free.transports != 0.0f)
      tooltip += FormatCheckedArgs(
          "%s %s\n", {GetText("CIW_TRANSPORTS"),
                      FormatChecked(GetText("RES_OFFMAP"), static_cast<double>(c->free.transports)).c_str()});
    if (c && c->free.escorts != 0.0f)
      tooltip += FormatCheckedArgs(
          "%s %s\n", {GetText("CIW_ESCORTS"),
                      FormatChecked(GetText("RES_OFFMAP"), static_cast<double>(c->free.escorts)).c_str()});
    return tooltip.c_str();
  }
  if (!ProductionRuleOn()) {
    if (convoyList->HitTest(px, py)) return convoyList->GetTooltip(px, py);
    return GetText("RULES_PRO_DISABLED_IRO");
  }
  if (tradeList->HitTest(px, py)) return tradeList->GetTooltip(px, py);
  if (convoyList->HitTest(px, py)) return convoyList->GetTooltip(px, py);
  if (queueShown && queueList->HitTest(px, py)) return queueList->GetTooltip(px, py);
  if (const int32_t i = SliderUnder(px, py); i >= 0) {
    tooltip = GetSliderEffectText(i);
    return tooltip.c_str();
  }
  if (c)
    for (const ResourceRow& row : kResourceRows)
      if (resourceIcons[row.icon]->HitTest(px, py)) {
        tooltip = static_cast<const PlayerCountry*>(owner)->FormatResourceTooltip(row.tooltipKind);
        return tooltip.c_str();
      }
  if (c && resourceIcons[kIcIcon]->HitTest(px, py)) {
    tooltip = owner->FormatResourceTooltip(kIcTooltipKind);
    return tooltip.c_str();
  }
  return nullptr;
}

const char* ProductionScreen::GetTooltipDetail(int32_t px, int32_t py) {
  if (!ProductionRuleOn()) {
    if (convoyList->HitTest(px, py)) return convoyList->GetTooltipDetail(px, py);
    if (convoyButton->HitTest(px, py)) return nullptr;
    return GetText("RULES_PRO_DISABLED_DRO");
  }
  if (automationWindow && automationWindow->HitTestBox(px, py))
    return automationWindow->GetTooltipDetail(px, py);
  if (queueShown && queueList->HitTest(px, py)) return queueList->GetTooltipDetail(px, py);
  for (int32_t i = 0; i < kShareSliders; ++i)
    if (sliders[i]->HitTest(px, py)) return GetText(kSliderTexts[i].tooltip);
  if (convoyList->HitTest(px, py)) return convoyList->GetTooltipDetail(px, py);
  return nullptr;
}
