#pragma once
// Panel 22 of the local player: the espionage desk. On its left the player's own shield,
// eight filter tabs and the list of countries with the player's spy network in each; on its
// right the chosen country's shield and relation lines, what the spies report of it, the
// research teams it keeps at work and the espionage actions against it. An action opens its
// panel in the middle; sending rolls the mission on this machine and posts it. The chosen
// country is held by index.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/PlayerPanel.h"
#include "ui/diplomacy/CountryChooser.h"
#include "ui/diplomacy/SpyReport.h"

class Button;
class Country;
class CountryShieldButton;
class Drawable;
class EspionageActionPanel;
class GenericButton;
class RelationListBox;
class WidgetList;

class IntelligencePanel : public PlayerPanel {
 public:
  explicit IntelligencePanel(LocalPlayer* owner);
  ~IntelligencePanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Picks the country afresh (unless coming from the diplomacy panel) and resets the filter.
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  // A country's id (3, index); any other id means the player's own country.
  void SetSubject(const TypedId& subject) override;
  // None means the player's own country.
  void SetSubjectCountry(Country* country);

  // The shown country; none once it is gone.
  Country* GetSubjectCountry() const;
  void FilterCountries(int32_t tab);
  void BuildRelationsList();
  // The division counts, their errors and the research-team rows of the shown country.
  void BuildTeamsAndEstimates();
  // The action rows and the spy report.
  void SpyInfoList();
  // The report or message below the rows written again from the spies and estimates of now;
  // the rows and an open mission panel stay.
  void WriteReport();
  // Rolls and posts the action against the shown country.
  void SendSpyMission(int32_t action, int32_t area, int32_t minister);
  // The action's roll text and cost, or why it cannot be ordered; none above 14.
  const char* GetSpyActionTooltip(int32_t action);
  // Where the send and cancel buttons stand below an open panel of that height.
  static Point SendButtonPlace(int32_t height, bool wideRow);
  static Point CancelButtonPlace(int32_t height);
  // The report and message lists in their band, or under the edge of an open panel that
  // reaches into it without covering it whole (the panel's bottom row; 0 for none).
  void PlaceReport(int32_t panelBottom);

  std::unique_ptr<Drawable> intelligenceFrame;
  std::unique_ptr<Drawable> diplomacyFrame;
  std::unique_ptr<Drawable> background;
  uint32_t subject = 0;
  std::unique_ptr<CountryShieldButton> subjectRow;
  std::unique_ptr<WidgetList> countryList;
  CountryFilterTabs tabs;
  std::unique_ptr<CountryShieldButton> ownRow;
  std::unique_ptr<WidgetList> actionList;
  std::unique_ptr<EspionageActionPanel> actionPanel;
  std::unique_ptr<GenericButton> sendButton;
  std::unique_ptr<GenericButton> cancelButton;
  std::unique_ptr<RelationListBox> relationsList;
  std::unique_ptr<WidgetList> teamList;
  SpyEstimates estimates;
  std::unique_ptr<WidgetList> infoList;
  std::unique_ptr<WidgetList> messageList;
  bool waitPassed = false;

 private:
  // True when a mission was sent by this event.
  bool HandleActions(CKQEvent* event, int& result);
  void Send();
  void AddReport(const Country& player, const Country& shown);

  std::string tooltipText;
};
