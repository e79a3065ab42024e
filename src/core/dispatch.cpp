/*
 * Holds the role rows in a file-local table, handing them out by pointer and replacing or emptying
 * them in place.
 */
#include "core/dispatch.h"

#include "core/stage.h"

namespace {
// One extra row lets a type index directly; row 0 is never handed out.
StageRoles roleTable[kStageTypeCount + 1];
}

const StageRoles* stageRoles(int stageType) {
    if (stageType < 1 || stageType > kStageTypeCount) return nullptr;
    return &roleTable[stageType];
}

const StageRoles* currentStageRoles() { return stageRoles(stageManager.stageType); }

void setStageRoles(int stageType, const StageRoles& roles) {
    if (stageType < 1 || stageType > kStageTypeCount) return;
    roleTable[stageType] = roles;
}

void clearStageRoles() {
    for (StageRoles& r : roleTable) r = StageRoles{};
}
