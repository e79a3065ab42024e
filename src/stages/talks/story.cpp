// The talks of the story stage types 1 to 16: the mid-boss and boss entrances, the mid-fight talks a boss
// battle starts, and the two endings. Rows count from 1 after the header of the type's table.
#include "core/boss.h"
#include "core/effect.h"
#include "core/playershot.h"
#include "core/talk.h"
#include "core/talkscripts.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/themes.h"
#include "stages/talks/talks.h"

namespace {

using namespace talkdsl;
using enum TalkOp;
using enum TalkPhase;

// A plate action covers a single step, so the step is written as both its first and its last. The
// casts are needed because the braces refuse an int parameter for an int16_t field. Place and
// picture default to (300, 400) and 0; only a plate set elsewhere, as in kT3Boss, passes its own.
constexpr TalkAction plate(TalkPhase p, int step, double row, double x = 300, double y = 400,
                           uint8_t image = 0) {
    TalkAction t{p, static_cast<int16_t>(step), static_cast<int16_t>(step), Plate, row, x, y, image};
    return t;
}
// The boss theme of a stage type's theme row (stages/common/themes.h): the boss's talk starts it, unlocking
// its music-room entry, and ends on its title plate.
constexpr const MusicTheme& bossTheme(int stageType) {
    return stage::themesOf(stageType).bossTheme;
}
// Loop point and music-room entry travel as the action's first two numbers. No file path is stored
// here, unlike the extra boss's openTheme, which also sets the text and the flag to open a file.
constexpr TalkAction theme(TalkPhase p, int step, const MusicTheme& t, uint8_t flags = 0) {
    return TalkAction{p,
                      static_cast<int16_t>(step),
                      static_cast<int16_t>(step),
                      Theme,
                      double(t.loopMs),
                      double(t.musicRoomTrack),
                      0,
                      flags};
}
// The picture's path goes into the action's text, and `guard` is its second number.
constexpr TalkAction talkBack(int step, int guard, const char* path) {
    return withText(at(step, TalkBack, 0, guard), path);
}

// --- the steps that no building block covers -------------------------------------------------------------

// Type 3: the boss's sister enters with the boss; the plate comes with the end of the move.
void harroweEntry(TalkManager& tm) {
    // stepWork is zero only on the first frame of the step, so the sister is added once although
    // this function runs on every frame of the move.
    if (tm.stepWork == 0)
        effectManager.addEffect(pictureManager.handle<"HESKDOT">(), 1, 0, 320, -150, "HARROWE1", 0);
    // The same move is asked for on each frame, and isMoving is read only after it: tested first,
    // a boss that has not set off yet would count as arrived and the step would end at once.
    bossManager.moveAtAngle(4.0, 90.0, 80);
    tm.stepWork += 1;
    if (!bossManager.isMoving()) {
        // Advancing the step by hand is what ends this custom step, so the plate call beside it
        // runs once and needs no guard of its own.
        tm.talkStep += 1;
        talkops::plate(3, 268, 378, 1);
    }
}

// Type 5: the plate comes with the end of the move, outside the once-guard.
void type5Entry(TalkManager& tm) {
    // No frame is counted here: the end of the move alone decides when the step is over, and
    // stepWork is left as it was.
    bossManager.moveAtAngle(3.0, 90.0, 90);
    if (!bossManager.isMoving()) {
        tm.talkStep += 1;
        talkops::plate(5, 300, 400, 0);
    }
}

// Type 7, first talk: a swoop in at an angle, then straight to the centre; boss work 0 counts the frames.
void type7Swoop(TalkManager& tm) {
    // The value from before this frame's count picks the movement: 0 to 89 swoop, 90 and up go to
    // the centre.
    const double w = bossManager.getWork(0);
    // Frame 90 cuts off whatever is left of the swoop, so the moveTo further down, in the same
    // frame, takes over from a resting boss.
    if (w == 90) bossManager.stopMoving();
    if (w < 90)
        bossManager.moveAtAngle(4.0, 150.0, 90);
    else
        bossManager.moveTo(224, 240, 60);
    bossManager.setWork(0, w + 1);
    // The test reads the raised count. On frame 89 it is 90 and fails, so a swoop that has just
    // ended cannot finish the step; from frame 90 on it is at least 91, and by then moveTo has
    // been called.
    if (bossManager.getWork(0) > 90 && !bossManager.isMoving()) {
        tm.talkStep += 1;
        // The slot must go back to zero: a leftover of 90 or more would make the next run skip the
        // swoop.
        bossManager.setWork(0, 0);
    }
}

// Type 7, boss talk: the boss walks in with the dialogue hidden, then both plates' first one shows.
void type7Arrival(TalkManager& tm) {
    // The boss comes from (-168, 240), where the BossAt action of kT7Boss put it.
    bossManager.moveTo(128, 166, 90);
    bossManager.setWork(0, bossManager.getWork(0) + 1);
    if (!bossManager.isMoving()) {
        tm.talkStep += 1;
        bossManager.stopMoving();
        bossManager.setWork(0, 0);
        // kT7Boss hid the dialogue for this step; without this line the rows from step 3 on would
        // run with it still hidden.
        tm.showDialogue = true;
        talkops::plate(8, 268, 378, 1);
    }
}

// Type 8, first talk: the boss comes in from (-168, 0), and its plate shows on the frame the move
// ends, which is why kT8Mid holds no Plate action.
void type8MidArrival(TalkManager& tm) {
    bossManager.moveTo(239, 196, 30);
    bossManager.setWork(0, bossManager.getWork(0) + 1);
    if (!bossManager.isMoving()) {
        bossManager.stopMoving();
        tm.talkStep += 1;
        // Zero is the open state of the once-guard, so the following steps start with it open.
        tm.stepWork = 0;
        bossManager.setWork(0, 0);
        talkops::plate(10, 50, 400, 0);
    }
}

// Type 8, boss talk: the same arrival from the other side, (616, 16), but without a plate, since
// kT8Boss shows it at step 4. The once-guard is not touched.
void type8BossArrival(TalkManager& tm) {
    bossManager.moveTo(209, 136, 30);
    bossManager.setWork(0, bossManager.getWork(0) + 1);
    if (!bossManager.isMoving()) {
        tm.talkStep += 1;
        bossManager.stopMoving();
        bossManager.setWork(0, 0);
    }
}

// Type 9: the revived boss's spell frame and name come back before she speaks.
void type9Revival(TalkManager& tm) {
    // These three are repeated on every frame of the revival, so shots fired while it runs are
    // cleared too. The function does not lift the invulnerability when it ends.
    bossManager.setInvulnerable(true);
    tm.showDialogue = false;
    playerShotManager.clear();
    const double w = bossManager.getWork(0);
    // The count rises by one per frame, so the equality holds once and the three effects are added
    // a single time.
    if (w == 60) {
        effectManager.addEffect(pictureManager.handle<"SPELLFRAME">(), 8, 0, 0, 0, "REFRAME", 0);
        effectManager.addEffect(0, 8, 0, 0, 0, "RENAME", 0);
        effectManager.addEffect(0, 2, 0, 224, 136, "POWER", 120);
    }
    bossManager.setWork(0, w + 1);
    // Tested after the count is raised, so the 180th call, which read 179, ends the step.
    if (bossManager.getWork(0) == 180) {
        tm.talkStep += 1;
        bossManager.stopMoving();
        bossManager.setWork(0, 0);
        // The boss is set outright on (224, 136), the spot where the POWER effect was placed,
        // wherever she was before.
        bossManager.setX(224);
        bossManager.setY(136);
        tm.showDialogue = true;
    }
}

// Type 9: the boss's picture behind the last row, with the boss theme, under one guard.
void type9Theme(TalkManager& tm) {
    // This function never raises stepWork itself; closing the guard rests on talkops::theme, the
    // one call that is given `tm`. While stepWork stayed zero, the picture would be loaded and
    // added again on every frame of the step.
    if (tm.stepWork != 0) return;
    effectManager.addEffect(LoadImageFile("GameData/img/enemy/boss/char/pyrrel03-2.png", 0), 11, 0, 150, 126,
                            "TALKBACK", 15);
    talkops::theme(tm, bossTheme(9).loopMs, bossTheme(9).musicRoomTrack, 0, nullptr);
}

// Type 10: the move counts its frames in the once-guard, which later lets the step-20 picture through.
void type10Arrival(TalkManager& tm) {
    bossManager.moveTo(224, 166, 90);
    tm.stepWork += 1;
    // Only the step advances here; the plate is left to step 9 of kT10Boss.
    if (!bossManager.isMoving()) tm.talkStep += 1;
}

// Type 14, mid-fight talk: the music cross-fade starts with the last row.
void type14CrossFade(TalkManager& tm) {
    // With no talkops call to close the guard, the function raises stepWork itself, so BGMCHANGE
    // is added once.
    if (tm.stepWork != 0) return;
    effectManager.addEffect(0, 0, 0, 0, 0, "BGMCHANGE", 0);
    tm.stepWork += 1;
}

// Type 16: the plate and the theme switch share one guard.
void type16Theme(TalkManager& tm) {
    // talkops::plate is not handed `tm` and cannot see the guard, so the check has to stand in
    // front of both calls.
    if (tm.stepWork != 0) return;
    talkops::plate(19, 300, 400, 0);
    talkops::theme(tm, bossTheme(16).loopMs, bossTheme(16).musicRoomTrack, 0, nullptr);
}

// --- the tables ------------------------------------------------------------------------------------------

constexpr TalkAction kT1Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 112, -150),
    span(1, 2, Row, 1),
    at(3, MoveAtAngle, 8.0, 67.75, 50),
    theme(Before, 10, bossTheme(1)),
    span(4, 10, Row, 0),
    after(4, Clear),
    plate(After, 5, 0),
    after(6, Clear),
    at(11, Close),
    at(999, Title, bossTheme(1).title),
};
// The number of a Row action is an offset: row = step + number. Here step 0 opens row 12 and steps
// 1 to 5 show rows 13 to 17. In kT1Boss steps 1 and 2 show rows 2 and 3, step 3 moves the boss
// without a row, and the offset therefore drops from 1 to 0 so that step 4 shows row 4.
constexpr TalkAction kT1Other[] = {
    at(0, Open, 12),
    span(1, 5, Row, 12),
    at(6, Close),
    at(999, Done),
};

