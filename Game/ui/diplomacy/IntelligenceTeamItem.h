#pragma once
// One research team of the country the intelligence panel shows, as far as the player's spies
// reveal it: picture and name above level 2, the technology above 5, the progress above 8;
// "?" below. The team is held by id and read at every draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "engine/Widget.h"

class ComponentSkillIcon;
class Drawable;
class ResearchProject;
class TechTeam;

class IntelligenceTeamItem : public Widget {
 public:
  IntelligenceTeamItem(const ResearchProject* project, int32_t level);
  ~IntelligenceTeamItem() override;
  IntelligenceTeamItem(const IntelligenceTeamItem&) = delete;
  IntelligenceTeamItem& operator=(const IntelligenceTeamItem&) = delete;

  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 60; }
  int32_t GetWidth() override { return 256; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }
  // None once the team has left the game.
  TechTeam* GetTeam() const;

  std::vector<std::unique_ptr<ComponentSkillIcon>> skillIcons;
  TypedId team;
  std::unique_ptr<Drawable> picture;
  int32_t level = 0;
};
