// The console's game commands of a single-player game: the rule switches, gifts to the
// player's country, scripted events, technologies, revolts, the invasion and diagnostics.
// What other machines must see goes through the game's events, never into their state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "ai/ComputerLeader.h"
#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/CAIMinister.h"
#include "ai/agents/CAIPlan.h"
#include "ai/agents/King.h"
#include "core/DataPath.h"
#include "core/TypedId.h"
#include "country/CountryTable.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "scripting/EventDatabase.h"
#include "ui/ConsoleCommands.h"
#include "ui/ConsoleWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

namespace {

using console::kWordSize;

// Both ends are accepted: IsProvinceId lets 1 and 2607 through and turns away 0, which is also
// what NumberOf yields for a word that is no number.
constexpr uint32_t kFirstProvince = 1;
constexpr uint32_t kLastProvince = 2607;
constexpr uint32_t kAlienCountry = 163;  // ALI
constexpr int32_t kTerrainOcean = 8;
constexpr int32_t kTerrainRiver = 9;

void Close(ConsoleWindow& c) { c.Print("\n"); }

int32_t LocalIndex() { return TheLocalPlayer ? static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetIndex()) : -1; }

// The cast would turn -1 into 4294967295, so the callers make sure of a country first: DifRules
// tests LocalPlayerCountry and GiveTechnology tests for a negative index.
TypedId CountryIdOf(int32_t index) { return TypedId(3, static_cast<uint32_t>(index)); }

// A word read as a decimal number, 0 when it is none.
int32_t NumberOf(const char* word) { return static_cast<int32_t>(std::strtol(word, nullptr, 10)); }

// Compared as signed numbers, so a typed -5 fails here. The callers cast the id to unsigned only
// after this test.
bool IsProvinceId(int32_t id) {
  return id >= static_cast<int32_t>(kFirstProvince) && id <= static_cast<int32_t>(kLastProvince);
}

// ---- The rule switches

struct SwitchWord {
  const char* word;
  // A pointer to the member rather than a value: RunSwitch applies it to ConsoleSwitches, so one
  // loop can flip whichever flag the row names.
  uint8_t ConsoleSwitchSet::*flag;
  const char* on;
  const char* off;
};

constexpr SwitchWord kSwitches[] = {
    {"acceptall", &ConsoleSwitchSet::acceptAll, "[CHEAT] AI now folds to all demands and suggestions!\n",
     "[CHEAT] AI no longer folds to all demands and suggestions!\n"},
    {"fullcontrol", &ConsoleSwitchSet::fullControl, "[CHEAT ON] You have now total control!\n",
     "[CHEAT OFF] You have lost total control!\n"},
    {"showid", &ConsoleSwitchSet::showIds, "[CHEAT ON] Province ID's now shown!\n", "[CHEAT ON] Province ID's off!\n"},
    {"showxy", &ConsoleSwitchSet::showCoordinates, "[CHEAT ON] Coordinates now shown!\n",
     "[CHEAT ON] Coordinates off!\n"},
    {"handsoff", &ConsoleSwitchSet::handsOff, "[CHEAT ON] Hand Offs!\n", "[CHEAT OFF] Hands Off!\n"},
    // The fog is recomputed every frame from the switch: nothing else to ask for.
    {"nofog", &ConsoleSwitchSet::noFog, "[CHEAT ON] The fog of war is now gone!\n",
     "[CHEAT OFF] A misty fog of war suddenly appears!\n"},
    {"norevolts", &ConsoleSwitchSet::noRevolts, "[CHEAT ON] All rebels have been defeated!\n",
     "[CHEAT OFF] Rebels are hiding in the closet again!\n"},
    {"nowar", &ConsoleSwitchSet::noWar, "[CHEAT ON] The AI is a chicken and won't declare war!\n",
     "[CHEAT OFF] The AI gets courageous and may declare war again!\n"},
    {"freedom", &ConsoleSwitchSet::freedom, "[CHEAT ON] You can now do any reform you like!\n",
     "[CHEAT OFF] You can no longer change your country freely!\n"},
    {"viewtech", &ConsoleSwitchSet::viewTech, "[CHEAT ON] You can now see all other nations techresearch!\n",
     "[CHEAT OFF] You can no longer see other nations techresearch!\n"},
};

