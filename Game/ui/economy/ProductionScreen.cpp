#include "ui/economy/ProductionScreen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/Slider.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "rules/CostTables.h"
#include "rules/Convoy.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "rules/Treaty.h"
#include "rules/UnitNames.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/AutomationWindow.h"
#include "ui/economy/ConvoyWindows.h"
#include "ui/economy/ProductionListItems.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/economy/ResourceLineItem.h"
#include "ui/economy/WarningColour.h"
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

// The installation plates in the order they see events, with the kind each opens.
struct InstallationPlate {
  int32_t plate;
  int32_t kind;
};
constexpr InstallationPlate kInstallationPlates[8] = {{5, 3}, {4, 5}, {6, 7},   {7, 10},
                                                      {8, 11}, {9, 12}, {11, 14}, {10, 15}};
constexpr int32_t kReactorKind = 11;
constexpr int32_t kTransportsPlate = 10, kEscortsPlate = 11;
enum Lamp { kGreenLamp, kYellowLamp, kRedLamp };

int32_t DaysOf(const GameDate& duration) { return (duration.year * 12 + duration.month) * 30 + duration.day; }

GameDate DurationOfDays(int32_t days) {
  GameDate d;
  d.AddDays(std::max(0, days));
  return d;
}

// A combat value row of the unit pane: its label, the model's field, its format ('p' a
// percentage, '1' one decimal, else whole) and how brigades add to it ('i' whole sums, 'f'
// fractional sums, 'n' not at all).
struct ValueRow {
  const char* label;
  float DivisionModel::*field;
  char format;
  char sum;
};
constexpr ValueRow kLandValues[] = {
    {"BINFO_ORG", &DivisionModel::defaultorganisation, 'p', 'i'},
    {"BINFO_MOR", &DivisionModel::morale, 'p', 'i'},
    {"BINFO_SO", &DivisionModel::softness, 'p', 'i'},
    {"BINFO_HA", &DivisionModel::hardattack, 'f', 'i'},
    {"BINFO_SA", &DivisionModel::softattack, 'f', 'i'},
    {"BINFO_AA", &DivisionModel::airattack, 'f', 'i'},
    {"BINFO_DD", &DivisionModel::defensiveness, 'f', 'i'},
    {"BINFO_TD", &DivisionModel::toughness, 'f', 'i'},
    {"BINFO_AD", &DivisionModel::airdefence, 'f', 'i'},
    {"BINFO_SP", &DivisionModel::suppression, 'f', 'i'},
    {"BINFO_MS", &DivisionModel::maxspeed, 'f', 'i'},
    {"BINFO_SU", &DivisionModel::supplyconsumption, '1', 'f'},
    {"BINFO_FU", &DivisionModel::fuelconsumption, '1', 'f'}};
constexpr ValueRow kNavalValues[] = {
    {"BINFO_ORG", &DivisionModel::defaultorganisation, 'p', 'i'},
    {"BINFO_MOR", &DivisionModel::morale, 'p', 'i'},
    {"BINFO_SEA", &DivisionModel::seaattack, 'f', 'i'},
    {"BINFO_AA", &DivisionModel::airattack, 'f', 'i'},
    {"BINFO_SHOR", &DivisionModel::shorebombardment, 'f', 'i'},
    {"BINFO_SD", &DivisionModel::seadefence, 'f', 'i'},
    {"BINFO_AD", &DivisionModel::airdefence, 'f', 'i'},
    {"BINFO_MS", &DivisionModel::maxspeed, 'f', 'i'},
    {"BINFO_SU", &DivisionModel::supplyconsumption, '1', 'f'},
    {"BINFO_FU", &DivisionModel::fuelconsumption, '1', 'f'},
    {"BINFO_RANGE", &DivisionModel::range, 'f', 'i'},
    {"BINFO_SDC", &DivisionModel::surfacedetectioncapability, 'f', 'i'},
    {"BINFO_ADC", &DivisionModel::airdetectioncapability, 'f', 'i'},
    {"BINFO_SUC", &DivisionModel::subdetectioncapability, 'f', 'i'},
    {"BINFO_SUA", &DivisionModel::subattack, 'f', 'i'},
    {"BINFO_VIS", &DivisionModel::visibility, 'f', 'n'},
    {"BINFO_FD", &DivisionModel::distance, 'f', 'f'}};
constexpr ValueRow kAirValues[] = {
    {"BINFO_ORG", &DivisionModel::defaultorganisation, 'p', 'n'},
    {"BINFO_MOR", &DivisionModel::morale, 'p', 'n'},
    {"BINFO_STR", &DivisionModel::strategicattack, 'f', 'n'},
    {"BINFO_SA", &DivisionModel::softattack, 'f', 'n'},
    {"BINFO_HA", &DivisionModel::hardattack, 'f', 'n'},
    {"BINFO_NAV", &DivisionModel::navalattack, 'f', 'n'},
    {"BINFO_AA", &DivisionModel::airattack, 'f', 'n'},
    {"BINFO_SUD", &DivisionModel::surfacedefence, 'f', 'n'},
    {"BINFO_AD", &DivisionModel::airdefence, 'f', 'n'},
    {"BINFO_MS", &DivisionModel::maxspeed, 'f', 'n'},
    {"BINFO_SU", &DivisionModel::supplyconsumption, '1', 'n'},
    {"BINFO_FU", &DivisionModel::fuelconsumption, '1', 'n'},
    {"BINFO_RANGE", &DivisionModel::range, 'f', 'n'},
    {"BINFO_SDC", &DivisionModel::surfacedetectioncapability, 'f', 'n'},
    {"BINFO_ADC", &DivisionModel::airdetectioncapability, 'f', 'n'}};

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

