/*
 * Gathers the stage registrations into one call, run in numeric order.
 */
#include "stages/stages.h"

void registerStoryStages() {
    registerStage01();

    registerStage02();

    registerStage03();

    registerStage04();
}
