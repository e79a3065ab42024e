// The scripted object both area-4 stage types add: "SETSHOT", the parting fire a shot-down fairy leaves
// where it fell, shooting along the direction it was given (the player's, at that moment).
//
// It fires and counts only on passes where the play runs: a replay never pauses, so work done on a paused
// pass would put the recording and its playback out of step.
#include "core/bullet.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"

namespace area4 {

void partingFire(Effect& e) {
    if (!fx::playRuns()) return;
    const bool two = lap2();
    if (e.frame % perLap(two, 5, 3) == 0) {
        soundManager.playSe<"SHOT">();
        const char* key = "DAENR";
        int colour = 0;
        if (e.frame < 60) {
            key = "DAENB";
            colour = 5;
        } else if (!two || e.frame < 120) {
            key = "DAENY";
            colour = 2;
        }
        // A ring of ten in lap 2, one bullet in lap 1.
        if (two) {
            BulletFanParams f = fan(key, colour, e.x, e.y, 10, 36);
            f.speed = 6.0;
            f.angle = e.doubleParam;
            f.fadeFrames = 5.0;
            f.hitRadius = 5.0;
            f.grazeRadius = 7.5;
            shotManager.addBulletFan(f);
        } else {
            BulletParams p = shot(key, colour, e.x, e.y);
            p.speed = 3.0;
            p.angle = e.doubleParam;
            p.fadeFrames = 5.0;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            shotManager.addBullet(p);
        }
    }
    e.frame += 1;
    if (e.frame == perLap(two, 120, 180)) e.finished = true;
}

}  // namespace area4
