#include "ui/economy/ProductionListItems.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "military/DivisionTypes.h"
#include "rules/Convoy.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/economy/WarningColour.h"
#include "world/Province.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
// Slot in the country's panels where the convoy row's click handler looks for the production
// screen; the dynamic_cast there turns any other panel type into no action.
constexpr size_t kProductionPanel = 14;

Drawable* ResourceIcon(int32_t n) {
  if (!TheLocalPlayer || n < 0 || n >= static_cast<int32_t>(TheLocalPlayer->resourceIcons.size()))
    return nullptr;
  return TheLocalPlayer->resourceIcons[static_cast<size_t>(n)].get();
}

// Asks for the mouse position at the moment of drawing, so hover colours need no mouse-move event
// or stored state.
bool PointerOver(Widget& item) {
  const Point at = GetMousePosition();
  return item.HitTest(at.x, at.y);
}

}  // namespace

// ---- ProductionLineItem

ProductionLineItem::ProductionLineItem(int32_t unitType, int32_t modelNumber, bool isBrigade)
    : type(unitType), model(modelNumber), brigade(isBrigade) {
  highlight = std::make_unique<Drawable>("gfx\\interface\\hl_production.bmp");
  flag = true;
}

// Defined here because the header only forward-declares Drawable, and destroying the unique_ptr
// needs the full type.
ProductionLineItem::~ProductionLineItem() = default;

std::string ProductionLineItem::GetLabel() const {
  const Country* country = LocalPlayerCountry();
  const int32_t lookup = model & 0xFFFF;
  const std::string name = !country  ? std::string()
                           : brigade ? country->GetBrigadeModelName(type, lookup)
                                     : country->GetModelName(type, lookup);
  const char* shortName = brigade ? GetBrigadeTypeShortName(type) : GetDivisionTypeShortName(type);
  return FormatCheckedArgs("%s (%s - %d)", {name.c_str(), shortName, static_cast<int>(model + 1)});
}

// The highlight is drawn before the text so that the label lies on top of it.
int ProductionLineItem::Draw(uint32_t /*arg*/) {
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (current) highlight->MoveToAndDraw(x, y);
  const uint16_t colour = PointerOver(*this) ? RgbTo16(208, 232, 248) : RgbTo16(255, 255, 255);
  const Rect clip{x, y, x + 224, y + 40};
  if (font && target) font->DrawText(GetLabel().c_str(), x, y, target, colour, &clip);
  return 0;
}

// ---- ConvoyLineItem

ConvoyLineItem::ConvoyLineItem(const Convoy& convoy) { convoyId = *convoy.GetTypedId(); }

// Gives null for a null id, for an id that finds nothing and for an object that is not a convoy,
// so every caller must check.
Convoy* ConvoyLineItem::GetConvoy() const {
  return convoyId.IsNull() ? nullptr : dynamic_cast<Convoy*>(FindObject(convoyId));
}

int ConvoyLineItem::Draw(uint32_t /*arg*/) {
  const Convoy* convoy = GetConvoy();
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (!convoy || !font || !target) return 0;
  const bool over = PointerOver(*this);
  const uint16_t plain = over ? RgbTo16(255, 255, 255) : RgbTo16(208, 232, 248);
  const uint16_t warning = WarningRed(over);
  const uint16_t good = over ? RgbTo16(0, 255, 0) : RgbTo16(0, 200, 0);
  const uint16_t count = RgbTo16(255, 255, 255);
  const int32_t h = font->cellHeight - 2;
  const bool enough = convoy->HasEnoughTransports();
  const bool notNeeded = convoy->IsDestinationStocked();
  const Province* from = ValidProvince(static_cast<int32_t>(convoy->GetStartProvince()));
  const Province* to = ValidProvince(static_cast<int32_t>(convoy->GetEndProvince()));
  const std::string route = FormatCheckedArgs("%s --> %s", {from && from->GetName() ? from->GetName() : "",
                                                            to && to->GetName() ? to->GetName() : ""});
  const Rect clip{x, y, x + GetWidth(), y + GetHeight()};
  font->DrawText(route.c_str(), x, y, target, enough ? plain : notNeeded ? good : warning, &clip);
  const uint16_t ships = notNeeded                                            ? good
                         : convoy->GetTransportsNeeded() > convoy->transports ? warning
                                                                              : count;
  font->DrawTextRight(
      FormatCheckedArgs("%d/%d", {static_cast<int>(convoy->transports), static_cast<int>(convoy->escorts)})
          .c_str(),
      x + 140, y + h + 1, target, ships);
  // The cargo flags in their order: oil, rare materials, energy, metal, supplies.
  const std::pair<uint8_t, int32_t> cargo[] = {{convoy->oil, 0},
                                               {convoy->rare_materials, 2},
                                               {convoy->energy, 5},
                                               {convoy->metal, 1},
                                               {convoy->supplies, 7}};
  int32_t at = x;
  for (const auto& [carried, icon] : cargo) {
    if (!carried) continue;
    if (Drawable* picture = ResourceIcon(icon)) picture->MoveToAndDraw(at, y + h);
    at += 18;
  }
  return 0;
}

