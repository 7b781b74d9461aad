#include "ui/ledger/LedgerCells.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Identity.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "military/Division.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr int32_t kLightCruiserType = 22, kDestroyerType = 25;
constexpr int32_t kLightArmourType = 4, kArmourType = 5;

// Takes a fraction and escapes the percent sign for the font: 0.256 gives the characters 25.60\%.
std::string Percent(float fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f\\%%", static_cast<double>(fraction * 100.0f));
  return text;
}

}  // namespace

LedgerCell::LedgerCell() = default;
LedgerCell::~LedgerCell() = default;

void LedgerCell::SetText(const char* text) { CopyString(text ? text : "", string + 4, kLedgerCellTextSize); }

// Overwrites just the four leading bytes and adds no terminator, so the text behind them survives.
// A shorter code is ignored, since copying it would read past its end.
void LedgerCell::SetColour(const char* code) {
  if (!code || std::strlen(code) < 4) return;
  std::memcpy(string, code, 4);
}

LedgerTextCell::LedgerTextCell(const char* text) { SetText(text); }

bool LedgerTextCell::IsLess(const LedgerCell* other) const {
  return other && CompareNoCase(GetString(), other->GetString()) < 0;
}

// An index outside the country table shows nothing.
LedgerCountryCell::LedgerCountryCell(uint32_t country)
    : LedgerTextCell(country < kCountryCount ? GetCountryName(country) : "") {
  if (country >= kCountryCount) return;
  flag = std::make_unique<Drawable>(Country::GetFlagFile(country).c_str());
  flag->SetFrameCount(25);
  flag->SetFrame(0);
  flag->SetImagePalette(GetPalette("flag palette.bmp"));
  const Country* shown = CountryTable[country];
  if (!shown) return;
  const LocalPlayer* local = TheLocalPlayer;
  if (shown == CountryOf(local)) {
    SetColour("%024");
  } else if (local && shown->IsAtWarWith(local->GetCountry()->GetIndex())) {
    SetColour("\xA7R\xA7R");
  } else if (local && shown->IsAlliedWith(local->GetCountry()->GetIndex())) {
    SetColour("\xA7G\xA7G");
  } else {
    SetColour("\xA7Z\xA7Z");
  }
}

LedgerCountryCell::~LedgerCountryCell() = default;

LedgerNumberCell::LedgerNumberCell(float value) : LedgerNumberCell(value, "%.f") {}

LedgerNumberCell::LedgerNumberCell(float value, const char* format) : number(value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  SetText(text);
}

// Reversed on purpose for ascending order: 30 sorts before 20. Equal values are not less either
// way, so a stable sort leaves them in place.
bool LedgerNumberCell::IsLess(const LedgerCell* other) const { return other && number > other->GetValue(); }

LedgerOneDecimalCell::LedgerOneDecimalCell(float value) : LedgerNumberCell(value, "%.1f") {}

// The font draws the backslash's next character as itself: the cell shows a plain '%'.
LedgerPercentCell::LedgerPercentCell(float value) : LedgerNumberCell(value, "%.1f\\%%") {}

LedgerUpgradeCell::LedgerUpgradeCell(const TypedId& id) : LedgerTextCell("---"), division(id) {}

void LedgerUpgradeCell::Update() {
  SetColour("%000");
  const auto* shown = dynamic_cast<const Division*>(FindObject(division));
  const Country* country = LocalPlayerCountry();
  if (!shown || !country) {
    SetText("---");
    return;
  }
  std::string text;
  if (shown->IsShip()) {
    for (int32_t slot = 0; slot < shown->GetBrigadeCount() && slot < kMaxShipBrigades; ++slot) {
      if (slot > 0) text += "/";
      const bool next = country->IsBrigadeModelAvailable(shown->GetBrigadeTypeAt(slot), shown->GetBrigadeModelAt(slot) + 1);
      text += next ? Percent(shown->brigadeUpgradeProgress[slot]) : "-";
    }
    SetText(text.c_str());
    return;
  }
  const bool divisionUp = country->IsModelAvailable(shown->type, shown->model + 1) ||
                          (shown->type == kLightArmourType && shown->model == 2 &&
                           country->IsModelAvailable(kArmourType, 2));
  const bool brigadeUp =
      shown->HasBrigade() && country->IsBrigadeModelAvailable(shown->GetBrigadeType(), shown->GetBrigadeModel() + 1);
  if (divisionUp && brigadeUp)
    text = Percent(shown->divisionUpgradeProgress) + "/" + Percent(shown->brigadeUpgradeProgress[0]);
  else if (divisionUp)
    text = Percent(shown->divisionUpgradeProgress);
  else if (brigadeUp)
    text = "-/" + Percent(shown->brigadeUpgradeProgress[0]);
  else
    text = "---";
  SetText(text.c_str());
}

LedgerShipLossCell::LedgerShipLossCell() { SetText(""); }

LedgerShipLossCell::~LedgerShipLossCell() = default;

void LedgerShipLossCell::AddShip(const TypedId& ship) {
  const auto* division = dynamic_cast<const Division*>(FindObject(ship));
  if (!division) return;
  if (division->type == kLightCruiserType || division->type == kDestroyerType)
    screens.AddTail(ship);
  else
    capitalShips.AddTail(ship);
}

// AddShip leaves the text alone, so call this after the last ship is added. No losses give a blank
// cell, not 0+0.
void LedgerShipLossCell::UpdateText() {
  if (capitalShips.IsEmpty() && screens.IsEmpty()) {
    SetText("");
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%i+%i", static_cast<int>(capitalShips.GetCount()),
                static_cast<int>(screens.GetCount()));
  SetText(text);
}

bool LedgerShipLossCell::IsLess(const LedgerCell* other) const {
  const auto* losses = dynamic_cast<const LedgerShipLossCell*>(other);
  if (!losses) return false;
  // Capital ships decide first and screens only break a tie: 2+0 sorts before 1+9.
  if (capitalShips.GetCount() != losses->capitalShips.GetCount())
    return capitalShips.GetCount() > losses->capitalShips.GetCount();
  return screens.GetCount() > losses->screens.GetCount();
}

// The hour does not count.
LedgerDateCell::LedgerDateCell(const GameDate& date) : dayNumber(date.day + 30 * (date.month + 12 * date.year)) {
  SetText(LocalPlayer::FormatDate(date).c_str());
}
