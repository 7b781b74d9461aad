// The diplomacy panel's tooltips: what lies under the pointer, and over an action row why the
// action toward the chosen country can or cannot be taken and what it costs.
#include <span>
#include <string>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/DiplomaticActions.h"
#include "ui/diplomacy/MinisterReplacementDialog.h"
#include "ui/diplomacy/RelationLines.h"

namespace {

// A text formatted without arguments, so that a doubled percent sign becomes one.
std::string Plain(const char* key) { return FormatCheckedArgs(GetText(key), std::span<const FormatArg>()); }

}  // namespace

const char* DiplomacyPanel::GetActionExplanation(uint32_t action) {
  const Country* chosen = GetChosenCountry();
  explanation = owner && chosen ? ExplainDiplomaticAction(*owner->GetCountry(), *chosen, action) : std::string();
  return explanation.empty() ? nullptr : explanation.c_str();
}

const char* DiplomacyPanel::PolicyTooltip(const Country& chosen, int32_t px, int32_t py) {
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    Button& minus = *minusButtons[static_cast<size_t>(i)];
    Button& plus = *plusButtons[static_cast<size_t>(i)];
    const Slider& slider = *policySliders[static_cast<size_t>(i)];
    const int32_t v = chosen.GetDomesticSlider(i);
    const bool overMinus = minus.HitTest(px, py), overPlus = plus.HitTest(px, py);
    const std::string effectsUp = chosen.policy ? chosen.policy->DescribeChange(i, 1) : std::string();
    const std::string effectsDown = chosen.policy ? chosen.policy->DescribeChange(i, -1) : std::string();
    if (minus.disabled && plus.disabled && (overMinus || overPlus)) {
      const GameDate next = chosen.policy ? chosen.policy->nextChangeDate : GameDate();
      tooltipText = FormatChecked(GetText("DOMW_DELAY"), LocalPlayer::FormatDateTime(next).c_str());
    } else if (minus.disabled && !plus.disabled && overMinus && v < 9 &&
               !chosen.IsDomesticSliderValueAllowed(i, v + 1)) {
      tooltipText = Plain("DOMW_CAP");
    } else if (!minus.disabled && plus.disabled && overPlus && v > 0 &&
               !chosen.IsDomesticSliderValueAllowed(i, v - 1)) {
      tooltipText = Plain("DOMW_CAP");
    } else if (!minus.disabled && overMinus && v < 9) {
      tooltipText = FormatChecked(GetText("DOMW_MODIFY"), GetPolicyLeftName(i)) + effectsUp;
    } else if (!plus.disabled && overPlus && v > 0) {
      tooltipText = FormatChecked(GetText("DOMW_MODIFY"), GetPolicyRightName(i)) + effectsDown;
    } else if (px > slider.x && px < slider.x + slider.GetWidth() && py > slider.y - 12 && py < slider.y + 12) {
      tooltipText = chosen.policy ? chosen.policy->DescribeChange(i, 0) : std::string();
    } else {
      continue;
    }
    return tooltipText.c_str();
  }
  return nullptr;
}

const char* DiplomacyPanel::GetTooltip(int32_t px, int32_t py) {
  const Country* chosen = GetChosenCountry();
  if (!chosen) return nullptr;
  if (actionPanel && actionPanel->HitTest(px, py)) return actionPanel->GetTooltip(px, py);
  if (ministerPopup && ministerPopup->HitTest(px, py)) return ministerPopup->GetTooltip(px, py);
  for (int32_t p = 0; p < kCabinetPositions; ++p) {
    Button* picture = cabinetPictures[static_cast<size_t>(p)].get();
    const Minister* m = chosen->GetMinister(p);
    // A vacant position lets the search go on.
    if (!picture || !m || !picture->HitTest(px, py)) continue;
    tooltipText = FormatCheckedArgs("%s (%s)\n%s", {m->GetName(), m->GetIdeologyName(), m->Describe().c_str()});
    return tooltipText.c_str();
  }
  if (actionList->HitTest(px, py)) {
    const GameDate& wait = owner ? owner->GetCountry()->diplomatic_dates[chosenCountry] : GameDate();
    if (owner && wait.IsAfter(GetGameDate())) {
      tooltipText = std::string(GetText("DIPROL_NO_INSTANT")) + "\n" + LocalPlayer::FormatDateTime(wait);
      return tooltipText.c_str();
    }
    for (ListNode<Widget*>* n = actionList->GetHead(); n; n = n->next)
      if (auto* row = n->deleted ? nullptr : dynamic_cast<DiplomaticActionItem*>(n->value); row && row->IsHighlighted())
        return GetActionExplanation(row->key);
  }
  if (const char* policy = PolicyTooltip(*chosen, px, py)) return policy;
  if (countryList->HitTest(px, py)) return countryList->GetTooltip(px, py);
  // The relation lines explain their icons while they are shown.
  if (!actionPanel && relationList && relationList->HitTest(px, py)) return relationList->GetTooltip(px, py);
  return nullptr;
}

// The action panel is asked before the chosen country is looked up, so it can still answer once
// that country is gone.
const char* DiplomacyPanel::GetTooltipDetail(int32_t px, int32_t py) {
  if (actionPanel && actionPanel->HitTest(px, py)) return actionPanel->GetTooltipDetail(px, py);
  if (!GetChosenCountry()) return nullptr;
  for (int32_t i = 0; i < kPolicySliders; ++i) {
    const Slider& s = *policySliders[static_cast<size_t>(i)];
    // The same band as in PolicyTooltip, with its edges left out: a slider at y 100 answers from
    // 89 to 111.
    if (px > s.x && px < s.x + s.GetWidth() && py > s.y - 12 && py < s.y + 12) return GetPolicyDescription(i);
  }
  if (ministerPopup && ministerPopup->HitTest(px, py)) return ministerPopup->GetTooltipDetail(px, py);
  if (countryList->HitTest(px, py)) return countryList->GetTooltipDetail(px, py);
  return nullptr;
}