ProductionScreen::ProductionScreen(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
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
  // Placed by the unit and installation panes.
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
  unitBackground = InterfacePicture("bg_unitproduction.bmp");
  illustration = InterfacePicture("ill_div_noimage.bmp");
  installationBackground = InterfacePicture("bg_unitproduction2.bmp");
  installationPicture = std::make_unique<Drawable>();
  unitPreviewBackground = InterfacePicture("bg_unitpreview.bmp");
  countPlus = PlateButton("button area\\btn_plus.bmp");
  countMinus = PlateButton("button area\\btn_minus.bmp");
  runsPlus = PlateButton("button area\\btn_plus.bmp");
  runsMinus = PlateButton("button area\\btn_minus.bmp");
  brigadePicture = InterfacePicture("auxiliary.bmp", kProductionBrigadeTypes, "auxiliary_palette.bmp");
  for (int32_t row = 0; row < kProductionBrigadeTypes; ++row) {
    rowIcons[row] = InterfacePicture("auxiliary.bmp", kProductionBrigadeTypes, "auxiliary_palette.bmp");
    rowTicks[row] = PlateButton("btn_kryssruta_small.bmp");
    // A tick stays until clicked again.
    rowTicks[row]->momentary = false;
    rowIcons[row]->SetPosition(-1000, -1000);
    rowTicks[row]->SetPosition(-1000, -1000);
  }
  lamps[kGreenLamp] = InterfacePicture("prodstatus_small_green.bmp");
  lamps[kYellowLamp] = InterfacePicture("prodstatus_small_yellow.bmp");
  lamps[kRedLamp] = InterfacePicture("prodstatus_small_red.bmp");
  // The chosen model stays chosen while the pane's other controls are clicked.
  modelList->clearCurrentOnRelease = false;
  for (Button* b : {countPlus.get(), countMinus.get(), runsPlus.get(), runsMinus.get()}) b->SetPosition(-1000, -1000);
  for (int32_t i = 0; i < kShareSliders; ++i)
    sliders[i]->SetPosition(kSliderX, kFirstSliderY + kSliderSpacing * i);
}

ProductionScreen::~ProductionScreen() = default;

bool ProductionScreen::ProductionRuleOn() const { return GameRules.production != 0; }

// ---- Showing and leaving

void ProductionScreen::Update() {
  const Country* country = CountryOf(owner);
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
  convoyDialog.reset();
  automationWindow.reset();
}

void ProductionScreen::PostSliderValues() {
  if (!owner) return;
  const auto share = [&](int32_t i) { return std::bit_cast<uint32_t>(sliders[i]->value * 0.001f); };
  owner->GetCountry()->PostInvestmentChangeRequest(share(kConsumerGoods), share(kSupplies), share(kProduction),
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
    for (ListNode<Development*>* n = owner->GetCountry()->developments.GetHead(); n; n = n->next)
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
    for (ListNode<RegisteredObject*>* n = owner->GetCountry()->convoys.GetHead(); n; n = n->next)
      if (const auto* convoy = n->deleted ? nullptr : dynamic_cast<const Convoy*>(n->value))
        convoyList->AddTail(new ConvoyLineItem(*convoy));
  convoyList->ScrollToTop();
}

void ProductionScreen::RefreshConvoyList() {
  if (!owner) return;
  uint32_t convoys = 0;
  for (ListNode<RegisteredObject*>* n = owner->GetCountry()->convoys.GetHead(); n; n = n->next)
    convoys += !n->deleted && dynamic_cast<const Convoy*>(n->value) ? 1 : 0;
  if (convoys != convoyList->GetCount()) RebuildConvoyList();
}

int32_t ProductionScreen::CountStockpileCells() const {
  if (!owner) return 1;
  int32_t count = 1;
  const auto counted = [&](int32_t) { ++count; };
  ForEachStockpile(*owner->GetCountry(), counted);
  const uint32_t self = owner->GetCountry()->GetIndex();
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (const Country* c = CountryTable[i]; c && c != CountryOf(owner) && c->GetMasterIndex() == self && self != 0)
      ForEachStockpile(*c, counted);
  return count;
}

void ProductionScreen::RebuildStockpileList() {
  const double fraction = stockpileList->GetScrollFraction();
  stockpileList->DeleteItems();
  if (owner) {
    // The supply capital always heads the list; its cell copes with a country that has none.
    stockpileList->AddTail(new StockpileCell(static_cast<int32_t>(owner->GetCountry()->GetSupplyCapital())));
    const auto add = [&](int32_t province) { stockpileList->AddTail(new StockpileCell(province)); };
    ForEachStockpile(*owner->GetCountry(), add);
    const uint32_t self = owner->GetCountry()->GetIndex();
    for (int32_t i = 0; i < kCountryCount; ++i)
      if (const Country* c = CountryTable[i]; c && c != CountryOf(owner) && c->GetMasterIndex() == self && self != 0)
        ForEachStockpile(*c, add);
  }
  stockpileList->ScrollToTop();
  stockpileList->ScrollToFraction(fraction);
}

void ProductionScreen::RefreshStockpileList() {
  if (CountStockpileCells() != static_cast<int32_t>(stockpileList->GetCount())) RebuildStockpileList();
}

void ProductionScreen::RebuildTradeList() {
  const double fraction = tradeList->GetScrollFraction();
  tradeList->DeleteItems();
  if (const List<Treaty*>* treaties = GetTreatyList(); treaties && owner)
    for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->IsTradeAgreementOf(owner->GetCountry()->GetIndex()))
        tradeList->AddTail(new ResourceLineItem(*n->value));
  tradeList->ScrollToTop();
  tradeList->ScrollToFraction(fraction);
}

