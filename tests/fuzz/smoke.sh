#!/usr/bin/env bash
# Builds the emitter-loader fuzz target with clang (libFuzzer + AddressSanitizer + UBSan) and runs it for
# a few seconds over a copy of the seed corpus. Usage: smoke.sh [output folder] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-5}

cxx=$(command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz smoke: clang++ not found (scripts/setup installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
mkdir -p "$out"
# Only the loader and tinyxml2: the loader has no engine dependency beyond plain headers.
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags tinyxml2) \
  "$here/plist_fuzz.cpp" "$root/engine/resources/emitter_plist.cpp" \
  $(pkg-config --libs tinyxml2) -o "$out/plist_fuzz"

# The fuzzer adds what it finds to the corpus folder, so it works on a copy.
work="$out/plist_corpus"
rm -rf "$work"
mkdir -p "$work"
cp "$here"/corpus/*.plist "$work"/
cd "$out"
"$out/plist_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work"
