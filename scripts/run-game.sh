#!/usr/bin/env bash
# Sets up the machine, builds the game and its stand-in data, and starts it from a folder that holds the data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
GAME_DIR="$BUILD_DIR/game"
STANDIN="$BUILD_DIR/tools/standin/velmora-standin"
# The stand-in data is written once, and again only after the generator changed; the save files and replays
# in the game folder are never touched by it.
STAMP="$GAME_DIR/.standin-stamp"
if [ ! -d "$GAME_DIR/GAMEDATA" ] || [ ! -f "$STAMP" ] || [ "$STANDIN" -nt "$STAMP" ]; then
  "$STANDIN" "$GAME_DIR"
  touch "$STAMP"
fi
# The game reads its pictures, sounds, movies and shaders from GAMEDATA.dat when it is there, as a player's
# copy would; the fonts and text tables stay plain files in the GAMEDATA folder beside it.
if [ ! -f "$GAME_DIR/GAMEDATA.dat" ] || [ -n "$(find "$GAME_DIR/GAMEDATA" -newer "$GAME_DIR/GAMEDATA.dat" -print -quit)" ]; then
  "$BUILD_DIR/tools/archive/velmora-archive" pack "$GAME_DIR/GAMEDATA" "$GAME_DIR/GAMEDATA.dat" --mode lz
fi
cd "$GAME_DIR"
exec "../src/app/velmora" "$@"
