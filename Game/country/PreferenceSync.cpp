/*
 * Carries preference text from the machine with authority to all machines as numbered events and
 * applies it there. Post cuts a text into parts, Receive gathers them per country in a shared
 * table, and the last part hands the joined text to Apply. Apply tries the text on scratch
 * preferences before it touches the country's own, then passes on upgrade permissions if the text
 * asked for it. A refusal on the way ends in Drop, which logs it and makes a machine without
 * authority leave the game.
 */
#include "country/PreferenceSync.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "world/LocalPlayerSide.h"

namespace {

// A text on its way in, part by part.
struct Gathering {
  std::string text;
  uint16_t next = 0;  // the part expected next; 0: none under way
  uint16_t parts = 0;
  // The two flags are taken from part 0 and must be the same in the parts that follow.
  uint8_t whole = 0;
  uint8_t upgrades = 0;
};

// One slot per country index, so texts for different countries may arrive interleaved, but two
// texts for one country may not.
std::array<Gathering, kCountryCount>& Gatherings() {
  static std::array<Gathering, kCountryCount> table;
  return table;
}

// No preference block nests deeper: a text that does was made to tire its reader.
constexpr int32_t kMaxBlockDepth = 16;

// The deepest nesting of blocks in the text, as the reader's tokenizer sees it.
int32_t DeepestBlock(std::string_view text) {
  std::unique_ptr<ScriptFile> in = ScriptFile::OverText(text, "ai");
  // For `a = { b = { } c = { } }` depth runs 1, 2, 1, 2, 1, 0 and the result is 2.
  int32_t depth = 0, deepest = 0;
  while (in->Next() != 0) {
    if (in->current.id == TOK_OPEN_BRACE) deepest = std::max(deepest, ++depth);
    if (in->current.id == TOK_CLOSE_BRACE) --depth;
  }
  return deepest;
}

// The preferences every machine must hold alike: a machine that cannot take the host's
// leaves the game rather than play on out of step.
void LeaveUnlessAuthority() {
  if (IsAuthority()) return;
  if (LocalPlayerSide* side = GetLocalPlayerSide()) side->LeaveRefusedGame();
}

// Emptying the slot sets the expected part back to 0, so the remaining parts of a dropped text are
// refused as well until a new part 0 arrives.
void Drop(Gathering& g, uint32_t country, const char* why) {
  NetworkRefusals().Refuse("Preferences of country %u dropped: %s\n", country, why);
  g = Gathering{};
  LeaveUnlessAuthority();
}

}  // namespace

std::string PreferenceSync::BlockText(const AIPreferences& preferences) {
  ScriptBlockNode* block = preferences.ToScriptNode();
  // The upgrade block is added by hand because the preferences' own writer leaves it out; without
  // it the receivers would not learn the permissions.
  block->AddChild(new ScriptAssignmentNode(KW_upgrade, preferences.upgrade.ToScriptNode()));
  auto* ai = new ScriptAssignmentNode(KW_ai, block);
  // Our own reference keeps the tree alive through the write and is given up whether or not the
  // write succeeds.
  ai->AddRef();
  std::unique_ptr<ScriptFile> out = ScriptFile::ForText();
  out->crlf = true;
  ScriptFileRef ref(out.get());
  const bool written = ai->Write(ref, 0) == 0;
  ai->Release();
  return written ? out->TakeText() : std::string();
}

void PreferenceSync::ShareAllBlocks() {
  for (const Country* country : CountryTable)
    if (country && country->ai_preferences) Post(*country, BlockText(*country->ai_preferences), true, false);
}

void PreferenceSync::ShareFileText(const Country& country, std::string_view text, bool upgrades) {
  Post(country, text, false, upgrades);
}

void PreferenceSync::Post(const Country& country, std::string_view text, bool whole, bool upgrades) {
  constexpr size_t kPart = AIPrefsTextEvent::kMaxText;
  // Rounds up: if a part held 100 bytes, 250 bytes would make 3 parts. An empty text still goes
  // out as one empty part.
  const size_t parts = std::max<size_t>(1, (text.size() + kPart - 1) / kPart);
  if (parts > kMaxParts) {
    SaveDebugLog("Preferences of country %u not shared: %zu bytes\n", country.GetIndex(), text.size());
    return;
  }
  for (size_t i = 0; i < parts; ++i) {
    auto* event = new AIPrefsTextEvent(*country.GetTypedId(), text.substr(std::min(text.size(), i * kPart), kPart));
    AIPrefsTextPayload& record = event->Record();
    record.country = country.GetIndex();
    record.whole = whole ? 1 : 0;
    record.upgrades = upgrades ? 1 : 0;
    record.part = static_cast<uint16_t>(i);
    record.parts = static_cast<uint16_t>(parts);
    PostEventNetLocal(event);
  }
}

