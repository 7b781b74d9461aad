#include "ui/military/CombatListItem.h"

#include "core/Identity.h"
#include "rules/Combat.h"

// PENDING(combat list panel): the plate, summaries, balance bar and the click.
CombatListItem::CombatListItem(const Combat* c) : combat(c ? *c->GetTypedId() : kNullId) {}

CombatListItem::~CombatListItem() = default;

Combat* CombatListItem::GetCombat() const { return dynamic_cast<Combat*>(FindObject(combat)); }

int CombatListItem::HandleEvent(CKQEvent* /*event*/) { return 0; }

int CombatListItem::Draw(uint32_t /*arg*/) { return 0; }

const char* CombatListItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
