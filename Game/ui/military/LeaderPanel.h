#pragma once
// Sidebar panel 8: one leader of the player's country who commands a unit, as a card with
// his picture, name, rank, skill, experience and trait, or his history; the leaders who
// could take his place, by rank, skill or name; promote, remove and give the unit to
// another; and the two leader automation switches. Orders go out as requests to the
// leader's country and the panel returns to the unit's own.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "ui/SelectionPanel.h"

class Button;
class Country;
class Drawable;
class Leader;
class Unit;
class WidgetList;

class LeaderPanel : public SelectionPanel {
 public:
  enum SortKey : uint32_t { kByRank = 0, kBySkill = 1, kByName = 2 };
  static constexpr int32_t kListWidth = 200;
  static constexpr int32_t kListHeight = 319;
  static constexpr int32_t kHistoryHeight = 350;

  explicit LeaderPanel(LocalPlayer* owner);
  ~LeaderPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override {}
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // The leader to show the next time the panel opens without a selection.
  void SetLeader(const TypedId& id);
  void RebuildList();
  void OpenHistory(Leader& leader);
  void CloseHistory();

  // The shown leader; null once he is gone.
  Leader* GetLeader() const;
  // Every leader of the shown leader's country who is active and may command his unit, in
  // the order of the key; leaders with equal keys keep the country's order (its pool, then
  // the commanders of its units in unit order).
  static std::vector<Leader*> CollectCandidates(Leader& shown, uint32_t key);
  // The leader serves the country: in its pool or commanding one of its units.
  static bool ServesCountry(const Leader& leader);

  std::unique_ptr<Drawable> cardBackground;
  std::unique_ptr<WidgetList> leaderList;
  uint32_t sortKey = kByRank;
  TypedId leaderId;
  TypedId unitId;
  // backButton is the base's, made a "BACK" button here.
  std::unique_ptr<Button> promoteButton;
  std::unique_ptr<Button> removeButton;
  std::unique_ptr<Button> pictureButton;
  std::unique_ptr<Button> sortByRankButton;
  std::unique_ptr<Button> sortByNameButton;
  std::unique_ptr<Button> sortBySkillButton;
  std::unique_ptr<Drawable> rule;
  std::unique_ptr<Button> autoPromoteBox;
  std::unique_ptr<Button> autoAssignBox;
  uint8_t historyShown = 0;
  std::unique_ptr<Button> bookButton;
  std::unique_ptr<WidgetList> historyList;

 private:
  Unit* GetLastUnit() const;
  // The unit goes into the selection and the selection's panel is shown.
  void ReturnTo(Unit* unit);
  // The local player leads the leader's country: only then do its orders go out.
  static bool MayCommand(const Leader& leader);
  // A row whose leader no longer serves the country.
  bool HasStaleRow(const Country* country);
};
