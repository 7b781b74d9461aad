#include "ui/diplomacy/TradeNegotiationPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "country/TradeGoods.h"
#include "data/Globals.h"
#include "data/Technology.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Slider.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/Relation.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/TradeAgreementPanels.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
// Indexed by NegotiationItem::Category, as are the window's tabs, so the order must follow that
// enum.
constexpr const char* kTabKeys[4] = {"NEG_PROV", "NEG_TECH", "NEG_RES", "SHARE_UNITS"};
// By NegotiationWindow::Resource.
constexpr const char* kIcons[NegotiationWindow::kResourceCount] = {
    "gfx\\interface\\icon_large_supplies.bmp", "gfx\\interface\\icon_large_oil.bmp",
    "gfx\\interface\\icon_large_energy.bmp",   "gfx\\interface\\icon_large_rubber.bmp",
    "gfx\\interface\\icon_large_metal.bmp",    "gfx\\interface\\icon_large_money.bmp"};
// The stockpile kind (0 oil, 1 energy, 2 metal, 3 rare materials, 4 money, 5 supplies) of each.
constexpr int32_t kStockKind[NegotiationWindow::kResourceCount] = {5, 0, 1, 3, 2, 4};
// The first row serves the partner's window and the second the proposer's, since Draw uses
// proposerSide as the row. These are absolute screen positions, not offsets from the panel.
constexpr int32_t kTabScreenX[2][4] = {{652, 716, 780, 844}, {386, 450, 514, 578}};

Country* InPlay(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// True when the receiver's relation to the giver is an allied one, or when either country is the
// other's master. The province and technology tabs depend on it.
bool Close(const Country& g, const Country& r) {
  const uint32_t gi = g.GetIndex(), ri = r.GetIndex();
  return r.relations.Get(gi).allied != 0 || r.GetMasterIndex() == gi || g.GetMasterIndex() == ri;
}

// The second id matters only for divisions, where it holds the type part of the id. Provinces and
// technologies are stored and looked up with 0 there.
bool IsOffered(const WidgetList& offered, int32_t category, int32_t id, int32_t secondId) {
  for (const WidgetList::Node* n = offered.GetHead(); n; n = n->next)
    if (const auto* item = dynamic_cast<const NegotiationItem*>(n->value);
        item && item->category == category && item->id == id && item->secondId == secondId)
      return true;
  return false;
}

// Every move puts a list back at the fraction it was scrolled to.
void ScrollBack(WidgetList& list, double fraction) {
  list.ScrollToTop();
  list.ScrollToFraction(fraction);
}

}  // namespace

// ---- Items

NegotiationItem::NegotiationItem(const char* itemName, int32_t itemId, int32_t itemCategory, WidgetList* inList,
                                 WidgetList* toList, NegotiationWindow* owner, bool isOffered, int32_t itemSecondId)
    : list(inList),
      otherList(toList),
      name(itemName ? itemName : ""),
      id(itemId),
      secondId(itemSecondId),
      category(itemCategory),
      offered(isOffered),
      window(owner) {}

// Moves the item to its window's other list and keeps its flag, its two list pointers and both
// scroll positions in step. The item is not copied: the same object changes lists, or goes to the
// window's parked vector when there is no suitable list to show it.
int NegotiationItem::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_MOUSELBUP || !HitTest(EventX(event), EventY(event))) return 0;
  if (!list || !otherList || !window) return 0;
  // The limit applies only on the way into the offered list, so taking an item back is possible
  // even at the limit. With five provinces offered, a click on a sixth does nothing.
  if (!offered && category != kResources &&
      static_cast<int32_t>(window->Offered(category).size()) >= kMaxPerCategory)
    return 0;
  // Must be worked out before the flag is flipped. The available list shows only the open tab's
  // category, so a technology taken back while the province tab is open has no place there.
  const bool dropped = offered && window->tab != category;
  offered = !offered;
  // Both fractions are read before either list changes, since they are to be restored afterwards.
  const double ownFraction = list->GetScrollFraction(), otherFraction = otherList->GetScrollFraction();
  list->Remove(this);
  // The list would otherwise keep pointing at an item it no longer holds.
  if (list->currentItem == this) list->ClearCurrentItem();
  if (dropped) {
    // Shown again when its tab is next chosen; the window frees it after this event.
    ScrollBack(*list, ownFraction);
    // The vector takes ownership here, as the item is now in neither list. Deleting it on the spot
    // would destroy the object whose method is still running.
    window->parked.emplace_back(this);
    return kCloseMe;
  }
  NegotiationWindow::InsertSorted(this, *otherList);
  // After the swap, list is again the one holding the item and otherList the one it left. That is
  // why ownFraction, read from the old list, now goes to otherList.
  std::swap(list, otherList);
  ScrollBack(*otherList, ownFraction);
  ScrollBack(*list, otherFraction);
  return kConsumed;
}

