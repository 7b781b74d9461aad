#include "ui/economy/TechDetailViews.h"

#include <string>

#include "core/DataPath.h"
#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "military/ProgressBarSprite.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ResearchTeamCard.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr uint16_t kWhite = 0xFFFF;
constexpr int32_t kBarColour = 2;

// Indexed by the technology's category, 0 to 8; ProjectView checks the range before reading.
const char* const kProjectBackgrounds[9] = {
    "gfx\\interface\\bg_techdetail_infantry.bmp",      "gfx\\interface\\bg_techdetail_tanks.bmp",
    "gfx\\interface\\bg_techdetail_naval.bmp",         "gfx\\interface\\bg_techdetail_air.bmp",
    "gfx\\interface\\bg_techdetail_industry.bmp",      "gfx\\interface\\bg_techdetail_land_doctrine.bmp",
    "gfx\\interface\\bg_techdetail_secret.bmp",        "gfx\\interface\\bg_techdetail_naval_doctrine.bmp",
    "gfx\\interface\\bg_techdetail_air_doctrine.bmp",
};

void Write(const char* fontName, const std::string& text, int32_t x, int32_t y, uint16_t colour) {
  Font* font = GetFont(fontName);
  if (font && Display::backBuffer) font->DrawText(text.c_str(), x, y, Display::backBuffer, colour);
}

bool PlayerHasBlueprint(const TechApplication& technology) {
  Country* player = LocalPlayerCountry();
  return player && player->GetBlueprints()->Contains(*technology.GetTypedId());
}

std::string YearText(const TechApplication& technology) {
  return FormatCheckedArgs(GetText("PRIMARYYEAR"), {static_cast<int>(technology.year)});
}

// Keeps loops inside the fixed arrays of icons and bars; components beyond kShownComponents are
// not shown.
int32_t ComponentsShown(const TechApplication& technology) {
  return technology.componentCount > kShownComponents ? kShownComponents
                                                      : static_cast<int32_t>(technology.componentCount);
}

const char* ComponentTooltip(const TechApplication* technology, std::unique_ptr<ComponentSkillIcon> (&icons)[5],
                             int32_t px, int32_t py) {
  if (!technology) return nullptr;
  for (int32_t i = 0; i < ComponentsShown(*technology); ++i) {
    const TechComponent* component = TechComponentAt(technology, i);
    // A missing component is skipped because Draw does not place its icon. The name comes from the
    // component and not from the icon.
    if (component && icons[i]->HitTest(px, py)) return GetResearchTypeName(static_cast<int32_t>(component->researchType));
  }
  return nullptr;
}

}  // namespace

// A component with double time shows twice its difficulty: 6 becomes 12.
int32_t ShownDifficulty(uint32_t difficulty, bool doubled) {
  return static_cast<int32_t>(difficulty) * (doubled ? 2 : 1);
}

// A component is complete at 100, or at 200 when doubled, so a progress of 150 gives 75 for a
// doubled one. The fraction is cut off, not rounded.
int32_t ComponentPercent(int32_t progress, bool doubled) {
  return static_cast<int32_t>(static_cast<float>(progress) / (doubled ? 200.0f : 100.0f) * 100.0f);
}

// ---- TechPicture

TechPicture::TechPicture(const TechApplication* technology) : Drawable("gfx\\interface\\tech\\noimage.bmp") {
  if (technology) {
    // The file is named after the technology's id number: id 1010 looks for 1010.bmp. When none is
    // found the no-image picture from the base constructor stays.
    const std::string path = "gfx\\interface\\tech\\" + std::to_string(technology->GetTypedId()->id) + ".bmp";
    if (auto found = FindDataPath(path)) SetImage(found->c_str());
  }
  // Set after the image has been chosen, and for the no-image picture too.
  SetImagePalette(GetPalette("leader_minister_palette.bmp"));
}

// ---- TechDetailView

TechDetailView::TechDetailView(const TechApplication* technology) {
  if (technology) technologyId = *technology->GetTypedId();
  description = std::make_unique<WidgetList>(232, 80, 0, 0);
  description->textColour = kWhite;
  description->font = GetFont(kPlainFont);
  // The effects are written into the list once; Draw does not renew them.
  if (technology) description->AddWrappedTextDefault(technology->DescribeEffects());
  // The type i is only a starting value, replaced at each Draw. The false turns off the marking of
  // needed types, which is meant for team icons.
  for (int32_t i = 0; i < kShownComponents; ++i) skillIcons[i] = std::make_unique<ComponentSkillIcon>(i, false);
  blueprintMark = std::make_unique<Drawable>("gfx\\interface\\blueprints.bmp");
}

TechDetailView::~TechDetailView() {
  // The rows are deleted here through the list's nodes, which stay valid meanwhile; RemoveAll then
  // drops the pointers before the list itself is destroyed.
  for (auto* n = description->GetHead(); n; n = n->next) delete n->value;
  description->RemoveAll();
}

TechApplication* TechDetailView::GetTechnology() const { return FindTechApplication(technologyId); }

int TechDetailView::HandleEvent(CKQEvent* event) { return description->HandleEvent(event); }

