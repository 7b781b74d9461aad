#include "ui/economy/ResearchTeamCard.h"

#include <string>

#include "core/DataPath.h"
#include "core/FormatArgs.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/TechnologyScreen.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kNoImage = "gfx\\interface\\tech\\team_noimage.bmp";
constexpr const char* kPicturePalette = "leader_minister_palette.bmp";
constexpr int32_t kIconGap = 4;

// GetTooltip returns a pointer into this buffer, so the text outlives the call; the next salary
// tooltip of any card overwrites it.
char SalaryTooltip[512];

uint16_t Orange() { return RgbTo16(255, 189, 0); }
uint16_t White() { return RgbTo16(255, 255, 255); }

void Write(const char* fontName, const char* text, int32_t x, int32_t y, uint16_t colour) {
  Font* font = GetFont(fontName);
  if (font && text && Display::backBuffer) font->DrawText(text, x, y, Display::backBuffer, colour);
}

// Text cut at the clip rectangle's right edge.
void WriteClipped(const char* fontName, const char* text, int32_t x, int32_t y, uint16_t colour, int32_t right) {
  Font* font = GetFont(fontName);
  if (!font || !text || !Display::backBuffer) return;
  // The rectangle starts at 0, so right is an edge in its coordinates and not a width counted from
  // x.
  const Rect clip{0, 0, right, 1000};
  font->DrawText(text, x, y, Display::backBuffer, colour, &clip);
}

std::string SkillText(const TechTeam& team) {
  return FormatCheckedArgs(GetText("TECHSKILL"), {static_cast<double>(team.skill)});
}

// Positions are stored in the icons themselves, which is what IconTooltip later tests. Each step
// is the icon's own width plus the gap: icons 20 wide would stand at x, x + 24 and x + 48.
void DrawIcons(std::vector<std::unique_ptr<ComponentSkillIcon>>& icons, int32_t x, int32_t y) {
  for (auto& icon : icons) {
    icon->SetPosition(x, y);
    icon->Draw(0);
    x += icon->GetWidth() + kIconGap;
  }
}

// The technology whose components the screen's icons mark: the shown project's, else the
// detail's.
const TechApplication* ScreenTechnology() {
  TechnologyScreen* screen = GetLocalTechnologyScreen();
  return screen ? screen->GetCurrentTechnology() : nullptr;
}

}  // namespace

// An id whose number is 0 counts as no team even if the id is not null; the cast turns an object
// of another kind into null.
TechTeam* FindTechTeam(const TypedId& id) {
  return id.IsNull() || id.id == 0 ? nullptr : dynamic_cast<TechTeam*>(FindObject(id));
}

// ---- ComponentSkillIcon

ComponentSkillIcon::ComponentSkillIcon(int32_t iconSkill, bool check)
    : Drawable("gfx\\interface\\tc_icons.bmp"), highlightCheck(check) {
  overlay = std::make_unique<Drawable>("gfx\\interface\\tc_icon_overlay.bmp");
  // There is one frame per research type, so the frame count is set before SetSkill picks a frame.
  SetFrameCount(kResearchTypeCount);
  SetSkill(iconSkill);
}

ComponentSkillIcon::~ComponentSkillIcon() = default;

void ComponentSkillIcon::SetSkill(int32_t n) {
  // Clamped to 0..kResearchTypeCount - 1, so the frame is always one of the strip: -1 becomes 0
  // and kResearchTypeCount becomes the last type.
  skill = n < 0 ? 0 : (n >= kResearchTypeCount ? kResearchTypeCount - 1 : n);
  SetFrame(skill);
}

int ComponentSkillIcon::Draw(uint32_t arg) {
  Drawable::Draw(arg);
  // Icons made without the check, as in the technology views, stay plain; those of teams are
  // marked when the screen's technology needs their type.
  if (!highlightCheck) return 0;
  const TechApplication* technology = ScreenTechnology();
  if (!technology) return 0;
  for (int32_t i = 0; i < static_cast<int32_t>(technology->componentCount); ++i) {
    const TechComponent* component = TechComponentAt(technology, i);
    if (component && static_cast<int32_t>(component->researchType) == skill) {
      const Point at = GetPosition();
      overlay->MoveToAndDraw(at.x, at.y);
      // One match is enough: a technology with two components of this type still gets a single
      // overlay.
      break;
    }
  }
  return 0;
}

const char* ComponentSkillIcon::GetTooltip(int32_t /*px*/, int32_t /*py*/) { return GetResearchTypeName(skill); }