// The move already takes step 1, so the offset is 0 from step 2 on. The theme starts on the
// closing step rather than on the last row, as it does in kT1Boss.
constexpr TalkAction kT2Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 500, 352),
    at(1, MoveAtAngle, 6.0, 220.0, 65),
    span(2, 9, Row, 0),
    after(3, Clear),
    plate(After, 4, 1),
    after(5, Clear),
    theme(Main, 10, bossTheme(2)),
    at(10, Close),
    at(999, Title, bossTheme(2).title),
};
// Row 10 is passed over: kT2Boss ends on row 9 and this talk opens on 11. The other talk files
// leave the same one-row gap between talks, so inserting a row shifts the Open and Row numbers of
// every later talk in the file.
constexpr TalkAction kT2Other[] = {
    at(0, Open, 11),
    span(1, 7, Row, 11),
    at(8, Close),
    at(999, Done),
};

// Two plates: harroweEntry shows row 3 as step 5 ends, and step 7 shows row 2 at a place of its
// own. The Clear at step 6 stands between them.
constexpr TalkAction kT3Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 128, -150),
    span(1, 4, Row, 1),
    custom(Main, 5, harroweEntry),
    before(6, Clear),
    plate(Before, 7, 2, 332, 442),
    before(8, Clear),
    theme(Before, 14, bossTheme(3)),
    span(6, 15, Row, 0),
    at(16, Close),
    at(999, Title, bossTheme(3).title),
};
constexpr TalkAction kT3Other[] = {
    at(0, Open, 17),
    span(1, 7, Row, 17),
    at(8, Close),
    at(999, Done),
};