int32_t ProductionScreen::CountListedAgreements() const {
  int32_t listed = 0;
  if (const List<Treaty*>* treaties = GetTreatyList(); treaties && owner)
    for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next)
      listed += !n->deleted && n->value && n->value->IsTradeAgreementOf(owner->GetCountry()->GetIndex()) ? 1 : 0;
  return listed;
}

void ProductionScreen::RefreshTradeList() {
  bool stale = CountListedAgreements() != static_cast<int32_t>(tradeList->GetCount());
  for (ListNode<Widget*>* n = tradeList->GetHead(); n && !stale; n = n->next)
    if (auto* row = dynamic_cast<ResourceLineItem*>(n->value); row && !row->GetTreaty()) stale = true;
  if (stale) RebuildTradeList();
}

void ProductionScreen::OpenConvoyDialog(Convoy* convoy) {
  if (!convoyDialog) convoyDialog = std::make_unique<CreateConvoyDialog>();
  if (convoy) convoyDialog->SetConvoy(*convoy);
}

bool ProductionScreen::HandleRightClick(int32_t px, int32_t py) {
  if (!owner || !tradeList->HitTest(px, py)) return false;
  int32_t cy = tradeList->y;
  for (ListNode<Widget*>* n = tradeList->firstVisible; n && cy < tradeList->y + tradeList->height; n = n->next) {
    Widget* item = n->value;
    item->SetPosition(tradeList->x, tradeList->itemYOffset + cy);
    cy += item->GetHeight();
    auto* row = dynamic_cast<ResourceLineItem*>(item);
    if (!row || !row->HitTest(px, py)) continue;
    const Treaty* treaty = row->GetTreaty();
    if (!treaty) return false;
    owner->OpenTradeAgreementMenu(*treaty);
    return true;
  }
  return false;
}

// ---- Events

void ProductionScreen::EnablePlates() {
  for (int32_t i : {kDivisionsPlate, kAirPlate, kNavalPlate, kBrigadesPlate}) createPlates[i]->Enable();
  automationButton->Enable();
  const Country* country = CountryOf(owner);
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
  // A button not offered this pass keeps the flags of an earlier one: cleared first.
  auto offerButton = [&](Button& button) {
    button.clicked = button.firing = false;
    offer(button);
    return button.clicked;
  };
  if (convoyDialog) {
    result = convoyDialog->HandleEvent(event);
    if (result == kCloseMe) {
      convoyDialog.reset();
      result = kConsumed;
    }
  }
  if (automationWindow && result == kNotHandled) {
    result = automationWindow->HandleEvent(event);
    if (result == kCloseMe) {
      automationWindow.reset();
      result = kConsumed;
    }
  }
  offer(*stockpileList);

  EnablePlates();
  bool unitPlateClicked[4] = {};
  for (int32_t i : {kDivisionsPlate, kNavalPlate, kAirPlate, kBrigadesPlate})
    unitPlateClicked[i] = offerButton(*createPlates[i]);
  if (offerButton(*convoyButton)) OpenConvoyDialog(nullptr);
  if (offerButton(*automationButton)) automationWindow = std::make_unique<AutomationWindow>(owner, this);
  EnableInstallationPlates();
  int32_t installationClicked = -1;
  for (const InstallationPlate& p : kInstallationPlates)
    if (offerButton(*createPlates[p.plate])) installationClicked = p.kind;

  for (int32_t i : {kDivisionsPlate, kAirPlate, kNavalPlate, kBrigadesPlate})
    if (unitPlateClicked[i]) {
      queueShown = 0;
      installationShown = 0;
      unitChoiceActive = 1;
      category = i;
      RebuildModelList();
    }
  if (installationClicked >= 0) SelectInstallation(installationClicked);

  if (queueShown) {
    bool stale = owner && CountUnfinished(*owner->GetCountry()) != static_cast<int32_t>(queueList->GetCount());
    for (ListNode<Widget*>* n = queueList->GetHead(); n && !stale; n = n->next)
      if (auto* entry = dynamic_cast<ProductionQueueEntry*>(n->value); entry && !entry->GetDevelopment())
        stale = true;
    if (stale) RebuildQueueList();
    // The panes' buttons stay off the queue, which lies under them.
    startButton->SetPosition(-1000, -1000);
    closeButton->SetPosition(-1000, -1000);
    offerButton(*startButton);
    offerButton(*closeButton);
    offer(*queueList);
  } else if (installationShown) {
    HandleInstallationPane(event, result);
  } else {
    HandleUnitPane(event, result);
  }

  RefreshTradeList();
  RefreshStockpileList();
  offer(*tradeList);
  offer(*convoyList);
  RefreshConvoyList();
  if (ProductionRuleOn()) HandleSliders(event, result);
  if (result == kNotHandled) result = PlayerPanel::HandleEvent(event);
  return result;
}