bool RunSwitch(ConsoleWindow& c, const char* word) {
  // Handled apart from the table because it only ever sets its flag: typing it again leaves 1 and
  // gives the same answer, while a table word flips back.
  if (strcasecmp(word, "nolimit") == 0) {
    ConsoleSwitches.noLimit = 1;
    c.Print("[CHEAT] No troop limits!\n");
    Close(c);
    return true;
  }
  for (const SwitchWord& s : kSwitches) {
    if (strcasecmp(word, s.word) != 0) continue;
    uint8_t& flag = ConsoleSwitches.*s.flag;
    // Any non-zero value becomes 0 and 0 becomes 1. The text is then chosen by the new value, so a
    // flag going from 0 to 1 prints the `on` text.
    flag = flag ? 0 : 1;
    c.Print("%s", flag ? s.on : s.off);
    Close(c);
    return true;
  }
  return false;
}

// ---- Gifts to the player's country

struct GiftWord {
  const char* word;
  // A plain function pointer: the lambdas in kGifts capture nothing, so they convert to it and the
  // table can be constexpr. A gift that needs captured state would not fit here.
  void (*give)(Country&);
  const char* answer;
};

constexpr GiftWord kGifts[] = {
    {"manpower", [](Country& c) { c.AddManpower(5000.0f); }, "[CHEAT] Yeah, gimme those men!\n"},
    {"oil", [](Country& c) { c.AddOil(5000.0f); }, "[CHEAT] Thanks for the oil!\n"},
    {"money", [](Country& c) { c.AddMoney(500.0f); }, "[CHEAT] Thanks for the dough!\n"},
    {"rare", [](Country& c) { c.AddRareMaterials(5000.0f); }, "[CHEAT] Thanks for the rare materials!\n"},
    {"metal", [](Country& c) { c.AddMetal(5000.0f); }, "[CHEAT] Thanks for the metal!\n"},
    {"energy", [](Country& c) { c.AddEnergy(5000.0f); }, "[CHEAT] Thanks for the energy!\n"},
    {"supplies", [](Country& c) { c.AddSupplies(5000.0f); }, "[CHEAT] Thanks for the supplies!\n"},
    {"escorts", [](Country& c) { c.escorts += 100.0f; }, "[CHEAT] Thanks for the escorts!\n"},
    {"transports", [](Country& c) { c.transports += 100.0f; }, "[CHEAT] Thanks for the transports!\n"},
    {"dissent",
     [](Country& c) {
       // The sum is held to 0..100: 90 becomes 115 and is cut to 100. The lower bound matters only
       // for a value that was below -25, such as -40, which would become -15 and is raised to 0.
       c.dissent += 25.0f;
       if (c.dissent > 100.0f) c.dissent = 100.0f;
       if (c.dissent < 0.0f) c.dissent = 0.0f;
     },
     "[CHEAT] Thanks for the dissent!\n"},
};

bool RunGift(ConsoleWindow& c, const char* word) {
  for (const GiftWord& g : kGifts) {
    if (strcasecmp(word, g.word) != 0) continue;
    if (TheLocalPlayer) g.give(*LocalPlayerCountry());
    c.Print("%s", g.answer);
    Close(c);
    return true;
  }
  return false;
}

void DifRules(ConsoleWindow& c, const char* /*line*/) {
  if (TheLocalPlayer) {
    const uint16_t type = TheLocalPlayer->GetCountry()->god_mode ? CKQEVT_DISABLE_GODMODE : CKQEVT_ENABLE_GODMODE;
    ExecEventNetLocal(new SimpleEvent(type, CountryIdOf(LocalIndex())));
  }
  if (TheLocalPlayer && TheLocalPlayer->GetCountry()->god_mode)
    c.Print("[CHEAT ON] Playing by different rules!\n");
  else
    c.Print("[CHEAT OFF] Playing like everybody else...\n");
  Close(c);
}