// Hit tests rely on the positions from the last DrawIcons, so the icons have to be drawn before
// their tooltips fit the screen.
const char* IconTooltip(std::vector<std::unique_ptr<ComponentSkillIcon>>& icons, int32_t px, int32_t py) {
  for (auto& icon : icons)
    if (icon->HitTest(px, py)) return icon->GetTooltip(px, py);
  return nullptr;
}

std::unique_ptr<Drawable> MakeTeamPicture(const TechTeam* team) {
  // Starts as the no-image picture and is replaced only when a file is found, so the result is
  // never null.
  auto picture = std::make_unique<Drawable>(kNoImage);
  if (!team || !team->picture[0]) return picture;
  const std::string path = std::string("gfx\\interface\\pics\\") + team->picture + ".bmp";
  // Mod folder first, then the plain path; never outside the data folder.
  if (auto found = FindDataPath(path)) {
    picture->SetImage(found->c_str());
    // The palette goes only with a found portrait; the no-image picture keeps its own.
    picture->SetImagePalette(GetPalette(kPicturePalette));
  }
  return picture;
}

std::vector<std::unique_ptr<ComponentSkillIcon>> MakeSkillIcons(const TechTeam* team) {
  std::vector<std::unique_ptr<ComponentSkillIcon>> icons;
  if (!team) return icons;
  for (int32_t n = 0; n < kResearchTypeCount; ++n)
    if (team->specialities[n]) icons.push_back(std::make_unique<ComponentSkillIcon>(n, true));
  return icons;
}

// ---- ResearchTeamCard

ResearchTeamCard::ResearchTeamCard(TechTeam* team, TechnologyScreen* owner, int32_t cardSlot)
    : slot(cardSlot), screen(owner) {
  // Without a team the id keeps its default and GetTeam answers null. Picture and icons are built
  // here from this team and are not refreshed by Draw, so another team needs a new card.
  if (team) teamId = *team->GetTypedId();
  selectionFrame = std::make_unique<Drawable>("gfx\\interface\\team_select.bmp");
  picture = MakeTeamPicture(team);
  noTeamButton = std::make_unique<Button>("gfx\\interface\\tech\\team_noteam.bmp", 0, static_cast<char>(-1));
  replaceButton = std::make_unique<GenericButton>(GetText("REPLACETEAM"), GetFont(kPlainFont), 0);
  skillIcons = MakeSkillIcons(team);
  salaryIcon = std::make_unique<Drawable>("gfx\\interface\\dollar.bmp");
  salaryIcon->SetFrameCount(2);
}

ResearchTeamCard::~ResearchTeamCard() = default;

TechTeam* ResearchTeamCard::GetTeam() const { return FindTechTeam(teamId); }

void ResearchTeamCard::MakeCurrent() {
  if (!screen) return;
  // The old current item is cleared before this card is set; TeamCardList::SetCurrentItem then
  // decides whether the card shows the selection frame.
  TeamCardList* list = screen->GetTeamList();
  list->ClearCurrentItem();
  list->SetCurrentItem(this);
}

// Three cases: an empty slot listens to the no-team button, a team with a project ignores events,
// and an idle team listens to the replace button.
int ResearchTeamCard::HandleEvent(CKQEvent* event) {
  TechTeam* team = GetTeam();
  if (!team) {
    // Reset before the event is passed on, so that a click left from an earlier event is not taken
    // for a new one.
    noTeamButton->clicked = false;
    const int r = noTeamButton->HandleEvent(event);
    if (noTeamButton->clicked && screen) {
      screen->OpenTeamSelection(nullptr, slot);
      MakeCurrent();
    }
    return r;
  }
  if (team->project) return 0;
  replaceButton->clicked = false;
  const int r = replaceButton->HandleEvent(event);
  if (replaceButton->clicked && screen) {
    screen->OpenTeamSelection(team, slot);
    MakeCurrent();
    // The next Draw of the idle card sees this flag and asks the screen to rebuild its tree. It
    // also starts true, so a new card asks once as well.
    refreshTree = true;
  }
  return r;
}

