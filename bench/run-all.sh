#!/usr/bin/env bash
# Runs every benchmark of a Release build and prints one table: each figure, the baseline
# measured in the same run, and their ratio (higher is better), from medians of repetitions.
#
#   bench/run-all.sh [build-dir] [repetitions]     (default build/release-bench, 5)
#
# The build:
#   cmake -S . -B build/release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BENCH=ON \
#     -DQOR_TESTS=OFF -DQOR_SAMPLEDATA=OFF -DQOR_EDITOR=OFF && cmake --build build/release-bench -j 4
#
# The share of a core the whole game takes on the idle main menu, in the sample 1936 game
# running at the default and the fastest speed and in it paused (FrameCpuBench: the program as a
# player starts it, on a copy of QOR_BENCH_DATA with the dummy drivers; QOR_FRAME_SECONDS per
# figure, 10).
#
# The same figures and the start-up under X without a graphics card: on a private Xvfb server
# (1280x1024, no window manager) when the machine has one, else skipped with a line saying so.
# The server does not reset when its last client leaves, as a desktop's server never does: a
# reset would hold up the connection of the start that follows.
#
# The whole program over the sample 1936 game's first year, as fast as its main loop runs
# (GameYearBench, once: QOR_YEAR_DAYS game days, 366).
#
# The sample 1936 game's first 180 days headless with the computer leading every country, beside
# the same game with the computer opponent off (AiGameBench: five pairs, medians), and its first
# year the same way (QOR_AI_YEAR_PAIRS pairs, 3, each pair's order turned round from the last).
#
# The computer opponent's pulse: the agents' ticks and notices beside as many dated events to
# plain receivers through the same scheduler (AgentTickBench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release-bench}
reps=${2:-5}
out=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$out"
}
trap cleanup EXIT

# Starts Xvfb on a free display; sets DISPLAY and xvfb_pid, or fails when there is none.
start_xvfb() {
  local program
  program=$(command -v Xvfb) || return 1
  for n in $(seq $((100 + $$ % 400)) 7 999); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    "$program" ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}

# The path search reads a generated sample world: QOR_BENCH_DATA, else a test build's.
export QOR_BENCH_DATA=${QOR_BENCH_DATA:-$(realpath -m build/test/data)}
for b in BlitBench PresentBench SchedulerBench ScriptTokenizerBench SaveGameBench PathBench MapDrawBench BattleBench GameScreenBench \
  InterfaceFrameBench CountryClockBench GarrisonBench FrontBench AirMarshalBench AgentTickBench; do
  "$build/bench/$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$out/$b.json" 2>/dev/null
done
"$build/bench/FrameCpuBench" "${QOR_FRAME_SECONDS:-10}" >"$out/FrameCpuBench.json"
"$build/bench/GameYearBench" "${QOR_YEAR_DAYS:-366}" >"$out/GameYearBench.json"
"$build/bench/AiGameBench" --benchmark_format=json >"$out/AiGameBench.json" 2>/dev/null
year_pair() {
  "$build/bench/AiGameBench" --days 366 ${1:+--off} | sed -n 's/.*CPU \([0-9.]*\) s.*/\1/p'
}
for i in $(seq "${QOR_AI_YEAR_PAIRS:-3}"); do
  if [ $((i % 2)) -eq 1 ]; then on=$(year_pair); off=$(year_pair off); else off=$(year_pair off); on=$(year_pair); fi
  echo "$on $off" >>"$out/AiGameYear.txt"
done

# The locator's lookups; start-up to the first menu frame against a program that only loads the
# same shared libraries (both started as processes in QOR_BENCH_DATA, with the dummy drivers).
for b in LocatorBench StartUpBench; do
  "$build/bench/$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$out/$b.json" 2>/dev/null
done

# Under X: the game as a player starts it (full screen, the default) on the X server.
if start_xvfb; then
  SDL_VIDEODRIVER=x11 "$build/bench/FrameCpuBench" "${QOR_FRAME_SECONDS:-10}" >"$out/FrameCpuBenchX.json"
  QOR_BENCH_VIDEO=x11 "$build/bench/StartUpBench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/StartUpBenchX.json" 2>/dev/null
