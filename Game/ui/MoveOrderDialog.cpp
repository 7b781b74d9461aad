#include "ui/MoveOrderDialog.h"

GameDate SyncArrivalDate;
