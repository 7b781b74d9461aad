#include "ui/diplomacy/PeaceOfferPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/War.h"
#include "ui/LocalPlayer.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kMediumFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kTermBox = "gfx\\interface\\btn_kryssruta_small.bmp";
// Indexed by Tribute, as tributeButtons is; reordering one without the other puts the wrong text
// on a button.
constexpr const char* kTributeKeys[3] = {"PCIW_OFFER_TRIBUTE", "PCIW_NO_TRIBUTE", "PCIW_DEMAND_TRIBUTE"};
// Indexed by Term together with kTermTooltips, kTermPoints and termBoxes, so a new order has to be
// made in all of them.
constexpr const char* kTermKeys[3] = {"PO_FORCED_DISARMAMENT", "PO_MILITARY_ACCESS", "PO_MAKE_PUPPET"};
constexpr const char* kTermTooltips[3] = {"PO_DISAR", "PO_ACCES", "PO_MAKSA"};
// The points each term adds to the offer's value.
constexpr int kTermPoints[3] = {50, 20, 70};
constexpr char kNoHotkey = static_cast<char>(-1);
// The band below the lists that names the offered provinces, one row of an item's height each,
// in offer order (relative to the panel).
constexpr int32_t kBandLeft = 24, kBandRight = 144, kBandTop = 262, kBandBottom = 311, kBandRow = 10;

uint32_t PlayerIndex() { return TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetIndex() : 0; }

// The side of the war that holds the country.
CountryGroup* SideOf(const War& war, uint32_t country) {
  CountryGroup* attackers = war.GetAttackers();
  return attackers && attackers->IsMember(country) ? attackers : war.GetDefenders();
}

}  // namespace

// Holds the text whose c_str GetTooltip hands out, so a returned pointer is good only until the
// next call that builds a tooltip, on this panel or another.
std::string PeaceOfferPanel::tooltip;

// ---- Items

PeaceProvinceItem::PeaceProvinceItem(const char* province, const char* country, int32_t itemValue, uint32_t id,
                                     WidgetList* own, WidgetList* other)
    : value(itemValue),
      ownList(own),
      otherList(other),
      countryName(country ? country : ""),
      provinceName(province ? province : ""),
      provinceId(id) {}

void InsertPeaceItemSorted(PeaceProvinceItem* item, WidgetList& list) {
  for (WidgetList::Node* n = list.GetHead(); n; n = n->next) {
    const auto* other = dynamic_cast<const PeaceProvinceItem*>(n->value);
    if (other && CompareNoCase(other->provinceName.c_str(), item->provinceName.c_str()) > 0) {
      list.InsertBefore(item, n);
      return;
    }
  }
  list.AddTail(item);
}

int PeaceProvinceItem::HandleEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_MOUSELBUP || !HitTest(EventX(event), EventY(event))) return 0;
  if (!ownList || !otherList) return 0;
  // Counts the items scrolled off above the view. The clicked item is on screen and so not among
  // them, which keeps the count right after it has left: with the third item first in view, above
  // is 2 and two ScrollDown calls bring the view back to that place.
  int32_t above = 0;
  for (WidgetList::Node* n = ownList->GetHead(); n && n != ownList->firstVisible; n = n->next) ++above;
  InsertPeaceItemSorted(this, *otherList);
  ownList->Remove(this);
  // The list must not keep an item as its current one once the other list holds it.
  if (ownList->currentItem == this) ownList->ClearCurrentItem();
  // From here on ownList is the list the item has joined and otherList the one it left, so the
  // loop below scrolls the list that was clicked.
  std::swap(ownList, otherList);
  ownList->ScrollToTop();
  otherList->ScrollToTop();
  for (int32_t i = 0; i < above; ++i) otherList->ScrollDown();
  return kConsumed;
}

int PeaceProvinceItem::Draw(uint32_t /*arg*/) {
  Font* font = GetFont(kPlainFont);
  CImage* backBuffer = Display::backBuffer;
  if (!font || !backBuffer) return 0;
  const uint16_t c = highlighted ? RgbTo16(255, 189, 0) : RgbTo16(255, 255, 255);
  font->DrawText(provinceName.c_str(), x, y, backBuffer, c);
  font->DrawText(FormatCheckedArgs("%d\\%%", {static_cast<int>(value)}).c_str(), x + 90, y, backBuffer, c);
  font->DrawText(countryName.c_str(), x + 120, y, backBuffer, c);
  return 0;
}

