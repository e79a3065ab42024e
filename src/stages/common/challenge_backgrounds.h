#pragma once
// The card backgrounds of the boss challenge that the stage types draw themselves (their package's `spell`
// role): Haverel Umbrette's (type 19) and Vexley's (type 22). Both keep their state in the boss record:
// pictures 0 to 2 in backgroundImage (loaded once per boss, released by the next spawn), the turn in
// backgroundWork[0] and the counter in backgroundWork[1] (both back to 0 at every phase), and type 22's pulse
// count in backgroundCounter (0 only at a spawn). Paused or stopped frames draw without advancing.

namespace stage {

// Type 19: a still picture under two rings turning against each other and a wave of faint white tiles
// running in from the field's corners every 70 frames. In phases 5 and 2 curtains close on the field from
// counter 91 to 150 (black in 5, grey in 2), and from 151 on only the plain field is drawn.
void spellBackground19();

// Type 22: a still picture, a multiplied strip scrolling up (period 600) and a pulsing, turning added layer
// drawn three times; any boss kind but "MIDDLE" and "BOSS" gets a black field.
void spellBackground22();

}  // namespace stage
