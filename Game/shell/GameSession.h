#pragma once
// The running game object; one global pointer, none before a game is loaded. It holds the
// game file's path, how far the game has come, and the saves and loads asked for during a
// frame, which ProcessPending carries out at the frame's end.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "events/SessionState.h"
#include "shell/Services.h"

class CKQEvent;
class ScriptBlockNode;
class ScriptReader;

// The objects one game lives with, in the order Cleanup frees them: Start makes the first
// two, the scenario's load and Start the others; the session's table owns them all.
enum class GameObject : uint8_t {
  kEventDatabase,
  kScenarioHeader,      // made by the database load or the scenario reader
  kRuleServers,         // game and session receivers, combat, unit and leader servers
  kScenarioGoalWindow,  // made by Start
  kMessageLogWindow,    // made by Load
  kCount
};
// The game session's table, indexed by GameObject.
std::span<const ServiceEntry> GameObjectEntries();

// Its facts are the game's flags: started (the game-started event was seen), gameOver
// (the game-end event), waitingForPlayers (held until the start signal: the clock cannot
// be resumed), running (from the end of Start to Cleanup), tutorial.
class GameSession : public GameFacts {
 public:
  static constexpr size_t kPathSize = 256;

  // A session without a game (tests, and the front end's questions before a game).
  GameSession() = default;
  // Loads and starts the game file. A path that does not fit is refused (nothing loads).
  GameSession(const char* path, uint32_t seed);
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The session writes nothing of itself: an empty block. The caller holds it.
  virtual ScriptBlockNode* ToScriptNode();
  virtual void Read(ScriptReader& reader);
  // Tears the game down when one was started.
  virtual ~GameSession();
  // Notes the start and the end of the game; returns 0 for every event.
  virtual int HandleEvent(CKQEvent* event);

  // Loads Path and starts the game; true.
  bool Start();
  // Undoes Start so that another game can start in this process.
  void Cleanup();
  // The owner and controller check of a loaded scenario; not in tutorials. True when it
  // found nothing.
  bool CheckScenario();
  // The per-game tables, then the game file (and temp.kqg when asked).
  void Load(const char* path);
  // Writes the game to the data path; true when every write succeeded.
  bool Save(const char* path);
  // The saves and loads asked for during the frame: save first.
  void ProcessPending();

  // Path = the name without '+', '?' and '*'. A name that leaves the scenarios folder or
  // does not fit is refused: false, nothing changes.
  bool SetName(const char* name);
  // A load of "scenarios\<name>" (same refusals), handing the human role to the country.
  bool RequestLoad(const char* name, uint32_t newPlayerCountry, uint8_t readTempSaveFlag);

  // Once the game has started, a saved game's authority draws go on where they stood when it
  // was saved: the draws of the load and of the start (the computer's agents made anew) do not
  // count, and the game read and saved again is the game saved.
  void RestoreSavedDraws();

  // True while a game is loaded in this object.
  bool IsLoaded() const { return loaded_; }
  // The table that owns the game's objects.
  const ServiceTable& GameObjects() const { return objects_; }

  uint32_t CheckValue = 0;
  uint32_t Seed = 0;
  uint32_t ReturnToFrontEnd = 0;
  char Path[kPathSize] = {};
  uint8_t ChangePlayerPending = 0;
  uint32_t NewPlayerCountry = 0;
  uint8_t ReadTempSave = 0;
  uint8_t LoadPending = 0;
  uint8_t SavePending = 0;
  // The pending saves written so far: the status bar confirms each.
  uint32_t SavesWritten = 0;
  uint8_t MapFrozen = 0;
  // The player confirmed ending the game: his country announces its end.
  uint8_t EndRequested = 0;

 private:
  bool loaded_ = false;
  // Where a saved game's authority draws stood, until the game has started.
  std::optional<uint32_t> savedAuthorityRandom_;
  ServiceTable objects_{GameObjectEntries()};
};

extern GameSession* TheGameSession;

// The end year of an end-date setting: 0..4 choose 1940, 1946, 1952, 1958 or 1964 and set
// GameLastYear to it; a setting holding a year up to 1964 counts as that year's choice;
// a year after 1964 sets GameLastYear to 1964; anything else ends in 1965.
int32_t ApplyEndDateChoice(int32_t choice);

// Empties the table of countries (the front end's country selection).
void ClearCountries();

// The scenario name the lobby screens show.
extern char ScenarioName[256];
// Copies the name, cut to the buffer; false when it had to be cut.
bool SetScenarioName(const char* name);

// The writer of pending saves, data path in, 0 or a failure out. Tests replace it; null
// puts back the game's writer.
void SetPendingSaveWriter(int32_t (*writer)(const char* path));
