#!/usr/bin/env bash
# Builds replayrun alone with the address and undefined-behaviour sanitizers in a tree of its own, then runs
# the test program that plays every pinned play through it.
#   run.sh SOURCE_DIR SANITIZED_BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1 build_dir=$2 test_program=$3
export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=ON \
  -DVELMORA_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target replayrun -j "${JOBS:-$(nproc)}"
export LSAN_OPTIONS="suppressions=$source_dir/.ci/lsan-suppressions.txt:print_suppressions=0"
VELMORA_SANITIZED_REPLAYRUN="$build_dir/tools/replayrun/replayrun" exec "$test_program"
