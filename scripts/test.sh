#!/usr/bin/env bash
# Installs what is missing, builds with -Werror and the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQOR_WERROR=ON -DQOR_SANITIZE=ON -DQOR_TESTS=ON -DQOR_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf "$build"/tests/*/tmp
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600

# The program's own tests once more, optimized and without the sanitizers: a fault that shows
# only at -O2 (a pointer a destructor leaves behind) fails here. Only the two test programs are
# built, against the sample folder made above, and the benchmark programs, which CI builds but
# never runs (a sanitizer build of each would take hundreds of megabytes of a shared disk).
opt=build/opt
cmake -S . -B "$opt" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQOR_WERROR=ON -DQOR_TESTS=ON -DQOR_BENCH=ON -DQOR_SAMPLEDATA=OFF -DQOR_EDITOR=OFF -DQOR_DATA_DIR="$PWD/$build/data"
cmake --build "$opt" -j "$(nproc)" --target test_ui test_shell qor_benchmarks
rm -rf "$opt"/tests/*/tmp
# Each program runs the cases of a suite in an order shuffled by one seed for the whole run: a
# case that leaves state behind for a later one fails here. The seed is printed; the same
# QOR_SHUFFLE_SEED replays the order.
seed=${QOR_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
echo "cases shuffled with seed $seed (QOR_SHUFFLE_SEED=$seed replays the order)"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" \
  ctest --test-dir "$opt" -L '^(ui|shell)$' -j "$(nproc)" --output-on-failure --timeout 600

# Then each of the two programs once, every suite of it in one process in an order shuffled by
# the same seed: a suite that leaves state behind for a later one fails here. The long cases ran
# above on their own; a run whose only skips are listed ones ends with the skip code.
long=$(ctest --test-dir "$opt" -N -L long | sed -n 's/^ *Test *#[0-9]*: \([^ ]*[.][^ ]*\)$/\1/p' | paste -sd: -)
whole() {
  local p=$1 rc=0
  (cd "$opt/tests/$p" && QOR_CTEST=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QOR2_PROMPT_ANSWER=ignore \
    QOR_SAMPLE_DATA_REQUIRED=1 timeout 1800 ./test_$p --gtest_shuffle --gtest_random_seed="$seed" \
    --gtest_filter="-$long" > "../../whole-$p.log" 2>&1) || rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ]; then
    grep -E '^\[  FAILED|Failure' "$opt/whole-$p.log" | head -40 || true
    echo "test_$p in one process, shuffled with seed $seed: exit $rc (log $opt/whole-$p.log)"
    return 1
  fi
  echo "test_$p in one process, shuffled with seed $seed: passed"
}
whole ui & ui=$!
whole shell & shell=$!
failed=0
wait "$ui" || failed=1
wait "$shell" || failed=1
[ "$failed" -eq 0 ]

# The lobby library's threads under ThreadSanitizer: only the net test program and what it
# links are built.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQOR_WERROR=ON -DQOR_TSAN=ON -DQOR_TESTS=ON -DQOR_SAMPLEDATA=OFF -DQOR_EDITOR=OFF
cmake --build "$tsan" -j "$(nproc)" --target test_net
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$tsan" -L net -j "$(nproc)" --output-on-failure --timeout 300

# Fuzz targets in smoke mode: a short run of each over its seed corpus, built with clang.
fuzz=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DQOR_TESTS=OFF -DQOR_SAMPLEDATA=OFF
cmake --build "$fuzz" -j "$(nproc)"
ctest --test-dir "$fuzz" -L fuzz -j "$(nproc)" --output-on-failure
