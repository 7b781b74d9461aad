#pragma once
// Two views of one technology on the technology screen: the strip under the tree that
// describes the selected technology, and the centre view of the project the selected team
// works on, with a bar for the whole and for each component. Both hold their object by id
// and look it up at each use.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Drawable.h"

class ComponentSkillIcon;
class ProgressBarSprite;
class ResearchProject;
class TechApplication;
class WidgetList;

inline constexpr int32_t kShownComponents = 5;

// The technology's picture from gfx\interface\tech\<id>.bmp, or the no-image one.
class TechPicture : public Drawable {
 public:
  explicit TechPicture(const TechApplication* technology);
};

// The difficulty a component is shown with: doubled for a double-time component.
int32_t ShownDifficulty(uint32_t difficulty, bool doubled);
// A component bar's percentage: progress out of 200 for a double-time component, else 100.
int32_t ComponentPercent(int32_t progress, bool doubled);

class TechDetailView : public Drawable {
 public:
  explicit TechDetailView(const TechApplication* technology);
  ~TechDetailView() override;
  TechDetailView(const TechDetailView&) = delete;
  TechDetailView& operator=(const TechDetailView&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  TechApplication* GetTechnology() const;

  TypedId technologyId;
  std::unique_ptr<WidgetList> description;
  std::unique_ptr<ComponentSkillIcon> skillIcons[kShownComponents];
  std::unique_ptr<Drawable> blueprintMark;
};

class ProjectView : public Drawable {
 public:
  explicit ProjectView(const ResearchProject* project);
  ~ProjectView() override;
  ProjectView(const ProjectView&) = delete;
  ProjectView& operator=(const ProjectView&) = delete;

  // 1 once the project no longer exists.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  ResearchProject* GetProject() const;

  TypedId projectId;
  std::unique_ptr<Drawable> background;
  std::unique_ptr<TechPicture> picture;
  std::unique_ptr<WidgetList> effects;
  std::unique_ptr<ProgressBarSprite> totalBar;
  std::unique_ptr<ProgressBarSprite> componentBars[kShownComponents];
  std::unique_ptr<ComponentSkillIcon> skillIcons[kShownComponents];
  std::unique_ptr<Drawable> blueprintMark;
};
