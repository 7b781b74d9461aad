#pragma once
// The move-order dialog's shared state.
#include "core/GameDate.h"

// The date by which the units of a synchronised move are to arrive; all zeros for none.
extern GameDate SyncArrivalDate;