int NegotiationItem::Draw(uint32_t /*arg*/) {
  Font* font = GetFont(kPlainFont);
  CImage* backBuffer = Display::backBuffer;
  if (!font || !backBuffer) return 0;
  const std::string text = offered ? FormatChecked(GetText("NEG_GIV"), name.c_str()) : name;
  font->DrawText(text.c_str(), x, y, backBuffer, highlighted ? RgbTo16(255, 255, 255) : RgbTo16(0, 0, 0));
  return 0;
}

// ---- One side of the exchange

NegotiationWindow::NegotiationWindow(uint32_t giverIndex, uint32_t receiverIndex, bool proposer)
    : availableList(std::make_unique<WidgetList>(184, 150, 0, 0)),
      offeredList(std::make_unique<WidgetList>(184, 128, 0, 0)),
      giver(giverIndex),
      receiver(receiverIndex),
      proposerSide(proposer) {
  // The order counts: the tabs must exist before UpdateTabStates can enable or disable them, and
  // FillAvailableList reads those states to decide whether to list anything.
  Font* font = GetFont(kPlainFont);
  for (size_t i = 0; i < tabs.size(); ++i) {
    tabs[i] = std::make_unique<Button>("gfx\\interface\\tab_diplomacy.bmp", GetText(kTabKeys[i]), font, 0,
                                       static_cast<char>(-1), RgbTo16(190, 189, 190));
    tabs[i]->momentary = false;
    tabs[i]->solid = true;
  }
  UpdateTabStates();
  FillAvailableList();
  availableList->ScrollToTop();
  offeredList->ScrollToTop();
  shield = MakeCountryShield(giverIndex);
  const Country* g = GetGiver();
  for (int k = 0; k < kResourceCount; ++k) {
    auto& slider = sliders[static_cast<size_t>(k)];
    slider = MakeTradeSlider(0.0f, 5000.0f, 1.0f);
    // What the giver held when the panel opened; a debt gives nothing to trade.
    const double stock = g ? g->GetStockpile(kStockKind[k]) : 0.0;
    // The limit is a fraction of the slider's range of 5000, as 0.0002 is 1/5000. A stock of 2500
    // gives 0.5, 5000 or more gives 1, and a debt or a giver not found gives 0. It is not updated
    // later, even if the stock changes while the panel is open.
    slider->upperLimit = static_cast<float>(std::clamp(stock * 0.0002, 0.0, 1.0));
    icons[static_cast<size_t>(k)] = std::make_unique<Drawable>(kIcons[k]);
  }
}

NegotiationWindow::~NegotiationWindow() = default;

Country* NegotiationWindow::GetGiver() const { return InPlay(giver); }
Country* NegotiationWindow::GetReceiver() const { return InPlay(receiver); }

// The pointers are borrowed from the offered list, so use them before the next event can move or
// free an item.
std::vector<const NegotiationItem*> NegotiationWindow::Offered(int32_t category) const {
  std::vector<const NegotiationItem*> out;
  for (const WidgetList::Node* n = offeredList->GetHead(); n; n = n->next)
    if (const auto* item = dynamic_cast<const NegotiationItem*>(n->value); item && item->category == category)
      out.push_back(item);
  return out;
}

// Finds the slider whose stock kind matches, because the sliders follow the Resource order and the
// deal follows another. Kind 2, metal, is found at index 4. An unknown kind gives 0.
float NegotiationWindow::GetAmount(int32_t kind) const {
  for (int k = 0; k < kResourceCount; ++k)
    if (kStockKind[k] == kind) return sliders[static_cast<size_t>(k)]->value;
  return 0.0f;
}

