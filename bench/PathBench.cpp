// The province graph's path search on the generated sample world, land and naval, for a short
// and a long search each, next to two plain Dijkstras (std::priority_queue) in the same run:
// one that asks the strategy for entry and step cost at every step as the search does (the
// goal: the search at least as fast), and one over adjacency vectors holding the same step
// costs taken once beforehand, which no search that asks the rules can match.
//
// The sample data folder is QOR_BENCH_DATA when set, else the build's own data folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "BenchData.h"
#include "core/DataPath.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

struct Edge {
  uint32_t to;
  float cost;
};

// One search: the strategy, its unit, the ends, and the graph as the strategy sees it.
struct Search {
  std::unique_ptr<PathStrategy> strategy;
  Unit* unit = nullptr;
  Province* start = nullptr;
  Province* goal = nullptr;
  std::vector<std::vector<Edge>> adjacency;
  float pathCost = 0;  // of FindPath's path, for the check against Dijkstra's
};

struct World {
  World() {
    UseBenchDataFolder();
    ModFolder[0] = ModPrefix[0] = '\0';
    platform::SetPromptHandler([](const std::string&, const std::string& text) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return platform::PromptAnswer::Ignore;
    });
    CreateProvinceArray();
    loaded = map.ReloadProvinces();
    if (!loaded) return;
    army = std::make_unique<LandUnit>(kNullId, &country);
    fleet = std::make_unique<NavalUnit>(kNullId, &country);
    // Lisbon's and Vladivostok's areas; the North Sea and the Black Sea.
    Province* portugal = FirstLand(301);
    Province* primorski = FirstLand(303);
    Province* northSea = FirstSea(106);
    Province* blackSea = FirstSea(95);
    loaded = portugal && primorski && northSea && blackSea;
    if (!loaded) return;
    Add("land long", std::make_unique<LandPathStrategy>(), army.get(), portugal, primorski);
    Add("land short", std::make_unique<LandPathStrategy>(), army.get(), portugal, StepsAway(portugal, 4, true));
    Add("naval long", std::make_unique<NavalPathStrategy>(), fleet.get(), northSea, blackSea);
    Add("naval short", std::make_unique<NavalPathStrategy>(), fleet.get(), northSea, StepsAway(northSea, 4, false));
  }
  ~World() {
    searches.clear();
    ClearGeographyLists();
    DestroyProvinceArray();
  }

  static Province* FirstLand(int32_t area) {
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (GetProvince(id)->area == area && GetProvince(id)->IsLand()) return GetProvince(id);
    return nullptr;
  }
  static Province* FirstSea(int32_t region) {
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (GetProvince(id)->region == region && GetProvince(id)->terrain == kTerrainOcean) return GetProvince(id);
    return nullptr;
  }
  // A province `steps` neighbour steps from p over land or sea provinces only.
  static Province* StepsAway(Province* p, int steps, bool land) {
    std::vector<int> seen(kProvinceRecordCount, -1);
    std::vector<uint32_t> frontier{p->GetId()}, next;
    seen[p->GetId()] = 0;
    Province* last = p;
    for (int s = 1; s <= steps && !frontier.empty(); ++s, frontier.swap(next)) {
      next.clear();
      for (uint32_t id : frontier) {
        Province* q = GetProvince(id);
        for (int32_t i = 0; q->neighbours && i < q->neighbour_count; ++i) {
          Province* m = GetProvinceRecord(static_cast<uint32_t>(q->neighbours[i].id));
          if (!m || m->GetId() == 0 || seen[m->GetId()] >= 0 || (land ? !m->IsLand() : !m->IsSea())) continue;
          seen[m->GetId()] = s;
          next.push_back(m->GetId());
          last = m;
        }
      }
    }
    return last;
  }

  void Add(const char* name, std::unique_ptr<PathStrategy> strategy, Unit* unit, Province* start, Province* goal) {
    Search s;
    s.unit = unit;
    s.start = start;
    s.goal = goal;
    // The graph the strategy searches, its step costs taken once (no search marks are set,
    // so entering does not depend on the search's state).
    s.adjacency.resize(kProvinceRecordCount);
    for (uint32_t id = 0; id < kProvinceRecordCount; ++id) {
      Province* n = GetProvince(id);
      for (int32_t i = 0; n->neighbours && i < n->neighbour_count; ++i) {
        const NeighbourEntry& e = n->neighbours[i];
        Province* m = GetProvinceRecord(static_cast<uint32_t>(e.id));
        if (!m || !strategy->CanEnter(unit, goal, n, m, e)) continue;
        s.adjacency[id].push_back({m->GetId(), strategy->GetStepCost(unit, n, m, e)});
      }
    }
    if (PathFinder::FindPath(*strategy, unit, start, goal)) {
      Province* from = start;
      for (auto* node = strategy->GetHead(); node; node = node->next) {
        for (const Edge& e : s.adjacency[from->GetId()])
          if (e.to == node->value->GetId()) {
            s.pathCost += e.cost;
            break;
          }
        from = node->value;
      }
    } else {
      s.pathCost = -1;
    }
    s.strategy = std::move(strategy);
    names.push_back(name);
    searches.push_back(std::move(s));
  }

  Map map;
  Country country{5};
  std::unique_ptr<LandUnit> army;
  std::unique_ptr<NavalUnit> fleet;
  bool loaded = false;
  std::vector<std::string> names;
  std::vector<Search> searches;
};

