#pragma once
// The items of the technology screen's left column: the card of one research slot, the list
// that keeps its selected card, the entry of a team that may be hired into a slot, and the
// icon of one research speciality that the cards and the technology views show.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "engine/Drawable.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"

class Button;
class GenericButton;
class TechTeam;
class TechnologyScreen;

class ComponentSkillIcon : public Drawable {
 public:
  ComponentSkillIcon(int32_t skill, bool highlightCheck);
  ~ComponentSkillIcon() override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  void SetSkill(int32_t skill);
  int32_t GetSkill() const { return skill; }

  std::unique_ptr<Drawable> overlay;
  bool highlightCheck = false;

 private:
  int32_t skill = 0;
};

// The team's picture from gfx\interface\pics\, or the no-image picture; a name that leaves
// the data folder finds none.
std::unique_ptr<Drawable> MakeTeamPicture(const TechTeam* team);
// One icon per speciality of the team, in speciality order; none without a team.
std::vector<std::unique_ptr<ComponentSkillIcon>> MakeSkillIcons(const TechTeam* team);
// The tooltip of the first icon under the point; none.
const char* IconTooltip(std::vector<std::unique_ptr<ComponentSkillIcon>>& icons, int32_t px, int32_t py);

class ResearchTeamCard : public Widget {
 public:
  static constexpr int32_t kWidth = 256;
  static constexpr int32_t kHeight = 122;

  ResearchTeamCard(TechTeam* team, TechnologyScreen* screen, int32_t slot);
  ~ResearchTeamCard() override;
  ResearchTeamCard(const ResearchTeamCard&) = delete;
  ResearchTeamCard& operator=(const ResearchTeamCard&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }
  // The slot's team, looked up now; null for an empty slot or a team gone.
  TechTeam* GetTeam() const;

  TypedId teamId;
  std::unique_ptr<Drawable> selectionFrame;
  bool selected = false;
  std::unique_ptr<Drawable> picture;
  std::unique_ptr<Button> noTeamButton;
  std::unique_ptr<GenericButton> replaceButton;
  std::vector<std::unique_ptr<ComponentSkillIcon>> skillIcons;
  std::unique_ptr<Drawable> salaryIcon;
  int32_t slot = 0;
  TechnologyScreen* screen = nullptr;
  bool refreshTree = true;

 private:
  void MakeCurrent();
};

// The cards show their selection themselves: the list marks the card, not the row.
class TeamCardList : public WidgetList {
 public:
  TeamCardList();
  void SelectItem(Widget* item) override { SetCurrentItem(item); }
  void SetCurrentItem(Widget* item) override;
  ResearchTeamCard* GetCurrentCard() const { return static_cast<ResearchTeamCard*>(currentItem); }
};

class TeamChoiceItem : public Widget {
 public:
  static constexpr int32_t kWidth = 256;
  static constexpr int32_t kHeight = 60;

  TeamChoiceItem(TechTeam* team, TechTeam* replaced, int32_t slot);
  ~TeamChoiceItem() override;
  TeamChoiceItem(const TeamChoiceItem&) = delete;
  TeamChoiceItem& operator=(const TeamChoiceItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }
  TechTeam* GetTeam() const;

  std::vector<std::unique_ptr<ComponentSkillIcon>> skillIcons;
  TypedId teamId;
  TypedId replacedId;
  std::unique_ptr<Drawable> picture;
  int32_t slot = 0;
};

// The team of an id; null for the null id or an object that is no team.
TechTeam* FindTechTeam(const TypedId& id);
