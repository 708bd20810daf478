#!/usr/bin/env bash
# Kills the game at every write it makes to its store during one session (strace's fault injection:
# SIGKILL at the Nth pwrite64), then starts it again on what was left. Every restart must be clean: no
# damaged store reported, the first run's values present, and (purchase session) each purchase saved
# whole or not at all: the gold and what it bought together.
#   store_kills.sh BINARY ASSETS purchase|level
# Exit 77 (skipped) without strace.
set -euo pipefail
bin=$1
assets=$2
mode=${3:-purchase}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v strace >/dev/null; then
  echo "store kills: strace not found (scripts/setup installs it)" >&2
  exit 77
fi
# The leak checker of a sanitizer build cannot run under a tracer (it would abort every traced run).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # data folder, then the session's own arguments
  local data=$1
  shift
  "$bin" --headless --seed 1 --data-dir "$data" --assets "$assets" "$@"
}
case "$mode" in
  purchase) session=(--script "$here/purchase.script") ;;
  level) session=(--autoplay --levels 1:1) ;;
  *) echo "store kills: unknown session $mode" >&2; exit 2 ;;
esac

# A first run made, so the session's writes are its own.
run "$work/seed" --script - <<<"frames 1" >/dev/null
cp -a "$work/seed" "$work/full"
strace -f -qq -o "$work/trace" -e trace=pwrite64 "$bin" --headless --seed 1 --data-dir "$work/full" \
  --assets "$assets" "${session[@]}" >/dev/null 2>&1
writes=$(grep -c 'pwrite64(' "$work/trace")
echo "store kills ($mode): $writes writes to kill at"
[ "$writes" -gt 0 ] || { echo "store kills: the session wrote nothing" >&2; exit 1; }

damaged=0 torn=0 killed=0
declare -A states=()
for ((n = 1; n <= writes; n++)); do
  rm -rf "$work/d"
  cp -a "$work/seed" "$work/d"
  # Through an inner shell whose standard error is dropped: it would say "Killed" every time.
  status=$(bash -c '"$@" >/dev/null 2>&1; echo $?' _ \
    strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when=$n \
    "$bin" --headless --seed 1 --data-dir "$work/d" --assets "$assets" "${session[@]}" 2>/dev/null)
  [ "$status" -eq 137 ] && killed=$((killed + 1))
  status=0
  out=$(run "$work/d" --script - <<<"dump" 2>"$work/err") || status=$?
  if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    echo "write $n: the restart said: $(head -c 300 "$work/err") (status $status)" >&2
    damaged=$((damaged + 1))
    continue
  fi
  store=$(sed 's/.*"store":{\([^}]*\)}.*/\1/' <<<"$out")
  value() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$store"; }
  if [ "$(value is_existed)" != 1 ]; then
    echo "write $n: the first run's values are gone" >&2
    damaged=$((damaged + 1))
  fi
  state="$(value money) $(value red_level_count) $(value fizzwing_count)"
  states[$state]=1
  if [ "$mode" = purchase ]; then
    # Before anything, after activating red (1 000 gold), after five items as well (2 500 more).
    case "$state" in
      "8000 0 10" | "7000 1 10" | "4500 1 15") ;;
      *) echo "write $n: torn purchase: money, red level, items = $state" >&2; torn=$((torn + 1)) ;;
    esac
  fi
done
echo "store kills ($mode): $killed of $writes runs killed at their write; $damaged damaged restarts," \
  "$torn torn purchases; states seen: ${!states[*]}"
[ "$damaged" -eq 0 ] && [ "$torn" -eq 0 ]
