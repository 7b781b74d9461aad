#pragma once
// Sound patterns: small programs of steps that play one of up to three effects, wait,
// jump or end. A pattern with a map position is heard only near the centre of the map
// view. The main thread adds and removes patterns; the timer thread advances them.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/List.h"
#include "engine/Rect.h"
#include "platform/GameRandom.h"

#pragma pack(push, 1)
struct PatternStep {
  enum Kind : uint32_t { kPlay = 0, kEnd = 1, kJump = 2, kWait = 3 };
  uint32_t kind;
  uint8_t count;  // periods to the next step (play, wait) or the target step (jump)
  uint8_t unused1[5];
  uint32_t sound1;
  uint32_t sound2;
  uint32_t sound3;
  uint8_t fixedVolume;  // the volume of a pattern without position (0 = silent)
  uint8_t fixedPan;
  int8_t alternatives;  // how many of the sounds to choose from (0 or 1: the first)
  uint8_t unused2[3];
};
#pragma pack(pop)
static_assert(sizeof(PatternStep) == 28);
static_assert(offsetof(PatternStep, sound1) == 10);
static_assert(offsetof(PatternStep, fixedVolume) == 22);

// The built-in step tables of the battle sounds.
extern const PatternStep LandBattlePattern[];
extern const PatternStep BombardmentPattern[];
extern const PatternStep AirBattlePattern[];
extern const PatternStep NavalBattlePattern[];

class Pattern {
 public:
  // x and y in map pixels, or both -1 for a pattern heard everywhere.
  Pattern(const PatternStep* steps, int32_t period, int32_t x = -1, int32_t y = -1);

  // The volume (0..192, or the step's fixed volume) for a view centre.
  int32_t GetVolume(int32_t cx, int32_t cy) const;
  // One timer tick; false once the pattern has reached its end step.
  bool Step(int32_t cx, int32_t cy, platform::RandomGenerator& random);

  const PatternStep* steps;
  int32_t current = 0;
  int32_t counter = 1;
  int32_t lastSound = 0;
  int32_t tickCounter = 1;
  int32_t period;
  int32_t x;
  int32_t y;
  Pattern** handle = nullptr;  // the owner's pointer, cleared when the player deletes it
};

class PatternPlayer {
 public:
  PatternPlayer() = default;
  ~PatternPlayer();

  // Starts a pattern (once). With a handle, the player clears *handle when the pattern
  // reaches its end and is deleted, so the owner never deletes it a second time.
  void Add(Pattern* pattern, Pattern** handle = nullptr);
  // Takes the pattern out of the list; the caller keeps it. False when it was not there.
  bool Remove(Pattern* pattern);
  // Takes out and deletes the pattern *handle names, unless the player already ended it;
  // *handle is none afterwards.
  void Remove(Pattern** handle);
  // One timer tick for every pattern, around the centre of the map view.
  void Update();
  // The same around a given centre.
  void Update(int32_t cx, int32_t cy);

  uint32_t GetCount();
  std::mutex& GetMutex() { return mutex; }

 private:
  void UpdateLocked(int32_t cx, int32_t cy);

  List<Pattern*> patterns;
  std::mutex mutex;  // "PatternPlayer Mutex"
  // The timer thread's own random sequence, so its draws never shift the game's.
  platform::RandomGenerator random;
};

extern PatternPlayer ThePatternPlayer;

// The map position of the map view's top-left corner, in map pixels. The map view
// installs it at start-up; without it the origin is (0, 0). Asked on the timer thread.
// nullptr removes it.
using MapViewOriginHook = Point (*)();
void InstallMapViewOriginHook(MapViewOriginHook hook);
