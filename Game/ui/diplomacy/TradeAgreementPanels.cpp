#include "ui/diplomacy/TradeAgreementPanels.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/Slider.h"
#include "engine/UIEventTypes.h"
#include "rules/Treaty.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ResourceLineItem.h"

namespace {

constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr uint32_t kTradeTreaty = 0;
constexpr int kMoney = 4, kSupplies = 5;

// The position in this array is the resource index shared by the sliders, the deal's amounts and
// GetResourceBalance, so the order can't be changed here alone.
constexpr const char* kIcons[OfferTradeAgreementPanel::kResources] = {
    "gfx\\interface\\icon_large_oil.bmp",    "gfx\\interface\\icon_large_energy.bmp",
    "gfx\\interface\\icon_large_metal.bmp",  "gfx\\interface\\icon_large_rubber.bmp",
    "gfx\\interface\\icon_large_money.bmp",  "gfx\\interface\\icon_large_supplies.bmp"};
// The player's small resource icons and resource tooltips by the deal's resource order.
constexpr int32_t kResourceTooltip[OfferTradeAgreementPanel::kResources] = {0, 5, 1, 2, 3, 7};

// A balance as an amount one side can deliver a day: 0..100; money and supplies may always be
// given up to the top.
double Deliverable(const Country* c, int i) {
  // Money and supplies skip the balance, so they give 100 even without a country; for the others a
  // deficit counts as 0.
  if (i == kMoney || i == kSupplies) return 100.0;
  const double balance = c ? c->GetResourceBalance(i) : 0.0;
  return std::clamp(balance, 0.0, 100.0);
}

}  // namespace

std::string OfferTradeAgreementPanel::tooltip;

std::unique_ptr<Drawable> MakeCountryShield(uint32_t country) {
  auto shield = std::make_unique<Drawable>(Country::GetShieldFile(country).c_str());
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
  shield->SetFrameCount(4);
  shield->SetFrame(0);
  return shield;
}

double TradeEfficiencyEstimate(const Country& a, const Country& b) {
  const uint32_t ia = a.GetIndex(), ib = b.GetIndex();
  if (ia >= static_cast<uint32_t>(kCountryCount) || ib >= static_cast<uint32_t>(kCountryCount)) return 0.0;
  // The mean of the two countries' factors for each other, as a percentage: 0.8 and 0.6 give 70.
  return (static_cast<double>(a.per_country_factor[ib]) + b.per_country_factor[ia]) * 0.5 * 100.0;
}

std::unique_ptr<Slider> MakeTradeSlider(float minimum, float maximum, float step) {
  auto slider = std::make_unique<Slider>(minimum, maximum, 0.0f, step, "gfx\\interface\\button area\\btn_minus_small.bmp",
                                         "gfx\\interface\\button area\\btn_plus_small.bmp",
                                         "gfx\\interface\\button area\\btn_slider.bmp",
                                         "gfx\\interface\\sprite_slider.bmp");
  slider->fastSteps = true;
  // A right click clears the amount; it never locks the knob.
  slider->lockable = false;
  return slider;
}

// ---- Offering an agreement

OfferTradeAgreementPanel::OfferTradeAgreementPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap) {
  for (auto& slider : sliders) slider = MakeTradeSlider(-100.0f, 100.0f, 0.1f);
  UpdateSliderLimits();
  playerShield = MakeCountryShield(TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetIndex() : 0);
  targetShield = MakeCountryShield(panelTarget);
  for (int i = 0; i < kResources; ++i) icons[static_cast<size_t>(i)] = std::make_unique<Drawable>(kIcons[i]);
}

OfferTradeAgreementPanel::~OfferTradeAgreementPanel() = default;

