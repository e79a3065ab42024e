#!/usr/bin/env bash
# The data step of run-game.sh: writes the stand-in game data into a game folder and packs it into
# GAMEDATA.dat, printing how far it is.
#
#   bash scripts/standin-data.sh BUILD_DIR GAME_FOLDER
#
# It writes only into a folder that holds no game data or stand-in data it wrote itself (marked by
# GAMEDATA/standin.stamp): a folder with a player's GAMEDATA.dat or GAMEDATA folder is left exactly as it is,
# and the step fails with a message.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: bash scripts/standin-data.sh BUILD_DIR GAME_FOLDER" >&2
  exit 2
fi
BUILD_DIR=$1
GAME_DIR=$2
STANDIN="$BUILD_DIR/tools/standin/velmora-standin"
ARCHIVE="$BUILD_DIR/tools/archive/velmora-archive"
STAMP="$GAME_DIR/GAMEDATA/standin.stamp"

# The generator refuses a folder with other game data (exit 3) and skips data that is up to date; data older
# than the generator is written again.
FORCE=()
if [ -f "$STAMP" ] && [ "$STANDIN" -nt "$STAMP" ]; then FORCE=(--force); fi
"$STANDIN" "$GAME_DIR" "${FORCE[@]}"

# Packed through the project's archive writer, read by the game through its own reader, as a player's copy
# would be; the fonts and text tables stay plain files in the GAMEDATA folder beside it. Only stand-in data
# (the stamp is there, the generator just said so) is ever packed over.
if [ ! -f "$STAMP" ]; then
  echo "standin-data: $GAME_DIR holds no stand-in data; nothing packed" >&2
  exit 3
fi
if [ ! -f "$GAME_DIR/GAMEDATA.dat" ] || [ -n "$(find "$GAME_DIR/GAMEDATA" -newer "$GAME_DIR/GAMEDATA.dat" -print -quit)" ]; then
  "$ARCHIVE" pack "$GAME_DIR/GAMEDATA" "$GAME_DIR/GAMEDATA.dat" --mode lz
fi
