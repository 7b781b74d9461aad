#!/usr/bin/env bash
# Fails when a file under Game/ includes a header of a higher layer, or when a library
# names a higher layer's library among its dependencies. See docs/architecture.md.
#   scripts/check-layers.sh [PROJECT_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Layer of each folder: a folder may use its own layer's lower ones; the game model's
# folders (rank 4) may also use each other; ui and net (rank 5) may not.
rank() {
  case $1 in
    platform) echo 0 ;;
    core) echo 1 ;;
    events) echo 2 ;;
    engine) echo 3 ;;
    world | country | military | rules | data | scripting | ai) echo 4 ;;
    ui | net) echo 5 ;;
    shell) echo 6 ;;
    *) echo -1 ;;
  esac
}

allowed() {  # allowed FROM TO
  local from=$1 to=$2 rf rt
  [ "$from" = "$to" ] && return 0
  rf=$(rank "$from")
  rt=$(rank "$to")
  [ "$rt" -lt 0 ] && return 0
  [ "$rt" -lt "$rf" ] && return 0
  [ "$rt" -eq 4 ] && [ "$rf" -eq 4 ] && return 0
  return 1
}

bad=0
for dir in "$root"/Game/*/; do
  from=$(basename "$dir")
  [ "$(rank "$from")" -lt 0 ] && continue
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    to=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"${hit#*:*:}")
    if ! allowed "$from" "$to"; then
      echo "layer: ${hit#"$root"/}"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$dir" --include='*.h' --include='*.cpp' || true)
  cm="$dir/CMakeLists.txt"
  if [ -f "$cm" ]; then
    for dep in $(sed -nE 's/.*qor_subsystem\([a-z]+ DEPS ([a-z ]+).*/\1/p' "$cm"); do
      if ! allowed "$from" "$dep"; then
        echo "layer: Game/$from/CMakeLists.txt: qor_$from depends on qor_$dep"
        bad=1
      fi
    done
  fi
done
if [ "$bad" -ne 0 ]; then
  echo "Includes or dependencies run up a layer: reach up through a seam instead (docs/architecture.md)."
  exit 1
fi
echo "layers: ok"
