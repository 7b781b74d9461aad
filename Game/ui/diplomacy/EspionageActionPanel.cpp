#include "ui/diplomacy/EspionageActionPanel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "rules/SpyMissions.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "world/Geography.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kLargeFont = "gfx\\fonts\\eurostilecond24bold.bmp";
// ReadNumberedLines compares this with the answer for a key exactly, newline included; if the two
// differ, reading goes on to kMostLines instead of ending at the first absent key.
constexpr const char* kMissingText = "UNKNOWN STRING WANTED\n";
// Far more than any explanation holds; a table that answers every key still ends.
constexpr int32_t kMostLines = 64;
constexpr uint32_t kFunding = 2, kCounterEspionage = 14, kAssassination = 1, kPartisans = 7, kSpyMode = 13;

// What a panel shows for one action. The row is found by position, so it does not carry the action
// number itself.
struct SpyPanelRow {
  const char* bitmap;  // none: no panel
  const char* title;
  const char* lines;
  const char* ownLines;  // the lines toward the own country, where they differ
};

// Indexed by the action number, so the order of the rows is their meaning. The empty rows 8 to 10
// hold the places of actions without a panel; taking them out would shift mass media from 11 to 8.
constexpr SpyPanelRow kSpyPanels[static_cast<size_t>(kSpyActionCount)] = {
    {"gfx\\interface\\bg_action_negotiations.bmp", "SPY_STEAL_TECH_TITLE", "SPY_STEAL_TECH_LINE", nullptr},
    {"gfx/interface/int_minister_assassination.bmp", "SPY_ASSASSIN_MINISTER_TITLE", "SPY_ASSASSIN_MINISTER_LINE",
     nullptr},
    {"gfx/interface/int_spy_defence.bmp", "SPY_INCREASE_INTELLIGENCE_FOUNDING_TITLE",
     "SPY_INCREASE_INTELLIGENCE_FOUNDING_LINE", "SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE"},
    {"gfx/interface/int_smear_campaign.bmp", "SPY_SMEAR_CAMPAIGN_TITLE", "SPY_SMEAR_CAMPAIGN_LINE", nullptr},
    {"gfx/interface/int_coup.bmp", "SPY_COUP_TITLE", "SPY_COUP_LINE", nullptr},
    {"gfx/interface/int_sabotage_production.bmp", "SPY_SABOTAGE_INDUSTRY_TITLE", "SPY_SABOTAGE_INDUSTRY_LINE",
     nullptr},
    {"gfx/interface/int_nuclear_sabotage.bmp", "SPY_NUCLEAR_SABOTAGE_TITLE", "SPY_NUCLEAR_SABOTAGE_LINE", nullptr},
    {"gfx/interface/int_found_partisans.bmp", "SPY_FOUND_PARTISANS_TITLE", "SPY_FOUND_PARTISANS_LINE", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"gfx/interface/int_massmedia.bmp", "SPY_MASSMEDIA_TITLE", "SPY_MASSMEDIA_LINE", nullptr},
    {"gfx/interface/int_disrupt_tech_team.bmp", "SPY_DISRUPT_TECHTEAM_TITLE", "SPY_DISRUPT_TECHTEAM_LINE", nullptr},
    {"gfx\\interface\\int_wake_spy.bmp", "SPY_CHANGE_MODE_TITLE", "SPY_CHANGE_MODE_LINE", nullptr},
    {"gfx/interface/int_espionage.bmp", "SPY_COUNTER_ESPIONAGE_TITLE", "SPY_COUNTER_ESPIONAGE_LINE",
     "SPY_DEFENSE_COUNTER_ESPIONAGE_LINE"},
};

// A number outside the table is shown as stealing technology.
const SpyPanelRow& RowOf(uint32_t action) { return kSpyPanels[action < static_cast<uint32_t>(kSpyActionCount) ? action : 0]; }

// Screen places by cabinet position, not offsets from the panel: two columns at x 394 and 554,
// rows 55 apart from y 224. Position 5 is the right column's second row, (554, 279). Positions 0
// and 1 lie off the screen. If the panel opens elsewhere, these must be changed with it.
constexpr Point kGrid[10] = {{-1000, -1000}, {-1000, -1000}, {394, 224}, {554, 224}, {394, 279},
                             {554, 279},     {394, 334},     {554, 334}, {394, 389}, {554, 389}};
// Clicks, tooltips and drawing all start at this position, so 0 and 1 can never be picked.
constexpr int32_t kFirstShown = 2;

Drawable* Marker() { return TheLocalPlayer ? TheLocalPlayer->targetMarker.get() : nullptr; }

}  // namespace

