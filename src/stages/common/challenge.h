#pragma once
// What the boss-challenge stage types share: the timeline of a challenge play (the boss music, the opening
// plates, the boss, the wait for its defeat, the clear bonus and the end of the play) from one row per type;
// the phase ends of a challenge battle, scored on the challenge total and handing the ship to the team of
// the next set; and the two objects of the challenge chain every type uses, the team switch and the title
// cut-in. The phase runner (phase_runner.h) plays a challenge type's rows with these ends.
#include <cstdint>

#include "core/effect.h"
#include "core/stagetype.h"
#include "stages/common/phase_runner.h"

class BossManager;

namespace stage {

// ---------------------------------------------------------------------------------------------------------
// The stage script of types 17 to 21.

struct ChallengeStage {
    const MusicTraits& music;  // the type's theme row: its one theme, on channel 0
    double cutInRow;           // the "BCCUTIN" plate's row of boss names (type - 17)
    const char* bossDot;       // the boss's image key
    const char* bossName;      // its display name
    int phases, spells;
    bool resetsTotal = false;  // the total back to 100,000,000 at frame 0 (types 19 and 21)
    bool livesOnSkip = false;  // 99 lives when the skip row is held for 2 frames or more at frame 0 (type 21)
};

// One call of the timeline: frame 0 the music and the fade-in, 60 the plates, 120 the boss, 121 held until
// it is beaten, 240 the clear bonus, 360 the end of the play (held there for 121 calls).
void challengeScript(const ChallengeStage& s);

// The extra boss's timeline (type 22; the row gives its boss, phases and spells): no music of its own (its
// talks start the themes), frame 0 the fade-in, 60 the item line, 120 the boss and the opening talk, 121
// held through that talk, 122 held through the battle (and the talks it starts), 240 held through the
// closing talk, 360 the clear bonus, 480 the end of the play (held there for 121 calls).
void extraBossScript(const ChallengeStage& s);

// (lives - 1) x 10,000,000 + bombs x 1,000,000, summed in 64 bits (no wrap: the story's 32-bit sum would).
std::int64_t challengeClearBonus(std::int32_t lives, std::int32_t bombs);
// The bonus added to the score (never below 0) and the "STAGECLEAR" plate with the bomb count.
void payChallengeClearBonus();

// ---------------------------------------------------------------------------------------------------------
// Phase ends of a challenge battle. A card's bonus is the challenge score at its declaration (kChallengeBonus
// in a row). Every end multiplies the challenge score by the running multiplier, which starts again at 2.0;
// the sets left drop by one at each card end. No connect bonus is paid and no score ring dropped.

// The set end after a card that closes set k (the row's `set`, 1 to 4 in a five-set challenge, 1 to 9 in the
// extra boss's ten): the ship
// goes to the team the player gave set k + 1 ("PLAYERCHANGE" of the set array's element k). Also in spell
// practice, where the array holds the last challenge setup.
void changeTeamForSet(int set);

// "BBREAK", a phase down, the field cancelled into items, the phase reset, the challenge score multiplied.
void endChallengeNonSpell(BossManager& b, const PhaseDef& p);
// endSpellCard (not the last) and, when the row closes a set other than the last, the set end.
void endChallengeCard(BossManager& b, const PhaseDef& p);
// The last card: endSpellCard as the last phase (the boss gone and beaten); no team change.
void endChallengeLastCard(BossManager& b, const PhaseDef& p);
// A survival card ended by the battle itself: captured unless the player was hit (no "FAILED", no time-out
// test), the defeat time, the field cancelled, the capture plate, the reset (gone and beaten in practice),
// the challenge score multiplied, a set down and the set end.
void endChallengeSurvival(BossManager& b, const PhaseDef& p);

// A timed card ended by its time (the boss cannot be beaten in it): the player's shot and sight back on, then
// the survival card's end, with the row's drops (an extra life) after the phase reset.
void endChallengeTimedCard(BossManager& b, const PhaseDef& p);

// A survival card fought against the hidden boss, ended by its time alone: "BFBREAK" in every run, the
// capture unless the player was hit, the defeat time, the field cancelled, the capture plate, the boss's
// break at the field's centre, the boss gone and beaten, the challenge score multiplied. No phase reset, no
// set down and no team change.
void endChallengeHiddenCard(BossManager& b, const PhaseDef& p);

// The declared steps of the survival cards: from its announcement the phase counts as a card being fought
// and its bonus is frozen (freezeBonus, phase_runner.h, freezes the bonus alone), and the same with the boss
// hidden (half transparent, out of reach of shots and contact).
void cardWithFrozenBonus(BossManager& b, const PhaseDef& p);
void hiddenCardWithFrozenBonus(BossManager& b, const PhaseDef& p);

// ---------------------------------------------------------------------------------------------------------
// The challenge chain's shared objects.

// "PLAYERCHANGE": the flying team becomes the one of doubleParam (1 team A, 2 team B; anything else changes
// nothing) on its first pass, paused or not; it lives for that one pass.
void playerChange(Effect& e);
// "BCCUTIN": the challenge's title cut-in, its bars, heading and the boss's name (the row of doubleParam in
// the "BCNAME" picture); 165 unpaused frames.
void challengeCutIn(Effect& e);

inline constexpr EffectBehaviour kPlayerChangeObject{"PLAYERCHANGE", EffectChain::Challenge, &playerChange};
inline constexpr EffectBehaviour kChallengeCutInObject{"BCCUTIN", EffectChain::Challenge, &challengeCutIn};

}  // namespace stage