else
  echo "no Xvfb on this machine: the figures under X are skipped" >"$out/NoX.txt"
fi

python3 - "$out" <<'EOF'
import json, sys, os
out = sys.argv[1]

def medians(name):
    rows = json.load(open(os.path.join(out, name + ".json")))["benchmarks"]
    found = {r["run_name"]: r for r in rows if r.get("aggregate_name") == "median"}
    # One repetition gives no aggregates: its single run is the figure.
    return found or {r["run_name"]: r for r in rows if r.get("run_type") == "iteration"}

rows = []
b = medians("BlitBench")
for name, base in [("BM_BlitCopy16", "BM_Memcpy16"), ("BM_BlitKeyed16", "BM_Memcpy16"),
                   ("BM_BlitPalette8", "BM_Memcpy8")]:
    f, m = b[name]["real_time"], b[base]["real_time"]
    rows.append((name[3:] + " (ms)", f / 1e6, base[3:] + " " + f"{m / 1e6:.3f}", m / f))
# The picture into a window's own pixels (no graphics card): at its size and scaled to a full screen.
b = medians("PresentBench")
for name, base in [("BM_PutWhole", "BM_MemcpyWhole"), ("BM_PutScaled", "BM_MemcpyScaled")]:
    f, m = b[name]["real_time"], b[base]["real_time"]
    rows.append(("Present " + name[6:].lower() + " into window pixels (ms)", f, base[3:] + f" {m:.3f}", m / f))
s = medians("SchedulerBench")
for name, r in sorted(s.items(), key=lambda kv: int(kv[0].split("/")[1])):
    ev = r["scheduler_events_per_s"]
    pq = r["priority_queue_events_per_s"]
    rows.append((f"Scheduler {name.split('/')[1]} (Mevents/s)", ev / 1e6,
                 f"priority_queue {pq / 1e6:.3f}", r["scheduler_to_priority_queue"]))
t = medians("ScriptTokenizerBench")
for name in ["BM_Tokenize", "BM_TokenizeAndRead"]:
    r = t[name]
    extra = f", {r['tokens/s'] / 1e6:.1f} Mtokens/s" if "tokens/s" in r else ""
    rows.append((name[3:] + " (MB/s)" + extra, r["MB/s"], f"byte scan {r['scan_MB/s']:.0f}", r["ratio"]))

g = medians("SaveGameBench")
# The sample 1936 save and the same game a year later (goals: read >= 0.5x the tokenizer,
# write >= 0.3x one fwrite), then the generated save.
for arg, what in [(0, "1936 sample"), (1, "a year later")]:
    for name, base, goal in [("BM_ReadSampleSave", "tokenize_MB/s", "0.5"), ("BM_WriteSampleSave", "fwrite_MB/s", "0.3")]:
        key = next(k for k in g if k.startswith(f"{name}/{arg}"))
        r = g[key]
        label = "fwrite" if base.startswith("fwrite") else "tokenizer"
        verb = "Read" if "Read" in name else "Write"
        rows.append((f"{verb} {what} {r['file_MB']:.1f} MB (MB/s) goal >= {goal}x", r["MB/s"],
                     f"{label} {r[base]:.0f}", r["ratio"]))
for name, base in [("BM_WriteSaveGame", "fwrite_MB/s"), ("BM_ReadSaveGame", "tokenize_MB/s")]:
    r = g[name]
    label = "fwrite" if base.startswith("fwrite") else "tokenizer"
    rows.append((name[3:] + f" {r['file_MB']:.0f} MB (MB/s)", r["MB/s"], f"{label} {r[base]:.0f}", r["ratio"]))
# The search against Dijkstra asking the strategy the same rules at every step (the goal: at
# least as fast), and against Dijkstra over the step costs taken once beforehand.
p = medians("PathBench")
for i, what in enumerate(["land long", "land short", "naval long", "naval short"]):
    a = p[f"BM_FindPath/{i}"]["cpu_time"]
    for base, goal in [("BM_DijkstraAskingRules", " goal >= 1"), ("BM_Dijkstra", "")]:
        d = p[f"{base}/{i}"]["cpu_time"]
        rows.append((f"FindPath {what} (us){goal}", a, f"{base[3:]} {d:.1f}", d / a))
