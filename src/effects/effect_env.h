// What the effect behaviours read and change of the play: pause state, the player, the boss, the bullets,
// the status record, talks, sounds, input rows, registries and the random generator. One table of
// functions, bound to the game's managers at start-up (bindEffectEnvToGame) and replaced by tests with a
// scripted play. Drawing goes straight to the kit.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/registry.h"

class GameManager;
class PictureManager;

struct EffectEnv {
    // Pause menu and play end.
    bool (*isPaused)();
    bool (*isStopped)();
    void (*setPauseBlocked)(bool);

    // The game's random generator (every draw is part of the replay).
    int (*randomInt)(int max);

    // Registries: image and font handles by key (0 for a missing key); a sound effect by key. The names
    // remember their handles in the game's registries (fx::image and fx::font below).
    int (*image)(CachedName& name);
    int (*font)(CachedName& name);
    void (*playSe)(std::string_view key, double factor);
    // Hold count of a logical input row (as replays feed it).
    int (*heldFrames)(int row);

    // Player.
    double (*playerX)();
    double (*playerY)();
    void (*setSummonState)(int state);

    // Boss (positions as integers, truncated).
    int (*bossX)();
    int (*bossY)();
    bool (*bossPresent)();
    bool (*bossSpellCard)();
    const char* (*spellName)();
    bool (*bonusFailed)();
    std::uint64_t (*spellBonus)();
    int (*spellCaptures)();
    int (*spellAttempts)();
    bool (*connectBonusIncluded)();
    std::uint64_t (*connectBonus)();
    int (*spellSeconds)();
    int (*spellFrames)();
    int (*defeatSeconds)();
    int (*defeatFrames)();
    void (*clearSpellResult)();

    // Status record and its number drawing.
    int (*lives)();
    bool (*connecting)();
    void (*drawNumber32)(int x, int y, std::uint32_t colour, int font, int pitch, int value, int spacing,
                         bool commas, bool centred, int width);
    void (*drawNumber64)(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value,
                         int spacing, bool commas, bool centred, int width);

    // Talks.
    bool (*talking)();
    // The step of the running talk.
    int (*talkStep)();

    // Enemy bullets, by position in the pool.
    int (*bulletCount)();
    // false when i is out of range; fills what the behaviours look at.
    bool (*bulletAt)(int i, double* x, double* y, int* colour, bool* uncancellable, bool* dead);
    void (*killBullet)(int i);
    // The first bullet in pool order whose id is `id`: false when there is none.
    bool (*bulletById)(int id, double* x, double* y);
};

// The table every behaviour uses.
extern EffectEnv effectEnv;

// Binds effectEnv to the game's own managers (the default). Tests swap the table for a scripted play.
void bindEffectEnvToGame();

// Helpers shared by the behaviours.
namespace fx {
inline const EffectEnv& env() {
    return effectEnv;
}
// Counters advance only while the game is neither paused nor stopped.
inline bool playRuns() {
    return !effectEnv.isPaused() && !effectEnv.isStopped();
}
// A picture or font by a key written at the call site (drawn every frame: looked up once per registry
// change).
template <FixedName Key>
int image() {
    return effectEnv.image(nameSlot<PictureManager, Key>());
}
template <FixedName Key>
int font() {
    return effectEnv.font(nameSlot<GameManager, Key>());
}
}  // namespace fx
