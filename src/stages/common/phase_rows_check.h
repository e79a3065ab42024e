/*
 * Compares two phase tables row by row while compiling and boils the result down to one integer.
 * firstDifference walks both tables in step, rowDifference compares one pair of rows, and
 * introDifference handles the intro part before the other fields. Forms and ends are compared
 * after formOf and endOf have resolved them, so a row that leaves a default and a row that spells
 * it out agree. The first mismatch stops the search, so one reported field can hide later ones.
 * agree turns the integer into a compile error.
 */
#pragma once
// Transitional: holds a table built with stage::row to the table it replaces, field by field, at compile
// time. The old table keeps its default intro forms and ends; they are resolved as the runner resolves them.
//
//   static_assert(stage::check::agree<stage::check::firstDifference(kPhases, kOldPhases,
//   /*challenge=*/true)>());
//
// The value is row * 100 + the number of the first field that differs (see the list below), -1 when the
// tables agree; a table of another length gives -2.
#include <span>
#include <string_view>

#include "stages/common/challenge.h"
#include "stages/common/phase_runner.h"

namespace stage::check {

// Compares contents, because equal literals in two tables need not share an address. The null test
// comes first since a string_view cannot be built from null; null equals only null, so null and ""
// differ.
constexpr bool sameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::string_view(a) == std::string_view(b);
}

// The retreat flag outranks whatever form the script carries. Default then depends on the row: a
// card becomes Tested, a non-spell Counted.
constexpr IntroForm formOf(const PhaseDef& p) {
    if (p.retreat) return IntroForm::Retreat;
    const IntroForm f = p.script.intro.form;
    if (f == IntroForm::Default) return p.spell ? IntroForm::Tested : IntroForm::Counted;
    return f;
}

constexpr bool fights(const PhaseDef& p) {
    const IntroForm f = formOf(p);
    return f != IntroForm::Retreat && f != IntroForm::Talk;
}

// The cases run from strongest to weakest: no end for a phase that does not fight, then the named
// end, then the defaults. A card with phasesLeft 1 and no end of its own gives endLastCard in the
// story but endChallengeCard when challenge is true.
constexpr PhaseStep endOf(const PhaseDef& p, bool challenge) {
    if (!fights(p)) return nullptr;
    if (p.script.end) return p.script.end;
    if (challenge) return p.spell ? &endChallengeCard : &endChallengeNonSpell;
    if (!p.spell) return &endNonSpell;
    if (p.phasesLeft == 99) return &endOverdrive;
    if (p.phasesLeft == 1) return &endLastCard;
    return &endCard;
}

constexpr bool sameMove(const Move& a, const Move& b) {
    return a.frames == b.frames && a.x == b.x && a.y == b.y && a.practiceOnly == b.practiceOnly &&
           a.pulse == b.pulse;
}

// The first intro field that differs (what the form reads only), 0 when none.
constexpr int introDifference(const PhaseDef& a, const PhaseDef& b) {
    const Intro& x = a.script.intro;
    const Intro& y = b.script.intro;
    // Once the forms are known to be equal, f speaks for both rows in the tests below.
    const IntroForm f = formOf(a);
    if (f != formOf(b)) return 1;
    if (x.frames != y.frames) return 2;
    // A talk stops here, so a difference in its move or wait fields is not reported.
    if (f == IntroForm::Talk) return 0;
    if (!sameMove(x.move, y.move)) return 3;
    if (f == IntroForm::Retreat) return x.stillFrames == y.stillFrames ? 0 : 4;
    if (x.waitsForTalk != y.waitsForTalk || x.talkHoldSeconds != y.talkHoldSeconds) return 5;
    if (x.staysInvulnerable != y.staysInvulnerable) return 6;
    if (x.practiceMoveFrames != y.practiceMoveFrames) return 7;
    if (f == IntroForm::Counted || f == IntroForm::Tested) {
        // Coordinates count only where the place is on; two rows with it off agree whatever x and
        // y hold.
        if (x.place.on != y.place.on || (x.place.on && (x.place.x != y.place.x || x.place.y != y.place.y)))
            return 8;
        if (x.holdsTimer != y.holdsTimer) return 9;
        if (f == IntroForm::Counted && x.touchable != y.touchable) return 10;
    }
    if (f != IntroForm::NamedLater && x.beat != y.beat) return 11;
    if (f == IntroForm::Waiting) {
        const Wait& v = x.wait;
        const Wait& w = y.wait;
        if (v.frames != w.frames || v.hp != w.hp || v.practiceFrames != w.practiceFrames ||
            v.stepsNextFrame != w.stepsNextFrame || v.movesAfter != w.movesAfter || v.seconds != w.seconds ||
            v.provisionalSeconds != w.provisionalSeconds || v.provisionalNoRadii != w.provisionalNoRadii)
            return 12;
    }
    if (f == IntroForm::NamedLater &&
        (x.naming.after != y.naming.after || x.naming.practiceAfter != y.naming.practiceAfter))
        return 13;
    return 0;
}