World& Shared() {
  static World world;
  return world;
}

// The plain Dijkstra: the cost of the cheapest path, or -1.
float Dijkstra(const Search& s, std::vector<float>& cost) {
  using Item = std::pair<float, uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  cost.assign(s.adjacency.size(), -1.0f);
  const uint32_t start = s.start->GetId(), goal = s.goal->GetId();
  cost[start] = 0;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [c, id] = open.top();
    open.pop();
    if (c > cost[id]) continue;
    if (id == goal) return c;
    for (const Edge& e : s.adjacency[id]) {
      const float t = c + e.cost;
      if (cost[e.to] < 0 || t < cost[e.to]) {
        cost[e.to] = t;
        open.push({t, e.to});
      }
    }
  }
  return -1;
}

// The same Dijkstra asking the strategy for entry and step cost at every step, as the
// search does: the two searches compared with the rules' cost on both sides.
float DijkstraAsking(const Search& s, std::vector<float>& cost) {
  using Item = std::pair<float, uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  cost.assign(s.adjacency.size(), -1.0f);
  const uint32_t start = s.start->GetId(), goal = s.goal->GetId();
  cost[start] = 0;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [c, id] = open.top();
    open.pop();
    if (c > cost[id]) continue;
    if (id == goal) return c;
    Province* n = GetProvince(id);
    for (int32_t i = 0; n->neighbours && i < n->neighbour_count; ++i) {
      const NeighbourEntry& e = n->neighbours[i];
      Province* m = GetProvinceRecord(static_cast<uint32_t>(e.id));
      if (!m || !s.strategy->CanEnter(s.unit, s.goal, n, m, e)) continue;
      const float t = c + s.strategy->GetStepCost(s.unit, n, m, e);
      const uint32_t to = m->GetId();
      if (cost[to] < 0 || t < cost[to]) {
        cost[to] = t;
        open.push({t, to});
      }
    }
  }
  return -1;
}

enum Kind { kAStar, kPlain, kAsking };

void Run(benchmark::State& state, Kind kind) {
  World& w = Shared();
  if (!w.loaded) {
    state.SkipWithError("the sample world does not load");
    return;
  }
  const size_t which = static_cast<size_t>(state.range(0));
  Search& s = w.searches[which];
  state.SetLabel(w.names[which]);
  std::vector<float> cost;
  float found = 0;
  for (auto _ : state) {
    if (kind == kAStar) {
      found = PathFinder::FindPath(*s.strategy, s.unit, s.start, s.goal) ? 1.0f : 0.0f;
    } else {
      found = kind == kPlain ? Dijkstra(s, cost) : DijkstraAsking(s, cost);
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["steps"] = static_cast<double>(s.strategy->GetCount());
  state.counters["path_cost"] = kind == kAStar ? s.pathCost : found;
}

void BM_FindPath(benchmark::State& state) { Run(state, kAStar); }
void BM_Dijkstra(benchmark::State& state) { Run(state, kPlain); }
void BM_DijkstraAskingRules(benchmark::State& state) { Run(state, kAsking); }

// 0 land long (Lisbon to Vladivostok), 1 land short, 2 naval long (North Sea to Black Sea),
// 3 naval short.
BENCHMARK(BM_FindPath)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dijkstra)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DijkstraAskingRules)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
