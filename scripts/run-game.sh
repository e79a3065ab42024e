#!/usr/bin/env bash
# Sets up the machine, builds the game and its stand-in data, and starts it from a folder that holds the data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
GAME_DIR="$BUILD_DIR/game"
if [ -x "$BUILD_DIR/tools/standin/velmora-standin" ]; then
  "$BUILD_DIR/tools/standin/velmora-standin" "$GAME_DIR"
fi
mkdir -p "$GAME_DIR"
cd "$GAME_DIR"
exec "../src/app/velmora" "$@"
