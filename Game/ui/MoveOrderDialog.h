#pragma once
// The move and attack order dialog: opened by the map's move order for a target province,
// it completes the order (mission, start date, synchronised arrival) for every selected unit.
#include <array>
#include <cstdint>
#include <memory>

#include "core/GameDate.h"
#include "engine/Dialog.h"

class Button;
class Drawable;
class GenericButton;
class RadioGroup;
class Unit;

class MoveOrderDialog : public Dialog {
 public:
  static constexpr int32_t kWidth = 176;
  static constexpr int32_t kHeight = 248;
  static constexpr int32_t kTopLimit = 68;

  // Adds itself to the game screen's window list, which owns it from then on.
  explicit MoveOrderDialog(uint32_t targetProvince);
  // Clears the local player's orderDialog when it points here.
  ~MoveOrderDialog() override;
  // 1 closes the dialog (OK after the orders, CANCEL, an empty selection).
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // The longest travel time of the selected units for the chosen mission: days for a
  // strategic redeployment, hours otherwise.
  int32_t GetLongestTravelTime() const;
  // One order per selected unit, then the confirming sound.
  void IssueOrders();
  // The chosen mission id (0 when none was offered).
  int32_t GetMission() const;
  // Every selected unit stands next to the target.
  bool AllAdjacent() const;

  uint32_t target = 0;
  std::unique_ptr<GenericButton> ok;
  std::unique_ptr<GenericButton> cancel;
  std::unique_ptr<RadioGroup> missions;
  std::unique_ptr<Button> syncBox;
  std::unique_ptr<Drawable> backgroundPicture;
  std::unique_ptr<Drawable> dayPicture;
  std::unique_ptr<Drawable> nightPicture;
  // Hour, day and month.
  std::array<std::unique_ptr<Button>, 3> plus;
  std::array<std::unique_ptr<Button>, 3> minus;
  GameDate earliest;

 private:
  void AddMissions();
  void SetSteppersEnabled(bool enabled);
};

// The remembered order date: zero at program start and after a game is loaded or started,
// set to the game date by the first dialog that finds it zero, and kept from one dialog to
// the next.
extern GameDate SyncArrivalDate;
