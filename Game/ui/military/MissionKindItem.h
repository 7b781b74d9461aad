#pragma once
// A line of the mission window's first step: one mission kind the unit may take.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"

class Button;

class MissionKindItem : public Widget {
 public:
  MissionKindItem(uint32_t kind, bool naval);
  ~MissionKindItem() override;
  MissionKindItem(const MissionKindItem&) = delete;
  MissionKindItem& operator=(const MissionKindItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // What the line reads: a fleet's attack is a move.
  const char* GetLabel() const;
  uint32_t GetMissionKind() const { return kind; }

  std::unique_ptr<Button> plate;
  uint8_t naval = 0;
  uint32_t kind = 0;
};
