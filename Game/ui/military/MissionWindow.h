#pragma once
// The small pop-up in which the player gives one unit a mission: step 1 the kinds the unit may
// take, step 2 the targets of the chosen kind, step 3 the details (day or night, frequency,
// dates). The opener owns the window, draws it above itself, feeds it its events and deletes
// it when HandleEvent answers 1.
#include <cstdint>

#include "core/TypedId.h"
#include "engine/Drawable.h"

class Unit;

class MissionWindow : public Drawable {
 public:
  // step is 1 for every opener; target is a preset province (0 for none).
  MissionWindow(const Unit* unit, uint32_t step, int32_t target);
  ~MissionWindow() override;

  // 0 not consumed, 3 consumed, 1 close (the owner deletes the window).
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  bool HitTest(int32_t px, int32_t py) override;
  // An empty text over the window keeps what lies under it from showing its own.
  virtual const char* GetTooltip(int32_t px, int32_t py);
  virtual const char* GetTooltipDetail(int32_t px, int32_t py);

  // The unit, or null once it is gone.
  Unit* GetUnit() const;

 protected:
  TypedId unit;
  uint32_t step = 1;
  int32_t target = 0;
};

class LandMissionWindow : public MissionWindow {
 public:
  using MissionWindow::MissionWindow;
};

class AirMissionWindow : public MissionWindow {
 public:
  using MissionWindow::MissionWindow;
};

class NavalMissionWindow : public MissionWindow {
 public:
  using MissionWindow::MissionWindow;
};
