/*
 * Fills a scripted event from its script block and answers questions about its dates, its province
 * and its texts. Read stores one field per key and hands dates, the trigger and the actions to
 * their own readers; a failure in one of those ends the block with -1. The start date is kept
 * twice, because RandomizeDate moves the working copy. EvaluateTrigger depends on firingCountry,
 * which has to be set beforehand.
 */
#include "scripting/GameEvent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/CountryTagLookup.h"
#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "world/Province.h"

namespace {
// The days of the calendar's whole span, years -32768 to 32767.
constexpr int32_t kMaxOffsetDays = 65536 * 360;
}  // namespace

// The identity keeps a pointer to this object, so the event must stay at its address while the
// identity is in use.
GameEvent::GameEvent() : identity(this) {}

GameEvent::GameEvent(uint32_t eventId) : identity(this) { identity.SetIdParts(kGameEventIdType, eventId); }

void GameEvent::SetId(int32_t id) { identity.SetIdParts(kGameEventIdType, static_cast<uint32_t>(id)); }

int32_t GameEvent::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_id:
        SetId(TextToInt(v.text));
        break;
      case KW_name:
        // The comparison uses the raw word, before the text lookup replaces it with a title.
        if (std::strcmp(v.text, "AI_EVENT") == 0) aiOnly = 1;
        CopyString(GetTextOrKey(v.text), name);
        break;
      case KW_desc:
        CopyString(GetTextOrKey(v.text), desc);
        break;
      case KW_picture:
        CopyString(v.text, picture);
        break;
      case KW_style:
        style = TextToInt(v.text);
        break;
      case KW_province:
        province = TextToInt(v.text);
        break;
      case KW_country:
        country = static_cast<int32_t>(CountryIndexOfTag(v.text));
        break;
      case KW_date:
        if (Date::Load(date, reader) != 0) return -1;
        // Keeps the scripted start, which date no longer holds once RandomizeDate has moved it.
        dateAsRead = date;
        break;
      case KW_deathdate:
        if (Date::Load(deathDate, reader) != 0) return -1;
        break;
      case KW_offset:
        // Days past the calendar's span would overflow every date reckoned from it.
        offset = std::clamp(static_cast<int32_t>(TextToInt(v.text)), -kMaxOffsetDays, kMaxOffsetDays);
        break;
      case KW_random:
        random = v.id == KW_yes;
        break;
      case KW_persistent:
        persistent = v.id == KW_yes;
        break;
      case KW_invention:
        invention = v.id == KW_yes;
        break;
      case KW_trigger:
        if (trigger.Read(reader) != 0) return -1;
        break;
      case KW_action_a:
      case KW_action_b:
      case KW_action_c:
      case KW_action_d:
        // The subtraction needs the four action keywords to have consecutive ids in this order:
        // action_c gives index 2.
        if (actions[reader.key.id - KW_action_a].Read(reader) != 0) return -1;
        break;
      default:
        reader.ReportParseError("unknown lhs in game-event");
    }
    return kReadOn;
  });
}

void GameEvent::RandomizeDate() {
  // The remainder takes the sign of the draw: a negative offset spreads forward too.
  if (offset != 0) date.AddDays(platform::GameRand() % offset);
}

bool GameEvent::EvaluateTrigger() { return trigger.Evaluate(firingCountry); }

GameDate GameEvent::GetLastDate() const {
  if (deathDate.IsAfter(date)) return deathDate;
  GameDate last = date;
  last.AddDays(offset);
  return last;
}

bool GameEvent::IsBeforeDeathDate() const { return deathDate.IsAfter(GetGameDate()); }

Country* GameEvent::GetProvinceOwner() const {
  if (province < 0 || province >= static_cast<int32_t>(kProvinceCount)) return nullptr;
  const Province* p = GetProvince(static_cast<uint32_t>(province));
  return p ? p->owner : nullptr;
}

bool GameEvent::HasEndGameCommand() const {
  for (const EventAction& action : actions)
    for (auto* n = action.commands.GetHead(); n; n = n->next)
      if (n->value && n->value->type == kCommandEndGame) return true;
  return false;
}

std::string GameEvent::GetActionLabel(int32_t action) const {
  if (action < 0 || action >= kEventActionCount) return "";
  if (!actions[action].name.empty()) return actions[action].name;
  // Event 1200 with action 2 gives EVENTACT1200C. The longest key, with a ten-digit id, takes 20
  // bytes with its terminator.
  char key[32];
  std::snprintf(key, sizeof key, "EVENTACT%u%c", GetId().id, 'A' + action);
  return GetText(key);
}
