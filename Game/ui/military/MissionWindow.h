#pragma once
// The small pop-up in which the player gives one unit a mission: step 1 the kinds the unit may
// take, step 2 the targets of the chosen kind, step 3 the details (day or night, frequency,
// dates). The opener owns the window, draws it above itself, feeds it its events and deletes
// it when HandleEvent answers 1.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Drawable.h"
#include "ui/military/MissionDetailsDialog.h"

class Country;
class MissionTargetItem;
class Unit;
class WidgetList;

class MissionWindow : public Drawable {
 public:
  // step is 1 for every opener; target is a preset province (0 for none).
  MissionWindow(const Unit* unit, uint32_t step, int32_t target);
  ~MissionWindow() override;
  MissionWindow(const MissionWindow&) = delete;
  MissionWindow& operator=(const MissionWindow&) = delete;

  // 0 not consumed, 3 consumed, 1 close (the owner deletes the window).
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  bool HitTest(int32_t px, int32_t py) override;
  // An empty text over the window keeps what lies under it from showing its own.
  virtual const char* GetTooltip(int32_t px, int32_t py);
  virtual const char* GetTooltipDetail(int32_t px, int32_t py);

  // The unit, or null once it is gone.
  Unit* GetUnit() const;

  // Builds the current step's content.
  int Fill();
  // Each step's content; the windows of the three unit kinds fill them (the base lists no
  // target and closes at the details).
  virtual int FillMissionKinds();
  virtual int FillTargets();
  virtual int ShowDetails();
  // Before the first target whose province name is greater, without regard to case.
  void InsertTargetSorted(MissionTargetItem* item);

  uint32_t GetStep() const { return step; }
  uint32_t GetChosenKind() const { return chosenKind; }
  int32_t GetTarget() const { return target; }

  uint8_t filled = 0;
  std::unique_ptr<Drawable> topPiece;
  std::unique_ptr<Drawable> middlePiece;
  std::unique_ptr<Drawable> bottomPiece;
  std::unique_ptr<WidgetList> list;
  uint32_t chosenKind = 0;
  MissionDetailsDialog details;

 protected:
  // The order without details: the whole mission, day and night, undated.
  int OrderAtOnce(int32_t orderTarget);
  // Empties the list for a new step.
  void ClearList();
  // The list shown from its first line, nothing chosen, at the step.
  int ShowList(uint32_t newStep);
  // Provinces 1..2607 for which the test holds, sorted by name.
  template <typename Test>
  void AddProvinces(Test&& test);
  // Areas (region false) or regions first..last with a province on the map and in range,
  // each marked for the map, which then shows only them.
  void AddGeography(bool region, int32_t first, int32_t last, int32_t skipped);
  // The province is on the map and in range of the unit for the kind.
  bool IsOnMap(int32_t province) const;
  virtual bool IsInRange(int32_t /*province*/) const { return true; }
  // The country the targets are judged for: the local player's, else the unit's owner.
  Country* GetJudge() const;
  bool IsAtWarWithController(int32_t province) const;
  // The province of the unit's base when it has a base of the kind, else its location.
  int32_t GetBaseOrLocation(bool naval) const;

  TypedId unit;
  uint32_t step = 1;
  int32_t target = 0;

 private:
  void LayoutBackground(int32_t lx, int32_t ly);
  // The release on the map in step 2: the first listed target the province matches.
  int TakeMapTarget(int32_t px, int32_t py);
  // The window's rectangle as last laid out.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class LandMissionWindow : public MissionWindow {
 public:
  using MissionWindow::MissionWindow;
  int FillMissionKinds() override;
  int FillTargets() override;
  int ShowDetails() override;
};

class AirMissionWindow : public MissionWindow {
 public:
  AirMissionWindow(const Unit* unit, uint32_t step, int32_t target);
  ~AirMissionWindow() override;
  int FillTargets() override;
  int ShowDetails() override;

 protected:
  bool IsInRange(int32_t province) const override;
};

class NavalMissionWindow : public MissionWindow {
 public:
  NavalMissionWindow(const Unit* unit, uint32_t step, int32_t target);
  ~NavalMissionWindow() override;
  int FillTargets() override;
  int ShowDetails() override;

 protected:
  bool IsInRange(int32_t province) const override;
};
