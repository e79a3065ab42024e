#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#   run-fuzz.sh CLANGXX BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# With TARGET names (archive, model, archive_file, replay, savefile, csv, config, wav) only those run.
# RUNS=N stops each target after N executions instead (then SECONDS_PER_TARGET is only an upper bound).
# New inputs go to a working corpus in the build folder, started afresh from the seeds on each run (so the
# run's length stays what was asked) unless KEEP_CORPUS=1; the seeds in the source tree stay as they are. Crash
# and timeout inputs are written to the build folder. The targets keep their game folders under TMPDIR (a RAM
# folder when there is one: they write a file per input).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cxx=${1:-clang++}
build=${2:-$here/../../build/fuzz}
seconds=${3:-20}
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive model archive_file replay savefile csv config wav)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-2}"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for target in "${targets[@]}"; do
  work="$build/corpus-$target"
  [ "${KEEP_CORPUS:-0}" = "1" ] || rm -rf "$work"
  mkdir -p "$work"
  seeds=("$here/corpus/$target")
  [ "$target" = "archive_file" ] && seeds+=("$here/corpus/archive")  # the archives, now read from disk
  runs=()
  [ -n "${RUNS:-}" ] && runs=(-runs="$RUNS")
  "$build/fuzz_$target" -max_total_time="$seconds" "${runs[@]}" -timeout=30 -artifact_prefix="$build/$target-" \
    -rss_limit_mb=2048 -print_final_stats=1 ${FUZZ_ARGS:-} "$work" "${seeds[@]}"
done