m = medians("MapDrawBench")
copy = m["BM_BackBufferCopy"]["cpu_time"]
for name, goal in [("BM_OneTileScroll", "goal >= 0.25"), ("BM_FullRedraw", "")]:
    t = m[name]["cpu_time"]
    rows.append((f"Map {name[3:]} passes 0+2 (us) {goal}", t, f"back-buffer copy {copy:.1f}", copy / t))

r = medians("BattleBench")["BM_BattleHours/iterations:20/manual_time"]
rows.append(("Battle of 20 divisions (hours/s) goal >= 50000", r["battle_hours_per_s"],
             f"phase traffic {r['traffic_hours_per_s']:.0f}", r["battle_to_traffic"]))

g = medians("GameScreenBench")["BM_TenWindowsInFreeSpans"]
rows.append(("Ten windows in free spans (us) goal <= 1.5", g["windows_us"], f"keyed blit {g['blit_us']:.1f}",
             g["ratio"]))

# The player's frame: fog of war and the pick under the mouse.
f = medians("InterfaceFrameBench")
frame, plain = f["BM_VisibilityAndHover"]["cpu_time"], f["BM_PlainVisibleFlags"]["cpu_time"]
rows.append(("Fog and hover of a frame (us) goal < 1000", frame, f"plain flag pass {plain:.2f}", plain / frame))

# The country clock: a month of the sample 1936 game against the month with no countries.
c = medians("CountryClockBench")["BM_CountryClockMonth/iterations:2/manual_time"]
rows.append(("Country clock (game days/s) goal >= 20", c["game_days_per_s"],
             f"no countries {c['baseline_days_per_s']:.0f}", c["clock_to_baseline"]))
rows.append(("Country clock (CPU ms per game day)", c["cpu_ms_per_day"],
             f"no countries {c['baseline_cpu_ms_per_day']:.1f}", c["clock_to_baseline"]))

# 180 game days with the computer opponent against the same days with it off (its seams out).
a = medians("AiGameBench")["BM_AiGame180Days/iterations:5/manual_time"]
rows.append(("Computer opponent, 180 days (game days/s) goal >= 0.8x", a["game_days_per_s"],
             f"opponent off {a['off_game_days_per_s']:.1f}", a["off_to_on"]))
rows.append(("Computer opponent, 180 days (CPU ms per game day)", a["cpu_ms_per_day"],
             f"opponent off {a['off_cpu_ms_per_day']:.1f}", a["off_to_on"]))

