#pragma once
// The left half the diplomacy and intelligence panels share: eight filter tabs over a list of
// countries by name, the current row on the chosen country, and the two buttons an open
// action panel is sent or cancelled with.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/diplomacy/DiplomacyChoices.h"

class Button;
class CKQEvent;
class GenericButton;
class WidgetList;

using CountryFilterTabs = std::array<std::unique_ptr<Button>, kCountryFilterCount>;

// The tabs with their captions, each staying down once pressed.
void MakeCountryFilterTabs(CountryFilterTabs& tabs);
// "OK" on Return and "CANCEL" on Escape.
void MakeSendButtons(std::unique_ptr<GenericButton>& send, std::unique_ptr<GenericButton>& cancel);
// Presses the tab and fills the list with its countries, keeping the scroll position; the
// chosen country's row becomes the current one. The tab taken, within 0 to 7.
int32_t FillCountryList(WidgetList& list, CountryFilterTabs& tabs, int32_t tab, uint32_t chosen);
// Offers the event to each tab while none took it; the tab clicked, or -1.
int32_t OfferFilterTabs(CountryFilterTabs& tabs, CKQEvent* event, int& result);
// Two rows of four at (96, 200) and (96, 216).
void DrawFilterTabs(CountryFilterTabs& tabs, uint32_t arg);