constexpr bool sameDrops(const Drops& a, const Drops& b) {
    if (a.scatter.count != b.scatter.count || a.scatter.range != b.scatter.range ||
        a.scatter.x != b.scatter.x || a.scatter.y != b.scatter.y || a.itemCount != b.itemCount ||
        a.afterExplosion != b.afterExplosion)
        return false;
    // itemCount is already equal, so one bound serves both rows. The limit of 2 is the one
    // dropExtras uses, and entries past itemCount are not compared.
    for (int i = 0; i < a.itemCount && i < 2; ++i)
        if (a.items[i].kind != b.items[i].kind || a.items[i].x != b.items[i].x ||
            a.items[i].y != b.items[i].y)
            return false;
    return true;
}

// The first field of two rows that differs, 0 when none: 1..13 the intro, then the fields below.
constexpr int rowDifference(const PhaseDef& a, const PhaseDef& b, bool challenge) {
    // Intro numbers pass through unchanged; the other fields start at 20, so the two ranges cannot
    // collide.
    if (const int i = introDifference(a, b)) return i;
    if (a.lap2 != b.lap2) return 20;
    if (!sameText(a.kind, b.kind)) return 21;
    if (a.phasesLeft != b.phasesLeft) return 22;
    if (a.spell != b.spell) return 23;
    if (a.hp != b.hp) return 24;
    if (a.seconds != b.seconds) return 25;
    if (a.bonus != b.bonus) return 26;
    const BarLayout& u = a.bar;
    const BarLayout& v = b.bar;
    if (u.rule != v.rule || u.mode != v.mode || u.life.x1 != v.life.x1 || u.life.x2 != v.life.x2 ||
        u.life.y != v.life.y || u.life.length1 != v.life.length1 || u.life.length2 != v.life.length2 ||
        u.life.colour != v.life.colour)
        return 27;
    if (!sameText(a.cardName, b.cardName)) return 28;
    if (a.record != b.record) return 29;
    if (!sameText(a.cutIn.key, b.cutIn.key) || !sameText(a.cutIn.file, b.cutIn.file) ||
        !sameText(a.cutIn.partnerKey, b.cutIn.partnerKey) ||
        !sameText(a.cutIn.partnerFile, b.cutIn.partnerFile))
        return 30;
    if (a.radii.body != b.radii.body || a.radii.shot != b.radii.shot) return 31;
    if (a.set != b.set) return 32;
    const PhaseScript& s = a.script;
    const PhaseScript& t = b.script;
    // Steps are compared as function pointers: two functions with the same body still count as
    // different.
    if (s.declared != t.declared) return 33;
    if (s.start != t.start) return 34;
    // Without a sound playCue returns before reading the other cue fields, so they are compared
    // only when there is one.
    if (!sameText(s.cue.sound, t.cue.sound) ||
        (s.cue.sound != nullptr && (s.cue.longCharge != t.cue.longCharge || s.cue.pose != t.cue.pose ||
                                    s.cue.restartsAnimation != t.cue.restartsAnimation)))
        return 35;
    if (s.attack != t.attack) return 36;
    if (fights(a) && s.endTest != t.endTest) return 37;
    if (s.damageGateFrom != t.damageGateFrom) return 38;
    if (endOf(a, challenge) != endOf(b, challenge)) return 39;
    if (!sameDrops(s.drops, t.drops)) return 40;
    if (s.midBossItems != t.midBossItems) return 41;
    return 0;
}

// A row 3 whose first difference is hp gives 3 * 100 + 24 = 324; row 0 gives the bare field
// number. Two empty tables agree.
constexpr int firstDifference(std::span<const PhaseDef> now, std::span<const PhaseDef> before,
                              bool challenge) {
    // Must come before the loop, which indexes before with the length of now.
    if (now.size() != before.size()) return -2;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (const int f = rowDifference(now[i], before[i], challenge)) return static_cast<int>(i) * 100 + f;
    return -1;
}

// Fails to compile where the tables differ, naming the value of firstDifference in the error.
template <int Where>
constexpr bool agree() {
    // The condition depends on the template argument, so it is checked only when agree is
    // instantiated, with the number visible as that argument.
    static_assert(Where == -1, "the rows differ: see the value (row * 100 + field)");
    return true;
}

}  // namespace stage::check
