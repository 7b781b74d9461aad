#pragma once
// The game's long-lived services in one table: start-up makes each at its step, shutdown
// frees them in one fixed order. The table owns them; the The* globals stay the
// non-owning way the code reaches them, and the table sets and clears them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct ServiceEntry {
  const char* name;
  // Makes the service; false when it does not work. What it made is freed at shutdown
  // all the same. Null for what the game makes itself as it runs (the session, the
  // console): shutdown then frees whatever is there.
  bool (*create)();
  // Frees the service and clears its global; any side step its end needs goes here too.
  void (*destroy)();
};

// Walks a list of entries; the list's order is the shutdown order.
class ServiceTable {
 public:
  explicit ServiceTable(std::span<const ServiceEntry> entries);

  // Makes the entry's service; one already made is freed first. Returns what its create
  // returned.
  bool Start(size_t index);
  bool IsStarted(size_t index) const { return started_[index]; }
  bool AnyStarted() const;
  // Frees, in list order, every service started and everything the game made itself.
  void Shutdown();

  size_t size() const { return entries_.size(); }
  const ServiceEntry& entry(size_t index) const { return entries_[index]; }

 private:
  std::span<const ServiceEntry> entries_;
  std::vector<bool> started_;
};

// The game's services, in shutdown order.
enum class Service : uint8_t {
  kGameTimer,
  kUserSettings,
  kGameSession,  // made by the game
  kSessionReceiver,  // made at start-up, made anew and freed by each game
  kMusic,
  kGameSpeedControl,  // the info marker list in the draw list
  kVideoPlayer,
  kFrontEndManager,
  kSoundDevice,
  kConsoleWindow,  // made by the game
  kMap,
  kGameScreen,
  kFrontEndShadows,  // made by the front-end screens
  kAnimationList,
  kGlobals,
  kBattleHistory,  // the history log of battles and leaders
  kFonts,
  kBattleProgressBitmaps,
  kButtonPieces,
  kDialogFrameSets,
  kScreenSpans,
  kDisplay,
  kPalettes,
  kInputHandler,
  kNetworkOwner,
  kCount
};

// The game's table.
ServiceTable& GameServices();
bool StartService(Service service);
bool IsServiceStarted(Service service);
// Frees what start-up made and what the game left behind, in the fixed order.
void ShutdownServices();

namespace platform {
class TickSource;
}
// The tick source the game timer service arms (not owned); null: a thread of its own.
// Tests drive the whole program's clock with a manual one.
void SetGameTimerTickSource(platform::TickSource* source);
