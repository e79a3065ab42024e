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

void dropScoreItems(const Zako& z, int n) {
    stage::scatterScoreItems(n, 30, KitTruncate(z.x) - 15, KitTruncate(z.y) - 15);
}

void dropConnectItem(const Zako& z) {
    stage::dropItem(KitTruncate(z.x), KitTruncate(z.y), ItemConnect, "CONECTITEM");
}

}  // namespace area4
