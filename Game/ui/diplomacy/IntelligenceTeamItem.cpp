/*
 * Draws one row for a research team and puts a question mark where the spy level falls short. The
 * constructor settles the picture and skill icons once from the project's team. Draw finds the
 * team again by id and reads its name, project and progress afresh, so a new project shows without
 * rebuilding the row.
 */
#include "ui/diplomacy/IntelligenceTeamItem.h"

#include <string>

#include "core/FormatArgs.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Rect.h"
#include "ui/economy/ResearchTeamCard.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
// A level must be exceeded, not just reached: level 5 shows picture and name, the technology needs
// 6 and the progress 9.
constexpr int32_t kPictureLevel = 2, kResearchLevel = 5, kProgressLevel = 8;

void Write(const char* fontName, const char* text, int32_t x, int32_t y, uint16_t colour) {
  static const Rect clip{0, 0, 920, 1024};
  // A missing font, text or back buffer makes this a no-op, so callers can pass names unchecked.
  Font* font = GetFont(fontName);
  if (font && text && Display::backBuffer) font->DrawText(text, x, y, Display::backBuffer, colour, &clip);
}

}  // namespace

IntelligenceTeamItem::IntelligenceTeamItem(const ResearchProject* project, int32_t infoLevel) : level(infoLevel) {
  const TechTeam* shown = project ? project->GetTeam() : nullptr;
  if (shown) team = *shown->GetTypedId();
  // The placeholder unless the spies see the team.
  picture = MakeTeamPicture(level > kPictureLevel ? shown : nullptr);
  skillIcons = MakeSkillIcons(shown);
  picture->zoomShift = 1;
}

IntelligenceTeamItem::~IntelligenceTeamItem() = default;

TechTeam* IntelligenceTeamItem::GetTeam() const { return FindTechTeam(team); }

const char* IntelligenceTeamItem::GetTooltip(int32_t px, int32_t py) { return IconTooltip(skillIcons, px, py); }

int IntelligenceTeamItem::Draw(uint32_t /*arg*/) {
  const TechTeam* shown = GetTeam();
  if (!shown) return 0;
  const uint16_t orange = RgbTo16(255, 189, 0), white = RgbTo16(255, 255, 255);
  picture->MoveToAndDraw(x, y + 4);
  Write(kBoldFont, level > kPictureLevel ? shown->GetName() : "?", x + 60, y + 4, orange);
  const ResearchProject* project = shown->project;
  if (level > kResearchLevel) {
    const TechApplication* technology = project ? project->GetApplication() : nullptr;
    if (technology)
      Write(kPlainFont, technology->GetName(), x + 60, y + 14, white);
    else
      Write(kBoldFont, "?", x + 60, y + 14, orange);
  }
  // The fraction is cut, not rounded: 0.379 shows as 37 %. With a high enough level but no
  // project, this line stays blank.
  if (level <= kProgressLevel)
    Write(kBoldFont, "?", x + 60, y + 28, orange);
  else if (project)
    Write(kBoldFont,
          FormatCheckedArgs("%d %% ", {static_cast<int>(TechAverageProgress(project) * 100.0f)}).c_str(), x + 60,
          y + 28, orange);
  return 0;
}