void Nuke(ConsoleWindow& c, const char* line) {
  char word[kWordSize], tag[kWordSize];
  const int fields = std::sscanf(line, "%127s %127s", word, tag);
  if (fields == 1) {
    if (TheLocalPlayer) ++TheLocalPlayer->GetCountry()->nuke;
    c.Print("[CHEAT] Thanks for the nuclear bomb!\n");
  } else if (fields == 2) {
    for (int32_t i = 0; i < kCountryCount; ++i) {
      Country* country = CountryTable[i];
      if (!country || strcasecmp(country->tag, tag) != 0) continue;
      ++country->nuke;
      c.Print("[CHEAT] %s is happy with the nuclear bomb!\n", country->GetName());
    }
  }
  Close(c);
}

// ---- Events and the world

void Teleport(ConsoleWindow& c, const char* line) {
  char word[kWordSize], value[kWordSize];
  const int32_t id = std::sscanf(line, "%127s %127s", word, value) == 2 ? NumberOf(value) : 0;
  if (!IsProvinceId(id)) {
    c.Print("\n%%007Usage :  %%077teleport %%077prov\n");
    Close(c);
    return;
  }
  if (TheLocalPlayer && TheLocalPlayer->selectedUnits)
    for (auto* n = TheLocalPlayer->selectedUnits->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) {
        n->value->ArriveInProvince(static_cast<uint32_t>(id));
        break;
      }
  c.Print("\n%%777Ok\n");
  Close(c);
}

// The country of the third word, or the player's own when the tag names none.
int32_t CountryOfWord(int fields, const char* tag) {
  // The field count must be tested before the tag is used: with two words read, sscanf has not
  // written to the caller's tag buffer.
  if (fields == 3)
    if (Country* country = console::FindCountryByTagText(tag)) return static_cast<int32_t>(country->GetIndex());
  return LocalIndex();
}

// Needs an event id and takes an optional tag: "event 1012" means the player's country, "event
// 1012 ger" the country tagged ger. A tag that matches nothing also falls back to the player's
// country. An id that is no number is passed on as 0.
void Event(ConsoleWindow& c, const char* line) {
  char word[kWordSize], id[kWordSize], tag[kWordSize];
  const int fields = std::sscanf(line, "%127s %127s %127s", word, id, tag);
  if (fields != 2 && fields != 3) {
    c.Print("\n%%007Usage :  %%077event eid (cid)\n");
    Close(c);
    return;
  }
  console::FireEventFor(c, static_cast<uint32_t>(NumberOf(id)), CountryOfWord(fields, tag));
  Close(c);
}

// Reads its words just as Event does, with the same fallback to the player's country, but hands
// the id to GiveTechnology as a technology.
void Tech(ConsoleWindow& c, const char* line) {
  char word[kWordSize], id[kWordSize], tag[kWordSize];
  const int fields = std::sscanf(line, "%127s %127s %127s", word, id, tag);
  if (fields != 2 && fields != 3) {
    c.Print("\n%%007Usage :  %%077tech eid (cid)\n");
    Close(c);
    return;
  }
  console::GiveTechnology(c, static_cast<uint32_t>(NumberOf(id)), CountryOfWord(fields, tag));
  Close(c);
}

