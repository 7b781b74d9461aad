#pragma once
// The rows of the unit lists: one unit as a plate with its leader, meters, name, division
// count, mission and state marks, whose mission button opens the unit's mission window; a
// blank spacer between groups; and the plates heading the air and navy lists' groups with
// a province and its base.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Drawable;
class Leader;
class MissionWindow;
class Unit;
class WidgetList;

// The plate bitmap for a unit of the kind and divisions, under "gfx\interface\".
const char* ChooseUnitPlate(const Unit& unit);

class UnitListItem : public Widget {
 public:
  static constexpr int32_t kKind = 4711;
  static constexpr int32_t kWidth = 224;

  UnitListItem(const Unit* unit, WidgetList* ownerList);
  ~UnitListItem() override;
  UnitListItem(const UnitListItem&) = delete;
  UnitListItem& operator=(const UnitListItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override { return kWidth; }
  int GetKind() override { return kKind; }
  // The owner list lets the item go as its tooltip owner: its mission window closes.
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  Unit* GetUnit() const;
  MissionWindow* GetMissionWindow() const { return missionWindow.get(); }
  // The open mission window closes (the map mode it changed returns).
  void CloseMissionWindow();

  std::unique_ptr<Button> missionButton;
  std::unique_ptr<MissionWindow> missionWindow;
  const Leader* shownLeader = nullptr;  // not owned
  WidgetList* ownerList = nullptr;      // not owned
  TypedId unit;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Button> leaderPicture;
  std::unique_ptr<Drawable> organisationMeter;
  std::unique_ptr<Drawable> strengthMeter;
  std::unique_ptr<Drawable> combatIcon;
  std::unique_ptr<Drawable> notReadyIcon;
  std::unique_ptr<Drawable> lockedIcon;
  std::unique_ptr<Drawable> offensiveSymbol;
  std::unique_ptr<Drawable> prioritizedMarker;
  std::unique_ptr<Drawable> upgradeMarker;
  std::unique_ptr<Drawable> reinforceMarker;
  std::unique_ptr<Drawable> rankPicture;

 private:
  void OpenMissionWindow(Unit& shown);
  void ShowLeader(const Leader* leader);
};

class ListSpacer : public Widget {
 public:
  explicit ListSpacer(int32_t h) : height(h) {}
  int32_t GetHeight() override { return height; }

  int32_t height = 0;
};

// The head of a group of the air list (air base) or the navy list (naval base).
class BasePlate : public Widget {
 public:
  BasePlate(int32_t province, bool naval);
  ~BasePlate() override;
  BasePlate(const BasePlate&) = delete;
  BasePlate& operator=(const BasePlate&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 20; }
  int32_t GetWidth() override { return 224; }

  int32_t province = 0;
  std::unique_ptr<Button> plate;

 private:
  bool naval = false;
};

class AirBasePlate : public BasePlate {
 public:
  explicit AirBasePlate(int32_t province) : BasePlate(province, false) {}
};

class NavalBasePlate : public BasePlate {
 public:
  explicit NavalBasePlate(int32_t province) : BasePlate(province, true) {}
};
