// One frame of the production screen on the sample 1936 game, Germany the player's country:
// the screen's event pass (slider balancing, the queue, convoy and stockpile refreshes) and
// the interface drawn, next to one frame of the map view (the province panel's event pass,
// the map drawn and the interface drawn) in the same run (goal: the screen is no slower);
// and the balancing alone, which must not allocate (the count of allocations it made is
// reported and must be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "SampleGame1936.h"
#include "engine/Input.h"
#include "engine/SidebarPanel.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/SliderBalance.h"
#include "world/Map.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer, which owns every allocation, its hook counts them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void CountAllocation(const volatile void*, size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void IgnoreFree(const volatile void*) {}
const int kHooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

constexpr int32_t kProvincePanel = 4, kProductionPanel = 14;

// The pointer rests over the sliders' column.
struct Game : SampleGame1936 {
  Game() {
    TheInputState.pointerX = 860;
    TheInputState.pointerY = 200;
  }
};

Game& Shared() {
  static Game game;
  return game;
}

// One frame: the tick through the shown panel, the map when the map view shows, the
// interface's six drawing phases.
void Frame(Game& game, CKQEvent* tick, bool mapView) {
  if (SidebarPanel* panel = game.player->panels[static_cast<size_t>(game.player->currentPanel)].get())
    panel->HandleEvent(tick);
  if (mapView) {
    game.map.Invalidate();
    game.map.DrawPass(0);
    game.map.DrawPass(2);
    game.map.DrawPass(3);
  }
  for (uint32_t phase = 0; phase < 6; ++phase) game.player->DrawInterface(phase);
}

void BM_MapViewFrame(benchmark::State& state) {
  Game& game = Shared();
  if (!game.read || !game.player)
    return state.SkipWithError("the sample 1936 game does not read with Germany");
  game.player->ShowPanel(kProvincePanel);
  std::unique_ptr<CKQEvent> tick(MakeInputEvent(CKQEVT_TIMER_TICK_LOOP, 0, 0, 0, 0));
  for (auto _ : state) {
    Frame(game, tick.get(), true);
    benchmark::ClobberMemory();
  }
}

void BM_ProductionScreenFrame(benchmark::State& state) {
  Game& game = Shared();
  if (!game.read || !game.player)
    return state.SkipWithError("the sample 1936 game does not read with Germany");
  game.player->ShowPanel(kProductionPanel);
  std::unique_ptr<CKQEvent> tick(MakeInputEvent(CKQEVT_TIMER_TICK_LOOP, 0, 0, 0, 0));
  for (auto _ : state) {
    Frame(game, tick.get(), false);
    benchmark::ClobberMemory();
  }
  game.player->ShowPanel(kProvincePanel);
}

void BM_SliderBalancing(benchmark::State& state) {
  SliderState sliders[kShareSliders];
  const long before = g_allocations.load();
  float value = 500.0f;
  for (auto _ : state) {
    // A knob held at a new place each pass, the others absorbing.
    value = value >= 900.0f ? 100.0f : value + 7.0f;
    sliders[0] = {value, 0.0f, kShareTotal, false, true, true};
    for (int i = 1; i < kShareSliders; ++i)
      sliders[i] = {(kShareTotal - 500.0f) / 4.0f, 0.0f, kShareTotal, false, false, false};
    BalanceSliders(sliders);
    benchmark::DoNotOptimize(sliders);
  }
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}

}  // namespace

BENCHMARK(BM_MapViewFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProductionScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderBalancing)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
