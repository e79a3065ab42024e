// The bullet records, drops and aim of area 4's stage types.
#include <cmath>

#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"

namespace area4 {

namespace {

// The fields every record of these stage types starts from.
template <class P>
P startOf(const char* imageKey, int colour, double x, double y) {
    P p;
    p.image = pictureManager.getHandle(imageKey);
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.scale = 0.0;
    return p;
}

}  // namespace

bool lap2() { return stageManager.lap2; }

BulletParams shot(const char* imageKey, int colour, double x, double y) {
    return startOf<BulletParams>(imageKey, colour, x, y);
}

BulletFanParams fan(const char* imageKey, int colour, double x, double y, int count, int angleStep) {
    BulletFanParams p = startOf<BulletFanParams>(imageKey, colour, x, y);
    p.count = count;
    p.angleStep = angleStep;
    return p;
}

BulletRingParams ring(const char* imageKey, int colour, double x, double y, int count, int angleStep) {
    BulletRingParams p = startOf<BulletRingParams>(imageKey, colour, x, y);
    p.count = count;
    p.angleStep = angleStep;
    return p;
}

void dropScoreItems(const Zako& z, int n) { stage::scatterScoreItems(n, 30, KitTruncate(z.x) - 15, KitTruncate(z.y) - 15); }

void dropConnectItem(const Zako& z) {
    stage::dropItem(KitTruncate(z.x), KitTruncate(z.y), ItemConnect, "CONECTITEM");
}

double aim(double x, double y) { return stage::aimDegrees(x, y); }

}  // namespace area4