// Step 6 is spent on the move, so the offset drops from 1 to 0 and step 7 goes on with row 7,
// right after row 6 of step 5.
constexpr TalkAction kT4Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 224, -150),
    span(1, 5, Row, 1),
    at(6, MoveAtAngle, 4.0, 90.0, 90),
    theme(Before, 13, bossTheme(4)),
    before(7, Clear),
    plate(Before, 8, 4),
    before(9, Clear),
    span(7, 14, Row, 0),
    at(15, Close),
    at(999, Title, bossTheme(4).title),
};
constexpr TalkAction kT4Other[] = {
    at(0, Open, 16),
    span(1, 5, Row, 16),
    at(6, Close),
    at(999, Done),
};

// No Plate action appears because type5Entry shows the plate at the end of step 1.
constexpr TalkAction kT5Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 224, -30),
    custom(Main, 1, type5Entry),
    theme(Before, 17, bossTheme(5), kDual),
    span(2, 22, Row, 0),
    at(23, Close),
    at(999, Title, bossTheme(5).title),
};
constexpr TalkAction kT5Other[] = {
    at(0, Open, 24),
    span(1, 3, Row, 24),
    at(4, Close),
    at(999, Done),
};

constexpr TalkAction kT6MidArrives[] = {
    at(0, Open, 1),     at(0, Entry, 450, 270), at(1, MoveTo, 224, 240, 60),
    span(2, 6, Row, 0), at(7, Close),           at(999, Done),
};
// The boss leaves at step 1 for y = -100, above the field, and rows 9 to 11 follow once that step
// is over.
constexpr TalkAction kT6MidLeaves[] = {
    at(0, Open, 8),     at(0, Shield), at(1, MoveTo, 32, -100, 30),
    span(2, 4, Row, 7), at(5, Close),  at(999, Done),
};
// Step 1 shows row 14; step 2 is the move, so the offset falls to 12 and step 3 shows row 15.
constexpr TalkAction kT6Boss[] = {
    at(0, Open, 13),
    at(0, Entry, 224, -150),
    at(1, Row, 13),
    at(2, MoveAtAngle, 4.0, 90.0, 90),
    theme(Before, 20, bossTheme(6)),
    before(3, Clear),
    plate(Before, 4, 6),
    before(5, Clear),
    span(3, 23, Row, 12),
    at(24, Close),
    at(999, Title, bossTheme(6).title),
};
constexpr TalkAction kT6Other[] = {
    at(0, Open, 37),
    span(1, 6, Row, 37),
    at(7, Close),
    at(999, Done),
};

