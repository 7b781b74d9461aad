// The console's interpreter and its session commands, which work in every game.
#include "ui/ConsoleCommands.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "events/SessionState.h"
#include "ui/ConsoleHost.h"
#include "ui/ConsoleWindow.h"

namespace {

// Used while no host is installed, so GetConsoleHost can return a reference and the commands need
// no null test.
ConsoleHost g_noHost;
ConsoleHost* g_host = nullptr;

constexpr int32_t kLastGroup = 9;
constexpr uint32_t kLastLanguage = 9;

bool IsGroup(int32_t n) { return n >= 0 && n <= kLastGroup; }

void Close(ConsoleWindow& c) { c.Print("\n"); }

void Language(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize];
  int n = 0;
  // The first %127s reads past the command word, since handlers get the whole line. The width
  // makes sscanf write at most 128 bytes with the terminator, so kWordSize must not be smaller.
  // Numbers 0 to 9 are accepted; 10 or a missing number falls through to the usage text.
  if (std::sscanf(line, "%127s %d", word, &n) == 2 && n >= 0 && static_cast<uint32_t>(n) <= kLastLanguage) {
    TheTextDatabase.LoadAll(static_cast<uint32_t>(n));
    c.Print("%s", GetText("LANGUAGE"));
    return;
  }
  // Print takes a printf format, so a doubled percent sign produces a single one and the text
  // receives %007 and %077.
  c.Print("%%007usage :  %%077language num should be between 0 - %d\n", static_cast<int>(kLastLanguage));
}

void CreateGroup(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize], name[console::kWordSize];
  int n = 0;
  if (std::sscanf(line, "%127s %127s %d", word, name, &n) != 3) {
    c.Print("%%007Usage: %%077creategroup name 0-9\n");
  } else if (!GetConsoleHost().IsSessionActive() || !IsGroup(n)) {
    c.Print("%%007Not A Network Game\n");
  } else {
    GetConsoleHost().CreateGroup(name, n);
    c.Print("%%770Group Created\n");
  }
}

void CloseGroup(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize];
  int n = 0;
  if (std::sscanf(line, "%127s %d", word, &n) != 2) {
    c.Print("%%007Usage: %%077closegroup 0-9\n");
  } else if (!GetConsoleHost().IsSessionActive() || !IsGroup(n)) {
    c.Print("%%007Not A Network Game\n");
  } else {
    GetConsoleHost().CloseGroup(n);
    c.Print("%%770Group %%007Closed\n");
  }
}

void MessAll(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize], text[console::kWordSize];
  if (std::sscanf(line, "%127s %127s", word, text) != 2) {
    c.Print("%%007Usage: %%077messall message\n");
  } else if (!GetConsoleHost().IsSessionActive()) {
    c.Print("%%007Not A Network Game\n");
  } else {
    GetConsoleHost().SendToAll(text);
    c.Print("%%070 Message sent to all players\n");
  }
}

void MessGroup(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize], text[console::kWordSize];
  int n = 0;
  // Inside a session a group outside 0 to 9 counts as wrong usage. Without one the range is not
  // tested, so messgroup 12 hi gets the network answer below.
  if (std::sscanf(line, "%127s %d %127s", word, &n, text) != 3 || (GetConsoleHost().IsSessionActive() && !IsGroup(n))) {
    c.Print("%%007Usage: %%077messgroup num mess\n");
  } else if (!GetConsoleHost().IsSessionActive()) {
    c.Print("%%007Not A Network Game\n");
  } else {
    GetConsoleHost().SendToGroup(text, n);
    c.Print("%%070Message sent to all players in group %%550#%d\n", n);
  }
}

// addplayer and removeplayer: the player who leads the tag's country joins or leaves.
void GroupMember(ConsoleWindow& c, const char* line, bool add) {
  char word[console::kWordSize], tag[console::kWordSize];
  int n = 0;
  if (std::sscanf(line, "%127s %d %127s", word, &n, tag) != 3) {
    c.Print(add ? "%%007Usage: %%077addplayer group COUNTRYTAG\n" : "%%007Usage: %%077removeplayer group COUNTRYTAG\n");
    return;
  }
  if (!GetConsoleHost().IsSessionActive() || !IsGroup(n)) {
    c.Print("%%007Not A Network Game\n");
    return;
  }
  const uint32_t country = FindCountryByTag(tag);
  if (country == 0) {
    c.Print("%%007 Wrong CountryTAG\n");
    return;
  }
  // The bound is tested before the table is indexed. An index past the table counts as kind 0 and
  // is refused below together with kind 1.
  const uint32_t kind = country < static_cast<uint32_t>(kCountryCount) ? CountryControllerTable[country] : 0;
  if (kind == 0 || kind == 1) {
    c.Print(add ? "%%007 Can't add ai or local player in group\n" : "%%007 Can't remove ai or local player from group\n");
    return;
  }
  uint32_t playerId = static_cast<uint32_t>(-1);
  for (const ConsoleHost::Player& player : GetConsoleHost().Players())
    if (player.country == static_cast<int32_t>(country)) {
      playerId = player.id;
      break;
    }
  if (add) {
    GetConsoleHost().AddPlayerToGroup(playerId, n);
    c.Print("%%070player added to group %%550#%d\n", n);
  } else {
    GetConsoleHost().RemovePlayerFromGroup(playerId, n);
    c.Print("%%070player has been removed from group %%550#%d\n", n);
  }
}

