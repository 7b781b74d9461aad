#include "ui/economy/ResourceLineItem.h"

#include <array>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "rules/ResourceBundle.h"
#include "rules/Treaty.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProductionOrders.h"
#include "ui/economy/WarningColour.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kDiplomacyPanel = 21;

// Drawn in the order oil, rare materials, energy, metal, supplies, money: the index into the
// treaty's amounts and the player's small resource icon.
struct Flow {
  size_t amount;
  size_t icon;
};
// Amounts and icons are numbered differently, hence the pairs: {3, 2} draws amount 3 with icon 2.
constexpr Flow kFlows[] = {{0, 0}, {3, 2}, {1, 5}, {2, 1}, {5, 7}, {4, 3}};

Drawable* SmallIcon(size_t n) {
  return TheLocalPlayer && n < TheLocalPlayer->resourceIcons.size() ? TheLocalPlayer->resourceIcons[n].get()
                                                                            : nullptr;
}

}  // namespace

// Shared by all rows: the returned text holds only until another row builds its tooltip.
std::string ResourceLineItem::tooltip;

ResourceLineItem::ResourceLineItem(const Treaty& treaty) : treatyId(*treaty.GetTypedId()) {
  arrow = std::make_unique<Drawable>("gfx\\interface\\dbl_arrow.bmp");
  cross = std::make_unique<Drawable>("gfx\\interface\\kryss.bmp");
  bar = std::make_unique<Drawable>("gfx\\interface\\bar_resource_count.bmp");
  bar->SetFrameCount(10);
  flag = std::make_unique<Drawable>();
}

ResourceLineItem::~ResourceLineItem() = default;

Treaty* ResourceLineItem::GetTreaty() const {
  return treatyId.IsNull() ? nullptr : dynamic_cast<Treaty*>(FindObject(treatyId));
}

void ResourceLineItem::DrawResourceBar(float amount, int32_t atX, int32_t atY) {
  // Expects a size without sign; drawGroup negates negative amounts first.
  bar->SetFrame(ResourceBarFrame(amount));
  bar->MoveToAndDraw(atX, atY);
}

int ResourceLineItem::Draw(uint32_t /*arg*/) {
  const Treaty* treaty = GetTreaty();
  const Country* player = LocalPlayerCountry();
  if (!treaty || !player) return 0;
  const uint32_t self = player->GetIndex();
  const uint32_t partnerIndex = treaty->first == self ? treaty->second : treaty->first;
  const Country* partner = GetCountryByIndex(static_cast<int32_t>(partnerIndex));
  if (!partner) return 0;
  const bool diplomacy = TheLocalPlayer->currentPanel == kDiplomacyPanel;
  const uint16_t text = highlighted ? RgbTo16(255, 255, 255) : RgbTo16(208, 232, 248);
  const uint16_t warning = WarningRed(highlighted);
  if (flagCountry != partnerIndex) {
    flagCountry = partnerIndex;
    flag->ReplaceImage(Country::GetFlagFile(partnerIndex).c_str());
    flag->SetFrameCount(25);
    flag->SetFrame(0);
    flag->SetImagePalette(GetPalette("flag palette.bmp"));
  }
  flag->MoveToAndDraw(x, y);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  if (font && target) font->DrawText(partner->GetName(), x + 32, y, target, treaty->active ? text : warning);
  if (diplomacy && selected) cross->MoveToAndDraw(x, y);
  if (font && target)
    font->DrawTextRight(FormatChecked("%.1f\\%%", static_cast<double>(treaty->efficiency * 100.0f)).c_str(), x + 326,
                        y, target, text);
  const std::array<float, 6> amounts = TradeAmountsSeenBy(*treaty, self);
  int32_t c = x + (diplomacy ? 148 : 128);
  auto drawGroup = [&](bool delivered) {
    for (const Flow& flow : kFlows) {
      const float amount = amounts[flow.amount];
      if (delivered ? !(amount > 0.0f) : !(amount < 0.0f)) continue;
      if (Drawable* icon = SmallIcon(flow.icon)) icon->MoveToAndDraw(c, y);
      DrawResourceBar(delivered ? amount : -amount, c, y + 20);
      c += 18;
    }
  };
  drawGroup(true);
  if (diplomacy) {
    arrow->MoveToAndDraw(c, y);
    c += 18;
  } else {
    c = x + 215;
  }
  drawGroup(false);
  return 0;
}

const char* ResourceLineItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  const Treaty* treaty = GetTreaty();
  if (!treaty) return nullptr;
  if (!treaty->active) return GetText("NEG_TA_INACTIVE");
  ResourceBundle deal = treaty->GetResources();
  deal.isTradeAgreement = 1;
  if (TheLocalPlayer && treaty->first == TheLocalPlayer->GetCountry()->GetIndex())
    for (int32_t kind = 0; kind < 6; ++kind) deal.SetAmount(kind, -deal.GetAmount(kind));
  tooltip = deal.Describe(true);
  return tooltip.c_str();
}
