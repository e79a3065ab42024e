#!/usr/bin/env bash
# Line coverage of each reader under its fuzz corpus: builds the targets with source-based coverage (no
# sanitizers) and runs every input of the working corpus a fuzz run left (and the seeds) once.
#   coverage.sh CLANGXX FUZZ_BUILD_DIR [TARGET...]
# FUZZ_BUILD_DIR is the folder run-fuzz.sh used (its corpus-<target> folders are read); the coverage build goes
# to FUZZ_BUILD_DIR/coverage. Prints, per target, the lines covered in the files of the reader it fuzzes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cxx=${1:-clang++}
fuzz=${2:-$root/build/fuzz}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive model archive_file replay savefile csv config wav music picture)
suffix=""
[[ "$cxx" =~ -([0-9]+)$ ]] && suffix="-${BASH_REMATCH[1]}"
profdata=$(command -v "llvm-profdata$suffix" || command -v llvm-profdata)
cov=$(command -v "llvm-cov$suffix" || command -v llvm-cov)
build="$fuzz/coverage"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-2}" >/dev/null
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The files of each reader (whole files: the functions of "Config.cfg" are a part of startup.cpp and the picture
# readers a part of the backends' files, so those targets are measured on their functions).
files_of() {
  case "$1" in
    archive) echo src/kitdata/archive_format.cpp src/kitdata/archive_reader.cpp ;;
    model) echo src/kitdata/model_reader.cpp ;;
    archive_file) echo src/kitdata/file_layer.cpp src/kitdata/archive_reader.cpp src/kitdata/archive_format.cpp ;;
    replay) echo src/frame/replay_check.cpp src/frame/input_manager.cpp ;;
    savefile) echo src/frame/save_data.cpp ;;
    csv) echo src/frame/csv_tables.cpp ;;
    config) echo src/frame/startup.cpp ;;
    wav) echo src/kit/audio/sources.cpp src/kit/audio/ogg_pages.cpp src/kit/audio/vorbis_timeline.cpp src/kit/audio/stream.cpp ;;
    music) echo src/kit/audio/sources.cpp src/kit/audio/ogg_pages.cpp src/kit/audio/vorbis_timeline.cpp src/kit/audio/stream.cpp ;;
    picture) echo src/kit/gl/pixels.cpp src/kit/headless.cpp src/kit/png_chunks.h ;;
  esac
}

for target in "${targets[@]}"; do
  rm -f "$build/$target".*.profraw
  inputs=("$here/corpus/$target")
  [ "$target" = "archive_file" ] && inputs+=("$here/corpus/archive")
  [ -d "$fuzz/corpus-$target" ] && inputs+=("$fuzz/corpus-$target")
  LLVM_PROFILE_FILE="$build/$target.%p.profraw" "$build/fuzz_$target" -runs=0 "${inputs[@]}" \
    >"$build/$target.run.log" 2>&1
  "$profdata" merge -sparse -o "$build/$target.profdata" "$build/$target".*.profraw
  read -r -a files <<<"$(files_of "$target")"
  paths=()
  for f in "${files[@]}"; do paths+=("$root/$f"); done
  echo "== $target ($(ls "${inputs[@]}" | wc -l) inputs)"
  if [ "$target" = "config" ]; then
    "$cov" report -show-functions "$build/fuzz_$target" -instr-profile="$build/$target.profdata" "${paths[@]}" |
      grep -E "parseStartupConfig|scanDouble|scanInt|^Name"
  elif [ "$target" = "picture" ]; then
    # The picture readers are a few functions of the backends' files.
    "$cov" report -show-functions "$build/fuzz_$target" -instr-profile="$build/$target.profdata" "${paths[@]}" |
      grep -E "decodePng|pngSize|pngRead|pngChunksBeforeImageDataFit|^Name"
  else
    "$cov" report "$build/fuzz_$target" -instr-profile="$build/$target.profdata" "${paths[@]}" |
      grep -E "^Filename|^TOTAL|\.cpp"
  fi
done