// Step 1 lasts until type7Swoop advances it; rows 2 to 5 then match their step numbers.
constexpr TalkAction kT7Mid[] = {
    at(0, Open, 1),     at(0, Entry, 616, 0), custom(Main, 1, type7Swoop),
    before(3, Clear),   plate(Before, 4, 7),  before(5, Clear),
    span(2, 5, Row, 0), at(6, Close),         at(999, Done),
};
// Boss and partner start at mirrored places: -168 and 616 both lie 392 from the centre, x = 224.
// The dialogue is hidden at step 2 and comes back through type7Arrival, which also shows the first
// plate; the second follows at step 4.
constexpr TalkAction kT7Boss[] = {
    at(0, Open, 7),
    at(0, BossAt, -168, 240),
    withText(at(0, AddZako, 616, 240, 1), "PRUNIA", "VALKA"),
    at(0, Shield),
    at(1, Row, 7),
    after(2, ShowDialogue, 0),
    custom(Main, 2, type7Arrival),
    theme(Before, 15, bossTheme(7)),
    before(3, Clear),
    plate(Before, 4, 9, 332, 442),
    before(5, Clear),
    span(3, 16, Row, 6),
    at(17, Close),
    at(999, Title, bossTheme(7).title),
};
constexpr TalkAction kT7Other[] = {
    at(0, Open, 24),
    span(1, 8, Row, 24),
    at(9, Close),
    at(999, Done),
};