// The first gap ends the reading: with KEY0, KEY1 and KEY3 in the texts, two lines come back and
// KEY3 is never reached. A null base key gives no lines.
std::vector<std::string> ReadNumberedLines(const char* baseKey) {
  std::vector<std::string> lines;
  for (int32_t n = 0; baseKey && n < kMostLines; ++n) {
    const std::string key = std::string(baseKey) + std::to_string(n);
    const char* text = GetText(key.c_str());
    if (!text || std::strcmp(text, kMissingText) == 0) break;
    lines.emplace_back(text);
  }
  return lines;
}

// ---- The base

EspionageActionPanel::EspionageActionPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : Drawable(bitmap), target(panelTarget), action(panelAction) {}

EspionageActionPanel::~EspionageActionPanel() = default;

Country* EspionageActionPanel::GetTargetCountry() const { return GetCountryByIndex(static_cast<int32_t>(target)); }

bool EspionageActionPanel::IsOwnTarget() const { return TheLocalPlayer && TheLocalPlayer->GetCountry()->GetIndex() == target; }

// The offset is set anew on each draw, before the question that uses it. The picture must come
// first, since the question and whatever the derived classes add are painted over it.
int EspionageActionPanel::Draw(uint32_t arg) {
  confirmationOffset = action == kAssassination ? 172 : action == kPartisans ? 55 : 0;
  Drawable::Draw(arg);
  DrawSureQuestion(*this, confirmationOffset);
  return 0;
}

// Draws nothing once the target is gone or without a back buffer. The title text is a format that
// takes the country's name, and it is centred on the panel: at x 376 with a width of 400 the
// centre is 576. A missing large font drops the title but not the lines.
void EspionageActionPanel::DrawTitleAndLines(const char* titleKey, const char* lineKey, uint32_t arg) {
  const Country* country = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!country || !backBuffer) return;
  const Point at = GetPosition();
  if (Font* large = GetFont(kLargeFont))
    large->DrawTextCenteredShadowed(FormatChecked(GetText(titleKey), country->GetName()).c_str(),
                                    at.x + GetWidth() / 2, at.y + 36, backBuffer, 0xFFFF);
  DrawWrapped(nullptr, RgbTo16(255, 189, 0), false, at.x + 16, at.y + 68, ReadNumberedLines(lineKey), arg);
}

int32_t EspionageActionPanel::ComputedChance() const {
  if (!TheLocalPlayer) return 0;
  const uint32_t shown = action < static_cast<uint32_t>(kSpyActionCount) ? action : 0;
  return GetSpyMissionChance(*LocalPlayerCountry(), shown, target);
}

void EspionageActionPanel::DrawChance(int32_t dy, int32_t chance) {
  CImage* backBuffer = Display::backBuffer;
  Font* large = GetFont(kLargeFont);
  if (!backBuffer || !large) return;
  // Limited before both uses, so the text and its colour agree: a computed -5 is shown as 0 in the
  // colour of 0.
  chance = std::max(chance, 0);
  const Point at = GetPosition();
  large->DrawTextCenteredShadowed(FormatChanceLine(chance).c_str(), at.x + GetWidth() / 2, at.y + dy, backBuffer,
                                  ChanceColour(chance));
}

// ---- Text panels

const char* SpyTextPanel::LineKey() const {
  // The own wording exists for actions 2 and 14; for the others the general lines serve even when
  // the target is the own country.
  const SpyPanelRow& row = RowOf(action);
  return IsOwnTarget() && row.ownLines ? row.ownLines : row.lines;
}

int32_t SpyTextPanel::ShownChance() const { return ComputedChance(); }

int SpyTextPanel::Draw(uint32_t arg) {
  EspionageActionPanel::Draw(arg);
  // With the target gone, the picture and the question stay but nothing that needs the country is
  // drawn.
  if (!GetTargetCountry()) return 0;
  DrawTitleAndLines(RowOf(action).title, LineKey(), arg);
  DrawChance(200, ShownChance());
  return 0;
}

// Funding the own service is shown as 100 without asking the mission rules; toward another country
// the computed chance stands.
int32_t IncreaseIntelligencePanel::ShownChance() const { return IsOwnTarget() ? 100 : ComputedChance(); }

// The flag is 1 for sleeping spies and is not updated later, so a panel left open keeps the title
// it was made with.
SpyModePanel::SpyModePanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap, bool asleep)
    : SpyTextPanel(panelAction, panelTarget, bitmap), spyMode(asleep ? 1 : 0) {}

