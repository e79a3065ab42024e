// Stage type 22's timeline: the extra boss's, with her talks in place of the music and the plates.
#include "stages/common/challenge.h"
#include "stages/common/themes.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

// Only the boss, her phases and spells are read: her talks start her themes and show their plates.
constexpr stage::ChallengeStage kStage{.music = stage::themesOf(22),
                                       .cutInRow = 6.0,
                                       .bossDot = "VEXLEYDOT",
                                       .bossName = "Vexley",
                                       .phases = 18,
                                       .spells = 10};

}  // namespace

void stageScript() {
    stage::extraBossScript(kStage);
}

std::span<const EnemyKind> enemyKinds() {
    return {};
}

}  // namespace stage22
