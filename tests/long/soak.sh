#!/usr/bin/env bash
# Soak: the game plays itself for many levels in one process, then the resident memory after the
# last level must be within 10 % of that after the tenth. By default it plays every level of the game
# once, map 1 level 1 to map 5 level 20, passed or not, for a player who has just opened map 5 level 20
# (every map open, the gold, experience and skills such a player has). Under the sanitizer build an
# ASan error or a leak found by LeakSanitizer at exit fails the run through the exit status.
#   soak.sh LAKESHINE [LEVELS] [RUNS] [SEARCH] [REACH]
set -euo pipefail
bin=$1
levels=${2:-1:1-5:20}
runs=${3:-1}
search=${4:-2x5}
reach=${5:-5:20}
data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
# A small quarantine: freed memory that ASan holds back would otherwise read as growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=16"
status=0
"$bin" --autoplay --levels "$levels" --runs "$runs" --once --reach "$reach" --search "$search" --rss --seed 5 \
  --data-dir "$data" >"$out" || status=$?
cat "$out"
if [ "$status" -ne 0 ]; then
  echo "soak: lakeshine exited with $status" >&2
  exit 1
fi
played=$(grep -c '^map=' "$out" || true)
if [ "$played" -lt 100 ]; then
  echo "soak: only $played levels played, 100 needed" >&2
  exit 1
fi
rss10=$(grep '^map=' "$out" | sed -n '10p' | sed 's/.* rss=\([0-9]*\)kB.*/\1/')
rss100=$(grep '^map=' "$out" | sed -n '100p' | sed 's/.* rss=\([0-9]*\)kB.*/\1/')
maps=$(grep '^map=' "$out" | sed 's/^map=\([0-9]*\).*/\1/' | sort -u | tr '\n' ' ')
echo "soak: $played levels on maps ${maps% }; resident memory after level 10: ${rss10} kB, after level 100: ${rss100} kB"
if [ $((rss100 * 10)) -gt $((rss10 * 11)) ]; then
  echo "soak: resident memory grew by more than 10 %" >&2
  exit 1
fi