int TechDetailView::Draw(uint32_t /*arg*/) {
  // The text list does not depend on the lookup, so it is drawn even when the technology is not
  // found.
  description->SetPosition(680, 620);
  description->Draw(0);
  const TechApplication* technology = GetTechnology();
  if (!technology) return 0;
  Write(kBoldFont, technology->GetName(), 376, 620, RgbTo16(208, 232, 248));
  Font* plain = GetFont(kPlainFont);
  for (int32_t i = 0; i < ComponentsShown(*technology); ++i) {
    const TechComponent* component = TechComponentAt(technology, i);
    if (!component) continue;
    skillIcons[i]->SetSkill(static_cast<int32_t>(component->researchType));
    // Columns are 56 apart with the number centred 32 to the right of the icon: the third icon
    // stands at 488, its number at 520.
    skillIcons[i]->MoveToAndDraw(376 + 56 * i, 644);
    const std::string difficulty = std::to_string(ShownDifficulty(component->difficulty, component->doubleTime != 0));
    if (plain && Display::backBuffer)
      plain->DrawTextCentered(difficulty.c_str(), 408 + 56 * i, 650, Display::backBuffer, kWhite);
  }
  Write(kPlainFont, YearText(*technology), 376, 670, kWhite);
  const bool blueprint = PlayerHasBlueprint(*technology);
  Write(kPlainFont, FormatCheckedArgs(GetText("BLUEPRINTS"), {GetText(blueprint ? "YES" : "NO")}), 376, 684, kWhite);
  if (blueprint) blueprintMark->MoveToAndDraw(880, 676);
  return 0;
}

const char* TechDetailView::GetTooltip(int32_t px, int32_t py) {
  return ComponentTooltip(GetTechnology(), skillIcons, px, py);
}

// ---- ProjectView

ProjectView::ProjectView(const ResearchProject* project) {
  const TechApplication* technology = project ? project->GetApplication() : nullptr;
  if (project) projectId = *project->GetTypedId();
  // 9 is one past the table, so a missing technology takes the same fallback name as a category
  // above 8.
  const uint32_t tree = technology ? technology->category : 9;
  background = std::make_unique<Drawable>(tree < 9 ? kProjectBackgrounds[tree] : "gfx\\interface\\.bmp");
  picture = std::make_unique<TechPicture>(technology);
  effects = std::make_unique<WidgetList>(200, 223, 0, 0);
  effects->textColour = kWhite;
  effects->shadowed = false;
  effects->font = GetFont(kPlainFont);
  if (technology) effects->AddWrappedTextDefault(technology->DescribeEffects());
  totalBar = std::make_unique<ProgressBarSprite>(256, 14, 1);
  for (int32_t i = 0; i < kShownComponents; ++i) {
    componentBars[i] = std::make_unique<ProgressBarSprite>(52, 12, 1);
    skillIcons[i] = std::make_unique<ComponentSkillIcon>(i, false);
  }
  blueprintMark = std::make_unique<Drawable>("gfx\\interface\\blueprints.bmp");
}

// As in TechDetailView, the rows belong to this view and go before the list does.
ProjectView::~ProjectView() {
  for (auto* n = effects->GetHead(); n; n = n->next) delete n->value;
  effects->RemoveAll();
}

ResearchProject* ProjectView::GetProject() const {
  return projectId.IsNull() ? nullptr : dynamic_cast<ResearchProject*>(FindObject(projectId));
}

int ProjectView::HandleEvent(CKQEvent* event) {
  // With the project gone the event is answered with 1 and does not reach the effects list.
  if (!GetProject()) return 1;
  return effects->HandleEvent(event);
}

int ProjectView::Draw(uint32_t /*arg*/) {
  const ResearchProject* project = GetProject();
  const TechApplication* technology = project ? project->GetApplication() : nullptr;
  // Nothing is drawn, not even the background, once the project or its technology cannot be found.
  if (!technology) return 0;
  background->MoveToAndDraw(704, 176);
  Write(kTitleFont, technology->GetName(), 384, 190, RgbTo16(255, 255, 255));
  // The average is a fraction and the bar takes whole percent: 0.756 becomes 75.
  totalBar->SetValueWithStatusColour(static_cast<int32_t>(TechAverageProgress(project) * 100.0f), kBarColour);
  // Half the width is added to the left margin: a bar 256 wide is placed at x 512.
  totalBar->MoveToAndDraw(384 + totalBar->GetWidth() / 2, 220);
  Font* plain = GetFont(kPlainFont);
  for (int32_t i = 0; i < ComponentsShown(*technology); ++i) {
    const TechComponent* component = TechComponentAt(technology, i);
    if (!component) continue;
    // One row per component, 24 apart: the third is at y 576. A missing component leaves its row
    // empty, since y follows the index.
    const int32_t x = 384, y = 528 + 24 * i;
    const bool doubled = component->doubleTime != 0;
    skillIcons[i]->SetSkill(static_cast<int32_t>(component->researchType));
    skillIcons[i]->MoveToAndDraw(x, y);
    const std::string difficulty = std::to_string(ShownDifficulty(component->difficulty, doubled));
    if (plain && Display::backBuffer) plain->DrawTextRight(difficulty.c_str(), x - 4, y + 4, Display::backBuffer, kWhite);
    // Progress is stored by component index, so the same i must serve the component, its bar and
    // GetProgress.
    componentBars[i]->SetValueWithStatusColour(ComponentPercent(project->GetProgress(i), doubled), kBarColour);
    componentBars[i]->MoveToAndDraw(x + 54, y + 10);
    Write(kPlainFont, component->GetName(), x + 88, y + 4, RgbTo16(190, 190, 190));
  }
  picture->MoveToAndDraw(584, 264);
  // The list is placed at every draw, just before it is drawn; its own event handling works from
  // that position.
  effects->SetPosition(384, 288);
  effects->Draw(0);
  if (PlayerHasBlueprint(*technology)) blueprintMark->MoveToAndDraw(648, 208);
  Write(kPlainFont, YearText(*technology), 380, 512, kWhite);
  return 0;
}

const char* ProjectView::GetTooltip(int32_t px, int32_t py) {
  const ResearchProject* project = GetProject();
  // A null technology is passed on when the project is gone, and ComponentTooltip then answers
  // null.
  return ComponentTooltip(project ? project->GetApplication() : nullptr, skillIcons, px, py);
}