constexpr TalkAction kT8Mid[] = {
    at(0, Open, 1),     at(0, Entry, -168, 0), custom(Main, 1, type8MidArrival),
    span(2, 5, Row, 0), at(6, Close),          at(999, Done),
};
// Row 8 of the table is never shown: the talk goes from row 7 to row 9 after the entrance.
constexpr TalkAction kT8Boss[] = {
    at(0, Open, 7),
    at(0, Entry, 616, 16),
    custom(Main, 1, type8BossArrival),
    theme(Before, 9, bossTheme(8)),
    before(3, Clear),
    plate(Before, 4, 11, 50, 400),
    before(5, Clear),
    span(2, 13, Row, 7),
    at(14, Close),
    at(999, Title, bossTheme(8).title),
};
constexpr TalkAction kT8Other[] = {
    at(0, Open, 22),
    span(1, 5, Row, 22),
    at(6, Close),
    at(999, Done),
};

// The revival takes step 0, so the talk opens only at step 1, once type9Revival has advanced the
// step. The plate and the rows count on from there.
constexpr TalkAction kT9Revival[] = {
    custom(Main, 0, type9Revival),
    at(1, Open, 1),
    plate(Before, 5, 12),
    before(6, Clear),
    span(2, 14, Row, 0),
    custom(Main, 15, type9Theme),
    at(15, Close),
    at(999, Title, bossTheme(9).title),
};
constexpr TalkAction kT9MidFight[] = {
    at(0, Open, 16),
    span(1, 8, Row, 16),
    at(9, Close),
    at(999, Done),
};

// Step 7 belongs to type10Arrival, hence the offset of 0 from step 8 on.
constexpr TalkAction kT10Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 566, 614),
    span(1, 6, Row, 1),
    custom(Main, 7, type10Arrival),
    theme(Before, 17, bossTheme(10)),
    before(8, Clear),
    plate(Before, 9, 13),
    before(10, Clear),
    span(8, 19, Row, 0),
    talkBack(20, 1, "GameData/img/enemy/boss/char/tigrane03-2.png"),
    at(20, Close),
    at(999, Title, bossTheme(10).title),
};
constexpr TalkAction kT10Other[] = {
    at(0, Open, 21),
    span(1, 8, Row, 21),
    at(9, Close),
    at(999, Done),
};

// Plate row 4 is also the one in kT4Boss: plate rows are numbered across the stage types, not per
// talk file.
constexpr TalkAction kT11Mid[] = {
    at(0, Open, 1),   at(0, Entry, -200, 270), span(1, 2, Row, 1), at(3, MoveTo, 224, 240, 60),
    before(5, Clear), plate(Before, 6, 4),     before(7, Clear),   span(4, 8, Row, 0),
    at(9, Close),     at(999, Done),
};
// Two steps pass without a row, the wait at 3 and the move at 12, and each lowers the offset: step
// 2 shows row 12, step 4 row 13, step 11 row 20 and step 13 row 21. Boss and partner both start at
// (224, -150), above the field; the boss comes down only at step 12.
constexpr TalkAction kT11Boss[] = {
    at(0, Open, 10),
    at(0, BossAt, 224, -150),
    withText(at(0, AddZako, 224, -150, 0), "LUNESSADOT", "LUNESSA"),
    at(0, Shield),
    span(1, 2, Row, 10),
    after(3, ShowDialogue, 0),
    at(3, Wait, 90),
    plate(Before, 4, 6),
    before(5, Clear),
    span(4, 11, Row, 9),
    after(12, ShowDialogue, 0),
    at(12, MoveAtAngle, 4.0, 90.0, 90, kShowOnEnd),
    theme(Before, 24, bossTheme(11)),
    before(18, Clear),
    plate(Before, 19, 14),
    before(20, Clear),
    span(13, 24, Row, 8),
    at(25, Close),
    at(999, Title, bossTheme(11).title),
};
constexpr TalkAction kT11Other[] = {
    at(0, Open, 34),
    span(1, 11, Row, 34),
    at(12, Close),
    at(999, Done),
};

