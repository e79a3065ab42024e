// Stage type 18's timeline: the boss challenge's, from the type's row. Its laser kinds are the familiars'
// beams and the cards' lasers of the challenge layer.
#include "stages/common/challenge.h"
#include "stages/common/challenge_lasers.h"
#include "stages/common/themes.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

constexpr stage::ChallengeStage kStage{.music = stage::themesOf(18),
                                       .cutInRow = 1.0,
                                       .bossDot = "BRISQUELDOT",
                                       .bossName = "Drizzlow Brisquel",
                                       .phases = 9,
                                       .spells = 5};

}  // namespace

void stageScript() {
    stage::challengeScript(kStage);
}

std::span<const LaserKind> laserKinds() {
    return stage::kFamiliarLaserKinds;
}

}  // namespace stage18
