#pragma once
// What the player, shots, bombs, boss and pause menu use from the frame, the kit and the other core parts,
// with the few helpers they share.
#include <cstdint>
#include <string_view>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/transition.h"
#include "core/zako.h"
#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

inline int heldFrames(int row) {
    return inputManager.getHeldFrames(row);
}
inline int imageHandle(std::string_view key) {
    return pictureManager.getHandle(key);
}
inline void playSound(std::string_view key) {
    soundManager.playSe(key, 1.0);
}
template <FixedName Key>
void playSound() {
    soundManager.playSe<Key>(1.0);
}
// Positions go to the kit truncated toward zero (saturating, NaN as 0).
inline int toScreen(double v) {
    return KitTruncate(v);
}