constexpr TalkAction kT12Boss[] = {
    at(0, Open, 1),
    at(0, Entry, -118, -134),
    span(1, 5, Row, 1),
    at(6, MoveTo, 224, 136, 90),
    theme(Before, 19, bossTheme(12)),
    before(8, Clear),
    plate(Before, 9, 15),
    before(10, Clear),
    span(7, 24, Row, 0),
    at(25, Close),
    at(999, Title, bossTheme(12).title),
};
constexpr TalkAction kT12Other[] = {
    at(0, Open, 26),
    span(1, 7, Row, 26),
    at(8, Close),
    at(999, Done),
};

// The plate waits until step 6, well after the move of step 1, and the theme belongs to the
// closing step 19.
constexpr TalkAction kT13Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 320, -184),
    at(1, MoveTo, 224, 166, 30),
    before(5, Clear),
    plate(Before, 6, 16),
    before(7, Clear),
    span(2, 18, Row, 0),
    theme(After, 19, bossTheme(13)),
    at(19, Close),
    at(999, Title, bossTheme(13).title),
};
constexpr TalkAction kT13Other[] = {
    at(0, Open, 20),
    span(1, 10, Row, 20),
    at(11, Close),
    at(999, Done),
};

// The dialogue is hidden for the move of step 2, and kShowOnEnd on that move brings it back for
// row 3.
constexpr TalkAction kT14Mid[] = {
    at(0, Open, 1),
    at(0, Entry, 616, 240),
    at(1, Row, 1),
    after(2, ShowDialogue, 0),
    at(2, MoveTo, 224, 136, 90, kShowOnEnd),
    before(4, Clear),
    plate(Before, 5, 17),
    before(6, Clear),
    span(3, 9, Row, 0),
    at(10, Close),
    at(999, Done),
};
// The theme starts at step 8, in the middle of the rows, not near the end as in the other boss
// talks.
constexpr TalkAction kT14Boss[] = {
    at(0, Open, 11),
    at(0, Entry, 128, -184),
    at(1, Row, 11),
    after(2, ShowDialogue, 0),
    at(2, MoveTo, 224, 136, 90, kShowOnEnd),
    before(4, Clear),
    plate(Before, 5, 18),
    before(6, Clear),
    span(3, 12, Row, 10),
    theme(After, 8, bossTheme(14), kDual),
    at(13, Close),
    at(999, Title, bossTheme(14).title),
};
// The mid-fight talk while four phases are left: the boss's partner flies in; the boss stays hittable.
constexpr TalkAction kT14MidFight[] = {
    at(0, Open, 24),
    withText(at(0, AddZako, 616, 0, 1), "ARAKELDOT", "ARAKELTALK"),
    at(0, ClearShots),
    at(1, Row, 24),
    after(2, ShowDialogue, 0),
    at(2, Wait, 60),
    span(3, 13, Row, 23),
    custom(After, 14, type14CrossFade),
    at(14, Close),
    at(999, Done),
};
constexpr TalkAction kT14Other[] = {
    at(0, Open, 38),
    span(1, 14, Row, 38),
    at(15, Close),
    at(999, Done),
};

// There is no Entry action, so the boss moves from where it already is. The dialogue is hidden
// from step 0, and the move's kShowOnEnd shows it again.
constexpr TalkAction kT15Mid[] = {
    at(0, Open, 1),     at(0, Shield), at(0, ShowDialogue, 0), at(1, MoveTo, 224, 136, 60, kShowOnEnd),
    span(2, 3, Row, 0), at(4, Close),  at(999, Done),
};
// A player who confirms the last row early lets the music stop at step 28 and the theme start at step 29.
constexpr TalkAction kT15Boss[] = {
    at(0, Open, 5),
    at(0, Entry, 9999, 9999),
    span(1, 2, Row, 5),
    at(3, Warp),
    before(5, Clear),
    plate(Before, 6, 20),
    before(7, Clear),
    span(4, 28, Row, 4),
    after(28, StopMusic),
    theme(After, 29, bossTheme(15)),
    talkBack(29, 1, "GameData/img/enemy/boss/char/solvine05-2.png"),
    at(29, Close),
    at(999, Title, bossTheme(15).title),
};
// EndingOpen and EndingFade stand where the other talks have Open and Done or Title. Steps 1 to 13
// show rows 2 to 14.
constexpr TalkAction kT15Ending[] = {
    at(0, EndingOpen),
    span(1, 13, Row, 1),
    at(14, Close),
    at(999, EndingFade),
};

