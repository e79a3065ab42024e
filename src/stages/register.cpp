#include "stages/stages.h"

void registerStoryStages() {
    registerStage01();

    // stage type 2

    registerStage03();

    registerStage04();
}