// Enables every tab and then disables those that fail their test, so a tab can come back when
// conditions change. The resources tab has no test and stays enabled. The tests for provinces and
// technologies are coarser than the filters in FillAvailableList, so an enabled tab may still show
// an empty list.
void NegotiationWindow::UpdateTabStates() {
  for (auto& t : tabs) t->Enable();
  Country* g = GetGiver();
  Country* r = GetReceiver();
  const bool close = g && r && Close(*g, *r);
  bool provinces = false, technologies = false;
  if (g && r) {
    // Stops at the first province that is not the capital, since one is enough to open the tab.
    for (const ListNode<uint32_t>* n = g->controlled_provinces.GetHead(); n && !provinces; n = n->next)
      provinces = !n->deleted && n->value != g->GetCapital();
    for (const ListNode<TypedId>* n = g->known_techs.GetHead(); n && !technologies; n = n->next)
      technologies = !n->deleted && !r->known_techs.Contains(n->value);
  }
  if (!close || !provinces) tabs[NegotiationItem::kProvince]->Disable();
  if (!close || !technologies) tabs[NegotiationItem::kTechnology]->Disable();
  // Divisions do not use the closeness test: an alliance as seen by the giver is enough, and a
  // value of 0.5 or more in the economy setting opens the tab for everyone.
  const bool divisions = (g && g->relations.Get(receiver).allied != 0) || GetMiscEconomy(10) >= 0.5f;
  if (!divisions) tabs[NegotiationItem::kDivision]->Disable();
}

// Places the item before the first entry that sorts after it, which works only if the list is
// already in order. A technology (category 1) therefore lands ahead of any division (category 3),
// whatever their names.
void NegotiationWindow::InsertSorted(NegotiationItem* item, WidgetList& list) {
  for (WidgetList::Node* n = list.GetHead(); n; n = n->next) {
    const auto* other = dynamic_cast<const NegotiationItem*>(n->value);
    if (other && (other->category > item->category ||
                  (other->category == item->category && CompareNoCase(other->name.c_str(), item->name.c_str()) > 0))) {
      list.InsertBefore(item, n);
      return;
    }
  }
  list.AddTail(item);
}

void NegotiationWindow::FillAvailableList() {
  for (auto& t : tabs) t->Release();
  availableList->DeleteItems();
  if (tab >= 0 && tab < static_cast<int32_t>(tabs.size())) tabs[static_cast<size_t>(tab)]->Press();
  Country* g = GetGiver();
  Country* r = GetReceiver();
  const auto add = [&](const char* itemName, int32_t id, int32_t category, int32_t secondId) {
    InsertSorted(new NegotiationItem(itemName, id, category, availableList.get(), offeredList.get(), this, false,
                                     secondId),
                 *availableList);
  };
  if (g && r && !tabs[static_cast<size_t>(tab)]->disabled) switch (tab) {
      case NegotiationItem::kProvince:
        for (const ListNode<uint32_t>* n = g->owned_provinces.GetHead(); n; n = n->next) {
          const Province* p = n->deleted ? nullptr : GetProvince(n->value);
          if (!p || n->value == g->GetCapital() || p->controller != g || p->IsNationalOf(g) ||
              IsOffered(*offeredList, NegotiationItem::kProvince, static_cast<int32_t>(n->value), 0))
            continue;
          add(p->GetName(), static_cast<int32_t>(n->value), NegotiationItem::kProvince, 0);
        }
        break;
      case NegotiationItem::kTechnology:
        for (const ListNode<TypedId>* n = g->known_techs.GetHead(); n; n = n->next) {
          const TechApplication* tech = n->deleted ? nullptr : FindTechApplication(n->value);
          const auto id = static_cast<int32_t>(n->value.id);
          if (!tech || !CanReceiveTechnology(*r, *tech) || IsOffered(*offeredList, NegotiationItem::kTechnology, id, 0))
            continue;
          add(tech->GetName(), id, NegotiationItem::kTechnology, 0);
        }
        break;
      case NegotiationItem::kDivision: {
        // Only a member of the player's alliance offers its divisions.
        const Country* player = LocalPlayerCountry();
        if (!player || g->alliance != player->alliance || (!g->alliance && g != player)) break;
        for (const ListNode<Unit*>* u = g->units.GetHead(); u; u = u->next) {
          const Unit* unit = u->deleted ? nullptr : u->value;
          const Province* at = unit ? unit->GetProvince() : nullptr;
          if (!at || !IsInHomeArea(*g, at->GetId())) continue;
          if (const Country* controller = unit->GetController(); controller && controller != g) continue;
          for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next) {
            const Division* division = d->deleted ? nullptr : d->value;
            if (!division) continue;
            const TypedId& did = *division->GetTypedId();
            const auto id = static_cast<int32_t>(did.id), type = static_cast<int32_t>(did.type);
            if (IsOffered(*offeredList, NegotiationItem::kDivision, id, type)) continue;
            const char* typeName = GetDivisionTypeShortName(division->type);
            const char* divisionName = division->GetName() ? division->GetName() : "";
            const std::string itemName =
                division->GetBrigadeType() != 0
                    ? FormatCheckedArgs("%s/%s-%s", {typeName, GetBrigadeTypeShortName(division->GetBrigadeType()),
                                                     divisionName})
                    : FormatCheckedArgs("%s-%s", {typeName, divisionName});
            add(itemName.c_str(), id, NegotiationItem::kDivision, type);
          }
        }
        break;
      }
      default: break;
    }
  availableList->ScrollToTop();
}

