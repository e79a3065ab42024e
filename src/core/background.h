#pragma once
// The play field's backgrounds: the stage's own (movie, still, scrolling or swaying picture, or the stage
// type's 3-D scene) and, over it while a boss fights a spell card, the card's layered background.

// First draw of every gameplay frame.
void drawStageBackground();
// Right after it while the boss is present and fights a spell card.
void drawSpellBackground();
// Forget the private scroll and sway values (a play start).
void resetStageBackgrounds();
