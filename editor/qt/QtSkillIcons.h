#pragma once
// The main form's research-skill images (24 x 24): one per skill, then one per technology
// field. Drawn here, once.
#include <QIcon>

namespace forms {

inline constexpr int kTechSkillImageCount = 43;
// An empty icon outside the list.
QIcon TechSkillIcon(int index);

}  // namespace forms