// ---- The panel

PeaceOfferPanel::PeaceOfferPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : DiplomaticActionPanel(panelAction, panelTarget, bitmap), targetIndex(panelTarget), newOwners(Peace::kMaxProvinces, 0) {
  ownShield = std::make_unique<Button>();
  enemyShield = std::make_unique<Button>();
  for (auto& box : termBoxes) {
    box = std::make_unique<Button>(kTermBox, 0, kNoHotkey);
    box->momentary = false;
  }
  Font* font = GetFont(kPlainFont);
  for (size_t i = 0; i < tributeButtons.size(); ++i)
    tributeButtons[i] = std::make_unique<GenericButton>(GetText(kTributeKeys[i]), font, 120);
  MakeLists();
  // One draft only: it is registered once and leaves the registry with the panel.
  offer = std::make_unique<Peace>(kNullId);
  Country* player = LocalPlayerCountry();
  war = player ? player->relations.GetWarIdWith(panelTarget) : kNullId;
  if (War* w = GetWar()) {
    const bool second = w->GetDefenders() && w->GetDefenders()->IsMember(PlayerIndex());
    ownSide = second ? w->GetDefenders() : w->GetAttackers();
    enemySide = second ? w->GetAttackers() : w->GetDefenders();
    offer->war = war;
    // A country that does not lead its side makes a peace of its own.
    ownSeparate = !ownSide || ownSide->GetLeader() != PlayerIndex();
    enemySeparate = !enemySide || enemySide->GetLeader() != panelTarget;
    Reset();
  }
  if (TheLocalPlayer) TheLocalPlayer->SetPanelHeader(GetText("DIPPEACE"), GetText("DIPPEACE"));
}

// The lists own their items: an item is in exactly one of them.
PeaceOfferPanel::~PeaceOfferPanel() = default;

// Looked up by id on each call, so after the war has ended this gives null rather than a stale
// pointer; callers test for it before they use the war.
War* PeaceOfferPanel::GetWar() const { return war.IsNull() ? nullptr : dynamic_cast<War*>(FindObject(war)); }

void PeaceOfferPanel::MakeLists() {
  available = std::make_unique<WidgetList>(200, 80, 0, 0);
  chosen = std::make_unique<WidgetList>(200, 80, 0, 0);
}

uint32_t PeaceOfferPanel::GetOwnParty() const { return ownShield->IsDown() ? 0 : PlayerIndex(); }
uint32_t PeaceOfferPanel::GetEnemyParty() const { return enemyShield->IsDown() ? 0 : targetIndex; }

void PeaceOfferPanel::UpdateWarScore(uint32_t ownParty, uint32_t enemyParty) {
  if (War* w = GetWar()) warScore = w->GetWarScore(PlayerIndex(), ownParty, enemyParty, false);
}

void PeaceOfferPanel::RecomputeWarScore() {
  // Both conditions must hold for a party to be named: separate with the shield down, or the
  // shield up without separate, still passes 0 for the whole side.
  UpdateWarScore(ownSeparate && ownShield->IsUp() ? PlayerIndex() : 0,
                 enemySeparate && enemyShield->IsUp() ? targetIndex : 0);
}

void PeaceOfferPanel::SetMode(int32_t newMode) {
  mode = newMode;
  if (mode == kChoosingProvinces && TheLocalPlayer) {
    const char* header = GetText(demand ? "PODEMAND" : "POOFFER");
    TheLocalPlayer->SetPanelHeader(header, header);
  }
}

void PeaceOfferPanel::ClearTerms() {
  // Setting the count to 0 is enough to empty the arrays, as they are read up to it. The offer's
  // disarm, access and puppet stay as they are; HandleEvent zeroes them itself for a peace without
  // tribute.
  offer->provinceCount = 0;
  for (auto& box : termBoxes) box->Release();
}

void PeaceOfferPanel::SetShield(Button& shield, uint32_t country) {
  shield.ReplaceImage(Country::GetShieldFile(country).c_str());
  shield.SetImagePalette(GetPalette("shield palette.bmp"));
  shield.SetFrameCount(4);
  shield.SetFrame(0);
  shield.momentary = false;
  // A pressed shield means the whole side, so a reset starts both parties from there.
  shield.Press();
}

