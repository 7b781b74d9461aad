#pragma once
// The diplomacy panel worked by input in the harness tests: a country's row scrolled into view
// and picked, an action's row found and clicked.
#include <gtest/gtest.h>

#include <cstdint>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"
#include "support/CountryRows.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/CountryListItem.h"
#include "ui/diplomacy/DiplomacyPanel.h"

namespace qortest {

inline Country* CountryByTag(const char* tag) { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(tag))); }

// The sidebar's diplomacy panel (panel 21), whether shown or not.
inline DiplomacyPanel* TheDiplomacyPanel() {
  return TheLocalPlayer ? dynamic_cast<DiplomacyPanel*>(TheLocalPlayer->panels[21].get()) : nullptr;
}

inline CountryListItem* CountryRow(DiplomacyPanel& panel, uint32_t country) {
  return CountryRow(*panel.countryList, country);
}

// A step that brings the country's row into view and clicks it; false while scrolling.
inline bool PickCountry(DiplomacyPanel& panel, const char* tag, int& scrolls) {
  return PickCountryRow(*panel.countryList, tag, scrolls);
}

inline DiplomaticActionItem* ActionRow(DiplomacyPanel& panel, uint32_t action) {
  for (auto* n = panel.actionList->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<DiplomaticActionItem*>(n->value); row && row->key == action) return row;
  return nullptr;
}

// A step that brings the action's row into view, a click on the list's down arrow at a time:
// the row once it shows (its colour, `enabled`, is that of its last drawing), else none.
inline DiplomaticActionItem* ShownActionRow(DiplomacyPanel& panel, uint32_t action, int& scrolls) {
  DiplomaticActionItem* row = ActionRow(panel, action);
  if (!row) return ADD_FAILURE() << "action " << action << " is listed", nullptr;
  if (RowInView(*panel.actionList, *row)) {
    scrolls = 0;
    return row;
  }
  if (!panel.actionList->downButton || ++scrolls > 40)
    return ADD_FAILURE() << "action " << action << "'s row never came into view", nullptr;
  ClickCentre(*panel.actionList->downButton);
  return nullptr;
}

}  // namespace qortest