// ---- The installation plates and pane

void ProductionScreen::EnableInstallationPlates() {
  const Country* country = CountryOf(owner);
  for (const InstallationPlate& p : kInstallationPlates) {
    const InstallationKind kind = GetInstallationKind(p.kind);
    bool allowed = true;
    if (kind.building > 0) allowed = country && country->CanBuildBuilding(kind.building, 0);
    if (p.plate == kEscortsPlate) allowed = country && country->CanBuildEscorts();
    if (!ProductionRuleOn()) allowed = false;
    if (allowed)
      createPlates[p.plate]->Enable();
    else
      createPlates[p.plate]->Disable();
  }
}

void ProductionScreen::SelectInstallation(int32_t kind) {
  installationKind = kind;
  installationShown = 1;
  count = runs = 1;
  queueShown = 0;
  reactorsInQueue = 0;
  installationPicture->ReplaceImage(
      (std::string("gfx\\interface\\") + GetInstallationKind(kind).picture).c_str());
}

void ProductionScreen::HandleCounters(CKQEvent* event, int& result, bool reactor) {
  const bool shift = TheInputState.shiftDown;
  const int32_t freeAllowance =
      owner ? owner->GetCountry()->GetNuclearReactorAllowance() - reactorsInQueue - owner->GetCountry()->GetNuclearReactorLevel() : 0;
  auto counter = [&](Button& plus, Button& minus, int32_t& value) {
    plus.Enable();
    minus.Enable();
    if (!CounterMinusEnabled(value)) minus.Disable();
    if (!CounterPlusEnabled(value) || (reactor && !ReactorPlusEnabled(count, runs, freeAllowance))) plus.Disable();
    for (Button* b : {&plus, &minus}) {
      b->firing = false;
      if (result == kNotHandled) result = b->HandleEvent(event);
      if (b->firing) value = StepCounter(value, b == &plus, shift);
    }
  };
  counter(*countPlus, *countMinus, count);
  counter(*runsPlus, *runsMinus, runs);
}

void ProductionScreen::HandleInstallationPane(CKQEvent* event, int& result) {
  startButton->SetPosition(440, 464);
  closeButton->SetPosition(80, 464);
  countPlus->SetPosition(408, 392);
  countMinus->SetPosition(328, 392);
  runsPlus->SetPosition(408, 412);
  runsMinus->SetPosition(328, 412);
  if (owner) reactorsInQueue = CountReactorsInQueue(*owner->GetCountry());
  startButton->clicked = closeButton->clicked = false;
  if (result == kNotHandled) result = startButton->HandleEvent(event);
  if (result == kNotHandled) result = closeButton->HandleEvent(event);
  if (closeButton->clicked || startButton->clicked) {
    unitChoiceActive = 0;
    queueShown = 1;
    installationShown = 0;
    if (startButton->clicked) OrderInstallations();
  }
  if (result == kNotHandled) HandleCounters(event, result, installationKind == kReactorKind);
}

void ProductionScreen::RefreshInstallationCosts() {
  const InstallationKind kind = GetInstallationKind(installationKind);
  int32_t days = 0;
  if (owner && (kind.convoy >= 0 || kind.building > 0)) {
    const OrderTerms terms = kind.convoy >= 0 ? ConvoyOrderTerms(*owner->GetCountry(), kind.convoy, count)
                                              : BuildingOrderTerms(*owner->GetCountry(), kind.building, count);
    days = terms.days;
    cost = terms.cost;
    manpower = terms.manpower;
  } else if (kind.convoy >= 0) {
    cost = GetConvoyCost(kind.convoy);
    manpower = GetConvoyManpower(kind.convoy);
  } else if (kind.building > 0) {
    manpower = GetBuildingManpower(kind.building);
    cost = GetBuildingCost(kind.building);
  }
  buildTime = DurationOfDays(days);
  if (owner) reactorsInQueue = CountReactorsInQueue(*owner->GetCountry());
}