void PreferenceSync::Receive(Country& country, const CKQEvent& event) {
  const auto* part = dynamic_cast<const AIPrefsTextEvent*>(&event);
  const uint32_t index = country.GetIndex();
  // An index outside the table has no slot to reset, so the event is ignored without a refusal.
  if (index >= static_cast<uint32_t>(kCountryCount)) return;
  Gathering& g = Gatherings()[index];
  if (!part) return Drop(g, index, "not a text");
  const AIPrefsTextPayload& record = part->Record();
  if (record.country != index) return Drop(g, index, "sent to another country");
  if (record.parts == 0 || record.parts > kMaxParts || record.part >= record.parts)
    return Drop(g, index, "no such part");
  if (record.textLength != part->GetCount()) return Drop(g, index, "text longer than the message");
  // Part 0 starts afresh, silently discarding an unfinished text for the same country.
  if (record.part == 0) {
    g = Gathering{};
    g.parts = record.parts;
    g.whole = record.whole;
    g.upgrades = record.upgrades;
  } else if (record.part != g.next || record.parts != g.parts || record.whole != g.whole ||
             record.upgrades != g.upgrades) {
    // After part 0 of 3, only part 1 of 3 with the same flags is accepted; a repeated or skipped
    // part loses the whole text.
    return Drop(g, index, "part out of turn");
  }
  g.text.append(part->GetText());
  g.next = static_cast<uint16_t>(record.part + 1);
  if (g.next < g.parts) return;
  // The slot is emptied before Apply runs, so the next text starts from nothing whatever becomes
  // of this one.
  const Gathering done = std::move(g);
  g = Gathering{};
  Apply(country, done.text, done.whole != 0, done.upgrades != 0);
}

void PreferenceSync::Apply(Country& country, std::string_view text, bool whole, bool upgrades) {
  // Another machine's text: what the reader cannot take refuses it, the program goes on. It is
  // read once into preferences of its own first, so that a refused text changes nothing.
  const auto read = [&](AIPreferences& into) {
    // Each call opens the text anew, so the trial and the real reading both start at its
    // beginning.
    std::unique_ptr<ScriptFile> in = ScriptFile::OverText(text, "ai");
    ScriptReader reader(in.get());
    reader.fromAnotherMachine = true;
    if (whole &&
        (reader.ReadAssignment() != 1 || reader.key.id != KW_ai || reader.value.id != TOK_OPEN_BRACE))
      throw ScriptTextRefused("no block");
    into.Read(reader);
  };
  if (DeepestBlock(text) > kMaxBlockDepth) {
    // Receive has already emptied the country's slot, so Drop gets a throwaway one to reset.
    Gathering none;
    return Drop(none, country.GetIndex(), "a block too deep");
  }
  auto fresh = std::make_unique<AIPreferences>();
  try {
    read(*fresh);
    if (!whole && country.ai_preferences) read(*country.ai_preferences);
  } catch (const ScriptTextRefused& refused) {
    Gathering none;
    return Drop(none, country.GetIndex(), refused.what());
  }
  // A whole block replaces the old preferences, so keys it doesn't name end up at their defaults;
  // a file's text was laid over the existing ones above.
  if (whole) {
    delete country.ai_preferences;
    country.ai_preferences = fresh.release();
  }
  // Nothing is sent here, since each machine that applies the text passes on the permissions for
  // itself.
  if (upgrades && country.ai_preferences) PassUpgradePermissions(country, false);
}

// The country must have preferences, as they are used without a check; Apply tests for them before
// calling.
void PreferenceSync::PassUpgradePermissions(Country& country, bool send) {
  // The King's air marshal brings its air order of battle up to date first.
  country.UpdateAirOob();
  const AIPreferences& preferences = *country.ai_preferences;
  auto pass = [&country, send](uint16_t type, int32_t index, uint8_t permission) {
    auto* event = new CanUpgradeUnitTypeEvent(type, *country.GetTypedId());
    event->Record().unitType = static_cast<uint32_t>(index);
    event->Record().permission = permission;
    if (send)
      ExecEventNetLocal(event);
    else
      ExecEvent(event);
  };
  for (int32_t type = 0; type < kDivisionTypeCount; ++type)
    pass(CKQEVT_CAN_UPGRADE_UNIT_TYPE, type, preferences.CanUpgradeDivision(type));
  for (int32_t type = 0; type < kBrigadeTypeCount; ++type)
    pass(CKQEVT_CAN_UPGRADE_BRIGADE_TYPE, type, preferences.CanUpgradeBrigade(type));
}