void OfferTradeAgreementPanel::UpdateSliderLimits() {
  const Country* player = LocalPlayerCountry();
  const Country* partner = GetTargetCountry();
  for (int i = 0; i < kResources; ++i) {
    const double hi = Deliverable(player, i);
    const double lo = std::clamp(partner ? -static_cast<double>(partner->GetResourceBalance(i)) : 0.0, -100.0, 0.0);
    Slider& s = *sliders[static_cast<size_t>(i)];
    // Never the ends of the range: an amount of exactly 100 cannot be agreed.
    s.upperLimit = static_cast<float>(std::min((hi + 100.0) * 0.005, 0.9999));
    s.lowerLimit = static_cast<float>(std::max((lo + 100.0) * 0.005, 0.0001));
  }
}

int OfferTradeAgreementPanel::HandleEvent(CKQEvent* event) {
  int r = Drawable::HandleEvent(event);
  // Balances can change while the panel is open, so the limits are renewed before a slider sees
  // the event.
  UpdateSliderLimits();
  for (auto& slider : sliders) {
    // Checked ahead of the normal handling and whatever the result so far, so a right click on a
    // slider clears it even if the base has already handled the event.
    if (event && event->GetType() == CKQEVT_MOUSERBUP && slider->HitTest(EventX(event), EventY(event))) {
      slider->value = std::clamp(0.0f, slider->minimum, slider->maximum);
      return kConsumed;
    }
    // The first taker ends the search; later sliders don't get the event.
    if (r == kNotHandled) r = slider->HandleEvent(event);
  }
  // A close request from the base or a slider is not passed on to the caller.
  return r == kCloseMe ? kNotHandled : r;
}

// Rebuilds the deal from the sliders on every call. The pointer leads to the panel's own member,
// so the next call, including the one in each Draw, overwrites what it shows.
Deal* OfferTradeAgreementPanel::GetDeal() {
  deal = Deal();
  deal.tradeAgreement = 1;
  deal.isTradeAgreement = 1;
  for (int i = 0; i < kResources; ++i) deal.SetAmount(i, sliders[static_cast<size_t>(i)]->value);
  return &deal;
}

bool OfferTradeAgreementPanel::CanSend() {
  return std::any_of(sliders.begin(), sliders.end(), [](const auto& s) { return s->value != 0.0f; });
}

const char* OfferTradeAgreementPanel::GetTooltip(int32_t px, int32_t py) {
  for (int i = 0; i < kResources; ++i)
    if (icons[static_cast<size_t>(i)]->HitTest(px, py)) {
      if (!TheLocalPlayer) return nullptr;
      tooltip = TheLocalPlayer->FormatResourceTooltip(kResourceTooltip[i]);
      return tooltip.c_str();
    }
  for (int i = 0; i < kResources; ++i)
    if (sliders[static_cast<size_t>(i)]->knob->HitTest(px, py)) {
      const char* format = GetText("TRADE_SLIDE_LIMIT");
      const double partner = std::clamp(GetTargetCountry() ? static_cast<double>(GetTargetCountry()->GetResourceBalance(i)) : 0.0,
                                        0.0, 100.0);
      tooltip = FormatCheckedArgs(format, {partner, Deliverable(LocalPlayerCountry(), i)});
      return tooltip.c_str();
    }
  return nullptr;
}

int OfferTradeAgreementPanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  GetDeal();
  playerShield->MoveToAndDraw(382, 110);
  targetShield->MoveToAndDraw(682, 110);
  const Country* partner = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!partner || !backBuffer) return 0;
  const Point at = GetPosition();
  const int32_t cx = at.x + GetWidth() / 2;
  if (Font* font = GetFont(kTitleFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText("OFFER_TA_TITLE"), partner->GetName()).c_str(), cx, at.y + 20,
                                   backBuffer, 0xFFFF);
  for (int i = 0; i < kResources; ++i) {
    const int32_t row = at.y + 42 + 28 * i;
    icons[static_cast<size_t>(i)]->MoveToAndDraw(at.x + 50, row);
    sliders[static_cast<size_t>(i)]->SetPosition(at.x + 120, row + 12);
    sliders[static_cast<size_t>(i)]->Draw(arg);
  }
  if (CanSend()) DrawWrapped(nullptr, RgbTo16(255, 189, 0), false, at.x + 16, at.y + 224, {deal.Describe(true)}, arg);
  const Country* player = LocalPlayerCountry();
  if (!player) return 0;
  if (Font* font = GetFont(kPlainFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText("TA_EFF_EST"), TradeEfficiencyEstimate(*player, *partner)).c_str(),
                                   cx, at.y + 211, backBuffer, 0xFFFF);
  const int32_t chance = player->EvaluateDeal(partner, deal);
  if (Font* font = GetFont(kLargeFont))
    font->DrawTextCenteredShadowed(FormatChanceLine(chance).c_str(), cx, 360, backBuffer, ChanceColour(chance));
  return 0;
}

