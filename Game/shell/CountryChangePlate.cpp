/*
 * Runs a pop-up list of countries in which a row shows a flag beside its name. The constructor
 * fills the list, leaving out countries the owner's shields already show, and Update passes it
 * events. Once a row becomes the list's current item, Update posts a country-change event rather
 * than altering the selection itself, and its result of 1 tells the owner to destroy the plate.
 * CountrySelection::Update applies the change when that event reaches it.
 */
#include "shell/CountryChangePlate.h"

#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "shell/CountrySelection.h"

namespace {
}

CountryFlagItem::CountryFlagItem(uint32_t countryIndex)
    : country(countryIndex),
      name(GetCountryName(countryIndex)),
      flag(std::make_unique<Drawable>(Country::GetFlagFile(countryIndex).c_str())) {
  flag->SetFrameCount(25);
  flag->ticksPerFrame = 5;
  flag->SetImagePalette(GetPalette("flag palette.bmp"));
}

CountryFlagItem::~CountryFlagItem() = default;

int CountryFlagItem::HandleEvent(CKQEvent* event) {
  flag->HandleEvent(event);
  return 0;
}

int CountryFlagItem::Draw(uint32_t arg) {
  flag->SetTarget(destination);
  flag->SetPosition(x, y);
  flag->Draw(arg);
  if (Font* font = GetFont("gfx\\fonts\\eurostilecond14.bmp"))
    font->DrawTextShadowed(name.c_str(), x + flag->GetWidth() + 10, y + 4, destination,
                           highlighted ? RgbTo16(208, 232, 248) : RgbTo16(255, 255, 255));
  return 0;
}

CountryChangePlate::CountryChangePlate(uint32_t current, const List<uint32_t>& selectable, CountrySelection* selection)
    : country(current), owner(selection), plate(std::make_unique<Drawable>("gfx\\interface\\frontend\\plate.bmp")) {
  list = std::make_unique<WidgetList>(plate->GetWidth() - 24, plate->GetHeight() - 32, 0, 0);
  list->AddTail(new CountryFlagItem(current));
  for (auto it = selectable.Begin(); it.IsValid();) {
    const uint32_t c = it.Next().Get();
    bool shown = false;
    // The current country has a shield too, so this test also keeps it from being listed twice.
    for (const auto& s : owner->shields) shown |= s && s->country == c;
    if (!shown) list->AddTail(new CountryFlagItem(c));
  }
}

CountryChangePlate::~CountryChangePlate() = default;

uint32_t CountryChangePlate::Update(CKQEvent* event) {
  list->SetPosition(x + 8, y + 8);
  const int r = list->HandleEvent(event);
  if (auto* item = static_cast<CountryFlagItem*>(list->currentItem)) {
    auto* change = new EventDiplomaticRequest(CKQEVT_FRONTEND_COUNTRY_CHANGE, kBroadcastId);
    change->Record().target = item->country;
    change->Record().requester = country;
    change->Record().firstFlag = 1;
    PostEventNetLocal(change);
    return 1;
  }
  if (event && event->GetType() == CKQEVT_MOUSELBUP) {
    const int32_t px = EventX(event), py = EventY(event);
    // Right and bottom edges are exclusive: at x 100 and width 200, a release at 299 is inside and
    // one at 300 closes the plate without a change.
    if (px < x || py < y || px >= x + plate->GetWidth() || py >= y + plate->GetHeight()) return 1;
  }
  return static_cast<uint32_t>(r);
}

int CountryChangePlate::Draw(uint32_t arg) {
  // The moved x is stored, not just drawn with, so Update tests clicks where the plate is seen:
  // 200 wide at 968, it goes to 820.
  if (x + plate->GetWidth() > 1020) x = 1020 - plate->GetWidth();
  plate->SetPosition(x, y);
  plate->Draw(arg);
  list->SetPosition(x + 8, y + 8);
  list->Draw(arg);
  return 0;
}