void Revolt(ConsoleWindow& c, const char* line) {
  char word[kWordSize], value[kWordSize];
  if (std::sscanf(line, "%127s %127s", word, value) == 2) {
    const int32_t id = NumberOf(value);
    // The range test comes before the lookup, so a number outside the map yields null and the
    // command ends with only its closing line. The same happens for a province without an owner.
    Province* p = IsProvinceId(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
    if (p && p->owner) p->owner->PostProvinceCommands(static_cast<uint32_t>(id));
  }
  Close(c);
}

void AlienAttack(ConsoleWindow& c, const char* line) {
  char word[kWordSize], value[kWordSize], extra[kWordSize];
  if (std::sscanf(line, "%127s %127s %127s", word, value, extra) != 2) return Close(c);
  const int32_t id = NumberOf(value);
  // An id outside the map must not reach a province record.
  Province* p = IsProvinceId(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
  if (!p || p->terrain == kTerrainOcean || p->terrain == kTerrainRiver || !p->controller) return Close(c);
  if (TheLocalPlayer && TheLocalPlayer->GetCountry()->GetCapital() == static_cast<uint32_t>(id)) return Close(c);
  if (CountryTable[kAlienCountry]) {
    c.Print("\n%%007But they are already here!\n");
    return Close(c);
  }
  const uint32_t controller = p->controller->GetIndex();
  const uint32_t provinces[] = {static_cast<uint32_t>(id)};
  auto* create = new CreateCountryEvent(CKQEVT_CREATE_COUNTRY, CountryIdOf(static_cast<int32_t>(controller)), provinces);
  CreateCountryPayload& record = create->Record();
  record.newCountry = kAlienCountry;
  record.parent = controller;
  // The province passes whole: owner and control.
  record.peacefulRelease = 1;
  ExecEventNetLocal(create);
  if (Country* aliens = CountryTable[kAlienCountry]) aliens->PostSetupWarRequest(controller);
  Close(c);
}

// ---- Diagnostics

void Info(ConsoleWindow& c, const char* line) {
  char word[kWordSize], tag[kWordSize];
  if (std::sscanf(line, "%127s %127s", word, tag) != 2) {
    c.Print("\n%%007Usage :  %%077info cid\n");
    return Close(c);
  }
  Country* country = console::FindCountryByTagText(tag);
  if (!country) {
    c.Print("%%007Unknown country!\n");
    return Close(c);
  }
  c.Print("%%777Country: %s\n", country->GetName());
  auto* computer = IsAuthority() && country->IsComputerControlled() ? ComputerLeader::Of(country) : nullptr;
  if (const King* king = computer ? computer->GetKing() : nullptr) {
    c.Print("%%777AI King: %d ducats\n", static_cast<int>(king->GetMoney()));
    const List<CAIPlan*>& owners = king->GetHolders(ResourceRequest::kMoney);
    c.Print("%%777AI Money Owners: %d agents\n", static_cast<int>(owners.GetCount()));
    // The last two owners, from the end backwards.
    const ListNode<CAIPlan*>* last = owners.GetHead();
    while (last && last->next) last = last->next;
    int shown = 0;
    for (const ListNode<CAIPlan*>* n = last; n && shown < 2; n = n->prev, ++shown)
      if (const CAIPlan* plan = n->value)
        c.Print("%%666%.2f - %s (%.2f ducats)\n", static_cast<double>(plan->GetRoot()->GetPriority()),
                plan->GetName(), static_cast<double>(plan->GetMoney()));
    const List<ResourceRequest*>& requests = king->GetRequestQueue(ResourceRequest::kMoney);
    c.Print("%%777AI Money Requests: %d plans\n", static_cast<int>(requests.GetCount()));
    shown = 0;
    for (const ListNode<ResourceRequest*>* n = requests.GetHead(); n && shown < 8; n = n->next)
      if (const ResourceRequest* request = n->value; request && request->requester && !request->IsSatisfied()) {
        c.Print("%%666%.2f - %s (%.2f ducats)\n", static_cast<double>(request->GetRequesterPriority()),
                request->requester->GetName(), static_cast<double>(request->GetAmount()));
        ++shown;
      }
    int plans = 0;
    for (const ListNode<CAIMinister*>* n = king->GetGenerals().GetHead(); n; n = n->next)
      if (n->value) plans += static_cast<int>(n->value->GetChildren().GetCount());
    c.Print("%%666%d generals with %d plans\n", static_cast<int>(king->GetGenerals().GetCount()), plans);
  }
  Close(c);
}

void Ai(ConsoleWindow& c, const char* line) {
  char word[kWordSize], name[kWordSize];
  // The country's loader refuses, with its message, any name that is no bare file name.
  if (std::sscanf(line, "%127s %127s", word, name) == 2 && TheLocalPlayer) TheLocalPlayer->GetCountry()->LoadAIFile(name);
  Close(c);
}

void SaveStats(ConsoleWindow& c, const char* /*line*/) {
  // Binary mode keeps the explicit "\r\n" endings as written; text mode on Windows would turn each
  // into "\r\r\n".
  std::FILE* file = OpenDataFile("statistics.csv", "wb");
  if (!file) {
    c.Print("\n%%007ERROR! File already open.\n");
    return Close(c);
  }
  // The column order differs from the order in raw_production. Values of 10, 20, 30, 40 there come
  // out as Coal 30, Oil 10, Steel 20, RareMaterials 40, so a change to either side must keep the
  // indices below in step.
  std::fputs("Tag;Country;TotalIC;Coal;Oil;Steel;RareMaterials;\r\n", file);
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* country = CountryTable[i];
    if (!country) continue;
    // raw_production holds oil, metal, energy and rare materials.
    std::fprintf(file, "%s;%s;%d;%d;%d;%d;%d;\r\n", country->tag, country->GetName(), country->gross_ic,
                 static_cast<int>(country->raw_production[2]), static_cast<int>(country->raw_production[0]),
                 static_cast<int>(country->raw_production[1]), static_cast<int>(country->raw_production[3]));
  }
  // Closing flushes what is still buffered, so a failure to write those last rows shows up only
  // here. The answer has to wait for it.
  const bool written = std::fclose(file) == 0;
  c.Print(written ? "\n%%077Stats saved to statistics.csv\n" : "\n%%007ERROR! File already open.\n");
  Close(c);
}

void Dump(ConsoleWindow& c, const char* line) {
  char word[kWordSize], tag[kWordSize];
  if (std::sscanf(line, "%127s %127s", word, tag) != 2) c.Print("\n%%007Usage :  %%077dump cid\n");
  Close(c);
}

// The air planners' work statistics: jstart empties them, jstop appends them to savedebug.txt.
void StartWorkStatistics(ConsoleWindow& c, const char* /*line*/) {
  ResetAIWorkStatistics();
  Close(c);
}

void StopWorkStatistics(ConsoleWindow& c, const char* /*line*/) {
  WriteAIWorkStatistics();
  Close(c);
}

// A handler gets the whole line, command word included, which is why those that take arguments
// scan a `word` first. Each handler prints its own answer and closing line.
struct GameWord {
  const char* word;
  void (*run)(ConsoleWindow&, const char*);
};

constexpr GameWord kGameWords[] = {
    {"teleport", Teleport}, {"event", Event},       {"tech", Tech},       {"revolt", Revolt},
    {"alienattack", AlienAttack}, {"difrules", DifRules}, {"nuke", Nuke},   {"info", Info},
    {"ai", Ai},             {"savestats", SaveStats}, {"jstart", StartWorkStatistics}, {"jstop", StopWorkStatistics},
    {"dump", Dump},
};

}  // namespace

