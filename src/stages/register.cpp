#include "stages/stages.h"

void registerStoryStages() {
    registerStage01();

    // stage type 2

    // stage type 3

    // stage type 4
}
