/*
 * Shows one nation's picture, heading and history text beside a button lent by the screen, and
 * supplies the ban message box. The constructor looks the nation up once and fills the widgets;
 * Update and Draw then only pass events and drawing on to them.
 */
#include "shell/NationInfoPanel.h"

#include <cstring>
#include <string>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"

namespace {
// Compared with GetText's answer to recognise a key without a text, so it must match to the last
// character, line break included.
constexpr const char* kUnknown = "UNKNOWN STRING WANTED\n";
}

NationInfoPanel::NationInfoPanel(ScenarioHeader* scenarioHeader, int32_t nationIndex, Button* button)
    : history(std::make_unique<WidgetList>(384, 211, 0, 0)),
      lentButton(button),
      header(scenarioHeader),
      nation(nationIndex) {
  history->SetPosition(576, 216);
  history->textColour = RgbTo16(255, 255, 255);
  const SelectableNation* entry = nullptr;
  // The index must lie within both the header's count and the country table. Otherwise, as with
  // -1, country stays 0, the default picture is used and the history stays empty.
  if (header && nation >= 0 && nation < static_cast<int32_t>(header->nationCount) && nation < kCountryCount) {
    country = header->nationList[nation];
    entry = header->GetNation(country);
  }
  picture = std::make_unique<Drawable>(entry && entry->picture[0] ? entry->picture : "scenarios\\data\\propaganda_min.bmp");
  picture->SetPosition(296, 184);
  if (lentButton) lentButton->SetPosition(-1000, -1000);
  if (!entry) return;
  // A key without a text shows as itself.
  const char* text = GetText(entry->description);
  if (std::strcmp(text, kUnknown) == 0) text = entry->description;
  history->AddWrappedTextDefault(text);
}

NationInfoPanel::~NationInfoPanel() = default;

uint32_t NationInfoPanel::Update(CKQEvent* event) {
  if (lentButton) {
    // A result from the button ends the handling here, so the history does not see that event.
    if (const int r = lentButton->HandleEvent(event)) return static_cast<uint32_t>(r);
  }
  history->HandleEvent(event);
  return 0;
}

int NationInfoPanel::Draw(uint32_t arg) {
  picture->Draw(arg);
  if (lentButton) lentButton->Draw(arg);
  const std::string heading = std::string(GetCountryName(country)) + " " + GetText("FESTR_HISTORICALINFO");
  char upper[512];
  ToUpperText(heading.c_str(), upper);
  if (Font* bold = GetFont("gfx\\fonts\\eurostilecond14bold.bmp"))
    bold->DrawTextShadowed(upper, 576, 184, Display::backBuffer, RgbTo16(255, 255, 255));
  history->Draw(arg);
  return 0;
}

BanDialog::BanDialog() : MessageDialog(GetText("BAN_HEADER"), GetText("BAN_TEXT"), 666) {}

BanDialog::~BanDialog() = default;
