#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#   run-fuzz.sh CLANGXX BUILD_DIR SECONDS_PER_TARGET
# New inputs go to a working corpus in the build folder, started afresh from the seeds on each run (so the
# run's length stays what was asked); the seeds in the source tree stay as they are. Crash and timeout
# inputs are written to the build folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cxx=${1:-clang++}
build=${2:-$here/../../build/fuzz}
seconds=${3:-20}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null
cmake --build "$build" -j 2
for target in archive model; do
  work="$build/corpus-$target"
  [ "${KEEP_CORPUS:-0}" = "1" ] || rm -rf "$work"
  mkdir -p "$work"
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=30 -artifact_prefix="$build/" -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" "$here/corpus/$target"
done
