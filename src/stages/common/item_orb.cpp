/*
 * Each pass resizes and draws the orb, tests it against the player and the shots, then moves it
 * and advances its clock. While the play does not run, the orb is drawn but does not move, hit or
 * eat. A talk shrinks it until it finishes and suspends both contact tests, though its motion goes
 * on.
 */
#include "stages/common/item_orb.h"

#include "core/item.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/talk.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"

namespace stage {

namespace {

// 120 frames toward the player, 120 still, then again.
void chase(Effect& e) {
    double* w = e.work;
    const PlayerManager& p = playerManager;
    if (w[2] < 120) {
        e.x += e.x > p.x ? -1 : 1;
        e.y += e.y > p.y ? -1 : 1;
    }
    // The reset still reaches the increment, so after the first cycle the count starts at 1: 119
    // moving frames, then 121 still.
    if (w[2] == 240) w[2] = 0;
    w[2] += 1;
}

constexpr ItemOrbRules kChase{2, 3, &chase};

}  // namespace

// work: 0 size (60 grown, drawn at 0.017 x size), 2 the motion's, 3 sheet cell, 4 eaten shots in the cycle.
void itemOrb(Effect& e, const ItemOrbRules& rules) {
    double* w = e.work;
    const bool runs = fx::playRuns();
    const bool talking = talkManager.isTalking();
    if (e.frame < 30 && runs) w[0] += 2;
    if (rules.stillWhileGrowing && e.frame < 30) w[2] = 0;
    if (talking && runs) {
        w[0] -= 2;
        if (w[0] <= 0) e.finished = true;
    }
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegionAngled(fx::T(e.x), fx::T(e.y), fx::T(128 * w[3]), 0, 128, 128, 0.017 * w[0], 0, e.image,
                          1);
    fx::resetBlend();
    PlayerManager& p = playerManager;
    const double dx = p.x - e.x;
    const double dy = p.y - e.y;
    // Contact is within 40 pixels; the shots below are eaten within 60.
    if (dx * dx + dy * dy < 1600 && runs && !p.dying && !p.hit && !p.bombing && !p.invincible && !talking) {
        soundManager.playSe<"MISS">();
        p.setHit(true);
    }
    if (runs && !talking) {
        for (PlayerShot& s : playerShotManager.shots) {
            if (s.behaviour == PlayerShotKind::LightH) continue;
            const double sx = s.x - e.x;
            const double sy = s.y - e.y;
            if (sx * sx + sy * sy >= 3600) continue;
            soundManager.playSe<"PROTECT">();
            s.setDead();
            // Tested before the count goes up: with 2 of 3, counts 0 and 1 leave an item, 2 does
            // not and wraps to 0.
            if (w[4] < rules.items)
                itemManager.addItem(fx::T(s.x), fx::T(s.y), -3.0, 90, 0.05, 10, ItemScore,
                                    pictureManager.handle<"SCOREITEM">());
            w[4] += 1;
            if (w[4] == rules.cycle) w[4] = 0;
        }
    }
    if (e.frame >= 61 && runs) rules.move(e);
    if (runs) {
        e.frame += 1;
        // Steps when the frame becomes 3, 7, 11 and so on.
        if (e.frame % 4 == 3) w[3] += 1;
        if (w[3] == 4) w[3] = 0;
    }
}

void itemOrb(Effect& e) {
    itemOrb(e, kChase);
}

}  // namespace stage
