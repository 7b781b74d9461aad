#pragma once
// Panel 21 of the local player: the diplomacy panel. On its left the player's own shield,
// eight filter tabs and the list of countries; on its right the chosen country's shield and
// relation lines, its cabinet and its seven domestic policies, and the diplomatic actions
// toward it. For the player's own country it is the politics view: the policies get their
// buttons and the ministers can be replaced. The chosen country is held by index.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/PlayerPanel.h"
#include "ui/diplomacy/DiplomacyChoices.h"

class Button;
class Country;
class CountryShieldButton;
class DiplomaticActionPanel;
class Drawable;
class GenericButton;
class MinisterReplacementDialog;
class RelationListBox;
class Slider;
class WidgetList;

inline constexpr int32_t kDiplomacyPanelIndex = 21;
inline constexpr int32_t kIntelligencePanelIndex = 22;
inline constexpr int32_t kPolicySliders = 7;

class DiplomacyPanel : public PlayerPanel {
 public:
  explicit DiplomacyPanel(LocalPlayer* owner);
  ~DiplomacyPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Picks the country afresh (unless coming from the intelligence panel) and resets the filter.
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  // A country's id (3, index); any other id means the player's own country.
  void SetSubject(const TypedId& subject) override;
  // None means the player's own country.
  void SetSubjectCountry(Country* country);

  // The chosen country; none once it is gone.
  Country* GetChosenCountry() const;
  bool IsPoliticsView() const;
  void FilterCountries(int32_t tab);
  void BuildRelationList();
  void BuildActionList();
  // Sends the action toward the chosen country with what the open panel composed.
  void SendAction(uint32_t action);
  // Why the action toward the chosen country cannot be taken, or what it does and costs; none
  // for an action without an explanation. Valid until the next call.
  const char* GetActionExplanation(uint32_t action);
  void DrawMinister(int32_t position, int32_t px, int32_t py);

  std::unique_ptr<Drawable> politicsFrame;
  std::unique_ptr<Drawable> diplomacyFrame;
  std::unique_ptr<Drawable> background;
  uint32_t chosenCountry = 0;
  std::unique_ptr<CountryShieldButton> chosenShield;
  std::unique_ptr<WidgetList> countryList;
  std::array<std::unique_ptr<Button>, kCountryFilterCount> filterTabs;
  std::unique_ptr<CountryShieldButton> ownShield;
  std::unique_ptr<WidgetList> actionList;
  std::unique_ptr<DiplomaticActionPanel> actionPanel;
  std::unique_ptr<GenericButton> sendButton;
  std::unique_ptr<GenericButton> cancelButton;
  std::unique_ptr<RelationListBox> relationList;
  std::unique_ptr<MinisterReplacementDialog> ministerPopup;
  std::array<std::unique_ptr<Slider>, kPolicySliders> policySliders;
  std::array<std::unique_ptr<Button>, kPolicySliders> minusButtons;
  std::array<std::unique_ptr<Button>, kPolicySliders> plusButtons;
  std::array<std::unique_ptr<Button>, 10> cabinetPictures;
  int32_t filterTab = 0;

 private:
  void LoadSliderValues(const Country& country);
  bool HasReplacementCandidate(int32_t position) const;
  void HandleCabinet(CKQEvent* event, int& result);
  void HandlePolicies(CKQEvent* event, int& result);
  // The action list, the open action panel and the send and cancel buttons; true when an
  // action was sent.
  bool HandleActions(CKQEvent* event, int& result);
  void CloseActionPanel();
  const char* PolicyTooltip(const Country& chosen, int32_t px, int32_t py);

  std::string tooltipText;
  std::string explanation;
};

// The country's relation lines as both panels show them: its overlord and puppets, its peace
// treaties and non-aggression pacts, then its alliance, wars, access, guarantees and claims.
void FillCountryRelationLines(RelationListBox& list, const Country& chosen);
