#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need, then configures and builds.
# Idempotent: packages already present are not fetched again. TARGETS="a b" builds only those targets (and
# what they need); by default everything is built, tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev zlib1g-dev libvorbis-dev libfreetype-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  libx11-dev libxtst-dev xvfb xfonts-base evilwm
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}
# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
# The full build follows a training profile of the stage plays (scripts/train-profile.sh), made once per
# build folder; the run command's build uses it when it is there. VELMORA_PGO=0 builds without it.
PROFILE_USE=""
if [ "${VELMORA_PGO:-1}" != "0" ]; then
  if [ -z "${TARGETS:-}" ] && [ ! -d "$BUILD_DIR/profile-data" ]; then
    bash scripts/train-profile.sh "$BUILD_DIR"
  fi
  if [ -d "$BUILD_DIR/profile-data" ]; then PROFILE_USE="$(cd "$BUILD_DIR/profile-data" && pwd)"; fi
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_PROFILE_USE="$PROFILE_USE" \
  ${CMAKE_EXTRA_ARGS:-} >/dev/null
TARGET_ARGS=()
if [ -n "${TARGETS:-}" ]; then TARGET_ARGS=(--target ${TARGETS}); fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" "${TARGET_ARGS[@]}"
