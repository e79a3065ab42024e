#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it.
#
#   bash scripts/run-game.sh               the demo on stand-in data, in its own folder (build/standin-game)
#   bash scripts/run-game.sh GAME_FOLDER   the game on your own data: GAME_FOLDER holds GAMEDATA.dat or the
#                                          GAMEDATA folder, and Config.cfg; the run writes nothing there but
#                                          the game's own save files and replays
set -euo pipefail
if [ $# -gt 1 ]; then
  echo "usage: bash scripts/run-game.sh [GAME_FOLDER]" >&2
  exit 2
fi
GAME_DIR=""
if [ $# -eq 1 ]; then
  if [ ! -d "$1" ]; then
    echo "run-game: $1 is not a folder" >&2
    exit 2
  fi
  GAME_DIR=$(cd "$1" && pwd)
fi
cd "$(dirname "$0")/.."
# Only the game and the tools of its data step: the tests and benchmarks are built by the test command.
TARGETS="velmora velmora-standin velmora-archive" bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
GAME="$(cd "$BUILD_DIR" && pwd)/src/app/velmora"
if [ -z "$GAME_DIR" ]; then
  GAME_DIR="$BUILD_DIR/standin-game"
  bash scripts/standin-data.sh "$BUILD_DIR" "$GAME_DIR"
fi
cd "$GAME_DIR"
echo "run-game: starting the game in $PWD"
exec "$GAME"