void ProductionScreen::OrderInstallations() {
  if (!owner) return;
  const InstallationKind kind = GetInstallationKind(installationKind);
  for (int32_t run = 0; run < runs; ++run) {
    OrderRequest order(NewTypedId());
    order.size = static_cast<uint8_t>(std::clamp(count, 1, 255));
    if (kind.building > 0) {
      const OrderTerms terms = BuildingOrderTerms(*owner->GetCountry(), kind.building, order.size);
      order.type = static_cast<int8_t>(kind.building);
      order.province = 0;
      order.days = terms.days;
      order.cost = terms.cost;
      order.manpower = terms.manpower;
      owner->GetCountry()->PostStartBuildingDevelopment(order);
    } else if (kind.convoy >= 0) {
      const OrderTerms terms = ConvoyOrderTerms(*owner->GetCountry(), kind.convoy, order.size);
      order.type = static_cast<int8_t>(kind.convoy);
      order.days = terms.days;
      order.cost = terms.cost;
      order.manpower = terms.manpower;
      owner->GetCountry()->PostStartConvoyDevelopment(order);
    }
  }
}

// ---- The unit pane

void ProductionScreen::RebuildModelList() {
  modelList->DeleteItems();
  count = runs = 1;
  if (owner)
    for (const ModelChoice& c : ListModelChoices(*owner->GetCountry(), category))
      modelList->AddTail(new ProductionLineItem(c.type, c.model, c.brigade));
  modelList->ScrollToTop();
  modelList->ClearCurrentItem();
  if (ListNode<Widget*>* first = modelList->GetHead()) modelList->SetCurrentItem(first->value);
}

void ProductionScreen::RefreshUnitChoice() {
  auto* item = dynamic_cast<ProductionLineItem*>(modelList->currentItem);
  if (!item || !owner) return;
  const int32_t oldModel = model, oldDivisionType = divisionType, oldBrigadeType = brigadeType;
  model = item->model;
  count = ClampUnitCounter(count);
  runs = ClampUnitCounter(runs);
  const bool brigades = category == kBrigadeCategory;
  if (brigades)
    brigadeType = item->type;
  else
    divisionType = item->type;
  if (model != oldModel || divisionType != oldDivisionType || brigadeType != oldBrigadeType) {
    if (brigades && brigadeType > 15) {
      illustration->ReplaceImage("gfx\\interface\\auxiliarybig.bmp");
      illustration->SetFrameCount(kProductionBrigadeTypes);
      illustration->SetFrame(brigadeType);
    } else {
      illustration->ReplaceImage(
          owner->GetCountry()->GetIllustrationFile(brigades ? "bri" : "div", brigades ? brigadeType : divisionType, model).c_str());
      illustration->SetFrameCount(1);
      illustration->SetFrame(0);
    }
    // A new model starts without extras.
    std::fill(std::begin(rowChecked), std::end(rowChecked), uint8_t{0});
    std::fill(std::begin(brigadeSelected), std::end(brigadeSelected), uint8_t{0});
  }
  const OrderTerms terms = UnitPaneTerms();
  cost = terms.cost;
  manpower = terms.manpower;
  if (!brigades) {
    for (int32_t row = 0; row < kProductionBrigadeTypes; ++row) {
      rowIcons[row]->SetPosition(-1000, -1000);
      rowTicks[row]->SetPosition(-1000, -1000);
      rowType[row] = 0;
    }
    int32_t x = 80, row = 0;
    for (int32_t t = 1; t < kProductionBrigadeTypes && row < kProductionBrigadeTypes; ++t) {
      if (owner->GetCountry()->GetBestBrigadeModel(t) < 0 || !IsBrigadeAllowedForDivision(t, divisionType)) continue;
      rowType[row] = t;
      rowIcons[row]->SetFrame(t);
      rowIcons[row]->SetPosition(x, 435);
      rowTicks[row]->SetPosition(x, 455);
      x += 20;
      ++row;
    }
  }
  buildTime = DurationOfDays(terms.days);
}

OrderTerms ProductionScreen::UnitPaneTerms() const {
  if (category == kBrigadeCategory) return BrigadeOrderTerms(*owner->GetCountry(), brigadeType, model, count);
  return UnitOrderTerms(*owner->GetCountry(), divisionType, model, SelectedBrigadeTypes(brigadeSelected), count);
}