void PeaceOfferPanel::Reset() {
  if (!GetWar()) return;
  RecomputeWarScore();
  ClearTerms();
  SetShield(*ownShield, PlayerIndex());
  SetShield(*enemyShield, targetIndex);
  // New lists drop the items of the old ones, chosen ones included, which matches the emptied
  // offer. Filling comes last because it reads the demand flag and the receiving side's shield.
  MakeLists();
  FillProvinceList();
}

void PeaceOfferPanel::FillProvinceList() {
  War* w = GetWar();
  if (!w) return;
  const uint32_t player = PlayerIndex();
  // The receiver is the player in a demand and the target in an offer: with player 5 and target 9,
  // a demand lists what 9 can give and looks for new owners on the side of 5.
  const uint32_t receiving = demand ? player : targetIndex;
  const uint32_t giving = demand ? targetIndex : player;
  const bool receivingAlone = (demand ? ownShield : enemyShield)->IsUp();
  offer->demanding = demand ? 1 : 0;
  const ProvinceOwnerContext context{SideOf(*w, receiving), receivingAlone ? 1u : 0u, receiving};
  std::unique_ptr<List<uint32_t>> ids(offer->ListAvailableProvinces(giving));
  for (const ListNode<uint32_t>* n = ids->GetHead(); n; n = n->next) {
    const uint32_t id = n->value;
    const Province* p = n->deleted ? nullptr : GetProvince(id);
    // newOwners has kMaxProvinces entries, so an id at or past that would write outside it.
    if (!p || id == 0 || id >= Peace::kMaxProvinces) continue;
    const uint32_t owner = SelectProvinceOwner(context, id);
    newOwners[id] = owner;
    // A demanded province is valued for its present owner, an offered one for the country that
    // would get it.
    const Country* valuedFor = demand ? p->owner : GetCountryByIndex(static_cast<int32_t>(owner));
    const auto value = static_cast<int32_t>(p->GetValueFor(valuedFor));
    InsertPeaceItemSorted(new PeaceProvinceItem(p->GetName(), GetCountryName(owner), value, id, available.get(),
                                                chosen.get()),
                          *available);
  }
}

void PeaceOfferPanel::RemoveProvinceAt(uint32_t index) {
  if (index >= offer->provinceCount || offer->provinceCount == 0) return;
  // The two arrays are parallel, so both shift together. Removing index 1 of 4 moves entries 2 and
  // 3 to 1 and 2 and leaves a count of 3; the order is kept because the band's tooltip finds a
  // province by its row.
  for (uint32_t i = index; i + 1 < offer->provinceCount; ++i) {
    offer->provinces[i] = offer->provinces[i + 1];
    offer->newOwners[i] = offer->newOwners[i + 1];
  }
  --offer->provinceCount;
}

int32_t PeaceOfferPanel::GetOfferValue() {
  offer->CalculateValue();
  return offer->worth;
}

void PeaceOfferPanel::ApplyToOffer() {
  const uint32_t player = PlayerIndex();
  offer->from = player;
  offer->to = targetIndex;
  offer->war = war;
  offer->seperateFrom = ownSeparate ? 1 : 0;
  offer->seperateTo = enemySeparate ? 1 : 0;
  offer->demanding = demand ? 1 : 0;
  // A province whose new owner was left at 0 goes to the receiving country itself: the player in a
  // demand, the target in an offer. Entries already filled stay, so this can run after each event.
  for (uint32_t i = 0; i < offer->provinceCount; ++i)
    if (offer->newOwners[i] == 0) offer->newOwners[i] = demand ? player : targetIndex;
}