int ConvoyLineItem::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_MOUSELBUP) return kNotHandled;
  Convoy* convoy = GetConvoy();
  if (!convoy || !HitTest(EventX(event), EventY(event))) return kNotHandled;
  if (TheLocalPlayer)
    if (auto* screen = dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[kProductionPanel].get()))
      screen->OpenConvoyDialog(convoy);
  return kConsumed;
}

// Built texts live in the row's tooltip member, so the returned pointer holds only until a later
// call rewrites it.
const char* ConvoyLineItem::GetTooltip(int32_t px, int32_t py) {
  const Convoy* convoy = GetConvoy();
  if (!convoy) return nullptr;
  if (convoy->HasEnoughTransports()) {
    tooltip = GetText("CONVOY_DAILYSHIPPING");
    // lastCargo: oil, rare materials, metal, supplies, energy; shown energy first.
    const std::pair<float, const char*> amounts[] = {{convoy->lastCargo[4], "CONVOY_ENERGY"},
                                                     {convoy->lastCargo[1], "CONVOY_RARE_MATERIALS"},
                                                     {convoy->lastCargo[0], "CONVOY_OIL"},
                                                     {convoy->lastCargo[2], "CONVOY_METAL"},
                                                     {convoy->lastCargo[3], "CONVOY_SUPPLIES"}};
    bool any = false;
    for (const auto& [amount, key] : amounts)
      if (amount > 0.0f) {
        tooltip += FormatChecked(GetText(key), static_cast<double>(amount));
        any = true;
      }
    // Without a single positive amount the heading would stand alone, so a text for no cargo
    // follows it.
    if (!any) tooltip += GetText("CONVOY_NADA");
    return tooltip.c_str();
  }
  if (!HitTest(px, py)) return nullptr;
  // The first reason that applies is the only one shown: a stocked destination hides a missing
  // route, and a missing route hides the number of transports needed.
  if (convoy->IsDestinationStocked()) return GetText("CONVOY_NOTNEEDED");
  if (convoy->HasNoRoute()) return GetText("CONVOY_NOPATH");
  tooltip =
      FormatChecked(GetText("CONVOY_TRANSPORTSNEEDED"), static_cast<long>(convoy->GetTransportsNeeded()));
  return tooltip.c_str();
}

// ---- StockpileCell

std::string StockpileCell::FormatAmount(float value) {
  // Thousands are rounded, not cut: 12600 becomes "13K", and 9999.5 already becomes "10K".
  if (value > 9999.0f) return FormatChecked("%.0fK", static_cast<double>(value * 0.001f));
  return FormatChecked("%.0f", static_cast<double>(value));
}

int StockpileCell::Draw(uint32_t /*arg*/) {
  const Province* p = ValidProvince(province);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (!p || !font || !target) return 0;
  const uint16_t white = RgbTo16(255, 255, 255);
  const Rect clip{x, y, x + GetWidth(), y + GetHeight()};
  font->DrawTextShadowed(p->GetName() ? p->GetName() : "", x, y + 3, target, white, &clip);
  const Country* country = LocalPlayerCountry();
  const bool capital = country && static_cast<int32_t>(country->GetSupplyCapital()) == province;
  // oil, rare materials, energy, metal, supplies
  const float amounts[] = {capital ? country->oil : p->oilpool,
                           capital ? country->rare_materials : p->rarematerialspool,
                           capital ? country->energy : p->energypool, capital ? country->metal : p->metalpool,
                           capital ? country->supplies : p->supplypool};
  struct Place {
    int32_t icon, dx, dy;
  };
  static constexpr Place kPlaces[] = {{0, 0, 16}, {2, 48, 16}, {5, 96, 16}, {1, 0, 32}, {7, 48, 32}};
  for (size_t i = 0; i < std::size(kPlaces); ++i) {
    const Place& at = kPlaces[i];
    if (Drawable* icon = ResourceIcon(at.icon)) icon->MoveToAndDraw(x + at.dx, y + at.dy);
    font->DrawTextShadowed(FormatAmount(amounts[i]).c_str(), x + at.dx + 20, y + at.dy + 3, target, white);
  }
  return 0;
}
