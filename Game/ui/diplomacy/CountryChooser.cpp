/*
 * Builds and runs the tabs and the country list that two panels share, while the panels keep the
 * widgets and the chosen tab. A click found by OfferFilterTabs is an index that can go straight to
 * FillCountryList, which returns the tab really used.
 */
#include "ui/diplomacy/CountryChooser.h"

#include <algorithm>

#include "core/TextDatabase.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/WidgetList.h"
#include "ui/diplomacy/CountryListItem.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kEnterKey = 13;

}  // namespace

void MakeCountryFilterTabs(CountryFilterTabs& tabs) {
  Font* plain = GetFont(kPlainFont);
  for (int32_t i = 0; i < kCountryFilterCount; ++i) {
    auto& tab = tabs[static_cast<size_t>(i)];
    tab = std::make_unique<Button>("gfx\\interface\\tab_diplomacy.bmp", GetText(GetCountryFilterKey(i)), plain, i,
                                   static_cast<char>(-1), RgbTo16(255, 189, 0));
    tab->solid = true;
    tab->momentary = false;
  }
}

void MakeSendButtons(std::unique_ptr<GenericButton>& send, std::unique_ptr<GenericButton>& cancel) {
  Font* bold = GetFont(kBoldFont);
  send = std::make_unique<GenericButton>(GetText("OK"), bold, 64);
  send->hotkey = kEnterKey;
  cancel = std::make_unique<GenericButton>(GetText("CANCEL"), bold, 64);
  cancel->hotkey = kKeyEscape;
}

int32_t FillCountryList(WidgetList& list, CountryFilterTabs& tabs, int32_t tab, uint32_t chosen) {
  // An index outside the tabs is pulled to the nearest one, so -1 fills the list for tab 0.
  tab = std::clamp(tab, 0, kCountryFilterCount - 1);
  for (auto& t : tabs) t->Release();
  tabs[static_cast<size_t>(tab)]->Press();
  // Has to be read before the rows are deleted; it is applied again once the new rows are in.
  const double fraction = list.GetScrollFraction();
  list.DeleteItems();
  for (uint32_t index : ListCountries(tab)) list.AddTail(new CountryListItem(index));
  list.ScrollToTop();
  list.ClearCurrentItem();
  list.ScrollToFraction(fraction);
  // If the chosen country is not under this tab, the loop finds no row and the list stays without
  // a current item.
  for (ListNode<Widget*>* n = list.GetHead(); n; n = n->next)
    if (auto* item = dynamic_cast<CountryListItem*>(n->value); item && item->country == chosen) {
      list.SetCurrentItem(item);
      break;
    }
  return tab;
}

int32_t OfferFilterTabs(CountryFilterTabs& tabs, CKQEvent* event, int& result) {
  int32_t clicked = -1;
  for (int32_t i = 0; i < kCountryFilterCount; ++i) {
    Button& tab = *tabs[static_cast<size_t>(i)];
    // Cleared on every tab, even after the event has been taken, so a click left from an earlier
    // event is not reported again.
    tab.clicked = false;
    if (result == kNotHandled) result = tab.HandleEvent(event);
    if (tab.clicked) clicked = i;
  }
  return clicked;
}

void DrawFilterTabs(CountryFilterTabs& tabs, uint32_t arg) {
  for (int32_t i = 0; i < kCountryFilterCount; ++i) {
    Button& tab = *tabs[static_cast<size_t>(i)];
    // Tab 5 is the second of the lower row: x = 96 + 64 * 1 = 160, y = 216.
    tab.SetPosition(96 + 64 * (i % 4), i < 4 ? 200 : 216);
    tab.Draw(arg);
  }
}