// Tabs see the event first, then the offered list, then the sliders or the available list,
// whichever the open tab shows. The first one to handle it ends the search.
int NegotiationWindow::HandleEvent(CKQEvent* event) {
  UpdateTabStates();
  for (size_t i = 0; i < tabs.size(); ++i) {
    const int r = tabs[i]->HandleEvent(event);
    // The list is refilled on a click whatever the button returned, and the tab states are
    // refreshed first because the refill depends on them.
    if (tabs[i]->clicked) {
      tab = static_cast<int32_t>(i);
      UpdateTabStates();
      FillAvailableList();
    }
    if (r != kNotHandled) return r;
  }
  const int offeredResult = offeredList->HandleEvent(event);
  // Only now has the dropped item's own HandleEvent returned, so it can be freed. This must run
  // before the early return below, or the item would stay parked until a later event.
  parked.clear();
  if (offeredResult != kNotHandled) return offeredResult;
  if (tab != NegotiationItem::kResources) return availableList->HandleEvent(event);
  for (auto& slider : sliders)
    if (const int r = slider->HandleEvent(event); r != kNotHandled) return r;
  return kNotHandled;
}

int NegotiationWindow::Draw(uint32_t arg) {
  const Point at = GetPosition();
  const int side = proposerSide ? 1 : 0;
  shield->MoveToAndDraw(proposerSide ? 396 : 856, 124);
  for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->MoveToAndDraw(kTabScreenX[side][i], 204);
  if (tab == NegotiationItem::kResources) {
    for (int k = 0; k < kResourceCount; ++k) {
      sliders[static_cast<size_t>(k)]->SetPosition(at.x + 56, at.y + 124 + 32 * k);
      sliders[static_cast<size_t>(k)]->Draw(arg);
      icons[static_cast<size_t>(k)]->MoveToAndDraw(at.x, at.y + 120 + 32 * k);
    }
  } else {
    availableList->SetPosition(at.x, at.y + 124);
    availableList->Draw(arg);
  }
  offeredList->SetPosition(at.x, 444);
  offeredList->Draw(arg);
  const LocalPlayer* player = TheLocalPlayer;
  Font* font = GetFont(kPlainFont);
  CImage* backBuffer = Display::backBuffer;
  if (!player || !font || !backBuffer) return 0;
  // The summary: icon and amount, three to a row.
  const struct {
    int32_t icon;
    Resource resource;
    int32_t dx, row;
  } summary[] = {{2, kRareMaterials, 20, 564}, {5, kEnergy, 100, 564}, {1, kMetal, 180, 564},
                 {0, kOil, 20, 584},           {7, kSupplies, 100, 584}, {3, kMoney, 180, 584}};
  for (const auto& s : summary) {
    if (Drawable* icon = player->resourceIcons[static_cast<size_t>(s.icon)].get())
      icon->MoveToAndDraw(at.x + s.dx, s.row);
    font->DrawText(FormatCheckedArgs("%.0f", {static_cast<double>(sliders[s.resource]->value)}).c_str(),
                   at.x + s.dx + 24, s.row, backBuffer, RgbTo16(190, 190, 190));
  }
  return 0;
}