// Entry at (9999, 9999) keeps the boss far off the field while rows 2 to 19 are spoken; she
// appears with the Warp of step 19. The old music stops at step 18, ahead of type16Theme at step
// 20.
constexpr TalkAction kT16Boss[] = {
    at(0, Open, 1),
    at(0, Entry, 9999, 9999),
    span(1, 18, Row, 1),
    after(10, Clear),
    plate(After, 11, 14),
    after(12, Clear),
    after(18, StopMusic),
    at(19, Warp),
    custom(Before, 20, type16Theme),
    before(21, Clear),
    span(20, 26, Row, 0),
    at(27, Close),
    at(999, Title, bossTheme(16).title),
};
constexpr TalkAction kT16Ending[] = {
    at(0, EndingOpen),
    span(1, 10, Row, 1),
    at(11, Close),
    at(999, EndingFade),
};

// The file follows from the type: odd types 2k - 1 read Talk1-k and even types 2k read Talk2-k, so
// type 7 has Talk1-4 and type 8 has Talk2-4.
constexpr const char* kT1 = "GAMEDATA\\texts\\Talks\\Talk1-1.csv";
constexpr const char* kT2 = "GAMEDATA\\texts\\Talks\\Talk2-1.csv";
constexpr const char* kT3 = "GAMEDATA\\texts\\Talks\\Talk1-2.csv";
constexpr const char* kT4 = "GAMEDATA\\texts\\Talks\\Talk2-2.csv";
constexpr const char* kT5 = "GAMEDATA\\texts\\Talks\\Talk1-3.csv";
constexpr const char* kT6 = "GAMEDATA\\texts\\Talks\\Talk2-3.csv";
constexpr const char* kT7 = "GAMEDATA\\texts\\Talks\\Talk1-4.csv";
constexpr const char* kT8 = "GAMEDATA\\texts\\Talks\\Talk2-4.csv";
constexpr const char* kT9 = "GAMEDATA\\texts\\Talks\\Talk1-5.csv";
constexpr const char* kT10 = "GAMEDATA\\texts\\Talks\\Talk2-5.csv";
constexpr const char* kT11 = "GAMEDATA\\texts\\Talks\\Talk1-6.csv";
constexpr const char* kT12 = "GAMEDATA\\texts\\Talks\\Talk2-6.csv";
constexpr const char* kT13 = "GAMEDATA\\texts\\Talks\\Talk1-7.csv";
constexpr const char* kT14 = "GAMEDATA\\texts\\Talks\\Talk2-7.csv";
constexpr const char* kT15 = "GAMEDATA\\texts\\Talks\\Talk1-8.csv";
constexpr const char* kT16 = "GAMEDATA\\texts\\Talks\\Talk2-8.csv";
// The endings have files of their own, so their rows start from 1 again.
constexpr const char* kEd1 = "GAMEDATA\\texts\\Talks\\Talk1-ED.csv";
constexpr const char* kEd2 = "GAMEDATA\\texts\\Talks\\Talk2-ED.csv";

// An entry for either lap. It leaves out the last field, which the two endings set to true, so
// those are written out as whole TalkEntry values.
constexpr TalkEntry entry(int frame, const char* file, std::span<const TalkAction> actions,
                          int phases = kAnyPhases) {
    return TalkEntry{frame, phases, TalkLap::Any, file, actions};
}

