#!/usr/bin/env bash
# Soak: the game plays itself for many levels in one process (replaying the range), then the resident
# memory after the last level must be within 10 % of that after the tenth. Under the sanitizer build
# an ASan error or a leak found by LeakSanitizer at exit fails the run through the exit status.
#   soak.sh LAKESHINE [LEVELS] [RUNS] [SEARCH]
set -euo pipefail
bin=$1
levels=${2:-1:1-1:5}
runs=${3:-20}
search=${4:-2x5}
data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
# A small quarantine: freed memory that ASan holds back would otherwise read as growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=16"
status=0
"$bin" --autoplay --levels "$levels" --runs "$runs" --search "$search" --rss --seed 5 --data-dir "$data" >"$out" || status=$?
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
echo "soak: $played levels; resident memory after level 10: ${rss10} kB, after level 100: ${rss100} kB"
if [ $((rss100 * 10)) -gt $((rss10 * 11)) ]; then
  echo "soak: resident memory grew by more than 10 %" >&2
  exit 1
fi