// Calls the base Draw rather than SpyTextPanel's, which would add a chance line.
int SpyModePanel::Draw(uint32_t arg) {
  EspionageActionPanel::Draw(arg);
  if (!GetTargetCountry()) return 0;
  DrawTitleAndLines(spyMode ? "SPY_CHANGE_MODE_TITLE" : "SPY_CHANGE_MODE_TITLE_SLEEP", LineKey(), arg);
  return 0;
}

// ---- Partisans

FoundPartisansPanel::FoundPartisansPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : SpyTextPanel(panelAction, panelTarget, bitmap) {
  // Made before the country is looked up, so that event handling and drawing can use the list
  // untested even when it stays empty.
  areaList = std::make_unique<WidgetList>(299, 110, 0, 0);
  const Country* country = GetTargetCountry();
  if (!country) return;
  std::vector<int32_t> seen;
  for (const ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next) {
    const Province* province = n->deleted ? nullptr : GetProvince(n->value);
    // Provinces held by someone else do not count; an area is offered once the target controls at
    // least one of its own provinces there.
    if (!province || province->controller != country) continue;
    // One row per area: owned provinces in areas 12, 12 and 30 give the rows 12 and 30, in the
    // order first met.
    if (std::find(seen.begin(), seen.end(), province->area) != seen.end()) continue;
    seen.push_back(province->area);
    const char* name = GetAreaText(province->area);
    areaList->AddTail(new PartisanAreaItem(static_cast<uint32_t>(province->area), name ? name : "", target, true));
  }
  // The first area is chosen from the start, so a mission sent without a click still names an
  // area.
  if (areaList->GetHead()) areaList->SetCurrentItem(areaList->GetHead()->value);
}

FoundPartisansPanel::~FoundPartisansPanel() = default;

// IntelligencePanel takes kCloseMe from an action panel as the order to send the mission, so the
// list's own kCloseMe must not get through.
int FoundPartisansPanel::HandleEvent(CKQEvent* event) {
  const int answer = areaList->HandleEvent(event);
  return answer == kCloseMe ? kNotHandled : answer;
}

// Gives 0 when no row is current, as with an empty list.
uint32_t FoundPartisansPanel::GetSelectedArea() {
  const auto* item = dynamic_cast<const PartisanAreaItem*>(areaList->currentItem);
  return item ? item->key : 0;
}

int FoundPartisansPanel::Draw(uint32_t arg) {
  EspionageActionPanel::Draw(arg);
  if (!GetTargetCountry()) return 0;
  DrawTitleAndLines(RowOf(action).title, LineKey(), arg);
  const Point at = GetPosition();
  areaList->SetPosition(at.x + 44, at.y + 114);
  areaList->Draw(arg);
  // 55 lower than the 200 of the plain text panels, the same shift Draw gives the question here,
  // to leave room for the area list.
  DrawChance(255, ShownChance());
  return 0;
}

// ---- Minister assassination

Point MinisterAssassinationPanel::GridPlace(int32_t position) {
  // Any other number, such as kNoMinister, lands off the screen instead of reading past the table.
  return position >= 0 && position < 10 ? kGrid[position] : Point{-1000, -1000};
}

MinisterAssassinationPanel::MinisterAssassinationPanel(uint32_t panelAction, uint32_t panelTarget, const char* bitmap)
    : EspionageActionPanel(panelAction, panelTarget, bitmap) {
  const Country* country = GetTargetCountry();
  // HandleEvent and Draw use the pictures without a null check, so each slot must be filled here,
  // also for an empty post or a missing country.
  for (int32_t p = 0; p < 10; ++p)
    MakeMinisterPicture(pictures[static_cast<size_t>(p)], country ? country->GetMinister(p) : nullptr);
  // Hidden until a minister is picked; the marker may still stand where it was last used.
  if (Drawable* marker = Marker()) marker->SetPosition(-1000, -1000);
}

MinisterAssassinationPanel::~MinisterAssassinationPanel() {
  // The marker lives on in the player country, so it is moved off the screen with the panel's end.
  if (Drawable* marker = Marker()) marker->SetPosition(-100, -100);
}

