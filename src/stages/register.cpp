#include "stages/stages.h"

void registerStoryStages() {
    // stage type 1

    // stage type 2

    // stage type 3

    // stage type 4
}
