#pragma once
// The play field's backgrounds: the stage's own (movie, still, scrolling or swaying picture, or the stage
// type's 3-D scene) and, over it while a boss fights a spell card, the card's layered background.

// First draw of every gameplay frame.
void drawStageBackground();
// Right after it while the boss is present and fights a spell card: the core's own layered recipes (their
// pictures loaded once per boss, at the first card frame drawn), or the stage type's spell-card background.
void drawSpellBackground();
// Forget the private scroll and sway values and the marks of pictures loaded this play (a play start).
void resetStageBackgrounds();