int32_t PeaceOfferPanel::HandleProvinces(CKQEvent* event, int32_t r) {
  // r carries the result from one control to the next, and a control sees the event only while r
  // is still kNotHandled. A consumed click does not say which item moved, so the chosen list is
  // searched for the one the offer lacks; if the list consumed the event for something else, none
  // is found and the offer stays.
  if (r == kNotHandled && (r = available->HandleEvent(event)) == kConsumed) {
    for (WidgetList::Node* n = chosen->GetHead(); n; n = n->next) {
      const auto* item = dynamic_cast<const PeaceProvinceItem*>(n->value);
      if (!item || offer->HasProvince(item->provinceId)) continue;
      // Beyond the offer's room it is shown as chosen but not offered.
      if (offer->provinceCount < Peace::kMaxProvinces && item->provinceId < Peace::kMaxProvinces)
        offer->AddProvince(item->provinceId, newOwners[item->provinceId]);
      break;
    }
  }
  if (r == kNotHandled && (r = chosen->HandleEvent(event)) == kConsumed) {
    // The same comparison the other way round: the offer's entry that no chosen item holds any
    // more is the one just sent back. An item that never fitted into the offer has no such entry.
    for (uint32_t i = 0; i < offer->provinceCount; ++i) {
      bool held = false;
      for (WidgetList::Node* n = chosen->GetHead(); n && !held; n = n->next)
        if (const auto* item = dynamic_cast<const PeaceProvinceItem*>(n->value))
          held = item->provinceId == offer->provinces[i];
      if (!held) {
        RemoveProvinceAt(i);
        break;
      }
    }
  }
  if (r == kNotHandled) {
    r = ownShield->HandleEvent(event);
    // The party is 0 while the shield is down, so the player's index meets the leader's only when
    // it is up. With leader 5 and player 3 the party is 0 or 3, and the click leaves the flag
    // alone.
    if (ownShield->clicked && ownSide && GetOwnParty() == ownSide->GetLeader()) {
      ownSeparate = !ownSeparate;
      RecomputeWarScore();
    }
  }
  if (r == kNotHandled) {
    r = enemyShield->HandleEvent(event);
    if (enemyShield->clicked && enemySide && GetEnemyParty() == enemySide->GetLeader()) {
      enemySeparate = !enemySeparate;
      RecomputeWarScore();
    }
  }
  if (demand) {
    offer->disarm = termBoxes[kDisarmament]->IsDown() ? 1 : 0;
    offer->access = termBoxes[kAccess]->IsDown() ? 1 : 0;
    offer->puppet = termBoxes[kPuppet]->IsDown() ? 1 : 0;
    for (auto& box : termBoxes) box->Enable();
  } else {
    for (auto& box : termBoxes) {
      box->ShowDisabled();
      box->disabled = true;
    }
  }
  for (auto& box : termBoxes)
    if (r == kNotHandled) r = box->HandleEvent(event);
  return r;
}

int PeaceOfferPanel::HandleEvent(CKQEvent* event) {
  int r = Drawable::HandleEvent(event);
  if (!GetWar()) {
    if (TheLocalPlayer) TheLocalPlayer->ShowPanel(0);
    return kNotHandled;
  }
  offer->CalculateValue();
  if (mode == kChoosingTribute) {
    GenericButton& offerButton = *tributeButtons[kOfferTribute];
    GenericButton& none = *tributeButtons[kNoTribute];
    GenericButton& demandButton = *tributeButtons[kDemandTribute];
    if (r == kNotHandled) {
      r = offerButton.HandleEvent(event);
      if (offerButton.clicked) {
        offerButton.Release();
        demand = false;
        Reset();
        SetMode(kChoosingProvinces);
      }
    }
    if (r == kNotHandled) {
      r = none.HandleEvent(event);
      if (none.IsDown()) {
        // A peace without provinces or terms, sent at once.
        none.Release();
        ClearTerms();
        offer->disarm = offer->access = offer->puppet = 0;
        ApplyToOffer();
        return kCloseMe;
      }
    }
    if (r == kNotHandled) {
      demandButton.Enable();
      r = demandButton.HandleEvent(event);
      if (demandButton.clicked) {
        demand = true;
        demandButton.Release();
        Reset();
        SetMode(kChoosingProvinces);
      }
    }
  } else {
    r = HandleProvinces(event, r);
  }
  ApplyToOffer();
  return r;
}