void ProductionScreen::HandleUnitPane(CKQEvent* event, int& result) {
  startButton->SetPosition(440, 624);
  closeButton->SetPosition(80, 624);
  countPlus->SetPosition(296, 488);
  countMinus->SetPosition(216, 488);
  runsPlus->SetPosition(296, 508);
  runsMinus->SetPosition(216, 508);
  modelList->SetPosition(80, 272);
  if (result == kNotHandled) result = modelList->HandleEvent(event);
  startButton->clicked = closeButton->clicked = false;
  if (result == kNotHandled) result = startButton->HandleEvent(event);
  if (result == kNotHandled) result = closeButton->HandleEvent(event);
  if (closeButton->clicked) {
    unitChoiceActive = 0;
    queueShown = 1;
  }
  if (category != kBrigadeCategory) {
    int32_t ticked = 0;
    for (const uint8_t checked : rowChecked) ticked += checked ? 1 : 0;
    const bool room = ticked < BrigadeTickLimit(divisionType);
    for (int32_t row = 0; row < kProductionBrigadeTypes; ++row) {
      if (rowType[row] <= 0 || (!room && !rowChecked[row])) continue;
      Button& tick = *rowTicks[row];
      if (rowChecked[row])
        tick.Press();
      else
        tick.Release();
      if (result == kNotHandled) result = tick.HandleEvent(event);
      if (tick.IsDown() != (rowChecked[row] != 0)) {
        rowChecked[row] = tick.IsDown() ? 1 : 0;
        brigadeSelected[rowType[row]] = rowChecked[row];
      }
    }
  }
  if (startButton->clicked) {
    queueShown = 1;
    unitChoiceActive = 0;
    RefreshUnitChoice();
    OrderUnits();
  }
  if (result == kNotHandled) HandleCounters(event, result, false);
}

void ProductionScreen::OrderUnits() {
  if (!owner) return;
  const OrderTerms terms = UnitPaneTerms();
  const auto province = static_cast<uint16_t>(owner->GetCountry()->GetCapital());
  for (int32_t run = 0; run < runs; ++run) {
    OrderRequest order(NewTypedId());
    order.province = province;
    order.size = static_cast<uint8_t>(std::clamp(count, 1, 255));
    order.days = terms.days;
    order.cost = terms.cost;
    order.manpower = terms.manpower;
    order.model = static_cast<int8_t>(model);
    if (category == kBrigadeCategory) {
      order.extra = static_cast<int8_t>(brigadeType);
      order.SetName(owner->GetCountry()->GetBrigadeModelName(brigadeType, model));
      owner->GetCountry()->PostStartBrigadeDevelopment(order, static_cast<uint8_t>(model));
      continue;
    }
    const std::array<int32_t, 5> extras = SelectedBrigadeTypes(brigadeSelected);
    order.type = static_cast<int8_t>(divisionType);
    order.extra = static_cast<int8_t>(extras[0]);
    order.brigadeModel = static_cast<int8_t>(owner->GetCountry()->GetBestBrigadeModel(extras[0]));
    for (size_t i = 0; i < 4; ++i) {
      order.extras[i] = static_cast<int8_t>(extras[i + 1]);
      order.brigadeModels[i] = static_cast<int8_t>(owner->GetCountry()->GetBestBrigadeModel(extras[i + 1]));
    }
    // A series is named as its divisions come; a single one now.
    const char* name = count > 1 ? "" : MakeDivisionName(CountryOf(owner), divisionType);
    order.SetName(name ? name : "");
    owner->GetCountry()->PostStartDevelopment(order);
  }
}

// ---- Needs and effects

