/*
 * Both beam motions keep one order: quads rebuilt, the chain pulled along, then the head moved, so
 * the quads show the places before this frame's step. Without segments there is no head, and the
 * head's steps are skipped.
 */
#include "stages/common/laser_rules.h"

#include <cmath>

#include "core/laser.h"

namespace stage {

void leadBeam(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    if (LaserSegment* h = l.head()) {
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
    }
}

void straightBeam(Laser& l, int life) {
    leadBeam(l);
    if (LaserSegment* h = l.head()) {
        // Comes after the move, so a new speed counts from the next frame; below the limit the
        // speed stays constant.
        if (h->speed >= h->speedLimit) h->speed += h->acceleration;
    }
    l.frame += 1;
    if (l.frame > life) l.dead = true;
}

void turningBeam(Laser& l, int life) {
    l.updateSegmentCorners();
    l.followHead();
    if (LaserSegment* h = l.head()) {
        // turnRate sums the turn made so far and is tested before the step, so it can pass the
        // limit: from 0 with step 2 and limit 5 it ends at 6.
        if ((h->turnRateStep >= 0.0 && h->turnRate <= h->turnRateLimit) ||
            (h->turnRateStep < 0.0 && h->turnRate >= h->turnRateLimit)) {
            h->turnRate += h->turnRateStep;
            h->angle += h->turnRateStep;
        }
        if ((h->acceleration >= 0.0 && h->speed <= h->speedLimit) ||
            (h->acceleration < 0.0 && h->speed >= h->speedLimit)) {
            h->speed += h->acceleration;
        }
        h->x += std::cos(h->angle) * h->speed;
        h->y += std::sin(h->angle) * h->speed;
    }
    l.frame += 1;
    if (l.frame > life) l.dead = true;
}

void widenSegments(Laser& l, double halfWidth, double hitRadius, double grazeRadius) {
    for (LaserSegment& s : l.segments) {
        s.halfWidth += halfWidth;
        s.hitRadius += hitRadius;
        s.grazeRadius += grazeRadius;
    }
}

void thinLine(Laser& l) {
    for (LaserSegment& s : l.segments) {
        s.halfWidth = 2.0;
        s.hitRadius = 0.0;
        s.grazeRadius = 0.0;
    }
    l.updateSegmentCorners();
}

}  // namespace stage
