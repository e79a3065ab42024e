// A scripted player for recorded plays: it reads the play state before each program frame and chooses the
// rows to hold, as a player at the keyboard would. It shoots all the time, moves the talks on with the skip
// row, follows the enemies and the boss, and dodges: every frame it tries each direction at both speeds over
// a short look-ahead of the bullets, lasers, small enemies and the boss, and takes the safest; caught anyway,
// it bombs in the miss window. Its choices depend only on the play state, so a recording is the same every
// time.
#pragma once

#include <unordered_map>

#include "play/rows.h"

class Pilot {
  public:
    // The rows for the next program frame.
    Rows next();

  private:
    struct Seen {
        double x, y;
    };
    std::unordered_map<int, Seen> lastBullets_;  // bullet id -> position a frame ago (its observed motion)
    int frame_ = 0;
    bool bombHeld_ = false;
};
