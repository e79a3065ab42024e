// Small arithmetic shared by the HUD and the effects.
#pragma once

class CalcManager {
  public:
    // a - a / b * c in double precision, truncated toward zero: a linear fall from a at step 0 to 0 at step b
    // (alpha fades from 255). A zero duration counts as already finished (0) instead of dividing by zero.
    int rampValue(int a, int b, int c) const;
};

extern CalcManager calcManager;