// ---- Cancelling an agreement

TradeAgreementList::TradeAgreementList() : WidgetList(224, 170, 0, 0) { clearCurrentOnRelease = false; }

void TradeAgreementList::SelectItem(Widget* item) {
  // The old row has to be unmarked before SetCurrentItem replaces currentItem, or two rows would
  // stay marked. A null item simply clears the mark.
  if (auto* previous = dynamic_cast<ResourceLineItem*>(currentItem)) previous->selected = 0;
  SetCurrentItem(item);
  if (auto* row = dynamic_cast<ResourceLineItem*>(item)) row->selected = 1;
}

CancelTradeAgreementPanel::CancelTradeAgreementPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap), agreements(std::make_unique<TradeAgreementList>()) {
  const uint32_t player = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetIndex() : 0;
  List<Treaty*>* treaties = GetTreatyList();
  if (!treaties) return;
  for (ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next) {
    const Treaty* t = n->deleted ? nullptr : n->value;
    if (!t || t->type != kTradeTreaty || !GetCountryByIndex(static_cast<int32_t>(t->first)) ||
        !GetCountryByIndex(static_cast<int32_t>(t->second)))
      continue;
    if ((t->first == player || t->second == player) && (t->first == panelTarget || t->second == panelTarget))
      agreements->AddTail(new ResourceLineItem(*t));
  }
}

CancelTradeAgreementPanel::~CancelTradeAgreementPanel() = default;

int CancelTradeAgreementPanel::HandleEvent(CKQEvent* event) { return agreements->HandleEvent(event); }

Treaty* CancelTradeAgreementPanel::GetTradeAgreement() {
  // With no row selected the cast yields null, and so does the method; callers must expect that.
  const auto* row = dynamic_cast<const ResourceLineItem*>(agreements->currentItem);
  return row ? row->GetTreaty() : nullptr;
}

int CancelTradeAgreementPanel::Draw(uint32_t arg) {
  DiplomaticActionPanel::Draw(arg);
  const Country* partner = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!partner || !backBuffer) return 0;
  const Point at = GetPosition();
  if (Font* font = GetFont(kLargeFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText("CANCEL_TA_TITLE"), partner->GetName()).c_str(),
                                   at.x + GetWidth() / 2, at.y + 22, backBuffer, 0xFFFF);
  agreements->SetPosition(at.x + 80, at.y + 54);
  agreements->Draw(arg);
  return 0;
}

// ---- Refusing forces

int RefuseForcesPanel::Draw(uint32_t arg) {
  DiplomaticActionPanel::Draw(arg);
  const Country* partner = GetTargetCountry();
  const Country* player = LocalPlayerCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!partner || !player || !backBuffer || target >= static_cast<uint32_t>(kCountryCount)) return 0;
  const char* key = player->dont_want_exp_forces[target] ? "DO_WE_NEED" : "WE_DONT_WANT";
  const Point at = GetPosition();
  if (Font* font = GetFont(kLargeFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText(key), partner->GetName()).c_str(), at.x + GetWidth() / 2,
                                   at.y + 36, backBuffer, 0xFFFF);
  return 0;
}
