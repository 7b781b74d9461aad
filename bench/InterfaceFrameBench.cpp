// One frame's interface work of the local player on the sample 1936 game as the game reads
// it, Germany the player's country: the fog of war over every province and the pick under a
// mouse resting over Germany, next to one plain pass that sets the 2,608 visible flags in
// the same run (goal: under 1 ms a frame in a Release build); and the whole interface frame,
// the tooltip and the six drawing phases added, next to one copy of the back buffer in the
// same run (goal: under 3 ms a frame in a Release build); and that frame with the battle list
// shown over 30 of the player's battles, an input event to the list counting them over every
// province included, next to the plain frame in the same run (goal: the list adds under
// 0.3 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "SampleGame1936.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "engine/SidebarPanel.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "events/GameTimer.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/Combat.h"
#include "scenario/ScenarioReader.h"
#include "shell/Seams.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

using Game = SampleGame1936;

Game& Shared() {
  static Game game;
  return game;
}

void BM_PlainVisibleFlags(benchmark::State& state) {
  Shared();
  uint8_t seen = 0;
  for (auto _ : state) {
    seen ^= 1;
    for (uint32_t id = 0; id < kMapProvinceCount; ++id) ProvinceArray[id].visible = seen;
    benchmark::ClobberMemory();
  }
}

void BM_VisibilityAndHover(benchmark::State& state) {
  Game& game = Shared();
  if (!game.read || !game.player) return state.SkipWithError("the sample 1936 game does not read with Germany");
  for (auto _ : state) {
    game.player->UpdateVisibility();
    game.player->UpdateHover();
    benchmark::ClobberMemory();
  }
}

void BM_BackBufferCopy(benchmark::State& state) {
  Game& game = Shared();
  std::vector<uint8_t> copy(static_cast<size_t>(game.back.pitch) * game.back.height);
  for (auto _ : state) {
    std::memcpy(copy.data(), game.back.surface, copy.size());
    benchmark::ClobberMemory();
  }
}

void BM_InterfaceFrame(benchmark::State& state) {
  Game& game = Shared();
  if (!game.read || !game.player) return state.SkipWithError("the sample 1936 game does not read with Germany");
  for (auto _ : state) {
    game.player->UpdateVisibility();
    game.player->UpdateHover();
    game.player->UpdateTooltip();
    for (uint32_t phase = 0; phase < 6; ++phase) game.player->DrawInterface(phase);
    benchmark::ClobberMemory();
  }
  state.counters["tooltip bytes"] = static_cast<double>(std::strlen(game.player->tooltipText));
}

// 30 land battles of German corps against other countries' corps, each in the German corps'
// province; gone again when the scope ends.
class PlayerBattles {
 public:
  explicit PlayerBattles(Game& game) {
    // The sample has few corps on the map: a corps may fight in several of the battles.
    std::vector<Unit*> ours, others;
    for (int32_t c = 0; c < kCountryCount; ++c) {
      Country* country = CountryTable[c];
      if (!country) continue;
      for (auto* n = country->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->IsLand() && n->value->GetProvince())
          (country == CountryOf(game.player) ? ours : others).push_back(n->value);
    }
    if (ours.empty() || others.empty()) return;
    for (size_t i = 0; i < 30; ++i) {
      Unit* unit = ours[i % ours.size()];
      Province* at = unit->GetProvince();
      Combat* battle = at->StartCombat(kNullId, kLandCombat, NewTypedId());
      if (!battle) continue;
      battle->OnAddUnit(unit, true);
      battle->OnAddUnit(others[i % others.size()], false);
      provinces.push_back(at);
    }
  }
  ~PlayerBattles() {
    for (Province* p : provinces) p->DeleteCombats();
  }
  size_t Count() const { return provinces.size(); }

 private:
  std::vector<Province*> provinces;
};

void BM_InterfaceFrameWithBattleList(benchmark::State& state) {
  Game& game = Shared();
  if (!game.read || !game.player) return state.SkipWithError("the sample 1936 game does not read with Germany");
  PlayerBattles battles(game);
  game.player->ShowPanel(10);
  SidebarPanel* panel = game.player->panels[10].get();
  if (!panel) return state.SkipWithError("the player country has no battle list");
  std::unique_ptr<CKQEvent> tick(MakeInputEvent(CKQEVT_TIMER_TICK_LOOP, 0, 0, 0, 0));
  for (auto _ : state) {
    panel->HandleEvent(tick.get());
    game.player->UpdateVisibility();
    game.player->UpdateHover();
    game.player->UpdateTooltip();
    for (uint32_t phase = 0; phase < 6; ++phase) game.player->DrawInterface(phase);
    benchmark::ClobberMemory();
  }
  state.counters["battles"] = static_cast<double>(battles.Count());
  game.player->ShowPanel(0);
}

}  // namespace

BENCHMARK(BM_PlainVisibleFlags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibilityAndHover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceFrameWithBattleList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