namespace console {

// A null tag ends the loop before its first step and gives null. Empty slots of the table are
// skipped, so an index need not hold a country.
Country* FindCountryByTagText(const char* tag) {
  for (int32_t i = 0; tag && i < kCountryCount; ++i)
    if (CountryTable[i] && strcasecmp(CountryTable[i]->tag, tag) == 0) return CountryTable[i];
  return nullptr;
}

void FireEventFor(ConsoleWindow& c, uint32_t eventId, int32_t countryIndex) {
  // PrintLine drops its text unless echo is set, so the traces show only for what runs inside this
  // call. Echo must be cleared again on the way out, or later diagnostic lines would fill the
  // console.
  c.echo = 1;
  if (TheEventDatabase && countryIndex >= 0) TheEventDatabase->PostExecuteEvent(countryIndex, eventId);
  c.echo = 0;
}

void GiveTechnology(ConsoleWindow& c, uint32_t techId, int32_t countryIndex) {
  c.echo = 1;
  // The index is tested before CountryIdOf makes an unsigned id of it. Echo brackets the event as
  // in FireEventFor.
  if (countryIndex >= 0) ExecEventNetLocal(new IntValueEvent(CKQEVT_STEAL_TECH, CountryIdOf(countryIndex), techId));
  c.echo = 0;
}

// Tries the switches, then the gifts, then the words with arguments; the first match ends the
// search. True means the word was known, not that the command succeeded: a usage message also
// returns true.
bool RunGameCommand(ConsoleWindow& c, const char* word, const char* line) {
  if (RunSwitch(c, word) || RunGift(c, word)) return true;
  for (const GameWord& w : kGameWords)
    if (strcasecmp(word, w.word) == 0) {
      w.run(c, line);
      return true;
    }
  return false;
}

}  // namespace console
