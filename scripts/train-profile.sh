#!/usr/bin/env bash
# Trains the optimiser's profile for a build folder: builds the replay tool's benchmark with the game's code
# instrumented in BUILD_DIR/profile-train, plays every stage type's second lap with it as the replay tool does
# (the final hash, then every hash), and leaves what it measured in BUILD_DIR/profile-data, which the build in
# BUILD_DIR then follows. A few minutes; the compiler cache cannot keep instrumented code.
#   train-profile.sh BUILD_DIR
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: bash scripts/train-profile.sh BUILD_DIR" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
mkdir -p "$1"
build=$(cd "$1" && pwd)
train="$build/profile-train" data="$build/profile-data" fresh="$build/profile-data.new"
jobs=${JOBS:-$(nproc)}

rm -rf "$fresh"
mkdir -p "$fresh"
cmake -S . -B "$train" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_PROFILE_USE= \
  -DVELMORA_PROFILE_GENERATE="$fresh" >/dev/null
cmake --build "$train" -j "$jobs" --target bench_replayrun

# The stage types dealt round to the jobs; the processes add their counts into the same profile.
echo "train-profile: playing every stage type's second lap, $jobs at a time"
pids=()
for ((k = 0; k < jobs && k < 22; k++)); do
  types=()
  for ((s = k + 1; s <= 22; s += jobs)); do types+=("$(printf '%02d' "$s")"); done
  pattern="^BM_Replayrun(Trace)?/Stage($(IFS='|'; echo "${types[*]}"))Lap2/"
  "$train/bench/bench_replayrun" --benchmark_filter="$pattern" >"$train/training-$k.log" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ] || grep -q "ERROR OCCURRED" "$train"/training-*.log; then
  echo "train-profile: a training play failed; see $train/training-*.log" >&2
  exit 1
fi
rm -rf "$data"
mv "$fresh" "$data"
echo "train-profile: profile written to $data"
