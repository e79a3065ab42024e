// Registration of the effect behaviours into the key table of the pool (core/effect.h). Called once at
// start-up by src/app, and by tests; registering twice changes nothing.
#pragma once

void registerCombatEffects();        // sparks, auras, bursts, pop-ups, connect ring, companion
void registerPresentationEffects();  // fades, break rings, item line, music title, stage clear, talk plates
void registerSpellCardEffects();     // card frame, name (and their replay), bars, cut-ins, bonus, result
void registerMarkEffects();          // lock-on marks, boss warp, charge flash

// All of the above.
void registerGenericEffects();
