// Stage type 20's timeline: the boss challenge's, from the type's row. Its laser kinds are the ones types 19
// and 20 share.
#include "stages/common/challenge.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/themes.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {

constexpr stage::ChallengeStage kStage{.music = stage::themesOf(20),
                                       .cutInRow = 3.0,
                                       .bossDot = "GLACETTEDOT",
                                       .bossName = "Glacette",
                                       .phases = 8,
                                       .spells = 5};

}  // namespace

void stageScript() {
    stage::challengeScript(kStage);
}

std::span<const LaserKind> laserKinds() {
    return stage::kSetCurveLaserKinds;
}

}  // namespace stage20
