#!/usr/bin/env bash
# Runs every fuzz target for a longer search than CI's smoke run, all at once at low priority.
#   scripts/fuzz.sh MINUTES [TARGET...]
# e.g. `scripts/fuzz.sh 10` runs each target ten minutes; `scripts/fuzz.sh 2 wave path` two
# of them. It builds the targets with clang in build/fuzz (as scripts/test.sh does), grows
# each corpus in build/fuzz/long/<name> from the seeds in fuzz/corpus/<name>, and leaves a
# crashing input as build/fuzz/long/<name>/crash-*. Each run's log, with its execution
# count, is build/fuzz/long/<name>.log; a summary line per target follows at the end.
# JOBS (default: half the cores) bounds how many targets run at the same time. The credits
# target draws with the sample fonts of QOR_FUZZ_DATA (default: build/test/data, when built).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:?usage: scripts/fuzz.sh MINUTES [TARGET...]}
shift
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DQOR_TESTS=OFF -DQOR_SAMPLEDATA=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(( $(nproc) / 2 ))}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do
    [ -x "$f" ] && [ -f "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
  done
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
[ -d build/test/data ] && export QOR_FUZZ_DATA=${QOR_FUZZ_DATA:-$PWD/build/test/data}
long="$build/long"
mkdir -p "$long"
jobs=${JOBS:-$(( $(nproc) / 2 ))}
pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  mkdir -p "$long/$t"
  nice -n 19 "$build/fuzz/fuzz_$t" -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$long/$t/" "$long/$t" "fuzz/corpus/$t" >"$long/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$long/$t.log" | grep -o '[0-9]*$' || echo "?")
  found=$( (ls "$long/$t"/crash-* "$long/$t"/leak-* "$long/$t"/timeout-* "$long/$t"/oom-* 2>/dev/null || true) | wc -l)
  echo "$t: $runs inputs, $found findings"
done
exit $status
