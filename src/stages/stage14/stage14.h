#pragma once
// Stage type 14: AREA07 flown by team B. An obstacle course of pushing blocks, bullet walls and saws between
// the mid-boss Webbly Arakel and the boss Cravvet, whose camera heads stop the play when their gauge fills;
// from her fourth-last phase on Webbly Arakel fights beside her as a partner who passes her hits on.
#include "stages/common/package.h"

namespace stage14 {

#include "stages/common/package_functions.inc"

// The card background of both bosses (the mid-boss's, the boss's alone and the split duo picture).
void spellBackground();

// The scrolls of the card background that live outside the boss record: the solo glow, and the duo
// picture's glow, turn and scroll. Zero when the program starts; a new play keeps them (they only move the
// picture).
struct BackgroundScrolls {
    double glow = 0.0;
    double duoGlow = 0.0;
    double duoAngle = 0.0;
    double duoScroll = 0.0;
};
extern BackgroundScrolls backgroundScrolls;

// The partner's hit points: every hit she takes is passed on to the boss.
inline constexpr int kPartnerHp = 5000;

}  // namespace stage14
