// Flag commands: the scenario's global flags and the country's local flags change directly,
// with no event; every machine runs the same scripted choice.
#include <cstring>
#include <string>

#include "core/FloatConversion.h"
#include "core/NamedCounter.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "data/Globals.h"

bool RunFlagCommand(const EventCommand& c, Country& country) {
  if (c.type < 269 || c.type > 274) return false;
  const bool local = c.type >= 272;
  NamedCounterDictionary* flags = local ? (country.ai_preferences ? country.ai_preferences->GetFlags() : nullptr)
                                        : (TheGlobals ? TheGlobals->GetFlags() : nullptr);
  if (!flags) return true;
  // The name as read, never past its field.
  const std::string name(c.name, strnlen(c.name, sizeof c.name));
  switch (local ? c.type - 3 : c.type) {
    case 269: flags->SetValue(name.c_str(), c.value >= 1.0f ? TruncateToInt32(c.value) : 1); break;
    case 270: flags->AddValue(name.c_str(), c.value != 0.0f ? TruncateToInt32(c.value) : 1); break;
    case 271: flags->SetValue(name.c_str(), 0); break;
    default: break;
  }
  return true;
}