// The kAnyFrame entry fits frame 2000 as well, so it belongs after the entry with a fixed frame; a
// search from the top would otherwise stop at it.
constexpr TalkEntry kType1[] = {entry(2000, kT1, kT1Boss), entry(kAnyFrame, kT1, kT1Other)};
constexpr TalkEntry kType2[] = {entry(1961, kT2, kT2Boss), entry(kAnyFrame, kT2, kT2Other)};
constexpr TalkEntry kType3[] = {entry(2061, kT3, kT3Boss), entry(kAnyFrame, kT3, kT3Other)};
constexpr TalkEntry kType4[] = {entry(2231, kT4, kT4Boss), entry(kAnyFrame, kT4, kT4Other)};
constexpr TalkEntry kType5[] = {entry(6801, kT5, kT5Boss), entry(kAnyFrame, kT5, kT5Other)};
// The mid-boss's two talks are told apart by a single frame, 1702 and 1703, so these numbers must
// stay different.
constexpr TalkEntry kType6[] = {entry(1702, kT6, kT6MidArrives), entry(1703, kT6, kT6MidLeaves),
                                entry(3001, kT6, kT6Boss), entry(kAnyFrame, kT6, kT6Other)};
constexpr TalkEntry kType7[] = {entry(602, kT7, kT7Mid), entry(3001, kT7, kT7Boss),
                                entry(kAnyFrame, kT7, kT7Other)};
constexpr TalkEntry kType8[] = {entry(602, kT8, kT8Mid), entry(3001, kT8, kT8Boss),
                                entry(kAnyFrame, kT8, kT8Other)};
// The revival needs both frame 3001 and seven phases left. With no kAnyFrame entry, a talk at
// another frame finds nothing here.
constexpr TalkEntry kType9[] = {entry(3001, kT9, kT9Revival, 7), entry(3160, kT9, kT9MidFight)};
constexpr TalkEntry kType10[] = {entry(3001, kT10, kT10Boss), entry(kAnyFrame, kT10, kT10Other)};
constexpr TalkEntry kType11[] = {entry(921, kT11, kT11Mid), entry(3001, kT11, kT11Boss),
                                 entry(kAnyFrame, kT11, kT11Other)};
constexpr TalkEntry kType12[] = {entry(3601, kT12, kT12Boss), entry(kAnyFrame, kT12, kT12Other)};
constexpr TalkEntry kType13[] = {entry(3001, kT13, kT13Boss), entry(kAnyFrame, kT13, kT13Other)};
// The entry for four phases left must stay ahead of the last one, which fits any frame and any
// number of phases.
constexpr TalkEntry kType14[] = {entry(121, kT14, kT14Mid), entry(11001, kT14, kT14Boss),
                                 entry(kAnyFrame, kT14, kT14MidFight, 4), entry(kAnyFrame, kT14, kT14Other)};
// The ending's frame, 3402, lies two past the endingCutFrame of 3400 that makeTable gives types 15
// and 16.
constexpr TalkEntry kType15[] = {entry(1501, kT15, kT15Mid), entry(3001, kT15, kT15Boss),
                                 TalkEntry{3402, kAnyPhases, TalkLap::Any, kEd1, kT15Ending, true}};
constexpr TalkEntry kType16[] = {entry(3001, kT16, kT16Boss),
                                 TalkEntry{3402, kAnyPhases, TalkLap::Any, kEd2, kT16Ending, true}};

// Indexed by stage type - 1, so the order of the rows is the stage number.
constexpr std::span<const TalkEntry> kStory[16] = {kType1,  kType2,  kType3,  kType4,  kType5,  kType6,
                                                   kType7,  kType8,  kType9,  kType10, kType11, kType12,
                                                   kType13, kType14, kType15, kType16};

}  // namespace

// The span points into constant arrays that live as long as the program, so makeTable can keep it
// in the traits.
std::span<const TalkEntry> storyTalks(int stageType) {
    // The bounds are checked before indexing: types 17 to 22 and numbers below 1 get an empty
    // span, while type 16 reads index 15, the last row.
    if (stageType < 1 || stageType > 16) return {};
    return kStory[stageType - 1];
}