# The first year the same way: medians of the pairs' CPU seconds.
pairs = [tuple(map(float, l.split())) for l in open(os.path.join(out, "AiGameYear.txt")) if len(l.split()) == 2]
if pairs:
    on = sorted(p[0] for p in pairs)[len(pairs) // 2]
    off = sorted(p[1] for p in pairs)[len(pairs) // 2]
    rows.append(("Computer opponent, 366 days (CPU ms per game day) goal >= 0.75x", on * 1000 / 366,
                 f"opponent off {off * 1000 / 366:.1f}", off / on))

# The agents' ticks and notices against as many dated events to plain receivers.
r = medians("AgentTickBench")["BM_AgentTicksAndNotices/iterations:20/manual_time"]
rows.append(("Agent ticks and notices (Mevents/s) goal >= 0.8", r["agent_events_per_s"] / 1e6,
             f"plain events {r['plain_events_per_s'] / 1e6:.2f}", r["agents_to_plain"]))

# One garrison distribution of every computer country against a walk over the same provinces'
# neighbours and units.
r = medians("GarrisonBench")["BM_GarrisonDistribution/iterations:5/manual_time"]
rows.append((f"Garrison distribution, {r['countries']:.0f} countries (ms) goal >= 0.1", r["real_time"],
             "neighbour and unit walk", r["distribute_to_walk"]))

# The hourly ticks of every front of the 1936 world at war, every country computer-run,
# against a walk over the same provinces' neighbours and units.
r = medians("FrontBench")["BM_FrontTicks/iterations:20/manual_time"]
rows.append((f"Front ticks, {r['fronts']:.0f} fronts of {r['countries']:.0f} countries (ms) goal >= 0.2",
             r["real_time"], "neighbour and unit walk", r["tick_to_walk"]))

# The first 48 hourly ticks of every air marshal of the 1936 world at war against drawing the
# province-statistics samples their valuations drew.
r = medians("AirMarshalBench")["BM_AirMarshalTicks/iterations:3/manual_time"]
rows.append((f"Air marshal ticks, {r['marshals']:.0f} marshals, 48 hours (ms) goal >= 0.3", r["real_time"],
             f"{r['samples']:.0f} samples", r["tick_to_samples"]))

# The whole program over the first game year: game days per second of wall time against the
# goal, and the CPU time of the main thread a game day takes.
y = json.loads([l for l in open(os.path.join(out, "GameYearBench.json")) if l.startswith("{")][-1])
rows.append(("Whole game, 1936's first year (game days/s)", y["game_days_per_s"], "goal >= 30",
             y["game_days_per_s"] / 30))
rows.append(("Whole game, main thread (CPU ms per game day)", y["main_thread_ms_per_day"], "goal <= 33.3",
             (1000 / 30) / y["main_thread_ms_per_day"]))
# The autosave at its one-month setting: no more saves than month ends (ratio 1 meets it).
if "autosaves" in y:
    rows.append((f"Autosaves over the run ({y['autosave_MB']:.1f} MB written)", y["autosaves"],
                 f"month ends {y['month_ends']}", y["month_ends"] / max(y["autosaves"], 1)))

# The idle and in-game frame: share of a core, against the goal (ratio >= 1 meets it).
def frame_cpu(name, where):
    cpu = json.loads([l for l in open(os.path.join(out, name + ".json")) if l.startswith("{")][-1])
    for key, what, goal in [("menu_pct", "Idle main menu", 5), ("paused_pct", "Paused game", 5),
                            ("running_pct", f"Running game, speed {cpu['game_speed']}", 25),
                            ("fastest_pct", f"Running game, speed {cpu['fastest_speed']}", 25)]:
        rows.append((f"{what}{where} (% of a core)", cpu[key], f"goal <= {goal}", goal / max(cpu[key], 1e-9)))

def start_up(name, where):
    u = medians(name)["BM_StartUpToMenu/iterations:8/manual_time"]
    rows.append((f"Start-up to first menu frame{where} (ms) goal <= 1.5x", u["menu_ms"],
                 f"libraries only {u['libraries_ms']:.0f}", u["libraries_ms"] / u["menu_ms"]))
    rows.append((f"Start-up to first menu frame{where} (CPU ms)", u["menu_cpu_ms"],
                 f"libraries only {u['libraries_cpu_ms']:.0f}", u["libraries_cpu_ms"] / u["menu_cpu_ms"]))

frame_cpu("FrameCpuBench", "")
l = medians("LocatorBench")
for name, base in [("BM_LocatorTileByTile", "BM_ArrayTileByTile"), ("BM_LocatorRandom", "BM_ArrayRandom")]:
    t, a = l[name]["cpu_time"], l[base]["cpu_time"]
    unit = l[name]["time_unit"]
    rows.append((f"{name[3:]} ({unit})", t, f"{base[3:]} {a:.2f}", a / t))
start_up("StartUpBench", "")
# Under X without a graphics card (Xvfb), when the machine has it.
if os.path.exists(os.path.join(out, "FrameCpuBenchX.json")):
    frame_cpu("FrameCpuBenchX", ", X")
    start_up("StartUpBenchX", ", X")

print(f"{'figure':<52} {'value':>10}  {'baseline':<26} {'ratio':>6}")
for name, value, base, ratio in rows:
    print(f"{name:<52} {value:>10.3f}  {base:<26} {ratio:>6.2f}")
if os.path.exists(os.path.join(out, "NoX.txt")):
    print(open(os.path.join(out, "NoX.txt")).read().strip())
EOF

