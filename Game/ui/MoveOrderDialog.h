#pragma once
// The move and attack order dialog: opened by the map's move order for a target province,
// it completes the order (mission, start date, synchronised arrival).
#include <cstdint>

#include "core/GameDate.h"
#include "engine/Dialog.h"

class MoveOrderDialog : public Dialog {
 public:
  // Adds itself to the game screen's window list, which owns it from then on.
  explicit MoveOrderDialog(uint32_t targetProvince);
  // Clears the player country's orderDialog when it points here.
  ~MoveOrderDialog() override;
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  uint32_t target = 0;
};

// The date by which the units of a synchronised move are to arrive; all zeros for none.
extern GameDate SyncArrivalDate;