void ListPlayers(ConsoleWindow& c, const char* /*line*/) {
  if (!GetConsoleHost().IsSessionActive()) {
    c.Print("%%007Not A Network Game\n");
    return;
  }
  c.Print("%%070Name        %%770Tag       %%707Country");
  for (const ConsoleHost::Player& player : GetConsoleHost().Players()) {
    const auto country = static_cast<uint32_t>(player.country);
    c.Print("%%070%s        %%770%s       %%707%s", player.name.c_str(), GetCountryTagRecord(country).tag,
            GetCountryName(country));
  }
}

// It names only the session commands.
void Help(ConsoleWindow& c, const char* /*line*/) {
  c.Print("%%070     Help\n");
  c.Print("%%070----------------\n");
  c.Print("%%070creategroup %%077name (0-9)\n");
  c.Print("%%070closegroup %%077(0-9)\n");
  c.Print("%%070messall %%077'text'\n");
  c.Print("%%070messgroup %%077'text'\n");
  c.Print("%%070addplayer %%077 Group(0-9) CountryTag\n");
  c.Print("%%070removeplayer %%077CountryTag\n");
  c.Print("%%070listplayers\n");
  c.Print("%%070load %%077filename\n");
  c.Print("%%070save %%077filename\n");
  c.Print("%%070----------------\n");
  c.Print("%%070READY.\n");
}

// The tests run left to right and stop at the first failure, so the host's Load is called only for
// a complete line, a plain file name and a machine with authority. Each failure, including that of
// Load itself, prints the usage, and the closing newline follows in either case.
void Load(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize], name[console::kWordSize];
  // A client's own load would leave the game its session plays.
  if (std::sscanf(line, "%127s %127s", word, name) != 2 || !console::IsPlainFileName(name) || !IsAuthority() ||
      !GetConsoleHost().Load(name))
    c.Print("\n%%007Usage :  %%077load %%077filename\n");
  Close(c);
}

void Save(ConsoleWindow& c, const char* line) {
  char word[console::kWordSize], name[console::kWordSize];
  // The save's result is not reported: only a wrong line gets the usage.
  if (std::sscanf(line, "%127s %127s", word, name) != 2 || !console::IsPlainFileName(name))
    c.Print("\n%%007Usage :  %%077save %%077filename\n");
  else
    GetConsoleHost().Save(name);
  Close(c);
}

// Lets goto and at be accepted with just a newline, so they do not end in the unknown command
// error.
void Nothing(ConsoleWindow& c, const char* /*line*/) { Close(c); }

struct SessionWord {
  const char* word;
  void (*run)(ConsoleWindow&, const char*);
};

void AddPlayer(ConsoleWindow& c, const char* line) { GroupMember(c, line, true); }
void RemovePlayer(ConsoleWindow& c, const char* line) { GroupMember(c, line, false); }

// ExecuteLine scans this table from the top, ignoring case, and tries game commands only when no
// word matches. A game command with the same name as an entry here would therefore never run.
constexpr SessionWord kSessionWords[] = {
    {"language", Language},   {"creategroup", CreateGroup}, {"closegroup", CloseGroup},
    {"messall", MessAll},     {"messgroup", MessGroup},     {"addplayer", AddPlayer},
    {"removeplayer", RemovePlayer}, {"listplayers", ListPlayers}, {"help", Help},
    {"load", Load},           {"save", Save},               {"goto", Nothing},
    {"at", Nothing},
};

}  // namespace

// The pointer is kept without ownership, so the host must stay alive while installed. Passing null
// brings back g_noHost.
void InstallConsoleHost(ConsoleHost* host) { g_host = host; }

ConsoleHost& GetConsoleHost() { return g_host ? *g_host : g_noHost; }

namespace console {

// Accepts a bare name such as autumn and refuses null, an empty string, a backslash, slash or
// colon, and two dots in a row anywhere, so a..b fails as well. The null test comes first because
// strpbrk needs a valid string.
bool IsPlainFileName(const char* name) {
  return name && *name && !std::strpbrk(name, "\\/:") && !std::strstr(name, "..");
}

}  // namespace console

// Works on a copy of the input, takes its first word to pick a handler and passes the entire line
// on. The executing flag covers the whole run, so a handler must return normally for it to be
// cleared.
void ConsoleWindow::ExecuteLine() {
  executing = 1;
  char line[kMaxInput + 2];
  std::snprintf(line, sizeof line, "%s", input);
  MakeRoom(line, kEntered);
  char word[console::kWordSize];
  // A blank line makes sscanf return EOF instead of 1, so it prints a newline and is not an
  // unknown command.
  if (std::sscanf(line, "%127s", word) != 1) {
    Print("\n");
  } else {
    bool known = false;
    for (const SessionWord& w : kSessionWords)
      if (strcasecmp(word, w.word) == 0) {
        w.run(*this, line);
        known = true;
        break;
      }
    // In a multiplayer game these commands are never tried, so their words fall through to the
    // error below.
    if (!known && !IsMultiplayerGame()) known = console::RunGameCommand(*this, word, line);
    if (!known) {
      Print("%%007?unknown %%006command %%005error\n");
      Print("\n");
    }
  }
  executing = 0;
}
