// Stage type 19's timeline: the boss challenge's shared one with its row (the total back to 100,000,000 at
// the start). Its laser kinds are the ones types 19 and 20 share.
#include "stages/common/challenge.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/themes.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

constexpr stage::ChallengeStage kStage{.music = stage::themesOf(19),
                                       .cutInRow = 2.0,
                                       .bossDot = "UMBRETTEDOT",
                                       .bossName = "Haverel Umbrette",
                                       .phases = 8,
                                       .spells = 5,
                                       .resetsTotal = true};

}  // namespace

void stageScript() {
    stage::challengeScript(kStage);
}

std::span<const LaserKind> laserKinds() {
    return stage::kSetCurveLaserKinds;
}

}  // namespace stage19
