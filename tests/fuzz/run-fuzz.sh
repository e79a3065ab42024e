#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#   run-fuzz.sh CLANGXX BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# With TARGET names (archive, model, archive_file, replay, savefile, csv, config, wav, music, picture) only those
# run.
# RUNS=N stops each target after N executions instead (SECONDS_PER_TARGET is then an upper bound).
# PARALLEL=N runs up to N targets at a time, each at a low priority (nice 10), with its output in
# BUILD_DIR/<target>.log (the machine is shared: keep N small); otherwise they run one after another.
# Each target runs with its dictionary (dict/<target>.dict: the format's magic words and telling values).
# New inputs go to a working corpus in the build folder, started afresh from the seeds on each run (so the
# run's length stays what was asked) unless KEEP_CORPUS=1; the seeds in the source tree stay as they are. Crash,
# leak and timeout inputs are written to the build folder as <target>-crash-... and so on. The targets keep
# their game folders under TMPDIR (a RAM folder when there is one: they write a file per input).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cxx=${1:-clang++}
build=${2:-$here/../../build/fuzz}
seconds=${3:-20}
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive model archive_file replay savefile csv config wav music picture)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-2}"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run_target() {
  local target=$1 work="$build/corpus-$1"
  [ "${KEEP_CORPUS:-0}" = "1" ] || rm -rf "$work"
  mkdir -p "$work"
  local seeds=("$here/corpus/$target")
  [ "$target" = "archive_file" ] && seeds+=("$here/corpus/archive")  # the archives, now read from disk
  local options=()
  [ -n "${RUNS:-}" ] && options+=(-runs="$RUNS")
  [ -f "$here/dict/$target.dict" ] && options+=(-dict="$here/dict/$target.dict")
  # Tables and replays stay small: every reader goes through its whole input, and the larger inputs cost time
  # without reaching anything new.
  case "$target" in
    csv) options+=(-max_len=2048) ;;
    replay) options+=(-max_len=4096) ;;
    # Small musics of a second or so and room to give some of their pages twice.
    music) options+=(-max_len=32768) ;;
  esac
  "$build/fuzz_$target" -max_total_time="$seconds" "${options[@]}" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$target-" -print_final_stats=1 ${FUZZ_ARGS:-} "$work" "${seeds[@]}"
}

parallel=${PARALLEL:-1}
if [ "$parallel" -le 1 ]; then
  for target in "${targets[@]}"; do run_target "$target"; done
  exit 0
fi
status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  (renice -n 10 $BASHPID >/dev/null; run_target "$target") > "$build/$target.log" 2>&1 &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
