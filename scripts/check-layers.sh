#!/usr/bin/env bash
# Fails when a file under Game/ includes a header of a higher layer or of a peer it may not
# use, when a library names such a library among its dependencies, or when a class outside
# Game/country derives from Country (whoever leads a country is a controller beside it). See
# docs/architecture.md.
#   scripts/check-layers.sh [PROJECT_ROOT]
# One grep and one awk over the whole tree, so the check takes well under a second.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
root=${root%/}

shopt -s nullglob
cmakes=("$root"/Game/*/CMakeLists.txt)
shopt -u nullglob

status=0
{
  grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$root/Game" || true
} | awk -v root="$root/" '
  # Rank of each folder. A folder may use its own files and lower ranks; only the folders
  # of the model state (rank 4, one link group) may also use each other. scripting and ai
  # are peers, and so are ui and net: peers never use each other.
  BEGIN {
    split("platform:0 core:1 events:2 engine:3 world:4 country:4 military:4 rules:4 data:4 " \
          "state:4 scripting:5 ai:5 scenario:6 model:6 ui:7 net:7 shell:8", pairs, " ")
    for (i in pairs) {
      split(pairs[i], kv, ":")
      rank[kv[1]] = kv[2]
    }
    bad = 0
  }
  function allowed(from, to) {
    if (from == to || !(to in rank)) return 1
    if (rank[to] < rank[from]) return 1
    return rank[to] == 4 && rank[from] == 4
  }
  # Standard input: the include lines, "<root>/Game/<folder>/...:<line>:#include "<to>/...".
  index($0, root) == 1 {
    colon = index($0, ":")
    path = substr($0, length(root) + 1, colon - length(root) - 1)
    n = split(path, parts, "/")
    if (n < 3) next
    from = parts[2]
    if (!(from in rank)) next
    line = substr($0, colon + 1)
    to = line
    sub(/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"/, "", to)
    sub(/\/.*/, "", to)
    if (!allowed(from, to)) {
      print "layer: " path ":" line
      bad = 1
    }
    next
  }
  # Then each folder'"'"'s CMakeLists: the libraries qor_subsystem names after DEPS.
  {
    if (!match($0, /qor_subsystem\([a-z]+ DEPS [a-z ]+/)) next
    call = substr($0, RSTART + 14, RLENGTH - 14)
    n = split(call, words, " ")
    from = words[1]
    if (!(from in rank)) next
    for (i = 3; i <= n; ++i)
      if (words[i] == "SYSTEM") break
      else if (!allowed(from, words[i])) {
        print "layer: Game/" from "/CMakeLists.txt: qor_" from " depends on qor_" words[i]
        bad = 1
      }
  }
  END {
    if (bad) {
      print "Includes or dependencies run up a layer or across peers: reach up through a seam instead (docs/architecture.md)."
      exit 1
    }
    print "layers: ok"
  }
' - "${cmakes[@]}" || status=1

derived=$(grep -rnE --include='*.h' --include='*.cpp' \
  '(^|:|,)[[:space:]]*public[[:space:]]+Country([[:space:]]*[,{]|[[:space:]]*$)' "$root/Game" |
  grep -v "^$root/Game/country/" || true)
if [ -n "$derived" ]; then
  echo "${derived//$root\//derives: }"
  echo "A class outside Game/country derives from Country: make it a CountryController beside the country (docs/architecture.md)."
  status=1
fi
exit $status
