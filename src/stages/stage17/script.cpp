// Stage type 17's timeline: the boss challenge's shared one with the lotus boss's row.
#include "stages/common/challenge.h"
#include "stages/common/themes.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {
constexpr stage::ChallengeStage kChallenge{.music = stage::themesOf(17),
                                           .cutInRow = 0.0,
                                           .bossDot = "LOTESSADOT",
                                           .bossName = "Lotessa Amberlin",
                                           .phases = 8,
                                           .spells = 5};
}  // namespace

void stageScript() {
    stage::challengeScript(kChallenge);
}

}  // namespace stage17
