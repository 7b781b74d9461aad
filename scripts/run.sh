#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game on our sample data.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

data="$build/data"
mkdir -p "$data"
cd "$data"
exec "../Game/Qor2" "$@"
