#include "shell/CountrySelection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ScriptFile.h"
#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "shell/CountryChangePlate.h"
#include "shell/DateText.h"
#include "shell/GameSession.h"

namespace {

constexpr int32_t kShieldY = 80;
constexpr int32_t kLeftStart = 288;
constexpr int32_t kRightStart = 944;
// The event that carries a nation's replaced country.

std::string ShieldPath(uint32_t country) {
  return std::string("gfx\\map\\shields\\shield_") + GetCountryTagRecord(country).tag + ".bmp";
}

}  // namespace

bool SplitPlayerText(const char* text, std::string& country, std::string& player) {
  country.clear();
  player.clear();
  if (!text || !text[0]) return false;
  // Searching from the second character keeps the length below from going negative. In "Germany :
  // Player1" the colon is at index 8, so 7 characters go to country and the text from index 10 to
  // player.
  const char* colon = std::strchr(text + 1, ':');
  if (!colon) return false;
  // "name : player": the character before the colon is the blank.
  country.assign(text, static_cast<size_t>(colon - 1 - text));
  const size_t rest = std::strlen(colon);
  if (rest > 2) player.assign(colon + 2);
  return true;
}

CountrySelection::CountrySelection(const char* filePath) : path(filePath ? filePath : "") {
  // The table is global and outlives this object, so replacements made for a previously shown file
  // must not reach this one.
  std::fill(std::begin(NationReplacementTable), std::end(NationReplacementTable), 0u);
  ClearCountries();
  if (TheUserSettings) TheUserSettings->ClearOptions();
  // A file without a header offers no nations, not those of the file read before it.
  delete TheScenarioHeader;
  TheScenarioHeader = nullptr;
  scriptFile = std::make_unique<ScriptFile>((path + ".kqg").c_str(), "r");
  {
    ScenarioReader reader(scriptFile.get());
    ReadScenarioPreview(reader);
  }
  header = TheScenarioHeader;
  nationCount = header ? static_cast<int32_t>(std::min<uint32_t>(header->nationCount, kCountryCount)) : 0;
  // At full size the last of ten left-hand shields starts at 288 + 9 * 72 = 936; from eleven
  // nations on, Step() drops to 36 and the left-hand shields are halved.
  const bool half = nationCount > 10;
  int32_t left = kLeftStart, right = kRightStart;
  // Only the first slots get a shield; the header may offer more nations than fit.
  for (int32_t i = 0; i < std::min(nationCount, kMaxShields); ++i) {
    const uint32_t country = header->nationList[i];
    const SelectableNation* nation = header->GetNation(country);
    // Bottom nations fill from the right edge inwards, at 944, then 872; a nation the header has
    // no entry for goes to the left.
    if (nation && nation->bottom) {
      PlaceShield(i, country, right, false);
      right -= 72;
      if (!versus) versus = std::make_unique<Drawable>("gfx\\interface\\frontend\\vs.bmp");
    } else {
      PlaceShield(i, country, left, half);
      left += Step();
    }
  }
  // left and right are now the next free positions. With two nations a side they are 432 and 800,
  // so a picture 68 wide lands at 432 + 150 = 582.
  if (versus)
    versus->SetPosition(left + (std::max(0, right - left) - versus->GetWidth()) / 2, kShieldY);
  chosenSlot = -1;
  border = std::make_unique<Drawable>("gfx\\interface\\shield_border.bmp");
  border->SetFrameCount(1);
  if (header && header->IsSavedGame() && TheUserSettings) {
    // A saved game keeps the settings themselves, the speed included.
    UserSettings& s = *TheUserSettings;
    // A value of -1 means the file sets nothing, and the user's own setting stands. gameSpeed is
    // clamped before the cast, as a number such as -2 would turn into a huge unsigned one.
    if (header->aiAggressiveness != -1) s.aiAggressiveness = header->aiAggressiveness;
    if (header->difficulty != -1) s.difficulty = header->difficulty;
    if (header->shareCountry != -1) s.shareCountry = header->shareCountry;
    if (header->gameSpeed != -1) s.gameSpeed = static_cast<uint32_t>(std::clamp(header->gameSpeed, 0, 7));
  }
}

CountrySelection::~CountrySelection() = default;

void CountrySelection::PlaceShield(int32_t slot, uint32_t country, int32_t x, bool half) {
  auto shield = std::make_unique<CountryButton>(ShieldPath(country).c_str(), country);
  shield->SetFrameCount(4);
  shield->SetFrame(0);
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
  // A shield stays down once chosen, until it is clicked again.
  shield->momentary = false;
  shield->zoomShift = half ? 1 : 0;
  shield->SetPosition(x, kShieldY);
  shields[slot] = std::move(shield);
  if (slot < kNationReplacementSlots) NationReplacementTable[slot] = 0;
}

void CountrySelection::SetChosenCountry(int32_t country) {
  for (int32_t i = 0; i < kMaxShields; ++i)
    if (shields[i] && static_cast<int32_t>(shields[i]->country) == country) {
      shields[i]->Press();
      chosenSlot = i;
      return;
    }
  for (auto& s : shields)
    if (s && !s->disabled) s->Release();
  chosenSlot = -1;
}

void CountrySelection::SetShieldLocked(int32_t slot, uint8_t locked) {
  if (slot < 0 || slot >= kMaxShields || !shields[slot]) return;
  // This flag is kept apart from the button's disabled state so that the network pass in Update
  // does not re-enable a locked shield.
  shields[slot]->unavailable = locked;
  if (locked) shields[slot]->Disable();
  else shields[slot]->Enable();
}