int PeaceOfferPanel::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  const Country* enemy = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!enemy || !backBuffer) return 0;
  ownShield->MoveToAndDraw(392, 120);
  enemyShield->MoveToAndDraw(880 - enemyShield->GetWidth() / 2, 120);
  const uint16_t white = RgbTo16(255, 255, 255);
  if (Font* font = GetFont(kLargeFont))
    font->DrawTextCenteredShadowed(FormatChecked(GetText("SUE_FOR_PEACE_TITLE"), enemy->GetName()).c_str(), 648, 120,
                                   backBuffer, 0xFFFF);
  if (Font* font = GetFont(kMediumFont))
    font->DrawTextCenteredShadowed(
        FormatCheckedArgs("%s \xA7Y%s%d\\%%", {GetText("WARSCORE"), warScore > 0 ? "+" : "", static_cast<int>(warScore)})
            .c_str(),
        648, 144, backBuffer, RgbTo16(202, 188, 119));
  Font* font = GetFont(kPlainFont);
  if (!font) return 0;
  font->DrawTextShadowed(GetText(ownSeparate ? "PO_SEPARATE" : "PO_ALLIANCE"), 392, 200, backBuffer, white);
  font->DrawTextRightShadowed(GetText(enemySeparate ? "PO_SEPARATE" : "PO_ALLIANCE"), 900, 200, backBuffer, white);
  if (mode == kChoosingProvinces) {
    for (size_t i = 0; i < termBoxes.size(); ++i) {
      const int32_t row = 232 + 24 * static_cast<int32_t>(i);
      if (demand) {
        termBoxes[i]->MoveToAndDraw(888, row);
        font->DrawTextRightShadowed(GetText(kTermKeys[i]), 880, row, backBuffer, white);
      } else {
        termBoxes[i]->MoveToAndDraw(392, row);
        font->DrawTextShadowed(GetText(kTermKeys[i]), 416, row, backBuffer, white);
      }
    }
    font->DrawTextCentered(
        FormatCheckedArgs("%s %d\\%%", {GetText("PCSELECTED"), static_cast<int>(offer->worth)}).c_str(), 648, 370,
        backBuffer, white);
    available->SetPosition(544, 184);
    available->Draw(arg);
    chosen->SetPosition(544, 280);
    chosen->Draw(arg);
  } else {
    const int32_t rows[3] = {280, 256, 232};  // offer, none, demand
    for (size_t i = 0; i < tributeButtons.size(); ++i) tributeButtons[i]->MoveToAndDraw(592, rows[i]);
  }
  return 0;
}

const char* PeaceOfferPanel::GetTooltip(int32_t px, int32_t py) {
  if (mode != kChoosingProvinces) return nullptr;
  if (available->HitTest(px, py))
    for (WidgetList::Node* n = available->firstVisible; n; n = n->next) {
      const auto* item = dynamic_cast<PeaceProvinceItem*>(n->value);
      if (!item || !n->value->HitTest(px, py)) continue;
      const Province* p = GetProvince(item->provinceId);
      const std::string place = FormatCheckedArgs(
          "%s (%s)", {item->provinceName.c_str(), p ? GetRegionText(p->region) : ""});
      tooltip = FormatChecked(GetText(demand ? "POROLLDEMPROV" : "POROLLOFFPROV"), place.c_str());
      return tooltip.c_str();
    }
  for (size_t i = 0; i < termBoxes.size(); ++i)
    if (termBoxes[i]->HitTest(px, py)) {
      tooltip = demand ? FormatChecked(GetText(kTermTooltips[i]), static_cast<long>(kTermPoints[i]))
                       : std::string(GetText("DIPROL_SUEING"));
      return tooltip.c_str();
    }
  const Point at = GetPosition();
  const int32_t dx = px - at.x, dy = py - at.y;
  if (dx > kBandLeft && dx < kBandRight && dy >= kBandTop && dy <= kBandBottom) {
    // Each row is 10 high: dy 285 gives (285 - 262) / 10 = 2, the third province, and the last
    // line, 311, gives 4, so five rows can answer. The count test below turns away rows without a
    // province.
    const auto row = static_cast<uint32_t>((dy - kBandTop) / kBandRow);
    if (row < std::min(offer->provinceCount, Peace::kMaxProvinces)) {
      const Province* p = GetProvince(offer->provinces[row]);
      tooltip = FormatCheckedArgs(GetText("POROLLPROV"),
                                  {p ? p->GetName() : "", GetText(demand ? "POROLLDEMAND" : "POROLLOFFER")});
      return tooltip.c_str();
    }
  }
  return nullptr;
}
