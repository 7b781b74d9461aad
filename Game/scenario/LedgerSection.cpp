/*
 * Holds the one set of ledger hooks the saved-game code consults.
 */
#include "scenario/LedgerSection.h"

namespace {

LedgerSectionHooks g_hooks;

}  // namespace

void InstallLedgerSectionHooks(const LedgerSectionHooks& hooks) { g_hooks = hooks; }

const LedgerSectionHooks& GetLedgerSectionHooks() { return g_hooks; }
