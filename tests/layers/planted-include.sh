#!/usr/bin/env bash
# The layer check must catch an include that runs up a layer or across peers: plant one in a
# copy of the tree (a core file including the shell, an engine file including the model, the
# model's state including its clients or the interface, a peer including its peer) and
# expect each to be reported and to fail the check; the same for a library dependency and for
# a class outside Game/country deriving from Country.
set -uo pipefail
src=$1
check=$src/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
fresh() { rm -rf "$work/Game" && cp -r "$src/Game" "$work/Game"; }
expect_caught() {  # expect_caught WHAT PATTERN: the check fails on the copy and names PATTERN
  if out=$(bash "$check" "$work" 2>&1); then
    echo "not caught: $1"
    fail=1
  elif ! grep -q "$2" <<<"$out"; then
    echo "caught, but not named: $1"
    echo "$out"
    fail=1
  fi
}
plant() {  # plant FILE INCLUDE
  fresh
  printf '#include "%s"\n' "$2" >>"$work/Game/$1"
  expect_caught "$1 including $2" "Game/$1:.*$2"
}
plant core/File.cpp shell/StartUp.h
plant events/Scheduler.h engine/Display.h
plant engine/Widget.cpp country/Country.h
plant world/Province.cpp ui/GameScreen.h
plant ui/GameScreen.cpp net/NetSession.h
plant country/Country.cpp ai/ComputerLeader.h
plant world/Province.cpp scripting/EventDatabase.h
plant data/Globals.cpp scenario/ScenarioReader.h
plant ai/AISeams.cpp scripting/EventDatabase.h
plant scripting/EventDatabase.cpp ai/ComputerLeader.h
plant scenario/ScenarioReader.cpp ui/GameScreen.h

plant_dep() {  # plant_dep FOLDER DEP: the folder's library also names qor_DEP
  fresh
  sed -i -E "s/qor_subsystem\(($1 DEPS [a-z ]*)/qor_subsystem(\1 $2/" "$work/Game/$1/CMakeLists.txt"
  expect_caught "qor_$1 depending on qor_$2" "qor_$1 depends on qor_$2"
}
plant_dep country ai
plant_dep ai scripting
plant_dep engine state

# A class outside Game/country that derives from Country, with one base or among several.
fresh
printf 'class PlantedLeader : public Country {};\n' >>"$work/Game/ui/GameScreen.h"
expect_caught "a class of ui deriving from Country" "derives: Game/ui/GameScreen.h:.*PlantedLeader"
fresh
printf 'class PlantedSeat : public UIElement,\n    public Country {};\n' >>"$work/Game/shell/StartUp.h"
expect_caught "a class of shell deriving from Country second" "derives: Game/shell/StartUp.h:.*public Country"

# The tree as it is passes.
fresh
bash "$check" "$work" >/dev/null || { echo "the unchanged tree fails the check"; fail=1; }
exit $fail
