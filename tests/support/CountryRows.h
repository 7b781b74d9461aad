#pragma once
// The country lists of the diplomacy and intelligence panels as a harness test uses them:
// a country's row, whether it is in view, and a step that scrolls it into view and clicks it.
#include <gtest/gtest.h>

#include <cstdint>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/WidgetList.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "ui/diplomacy/CountryListItem.h"

namespace qortest {

inline CountryListItem* CountryRow(WidgetList& list, uint32_t country) {
  for (auto* n = list.GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<CountryListItem*>(n->value); row && row->country == country) return row;
  return nullptr;
}

inline bool RowInView(const WidgetList& list, Widget& row) {
  return row.y >= list.y && row.y + row.GetHeight() <= list.y + list.height;
}

inline void ClickWidget(Widget& w) {
  GameHarness::MovePointer(w.x + w.GetWidth() / 2, w.y + w.GetHeight() / 2);
  GameHarness::Click(w.x + w.GetWidth() / 2, w.y + w.GetHeight() / 2);
}

// A step that brings the country's row into view, scrolling either way, and clicks it; false
// while scrolling.
inline bool PickCountryRow(WidgetList& list, const char* tag, int& scrolls) {
  CountryListItem* row = CountryRow(list, FindCountryByTag(tag));
  if (!row) return ADD_FAILURE() << tag << " is listed", true;
  if (!RowInView(list, *row)) {
    if (++scrolls > 80) return ADD_FAILURE() << tag << "'s row never came into view", true;
    // Up when the row lies above the part shown.
    ClickCentre(row->y < list.y && list.upButton ? *list.upButton : *list.downButton);
    return false;
  }
  scrolls = 0;
  ClickWidget(*row);
  return true;
}

}  // namespace qortest
