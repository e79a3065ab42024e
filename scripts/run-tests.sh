#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
# SANITIZE=1 builds a separate tree with address and undefined-behaviour sanitizers and runs the tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = "1" ]; then
  export BUILD_DIR=build-asan CMAKE_EXTRA_ARGS="-DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF" VELMORA_PGO=0
  export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/setup.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --no-tests=error
