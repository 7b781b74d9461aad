// Flag commands: the scenario's global flags and the country's local flags change directly.
// Commands run on the machine with authority only, so the other machines learn a global flag
// from a flag event; the local flags are the computer opponent's, which lives there alone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/FloatConversion.h"
#include "core/NamedCounter.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/PayloadText.h"
#include "events/Posting.h"
#include "events/SessionState.h"

namespace {

// The flag event carries a 16-bit value: every machine keeps the value it can carry.
int32_t Carried(int32_t value) { return std::clamp<int32_t>(value, INT16_MIN, INT16_MAX); }

void TellOtherMachines(uint16_t type, const std::string& name, int32_t value) {
  if (!IsNetworkActive()) return;
  auto* event = new SetFlagEvent(type, kBroadcastId);
  StoreTerminatedText(event->Record().name, name.c_str());
  event->Record().value = static_cast<int16_t>(value);
  ExecEventNetOnly(event);
}

}  // namespace

bool RunFlagCommand(const EventCommand& c, Country& country) {
  if (c.type < 269 || c.type > 274) return false;
  const bool local = c.type >= 272;
  NamedCounterDictionary* flags = local ? (country.ai_preferences ? country.ai_preferences->GetFlags() : nullptr)
                                        : (TheGlobals ? TheGlobals->GetFlags() : nullptr);
  if (!flags) return true;
  // The name as read, never past its field.
  const std::string name(c.name, strnlen(c.name, sizeof c.name));
  int32_t value = 0;
  bool add = false;
  switch (local ? c.type - 3 : c.type) {
    case 269: value = Carried(c.value >= 1.0f ? TruncateToInt32(c.value) : 1); break;
    case 270: value = Carried(c.value != 0.0f ? TruncateToInt32(c.value) : 1), add = true; break;
    case 271: value = 0; break;
    default: return true;
  }
  if (add)
    flags->AddValue(name.c_str(), value);
  else
    flags->SetValue(name.c_str(), value);
  if (!local) TellOtherMachines(add ? CKQEVT_INC_FLAG : CKQEVT_SET_FLAG, name, value);
  return true;
}