// ---- The panel

TradeNegotiationPanel::TradeNegotiationPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap) {
  const uint32_t player = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetIndex() : 0;
  ourWindow = std::make_unique<NegotiationWindow>(player, panelTarget, true);
  theirWindow = std::make_unique<NegotiationWindow>(panelTarget, player, false);
}

TradeNegotiationPanel::~TradeNegotiationPanel() = default;

int TradeNegotiationPanel::HandleEvent(CKQEvent* event) {
  // Calls Drawable's handler directly, not that of the immediate base class.
  int r = Drawable::HandleEvent(event);
  if (r == kNotHandled) r = ourWindow->HandleEvent(event);
  if (r == kNotHandled) r = theirWindow->HandleEvent(event);
  // Only the send button sends.
  return r == kCloseMe ? kNotHandled : r;
}

// Starts from an empty deal on each call, so items taken back leave nothing behind. The pointer
// returned is to the panel's own member, which the next call or draw overwrites.
Deal* TradeNegotiationPanel::GetDeal() {
  deal = Deal();
  deal.tradeAgreement = 0;
  // One signed amount stands for both sides: 300 oil given and 100 asked becomes 200, and 100
  // given with 300 asked becomes -200.
  for (int32_t kind = 0; kind < 6; ++kind) deal.SetAmount(kind, ourWindow->GetAmount(kind) - theirWindow->GetAmount(kind));
  const auto fill = [](int32_t* ids, int32_t* types, const std::vector<const NegotiationItem*>& items) {
    // Stops at the deal's slot count as well as at the end of the items, so the fixed arrays are
    // never overrun.
    for (size_t k = 0; k < items.size() && k < static_cast<size_t>(Deal::kSlots); ++k) {
      ids[k] = items[k]->id;
      if (types) types[k] = items[k]->secondId;
    }
  };
  fill(deal.provincesGiven, nullptr, ourWindow->Offered(NegotiationItem::kProvince));
  fill(deal.provincesAsked, nullptr, theirWindow->Offered(NegotiationItem::kProvince));
  fill(deal.techsGiven, nullptr, ourWindow->Offered(NegotiationItem::kTechnology));
  fill(deal.techsAsked, nullptr, theirWindow->Offered(NegotiationItem::kTechnology));
  fill(deal.divisionsGiven, deal.divisionTypesGiven, ourWindow->Offered(NegotiationItem::kDivision));
  fill(deal.divisionsAsked, deal.divisionTypesAsked, theirWindow->Offered(NegotiationItem::kDivision));
  return &deal;
}

int TradeNegotiationPanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  GetDeal();
  const Point at = GetPosition();
  ourWindow->SetPosition(at.x + 20, at.y + 8);
  ourWindow->Draw(arg);
  theirWindow->SetPosition(at.x + 300, at.y + 8);
  theirWindow->Draw(arg);
  CImage* backBuffer = Display::backBuffer;
  if (!backBuffer) return 0;
  Font* plain = GetFont(kPlainFont);
  if (plain) plain->DrawTextCentered(GetText("FINAL_DEAL"), 648, 424, backBuffer, RgbTo16(190, 190, 190));
  const Country* partner = GetTargetCountry();
  const Country* player = LocalPlayerCountry();
  if (!partner || !player) return 0;
  const int32_t cx = at.x + GetWidth() / 2;
  Font* large = GetFont(kLargeFont);
  if (large)
    large->DrawTextCenteredShadowed(FormatChecked(GetText("DEAL_TITLE"), partner->GetName()).c_str(), cx, at.y + 36,
                                    backBuffer, 0xFFFF);
  if (plain)
    plain->DrawTextCenteredShadowed(FormatChecked(GetText("TA_EFF_EST"), TradeEfficiencyEstimate(*player, *partner)).c_str(),
                                    cx, 638, backBuffer, 0xFFFF);
  lastChance = player->EvaluateDeal(partner, deal);
  if (large) large->DrawTextCenteredShadowed(FormatChanceLine(lastChance).c_str(), cx, 612, backBuffer, ChanceColour(lastChance));
  return 0;
}
