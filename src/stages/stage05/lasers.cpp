// Stage type 5's laser kinds: the trip wires of the stage ("SENSOR"), the turrets' straight beams and the
// sweeping cross beams of the mid-boss "Interceptor".
#include <cmath>
#include <string_view>

#include "core/bullet.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

// A trip wire: laid out across the field over 120 frames, then a line that, when the player crosses it,
// sets the trip flag its orientation shares with the other wires; every wire of that orientation then flares
// into a harmful band (frames 11 to 86 of the flare) and is re-armed after 91 frames.
void sensor(Laser& l) {
    const bool vertical = l.intParam == 0;
    double& flag = stageManager.work[vertical ? kVerticalTripFlag : kHorizontalTripFlag];
    if (l.frame == 1) {
        l.updateSegmentCorners();
        l.safeEnds = false;
        l.work[7] = 0;
    }
    if (l.frame <= 120) {
        l.updateSegmentCorners();
        l.followHead();
        if (LaserSegment* h = l.head()) {
            if (vertical) {
                h->x += std::cos(kHalfPi10) * 3.87;
                h->y += std::sin(kHalfPi10) * 3.87;
            } else {
                h->x += std::cos(0.0) * 3.2;
                h->y += std::sin(0.0) * 3.2;
            }
        }
    } else if (flag == 0) {
        if (const LaserSegment* h = l.head()) {
            const double p = vertical ? playerManager.x : playerManager.y;
            const double line = vertical ? h->x : h->y;
            if (line - 5 < p && p < line + 5) flag = 1;
        }
    }
    const double f = flag;
    double& clock = l.work[7];
    if (clock == 1) soundManager.playSe<"LVUN">();
    if (clock > 2 && clock < 16 && f == 1) {
        stage::widenSegments(l, 0.94, 0.47, 2.15);
        if (clock == 11) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (clock > 76 && clock < 91 && f == 1) {
        stage::widenSegments(l, -0.94, -0.47, -2.15);
        if (clock == 86) l.grazeable = false;
        l.updateSegmentCorners();
    }
    if (f != 0) clock += 1;
    if (clock == 91 || f == 0) {
        stage::thinLine(l);
        flag = 0;
        clock = 0;
    }
    l.frame += 1;
}

// The timings of a cross beam.
struct CrossBeat {
    int soundFrame;
    int growStart, growEnd, armFrame;
    int shrinkStart, shrinkEnd, disarmFrame;
    int resetFrame;
    double sway;  // amplitude of the beam with intParam 0
    int wrapFrame, wrapTo;
};
constexpr CrossBeat kRedLap1{121, 120, 180, 165, 300, 360, 345, 360, 96, 480, 120};
constexpr CrossBeat kRedLap2{121, 120, 150, 143, 180, 210, 203, 210, 152, 240, 120};
constexpr CrossBeat kBlueLap1{300, 300, 360, 345, 480, 540, 525, 540, 112, 540, 180};
constexpr CrossBeat kBlueLap2{181, 180, 210, 203, 240, 270, 263, 270, 184, 270, 150};

// The mid-boss's cross beams: each sways without pause from frame 120 on and flares once per cycle; the two
// colours flare at different points of the cycle, so they cross while both are up.
void cross(Laser& l, bool red) {
    const bool two = lap2();
    const CrossBeat& c = red ? perLapRef(two, kRedLap1, kRedLap2) : perLapRef(two, kBlueLap1, kBlueLap2);
    const int steps = perLap(two, 1, 2);
    if (l.frame == 1) {
        l.work[6] = 0;
        l.safeEnds = false;
        l.updateSegmentCorners();
        if (red) {
            l.work[5] = 0;
        } else if (const LaserSegment* h = l.head()) {
            // Radians stored where the sway reads degrees: the blue beam starts a few degrees off. Kept: the
            // beam's path depends on it.
            l.work[5] = std::atan2(h->y - 240, h->x - 224);
        }
    }
    if (l.frame == c.soundFrame) soundManager.playSe<"LVUN">();
    if (l.frame > c.growStart && l.frame <= c.growEnd) {
        for (int i = 0; i < steps; ++i) stage::widenSegments(l, 0.34, 0.17, 0.34);
        if (l.frame == c.armFrame) l.grazeable = true;
        l.updateSegmentCorners();
    }
    if (l.frame > c.shrinkStart && l.frame <= c.shrinkEnd) {
        for (int i = 0; i < steps; ++i) stage::widenSegments(l, -0.34, -0.17, -0.34);
        if (l.frame == c.disarmFrame) l.grazeable = false;
        l.updateSegmentCorners();
    }
    if (l.frame == c.resetFrame) {
        stage::thinLine(l);
        stageManager.work[kHorizontalTripFlag] = 0;
        l.work[7] = 0;
    }
    if (l.frame >= 120) {
        const double s = std::sin(l.work[5] * kDegToRad);
        for (LaserSegment& seg : l.segments) {
            if (red) {
                if (l.intParam == 0)
                    seg.x = 224 + s * c.sway;
                else
                    seg.y = 240 - s * 184;
            } else {
                if (l.intParam == 0)
                    seg.y = 240 + s * c.sway;
                else
                    seg.x = 224 - s * 152;
            }
        }
        l.work[5] += 1;
        l.updateSegmentCorners();
    }
    if (l.frame == c.wrapFrame) l.frame = c.wrapTo;
    l.frame += 1;
}

void crossRed(Laser& l) {
    cross(l, true);
}
void crossBlue(Laser& l) {
    cross(l, false);
}

constexpr LaserKind kLaserKinds[] = {{"SENSOR", &sensor},
                                     {"STRAIGHT", &stage::straightBeamFor<180>},
                                     {"CROSSRED", &crossRed},
                                     {"CROSSBLUE", &crossBlue}};

}  // namespace

std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

}  // namespace stage05