void CountrySelection::ChangeNationCountry(uint32_t newCountry, uint32_t oldCountry) {
  if (!header || newCountry >= static_cast<uint32_t>(kCountryCount)) return;
  header->MoveNation(newCountry, oldCountry);
  for (int32_t i = 0; i < kMaxShields; ++i) {
    if (!shields[i] || shields[i]->country != oldCountry) continue;
    // PlaceShield puts a new button in this slot, so a choice of the old one is dropped, and
    // Draw's border with it.
    if (chosenSlot == i) chosenSlot = -1;
    PlaceShield(i, newCountry, kLeftStart + i * Step(), nationCount > 10);
    // Must follow PlaceShield, which sets this entry to 0.
    NationReplacementTable[i] = newCountry;
  }
}

int32_t CountrySelection::AutoSelectByPlayerName(const char* text) {
  std::string countryName, player;
  if (!SplitPlayerText(text, countryName, player) || player.empty() || !TheUserSettings) return -1;
  if (player != TheUserSettings->playerName) return -1;
  uint32_t country = 0;
  // Index 0 is skipped, since 0 here means no match. No shield is touched until a slot has been
  // found, so an early -1 leaves the choice and the locks as they were.
  for (uint32_t i = 1; i < static_cast<uint32_t>(kCountryCount) && !country; ++i)
    if (countryName == GetCountryName(i)) country = i;
  if (!country) return -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < kMaxShields && slot < 0; ++i)
    if (shields[i] && shields[i]->country == country) slot = i;
  if (slot < 0) return -1;
  for (int32_t i = 0; i < kMaxShields; ++i) SetShieldLocked(i, 1);
  SetShieldLocked(slot, 0);
  SetChosenCountry(static_cast<int32_t>(country));
  return chosenSlot;
}

uint32_t CountrySelection::Update(CKQEvent* event) {
  if (!event) return 0;
  if (changePlate) {
    // While the plate is open the shields get no events. The plate only reports 1; destroying it
    // here keeps it alive until its own Update has returned.
    const uint32_t r = changePlate->Update(event);
    if (r != 1) return r;
    changePlate.reset();
    return 3;
  }
  if (event->GetType() == CKQEVT_FRONTEND_COUNTRY_CHANGE) {
    if (auto* change = dynamic_cast<EventDiplomaticRequest*>(event))
      ChangeNationCountry(change->Record().target, change->Record().requester);
    return 3;
  }
  if (TheNetSession && IsNetworkActive()) {
    const bool shared = TheUserSettings && TheUserSettings->shareCountry != 0;
    for (auto& s : shields) {
      if (!s) continue;
      bool taken = false;
      for (int32_t p = 0; p < NetSession::kMaxPlayers && !taken; ++p)
        taken = p != TheNetSession->ownSlot && TheNetSession->slots[p].inUse &&
                TheNetSession->slots[p].country == static_cast<int32_t>(s->country);
      // A shield freed by another player's change comes back on the next event, unless
      // SetShieldLocked holds it. With shared countries a taken shield is treated like a free one.
      if (taken && !shared) s->Disable();
      else if (!s->unavailable) s->Enable();
    }
  }
  for (int32_t i = 0; i < kMaxShields; ++i) {
    CountryButton* s = shields[i].get();
    if (!s || s->disabled) continue;
    if (event->GetType() == CKQEVT_MOUSERBUP && IsAuthority() && header && header->free &&
        s->HitTest(EventX(event), EventY(event))) {
      changePlate = std::make_unique<CountryChangePlate>(s->country, header->selectable, this);
      changePlate->x = s->x + 24;
      changePlate->y = s->y + 24;
      return 3;
    }
    if (s->HandleEvent(event) == 0) continue;
    if (s->IsDown()) {
      // A chosen shield stays down by itself, so the others must be released here to keep a single
      // choice. Disabled ones are left as they are.
      for (int32_t j = 0; j < kMaxShields; ++j)
        if (j != i && shields[j] && !shields[j]->disabled) shields[j]->Release();
      chosenSlot = i;
    } else {
      chosenSlot = -1;
    }
    return 3;
  }
  return 0;
}

int CountrySelection::Draw(uint32_t arg) {
  // The chosen shield waits until after its border, so that neighbours drawn here cannot cover
  // either.
  for (int32_t i = 0; i < kMaxShields; ++i)
    if (shields[i] && i != chosenSlot) shields[i]->Draw(arg);
  if (versus) versus->Draw(arg);
  const uint16_t white = RgbTo16(255, 255, 255);
  const char* name = TheGlobals ? TheGlobals->scenarioName : "";
  Font* big = GetFont("gfx\\fonts\\eurostilecond24bold.bmp");
  if (big) big->DrawTextShadowed(name, 288, 32, Display::backBuffer, white);
  if (header && header->IsSavedGame()) {
    char date[64], line[80];
    FormatGameDate(date, header->startDate);
    std::snprintf(line, sizeof line, "(%s)", date);
    if (Font* small = GetFont("gfx\\fonts\\eurostilecond14.bmp"))
      small->DrawTextShadowed(line, (big ? big->GetTextWidth(name) : 0) + 308, 40, Display::backBuffer, white);
  }
  if (chosenSlot >= 0 && chosenSlot < kMaxShields && shields[chosenSlot]) {
    CountryButton& s = *shields[chosenSlot];
    border->zoomShift = s.zoomShift;
    border->SetPosition(s.x - 2, s.y - 2);
    border->Draw(arg);
    s.Draw(arg);
  }
  if (changePlate) changePlate->Draw(arg);
  return 0;
}
