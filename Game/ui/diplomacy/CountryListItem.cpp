#include "ui/diplomacy/CountryListItem.h"

#include <algorithm>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "rules/CountryGroup.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kFlagFrames = 25;
constexpr int32_t kFlagTicksPerFrame = 5;
constexpr int32_t kShieldFrames = 4;
// The balance a surplus must pass: the single-precision constant, not 1.
constexpr float kSurplus = 0.9999f;
// The small resource picture of each balance kind (oil, energy, metal, rare materials,
// money, supplies).
constexpr int32_t kSmallResourceIcon[6] = {0, 5, 1, 2, 3, 7};
constexpr const char* kResourceKeys[6] = {"RESOURCE_OIL",   "RESOURCE_ENERGY", "RESOURCE_METAL",
                                          "RESOURCE_RARE_MATERIALS", "RESOURCE_MONEY", "RESOURCE_SUPPLY"};

const Country* CountryOf(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// Without a policy the name is empty, so the summary begins with a blank line.
const char* IdeologyNameOf(const Country& c) { return c.policy ? GetIdeologyName(c.policy->GetIdeology()) : ""; }

// One text for all rows, valid until the next call.
std::string SharedTooltip;

}  // namespace

std::string FormatRelationLine(uint32_t countryIndex) {
  const double value = TheLocalPlayer ? TheLocalPlayer->GetCountry()->relations.Get(countryIndex).GetValue() : 0.0;
  return FormatCheckedArgs(GetText("OURLEATION"), {value});
}

std::string FormatBelligerenceLine(uint32_t countryIndex) {
  const Country* c = CountryOf(countryIndex);
  return FormatCheckedArgs(GetText("BELILIGINFO"), {c ? static_cast<double>(c->belligerence) : 0.0});
}

std::string FormatCountrySummary(uint32_t countryIndex) {
  const Country* c = CountryOf(countryIndex);
  if (!c) return {};
  std::string text = std::string(IdeologyNameOf(*c)) + "\n";
  text += FormatRelationLine(countryIndex) + "\n";
  text += FormatBelligerenceLine(countryIndex) + "\n";
  if (const Country* local = LocalPlayerCountry()) {
    if (c->relations.IsAtWarWith(local->GetIndex()))
      text += std::string(GetText("HP_ATWARWITHUS")) + "\n";
    else if (c->alliance && c->alliance == local->alliance)
      text += std::string(GetText("HP_ALLYTWITHUS")) + "\n";
  }
  // A master no longer in play cannot be named: the line is left out.
  if (const Country* master = c->GetMasterIndex() ? CountryOf(c->GetMasterIndex()) : nullptr)
    text += FormatChecked(GetText("DIP_PUPPET_SHORT"), master->GetName()) + "\n";
  text += FormatCheckedArgs("%s: %d/%d", {GetText("EYR_T_IC"), static_cast<int>(c->GetIC()),
                                          static_cast<int>(c->gross_ic)}) +
          "\n";
  for (int32_t k = 0; k < 6; ++k)
    text += FormatCheckedArgs("%s: %+.2f\n", {GetText(kResourceKeys[k]), static_cast<double>(c->GetResourceBalance(k))});
  return text;
}

// ---- Rows

CountryListItem::CountryListItem(uint32_t countryIndex) : country(countryIndex) {
  flag = std::make_unique<Drawable>(Country::GetFlagFile(countryIndex).c_str());
  flag->SetFrameCount(kFlagFrames);
  flag->SetImagePalette(GetPalette("flag palette.bmp"));
  flag->SetFrame(0);
  flag->tickCounter = 0;
  flag->ticksPerFrame = kFlagTicksPerFrame;
  flag->finished = false;
  highlight = std::make_unique<Drawable>("gfx\\interface\\hl_country.bmp");
}

CountryListItem::~CountryListItem() = default;

int CountryListItem::HandleEvent(CKQEvent* event) {
  // The flag gets the event but its answer is dropped; returning 0 keeps that answer from the
  // caller.
  flag->HandleEvent(event);
  return 0;
}

int CountryListItem::Draw(uint32_t mode) {
  if (current) highlight->MoveToAndDraw(x, y);
  flag->MoveToAndDraw(x, y);
  CImage* target = Display::backBuffer;
  if (Font* font = GetFont(kPlainFont); font && target)
    font->DrawText(GetCountryName(country), x + 32, y + 4, target,
                   highlighted ? RgbTo16(255, 189, 0) : RgbTo16(255, 255, 255));
  const Country* c = CountryOf(country);
  if (!c || !TheLocalPlayer) return 0;
  if (mode == kSpyNetworkRows) {
    const bool asleep = TheLocalPlayer->GetCountry()->allies[country] != 0;
    if (Drawable* level = (asleep ? TheLocalPlayer->spyLevelsOff : TheLocalPlayer->spyLevelsOn).get()) {
      // A count read from a file may pass 10: the last frame shows it.
      level->SetFrame(static_cast<int32_t>(std::min<uint32_t>(TheLocalPlayer->GetCountry()->per_country_value[country], 10)));
      level->MoveToAndDraw(x + 196, y);
    }
    return 0;
  }
  if (c->GetMasterIndex() != 0) return 0;
  int32_t drawn = 0;
  for (int32_t k = 0; k < 6; ++k) {
    if (!(c->GetResourceBalance(k) > kSurplus)) continue;
    if (Drawable* icon = TheLocalPlayer->resourceIcons[static_cast<size_t>(kSmallResourceIcon[k])].get())
      icon->MoveToAndDraw(x + 140 + 14 * drawn, y);
    ++drawn;
  }
  return 0;
}

const char* CountryListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) {
  if (!CountryOf(country)) return nullptr;
  // The text is kept outside the row because the caller receives a bare pointer; the next row's
  // tooltip overwrites it.
  SharedTooltip = FormatCountrySummary(country);
  return SharedTooltip.c_str();
}

// ---- Shields

CountryShieldButton::CountryShieldButton(uint32_t countryIndex)
    : Button(Country::GetShieldFile(countryIndex).c_str(), 0, static_cast<char>(-1)), country(countryIndex) {
  SetImagePalette(GetPalette("shield palette.bmp"));
  SetFrameCount(kShieldFrames);
}

int CountryShieldButton::Draw(uint32_t arg) {
  Button::Draw(arg);
  const Country* c = CountryOf(country);
  CImage* target = Display::backBuffer;
  if (!c || !target) return 0;
  const Point at = GetPosition();
  const int32_t tx = at.x + 56;
  const uint16_t gold = RgbTo16(255, 189, 0);
  if (Font* bold = GetFont(kBoldFont)) bold->DrawText(c->GetName(), tx, at.y, target, RgbTo16(255, 255, 255));
  Font* font = GetFont(kPlainFont);
  if (!font) return 0;
  font->DrawText(IdeologyNameOf(*c), tx, at.y + 24, target, gold);
  if (!TheLocalPlayer || TheLocalPlayer->GetCountry()->GetIndex() != country)
    font->DrawText(FormatRelationLine(country).c_str(), tx, at.y + 36, target, gold);
  font->DrawText(FormatBelligerenceLine(country).c_str(), tx, at.y + 48, target, gold);
  return 0;
}