int ResearchTeamCard::Draw(uint32_t /*arg*/) {
  TechTeam* team = GetTeam();
  if (!team) {
    noTeamButton->MoveToAndDraw(x, y);
    Write(kBoldFont, GetText("NOTEAMSELECTED"), x + 100, y + 44, Orange());
    return 0;
  }
  picture->MoveToAndDraw(x, y);
  if (selected) selectionFrame->MoveToAndDraw(x, y);
  WriteClipped(kBoldFont, team->GetName(), x + 100, y + 4, Orange(), 284);
  Write(kPlainFont, SkillText(*team).c_str(), x + 100, y + 20, White());
  DrawIcons(skillIcons, x + 100, y + 38);
  const ResearchProject* project = team->project;
  // Frame 1 only for a project that is not funded; an idle team shows frame 0. GetTooltip chooses
  // its salary text by this frame.
  salaryIcon->SetFrame(project && !project->funded ? 1 : 0);
  if (project) {
    const TechApplication* technology = project->GetApplication();
    WriteClipped(kPlainFont, technology ? technology->GetName() : "", x + 100, y + 64, White(), 294);
    // The average is a fraction: 0.4567 is written as 45.67.
    const std::string progress = FormatCheckedArgs("%.2f\\%%", {TechAverageProgress(project) * 100.0});
    Write(kPlainFont, progress.c_str(), x + 100, y + 78, Orange());
  } else {
    Write(kPlainFont, GetText("NOPROJFORTEAM"), x + 100, y + 60, White());
    replaceButton->MoveToAndDraw(x + 100, y + 74);
    if (refreshTree) {
      // Cleared before asking, so one change leads to one request and not to one per frame.
      refreshTree = false;
      // Never while drawing: the screen builds its tree again at the next event.
      if (screen) screen->AskTreeRebuild();
    }
  }
  salaryIcon->MoveToAndDraw(x + 230, y + 2);
  return 0;
}

const char* ResearchTeamCard::GetTooltip(int32_t px, int32_t py) {
  TechTeam* team = GetTeam();
  if (!team) return GetText("CLICK_FOR_NEW_TEAM");
  if (const char* text = IconTooltip(skillIcons, px, py)) return text;
  if (salaryIcon->HitTest(px, py)) {
    const char* key = salaryIcon->currentFrame == 0 ? "TT_OK_SALARY" : "TT_BAD_SALARY";
    CopyString(FormatCheckedArgs(GetText(key), {static_cast<double>(team->GetDailyCost())}).c_str(), SalaryTooltip);
    return SalaryTooltip;
  }
  // The replace button is drawn only for an idle team, so its area counts only then.
  if (!team->project && replaceButton->HitTest(px, py)) return GetText("CLICK_FOR_NEW_TEAM");
  return nullptr;
}

// ---- TeamCardList

TeamCardList::TeamCardList() : WidgetList(ResearchTeamCard::kWidth, 800, 0, 0) {}

// Both casts assume that the list holds nothing but ResearchTeamCard items. A null item just
// unmarks the previous card; an empty slot can become current but is never marked selected.
void TeamCardList::SetCurrentItem(Widget* item) {
  if (auto* previous = static_cast<ResearchTeamCard*>(currentItem)) previous->selected = false;
  currentItem = item;
  if (auto* card = static_cast<ResearchTeamCard*>(item)) card->selected = card->GetTeam() != nullptr;
}

// ---- TeamChoiceItem

TeamChoiceItem::TeamChoiceItem(TechTeam* team, TechTeam* replaced, int32_t itemSlot) : slot(itemSlot) {
  skillIcons = MakeSkillIcons(team);
  if (team) teamId = *team->GetTypedId();
  if (replaced) replacedId = *replaced->GetTypedId();
  picture = MakeTeamPicture(team);
  picture->zoomShift = 1;
}

TeamChoiceItem::~TeamChoiceItem() = default;

TechTeam* TeamChoiceItem::GetTeam() const { return FindTechTeam(teamId); }

int TeamChoiceItem::HandleEvent(CKQEvent* event) {
  if (event->GetType() != CKQEVT_MOUSELBUP || !HitTest(EventX(event), EventY(event))) return 0;
  if (TechTeam* team = GetTeam(); team && TheLocalPlayer)
    TheLocalPlayer->GetCountry()->PostActivateTeam(teamId, static_cast<uint32_t>(slot));
  return 1;
}

// An entry whose team no longer exists stays in place but draws nothing.
int TeamChoiceItem::Draw(uint32_t /*arg*/) {
  TechTeam* team = GetTeam();
  if (!team) return 0;
  picture->MoveToAndDraw(x, y + 4);
  Write(kBoldFont, team->GetName(), x + 60, y + 4, Orange());
  Write(kPlainFont, SkillText(*team).c_str(), x + 60, y + 20, White());
  DrawIcons(skillIcons, x + 60, y + 32);
  return 0;
}

const char* TeamChoiceItem::GetTooltip(int32_t px, int32_t py) { return IconTooltip(skillIcons, px, py); }
