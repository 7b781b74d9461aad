#!/usr/bin/env bash
# Plays the sample 1936 game's first year headless with two builds (GameYearBench: through the
# menus as Germany, pop-ups answered with their first option, the same seed) and compares the
# games they save every few game days and on the last day. A change that only makes the model
# faster leaves every save the same, byte for byte.
#
#   bench/compare-year.sh OLD NEW [days] [every]        (default 366 days, a save every 30)
#
# OLD and NEW are each a build folder holding bench/GameYearBench, or a git revision of this
# repository, which is exported and built (Release, that benchmark only) in a temporary folder.
# Both play on one data folder: QOR_BENCH_DATA, else build/test/data. Exits 0 when every save
# is the same, 1 when one differs (the first difference is shown), 2 when a run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
days=${3:-366}
every=${4:-30}
export QOR_BENCH_DATA=${QOR_BENCH_DATA:-$(realpath -m build/test/data)}
if [ ! -d "$QOR_BENCH_DATA/scenarios" ]; then
  echo "no sample data folder at $QOR_BENCH_DATA (set QOR_BENCH_DATA)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark of a build folder, or of a revision built afresh.
program() {
  local what=$1 name=$2
  if [ -x "$what/bench/GameYearBench" ]; then
    echo "$(realpath "$what")/bench/GameYearBench"
    return
  fi
  local rev
  rev=$(git rev-parse --verify --quiet "$what^{commit}") || { echo "neither a build folder nor a revision: $what" >&2; return 1; }
  mkdir -p "$work/$name"
  git archive "$rev" | tar -x -C "$work/$name"
  cmake -S "$work/$name" -B "$work/$name/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BENCH=ON \
    -DQOR_TESTS=OFF -DQOR_SAMPLEDATA=OFF -DQOR_EDITOR=OFF >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name/build" --target GameYearBench -- -l 10 >>"$work/$name.log" 2>&1 ||
    { tail -20 "$work/$name.log" >&2; echo "building $what failed" >&2; return 1; }
  echo "$work/$name/build/bench/GameYearBench"
}

old=$(program "$1" old) || exit 2
new=$(program "$2" new) || exit 2
for side in old new; do
  bin=$([ $side = old ] && echo "$old" || echo "$new")
  echo "$side: $bin"
  "$bin" "$days" --saves "$work/saves-$side" --every "$every" >"$work/$side.json" 2>"$work/$side.err" ||
    { tail -5 "$work/$side.err" >&2; echo "the $side build's year failed" >&2; exit 2; }
  tail -1 "$work/$side.json"
done

status=0
count=0
for save in "$work/saves-old"/*.kqg; do
  name=$(basename "$save")
  count=$((count + 1))
  if [ ! -f "$work/saves-new/$name" ]; then
    echo "the new build saved no $name"
    status=1
  elif ! cmp -s "$save" "$work/saves-new/$name"; then
    echo "$name differs:"
    diff "$save" "$work/saves-new/$name" | head -10 || true
    status=1
    break
  fi
done
[ $status = 0 ] && echo "all $count saves are the same"
exit $status
