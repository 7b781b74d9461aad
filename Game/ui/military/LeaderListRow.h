#pragma once
// One row of the leader panel's candidates: the leader's picture, name, rank, skill and
// experience, and trait on a small card. A click on the picture gives him the unit the panel
// is about. The leader is held by his id and looked up at every use; a row whose leader is
// gone draws nothing and does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Drawable;
class Leader;

// The card's third line: "LEADER_SKILL" with the skill, then "LEADER_EXP" with the
// experience progress in percent, each text checked against its argument.
std::string FormatLeaderSkillLine(Leader& leader);
// The name of the held trait with the highest index; empty when he has none.
const char* HighestTraitName(const Leader& leader);

class LeaderListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 200;
  static constexpr int32_t kHeight = 64;
  static constexpr int kKind = 4716;

  LeaderListItem(const Leader* leader, const TypedId& unitId);
  ~LeaderListItem() override;
  LeaderListItem(const LeaderListItem&) = delete;
  LeaderListItem& operator=(const LeaderListItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  int GetKind() override { return kKind; }
  // The picture goes with the row, so that a row scrolled away takes no click.
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  // The row's leader; null once he is gone.
  Leader* GetLeader() const;
  bool IsOverPicture(int32_t px, int32_t py) const;

  std::unique_ptr<Button> pictureButton;
  std::unique_ptr<Drawable> cardBackground;
  TypedId leaderId;
  TypedId unitId;
};
