// The anchor's afterimage: it fades for 31 passes and ends; while the game is paused it is drawn unchanged.
#include "core/effect.h"
#include "core/pause.h"
#include "stages/stage02/fixture.h"

TEST_F(Stage02Test, AnchorAfterimageFadesOverThirtyOnePasses) {
    start();
    effectManager.clear();
    effectManager.addEffect(0, 2, 0, 100, 100, "ANCHOR", 270);
    ASSERT_EQ(effectManager.count(), 1);
    int passes = 0;
    while (effectManager.count() > 0 && passes < 100) {
        effectManager.updateLayer(2);
        ++passes;
        if (passes == 10) {
            EXPECT_EQ(effectManager.records()[0].work[2], 85.0);
            // Paused: drawn, not advanced.
            pauseManager.paused = true;
            effectManager.updateLayer(2);
            pauseManager.paused = false;
            EXPECT_EQ(effectManager.records()[0].frame, 10);
            EXPECT_EQ(effectManager.records()[0].work[2], 85.0);
        }
    }
    EXPECT_EQ(passes, 32);  // frames 0 to 30 drawn and advanced; the pass that finds 31 ends it
}