int MinisterAssassinationPanel::HandleEvent(CKQEvent* event) {
  for (int32_t p = kFirstShown; p < 10; ++p) {
    Button& picture = *pictures[static_cast<size_t>(p)];
    // Cleared before the event is offered, so that a click left from an earlier event is not taken
    // for a new pick.
    picture.clicked = false;
    const int answer = picture.HandleEvent(event);
    if (picture.clicked) {
      const Point place = GridPlace(p);
      // The marker sits 2 to the right of the picture's corner: for position 4 at (394, 279) it
      // goes to (396, 279).
      if (Drawable* marker = Marker()) marker->SetPosition(place.x + 2, place.y);
      selectedPosition = static_cast<uint32_t>(p);
    }
    // The pick is stored before this return. A kCloseMe from a picture is turned into kNotHandled,
    // since the intelligence panel would otherwise send the mission at once.
    if (answer != kNotHandled) return answer == kCloseMe ? kNotHandled : answer;
  }
  return kNotHandled;
}

const char* MinisterAssassinationPanel::GetTooltip(int32_t px, int32_t py) {
  // Static so that the returned pointer outlives the call; the next tooltip overwrites it, so
  // callers must not keep it.
  static std::string text;
  const Country* country = GetTargetCountry();
  if (!country) return nullptr;
  for (int32_t p = kFirstShown; p < 10; ++p) {
    const Minister* m = country->GetMinister(p);
    if (!m || !pictures[static_cast<size_t>(p)]->HitTest(px, py)) continue;
    const char* personality = m->GetPersonalityName();
    text = FormatCheckedArgs("%s (%s)\n%s", {m->GetName(), m->GetIdeologyName(), personality ? personality : ""});
    return text.c_str();
  }
  return nullptr;
}

int MinisterAssassinationPanel::Draw(uint32_t arg) {
  EspionageActionPanel::Draw(arg);
  const Country* country = GetTargetCountry();
  CImage* backBuffer = Display::backBuffer;
  if (!country || !backBuffer) return 0;
  // Takes the general lines directly, as the assassination row has no wording for the own country.
  DrawTitleAndLines(RowOf(action).title, RowOf(action).lines, arg);
  Font* plain = GetFont(kPlainFont);
  for (int32_t p = kFirstShown; p < 10; ++p) {
    const Point place = GridPlace(p);
    pictures[static_cast<size_t>(p)]->MoveToAndDraw(place.x, place.y);
    const Minister* m = country->GetMinister(p);
    // An empty post keeps its picture but gets neither title nor name.
    if (!m) continue;
    if (const char* title = GetPositionName(p); title && plain)
      plain->DrawText(title, place.x + 48, place.y, backBuffer, 0xFFFF);
    // A throwaway list used to wrap the name at a width of 100; it is rebuilt for each minister on
    // each draw.
    WidgetList name(100, 5000, 0, 0);
    name.textColour = RgbTo16(255, 189, 0);
    name.AddWrappedTextDefault(m->GetName());
    name.SetPosition(place.x + 48, place.y + 15);
    name.Draw(0);
  }
  // Drawn after all the pictures so that none of them covers it.
  if (Drawable* marker = Marker()) marker->Draw(0);
  DrawChance(360, ComputedChance());
  return 0;
}

// ---- The factory

std::unique_ptr<EspionageActionPanel> CreateEspionageActionPanel(uint32_t action, uint32_t target, bool spyMode) {
  const SpyPanelRow& row = RowOf(action);
  // Applies only to numbers inside the table: 9 gives no panel, while 20 passes on to the default
  // with row 0's picture and text.
  if (action < static_cast<uint32_t>(kSpyActionCount) && !row.bitmap) return nullptr;
  switch (action) {
    case kAssassination: return std::make_unique<MinisterAssassinationPanel>(action, target, row.bitmap);
    case kFunding: return std::make_unique<IncreaseIntelligencePanel>(action, target, row.bitmap);
    case 3: return std::make_unique<SmearCampaignPanel>(action, target, row.bitmap);
    case 4: return std::make_unique<CoupPanel>(action, target, row.bitmap);
    case 5: return std::make_unique<SabotageIndustryPanel>(action, target, row.bitmap);
    case 6: return std::make_unique<NuclearSabotagePanel>(action, target, row.bitmap);
    case kPartisans: return std::make_unique<FoundPartisansPanel>(action, target, row.bitmap);
    case 11: return std::make_unique<MassMediaPanel>(action, target, row.bitmap);
    case 12: return std::make_unique<DisruptTechTeamPanel>(action, target, row.bitmap);
    case kSpyMode: return std::make_unique<SpyModePanel>(action, target, row.bitmap, spyMode);
    case kCounterEspionage: return std::make_unique<CounterEspionagePanel>(action, target, row.bitmap);
    // Reached by action 0 and by numbers outside the table; the panel keeps the number it was
    // given.
    default: return std::make_unique<StealTechPanel>(action, target, row.bitmap);
  }
}
