// The few kit operations the readers call, for the fuzz build (which has no kit).
#include "kit/kit.h"

int WriteLogText(const char*) {
    return 0;
}
int ReleaseModel(KitHandle) {
    return 0;
}
KitHandle LoadModelTexture(const char* colourPath, const char*, int, float, int, int) {
    // Pretend every texture loads, so the model reader runs to its end.
    return colourPath && *colourPath ? 1 : -1;
}
