#include "ui/military/MissionWindow.h"

#include "core/Identity.h"
#include "military/Unit.h"

// PENDING(mission window): the three steps, the list and the details dialog.
MissionWindow::MissionWindow(const Unit* u, uint32_t firstStep, int32_t preset)
    : unit(u ? *u->GetTypedId() : kNullId), step(firstStep), target(preset) {}

MissionWindow::~MissionWindow() = default;

int MissionWindow::HandleEvent(CKQEvent* /*event*/) { return 0; }

int MissionWindow::Draw(uint32_t /*arg*/) { return 0; }

bool MissionWindow::HitTest(int32_t /*px*/, int32_t /*py*/) { return false; }

const char* MissionWindow::GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }

const char* MissionWindow::GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }

Unit* MissionWindow::GetUnit() const { return dynamic_cast<Unit*>(FindObject(unit)); }
