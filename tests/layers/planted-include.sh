#!/usr/bin/env bash
# The layer check must catch an include that runs up a layer: plant one in a copy of the
# tree (a core file including the shell, an engine file including the model, a model file
# including the interface) and expect each to be reported and to fail the check.
set -uo pipefail
src=$1
check=$src/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
plant() {  # plant FILE INCLUDE
  rm -rf "$work/Game"
  cp -r "$src/Game" "$work/Game"
  printf '#include "%s"\n' "$2" >>"$work/Game/$1"
  if out=$(bash "$check" "$work" 2>&1); then
    echo "not caught: $1 including $2"
    fail=1
  elif ! grep -q "Game/$1:.*$2" <<<"$out"; then
    echo "caught, but the line is not named: $1 including $2"
    echo "$out"
    fail=1
  fi
}
plant core/File.cpp shell/StartUp.h
plant events/Scheduler.h engine/Display.h
plant engine/Widget.cpp country/Country.h
plant world/Province.cpp ui/GameScreen.h
plant ui/GameScreen.cpp net/NetSession.h

# The tree as it is passes.
rm -rf "$work/Game"
cp -r "$src/Game" "$work/Game"
bash "$check" "$work" >/dev/null || { echo "the unchanged tree fails the check"; fail=1; }
exit $fail