float ProductionScreen::GetSliderNeed(int32_t index, bool* shortage) const {
  bool isShort = false;
  float need = 0.0f;
  if (const Country* c = CountryOf(owner); c && index >= 0 && index < kShareSliders) {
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
  const Country* c = CountryOf(owner);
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

void ProductionScreen::DrawCounters(int32_t labelX, int32_t valueX, int32_t minusX, int32_t plusX, int32_t countY,
                                    int32_t runsY) {
  Font* font = GetFont(kPlainFont);
  Font* large = GetFont(kLargeFont);
  CImage* target = Display::backBuffer;
  const uint16_t white = RgbTo16(255, 255, 255);
  struct Row {
    const char* label;
    int32_t y;
    Button* plus;
    Button* minus;
    int32_t value;
  };
  for (const Row& row : {Row{"PRODIW_COUNT", countY, countPlus.get(), countMinus.get(), count},
                         Row{"PRODIW_RUNS", runsY, runsPlus.get(), runsMinus.get(), runs}}) {
    if (font && target) font->DrawText(FormatCheckedArgs(GetText(row.label), std::initializer_list<FormatArg>{}).c_str(), labelX, row.y, target, white);
    row.plus->SetPosition(plusX, row.y);
    row.plus->Draw(0);
    row.minus->SetPosition(minusX, row.y);
    row.minus->Draw(0);
    if (large && target)
      large->DrawTextRight(FormatChecked("%d", static_cast<long>(row.value)).c_str(), valueX, row.y, target, white);
  }
}

void ProductionScreen::DrawLampAndCosts(int32_t lampX, int32_t lampY, int32_t textX, int32_t textY) {
  const Country* c = CountryOf(owner);
  if (!c) return;
  const float men = static_cast<float>(count) * static_cast<float>(runs) * manpower;
  Lamp lamp = kGreenLamp;
  if (c->manpower < men)
    lamp = kRedLamp;
  else if (static_cast<float>(c->GetIC()) * sliders[kProduction]->value * 0.001f <
           c->GetProductionICInUse() + static_cast<float>(runs) * cost)
    lamp = kYellowLamp;
  lamps[lamp]->MoveToAndDraw(lampX, lampY);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (!font || !target) return;
  // White like the panes' other texts: both panes are dark.
  const uint16_t white = RgbTo16(255, 255, 255);
  font->DrawText(FormatChecked(GetText("PRODIW_DATE"), static_cast<long>(DaysOf(buildTime))).c_str(), textX, textY,
                 target, white);
  font->DrawText(FormatChecked(GetText("PRODIW_ICCOST"), static_cast<double>(static_cast<float>(runs) * cost)).c_str(),
                 textX, textY + 14, target, white);
  font->DrawText(FormatChecked(GetText("PRODIW_MPCOST"), static_cast<double>(men)).c_str(), textX, textY + 28, target,
                 white);
}

void ProductionScreen::DrawInstallationPane(uint32_t arg) {
  RefreshInstallationCosts();
  installationBackground->MoveToAndDraw(64, 240);
  installationPicture->MoveToAndDraw(224, 256);
  startButton->SetPosition(440, 464);
  startButton->Draw(arg);
  closeButton->SetPosition(80, 464);
  closeButton->Draw(arg);
  DrawCounters(200, 392, 328, 408, 392, 412);
  DrawLampAndCosts(202, 450, 212, 454);
}

void ProductionScreen::DrawCombatValues() {
  const Country* c = CountryOf(owner);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (!c || !font || !target) return;
  const bool brigades = category == kBrigadeCategory;
  const DivisionModel* record =
      brigades ? c->GetBrigadeModelRecord(brigadeType, model) : c->GetUnitModel(divisionType, model);
  if (!record) return;
  const ValueRow* rows = kLandValues;
  size_t n = std::size(kLandValues);
  int32_t spacing = 14;
  if (record->IsNaval()) {
    rows = kNavalValues;
    n = std::size(kNavalValues);
    spacing = 13;
  } else if (record->IsAir()) {
    rows = kAirValues;
    n = std::size(kAirValues);
  }
  const uint16_t white = RgbTo16(255, 255, 255);
  for (size_t i = 0; i < n; ++i) {
    const ValueRow& row = rows[i];
    float value = record->*row.field;
    if (!brigades && row.sum != 'n')
      for (int32_t t = 0; t < kProductionBrigadeTypes; ++t) {
        if (!brigadeSelected[t]) continue;
        const DivisionModel* extra = c->GetBrigadeModelRecord(t, c->GetBestBrigadeModel(t));
        if (!extra) continue;
        value += extra->*row.field;
        if (row.sum == 'i') value = std::trunc(value);
      }
    const char* format = row.format == 'p' ? "%.f\\%%" : row.format == '1' ? "%.1f" : "%.f";
    const int32_t y = 384 + spacing * static_cast<int32_t>(i);
    font->DrawTextRight(GetText(row.label), 504, y, target, white);
    font->DrawText(FormatChecked(format, static_cast<double>(value)).c_str(), 512, y, target, white);
  }
}

void ProductionScreen::DrawUnitPane(uint32_t arg) {
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t white = RgbTo16(255, 255, 255), amber = RgbTo16(255, 189, 0);
  unitBackground->MoveToAndDraw(64, 224);
  modelList->SetPosition(80, 272);
  modelList->Draw(arg);
  illustration->MoveToAndDraw(360, 272);
  startButton->SetPosition(440, 624);
  startButton->Draw(arg);
  closeButton->SetPosition(80, 624);
  closeButton->Draw(arg);
  DrawCounters(90, 280, 216, 296, 488, 508);
  DrawLampAndCosts(80, 544, 90, 548);
  const bool brigades = category == kBrigadeCategory;
  if (owner && font && target) {
    int32_t ordered = 0;
    for (const ListNode<Development*>* n = owner->GetCountry()->developments.GetHead(); n; n = n->next) {
      const Development* d = n->deleted ? nullptr : n->value;
      if (!d || d->model != model) continue;
      if (brigades ? d->IsBrigadeDevelopment() && d->type == brigadeType
                   : d->IsDivisionDevelopment() && d->type == divisionType)
        ordered += static_cast<int32_t>(d->size) - d->done;
    }
    font->DrawText(FormatChecked(GetText("ALREADY_UNDERDEV"), static_cast<long>(ordered)).c_str(), 90, 590, target,
                   white);
  }
  RefreshUnitChoice();
  if (!brigades && font && target && BrigadeSlotsShown(divisionType) > 0 && rowType[0] == 0) {
    const uint16_t lightBlue = RgbTo16(208, 232, 248);
    font->DrawText(GetText("EXTRA_DONT_HAVE1"), 82, 435, target, lightBlue);
    font->DrawText(GetText("EXTRA_DONT_HAVE2"), 82, 451, target, lightBlue);
  }
  preview = nullptr;
  if (brigades) {
    preview = brigadePicture.get();
    preview->SetFrame(brigadeType);
    preview->MoveToAndDraw(364, 384);
  } else if (owner && divisionType >= 0 && divisionType < kDivisionTypes && model >= 0 && model < 11) {
    if (Drawable* picture = owner->GetCountry()->model_pictures[divisionType][model]) {
      unitPreviewBackground->MoveToAndDraw(364, 384);
      picture->MoveToAndDraw(364, 384);
      preview = picture;
    }
  }
  if (!brigades) {
    for (int32_t row = 0; row < kProductionBrigadeTypes; ++row) {
      if (rowType[row] <= 0) continue;
      rowIcons[row]->Draw(arg);
      rowTicks[row]->Draw(arg);
    }
    if (const int32_t slots = BrigadeSlotsShown(divisionType); slots > 0 && font && target) {
      const char* key = category == kAirCategory ? "EXTRA_AIR" : category == kNavalCategory ? "EXTRA_NAVAL" : "EXTRA_LAND";
      font->DrawText(FormatChecked(GetText(key), static_cast<long>(slots)).c_str(), 82, 419, target, amber);
    }
  }
  DrawCombatValues();
}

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
  const uint16_t amber = RgbTo16(255, 189, 0), white = RgbTo16(255, 255, 255), red = WarningRed();
  const float ic = owner ? static_cast<float>(owner->GetCountry()->GetIC()) : 0.0f;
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
  const Country* c = CountryOf(owner);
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
  if (font) {
    font->DrawText(GetText("RODIW_TA1"), 624, 376, target, white);
    font->DrawText(GetText("RODIW_TA2"), 772, 376, target, white);
    font->DrawText(GetText("RODIW_TA3"), 844, 376, target, white);
  }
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
  if (queueShown) {
    queueList->SetPosition(72, 248);
    queueList->Draw(arg);
  } else if (installationShown) {
    DrawInstallationPane(arg);
  } else {
    DrawUnitPane(arg);
  }
  DrawSliders(arg);
  DrawResourceColumn();
  if (!ProductionRuleOn()) overlay->MoveToAndDraw(56, 96);
  if (convoyDialog) {
    convoyDialog->SetPosition(616, 96);
    convoyDialog->Draw(arg);
  }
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
  if (convoyDialog && convoyDialog->HitTestBox(px, py)) return convoyDialog->GetTooltip(px, py);
  if (automationWindow && automationWindow->HitTestBox(px, py)) return automationWindow->GetTooltip(px, py);
  const Country* c = CountryOf(owner);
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
        tooltip = owner->FormatResourceTooltip(row.tooltipKind);
        return tooltip.c_str();
      }
  if (c && resourceIcons[kIcIcon]->HitTest(px, py)) {
    tooltip = owner->FormatResourceTooltip(kIcTooltipKind);
    return tooltip.c_str();
  }
  const bool unitPane = !queueShown && !installationShown;
  if (c && unitPane && category != kBrigadeCategory)
    for (int32_t row = 0; row < kProductionBrigadeTypes; ++row)
      if (rowType[row] > 0 && rowTicks[row]->HitTest(px, py)) {
        const int32_t t = rowType[row];
        tooltip = FormatCheckedArgs(
            "%s (%s)", {GetBrigadeTypeName(t), c->GetBrigadeModelName(t, c->GetBestBrigadeModel(t)).c_str()});
        return tooltip.c_str();
      }
  if (c && unitPane && unitChoiceActive && preview && preview->HitTest(px, py))
    if (const auto* item = dynamic_cast<const ProductionLineItem*>(modelList->currentItem)) {
      const std::string name = item->brigade ? c->GetBrigadeModelName(item->type, item->model & 0xFFFF)
                                             : c->GetModelName(item->type, item->model & 0xFFFF);
      tooltip = FormatCheckedArgs(
          "%s (%s)", {item->brigade ? GetBrigadeTypeName(item->type) : GetDivisionTypeName(item->type), name.c_str()});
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
  if (!queueShown && !installationShown && unitChoiceActive && preview && preview->HitTest(px, py))
    if (const auto* item = dynamic_cast<const ProductionLineItem*>(modelList->currentItem))
      return item->brigade ? GetBrigadeTypeLongDesc(item->type) : GetDivisionTypeLongDesc(item->type);
  if (automationWindow && automationWindow->HitTestBox(px, py))
    return automationWindow->GetTooltipDetail(px, py);
  if (queueShown && queueList->HitTest(px, py)) return queueList->GetTooltipDetail(px, py);
  for (int32_t i = 0; i < kShareSliders; ++i)
    if (sliders[i]->HitTest(px, py)) return GetText(kSliderTexts[i].tooltip);
  if (convoyList->HitTest(px, py)) return convoyList->GetTooltipDetail(px, py);
  for (const InstallationPlate& p : kInstallationPlates) {
    const int32_t building = GetInstallationKind(p.kind).building;
    if (building > 0 && createPlates[p.plate]->HitTest(px, py) && !(owner && owner->GetCountry()->CanBuildBuilding(building, 0)))
      return GetText("IWP_NOT_ALLOWED");
  }
  return nullptr;
}
