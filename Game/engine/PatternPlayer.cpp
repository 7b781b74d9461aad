/*
 * Runs small step programs that start sound effects in a rhythm, the battle sounds among them.
 * PatternPlayer owns the added patterns and calls Step on each per tick; a pattern that reports
 * its end is deleted and its owner's pointer cleared. The mutex covers both the list and those
 * pointers, since the owner and the timer thread touch them. The map view's origin comes through
 * an atomic hook instead.
 */
#include "engine/PatternPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Display.h"
#include "engine/SoundInterface.h"

PatternPlayer ThePatternPlayer;

namespace {

constexpr PatternStep Play(uint32_t a, uint32_t b, uint32_t c, uint8_t count) {
  return PatternStep{PatternStep::kPlay, count, {0, 98, 0, 0, 0}, a, b, c, 128, 128, 3, {0, 0, 0}};
}
constexpr PatternStep Jump(uint8_t target) {
  return PatternStep{PatternStep::kJump, target, {}, 0, 0, 0, 0, 0, 0, {}};
}

// A table whose steps only jump, or play and wait for zero periods, would never yield;
// one tick gives up after this many steps.
constexpr int kMaxStepsPerTick = 256;

// Read by the timer thread.
std::atomic<MapViewOriginHook> g_mapViewOrigin{nullptr};

}  // namespace

void InstallMapViewOriginHook(MapViewOriginHook hook) { g_mapViewOrigin.store(hook, std::memory_order_release); }

const PatternStep LandBattlePattern[] = {
    Play(6, 11, 8, 8),  Play(7, 8, 6, 7),    Play(6, 9, 7, 6),  Play(7, 6, 9, 14), Play(6, 11, 10, 8),
    Play(11, 10, 11, 8), Play(8, 7, 6, 7), Play(10, 9, 10, 7), Play(6, 6, 8, 14), Jump(0),
};
// The jump goes back to step 1, so the first play is heard once and the two after it repeat. With
// no end step, the pattern runs until it is removed.
const PatternStep BombardmentPattern[] = {
    Play(0, 1, 2, 33), Play(0, 1, 2, 30), Play(0, 1, 2, 32), Jump(1),
};
const PatternStep AirBattlePattern[] = {
    Play(17, 18, 17, 16), Play(17, 18, 18, 17), Play(17, 18, 17, 16), Play(17, 18, 18, 18), Jump(1),
};
const PatternStep NavalBattlePattern[] = {
    Play(3, 4, 3, 16), Play(3, 4, 4, 17), Play(3, 4, 3, 16), Play(3, 4, 4, 18), Jump(1),
};

Pattern::Pattern(const PatternStep* s, int32_t p, int32_t px, int32_t py) : steps(s), period(p), x(px), y(py) {}

int32_t Pattern::GetVolume(int32_t cx, int32_t cy) const {
  if (x == -1 && y == -1) return steps[current].fixedVolume;
  const double dx = double(cx) - x, dy = double(cy) - y;
  // One volume step is lost per 8 pixels of distance: 800 pixels give 400, then 100, so 92
  // remains. From 1536 pixels on the result is 0.
  const int32_t d = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * 0.5) >> 2;
  return 192 - std::min(d, 192);
}

// Two countdowns are nested: tickCounter counts ticks within a period, counter the periods to the
// next step. Both start at 1, so the first tick already runs a step. With period 5, a play of
// count 8 holds the next step back for 40 ticks. The period must be at least 1, as it is tested
// after the decrement.
bool Pattern::Step(int32_t cx, int32_t cy, platform::RandomGenerator& random) {
  if (--tickCounter != 0) return true;
  const int32_t volume = GetVolume(cx, cy);
  tickCounter = period;
  if (--counter != 0) return true;
  for (int guard = 0; guard < kMaxStepsPerTick; ++guard) {
    const PatternStep& step = steps[current];
    switch (step.kind) {
      case PatternStep::kEnd:
        return false;
      case PatternStep::kJump:
        current = step.count;
        continue;
      case PatternStep::kWait:
        ++current;
        counter = step.count;
        break;
      case PatternStep::kPlay: {
        const uint32_t sounds[3] = {step.sound1, step.sound2, step.sound3};
        // Only three sounds exist to choose from.
        const int32_t n = std::clamp<int32_t>(step.alternatives, 0, 3);
        const int32_t r = n > 0 ? random.Next() % n : 0;
        lastSound = static_cast<int32_t>(sounds[r]);
        // The volume only decides whether the effect starts; it is not passed on. The pattern
        // advances either way, so it keeps its rhythm while out of hearing.
        if (volume > 0) PlaySoundEffect(lastSound);
        ++current;
        counter = step.count;
        break;
      }
      default:  // an unknown kind moves on like a wait of no periods
        ++current;
        counter = 0;
        break;
    }
    // A step of count 0 falls through to the next one within the same tick.
    if (counter != 0) return true;
  }
  return true;
}

PatternPlayer::~PatternPlayer() {
  std::lock_guard lock(mutex);
  for (auto* n = patterns.GetHead(); n; n = n->next) {
    if (n->value->handle) *n->value->handle = nullptr;
    delete n->value;
  }
  patterns.RemoveAll();
}

// From here the player owns the pattern. The handle is only remembered, so the caller sets *handle
// itself. Adding a pattern again changes nothing, its first handle included.
void PatternPlayer::Add(Pattern* pattern, Pattern** handle) {
  if (!pattern) return;
  std::lock_guard lock(mutex);
  if (patterns.Contains(pattern)) return;
  pattern->handle = handle;
  patterns.AddTail(pattern);
}

bool PatternPlayer::Remove(Pattern* pattern) {
  std::lock_guard lock(mutex);
  if (!patterns.Remove(pattern)) return false;
  pattern->handle = nullptr;
  return true;
}

void PatternPlayer::Remove(Pattern** handle) {
  if (!handle) return;
  std::lock_guard lock(mutex);
  // Read under the lock, because the timer thread may delete the pattern and clear *handle until
  // then.
  Pattern* pattern = *handle;
  *handle = nullptr;
  if (!pattern) return;
  patterns.Remove(pattern);
  delete pattern;
}

void PatternPlayer::Update() {
  const MapViewOriginHook hook = g_mapViewOrigin.load(std::memory_order_acquire);
  // The hook is called before the mutex is taken, so it does not run under the player's lock.
  const Point origin = hook ? hook() : Point{};
  Update(origin.x + GetScreenWidth() / 2, origin.y + GetScreenHeight() / 2);
}

void PatternPlayer::Update(int32_t cx, int32_t cy) {
  std::lock_guard lock(mutex);
  UpdateLocked(cx, cy);
}

// The caller holds the mutex, which is not recursive: calling Add, Remove or GetCount from here
// would lock up.
void PatternPlayer::UpdateLocked(int32_t cx, int32_t cy) {
  if (patterns.IsEmpty()) return;
  for (auto* n = patterns.GetHead(); n;) {
    // Taken before the step, since an ended pattern's node is removed below.
    auto* next = n->next;
    Pattern* pattern = n->value;
    if (!pattern->Step(cx, cy, random)) {
      patterns.RemoveNode(n);
      if (pattern->handle) *pattern->handle = nullptr;
      delete pattern;
    }
    n = next;
  }
}

uint32_t PatternPlayer::GetCount() {
  std::lock_guard lock(mutex);
  return patterns.GetCount();
}
