// Stage type 21's timeline: the boss challenge's, from the type's row. The challenge total starts again at
// 100,000,000, and holding the skip row from the start gives 99 lives. Its laser kinds are the orbiting ones.
#include "stages/common/challenge.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/themes.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

namespace {

constexpr stage::ChallengeStage kStage{.music = stage::themesOf(21),
                                       .cutInRow = 4.0,
                                       .bossDot = "PELLAMDOT",
                                       .bossName = "Pellam Vintreth",
                                       .phases = 9,
                                       .spells = 5,
                                       .resetsTotal = true,
                                       .livesOnSkip = true};

}  // namespace

void stageScript() {
    stage::challengeScript(kStage);
}

std::span<const LaserKind> laserKinds() {
    return stage::kOrbitLaserKinds;
}

std::span<const EnemyKind> enemyKinds() {
    return {};
}

}  // namespace stage21
