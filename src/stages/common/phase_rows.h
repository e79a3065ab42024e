#pragma once
// Phase rows. Every stage type writes its phase table as rows of named fields, built by stage::row: a row
// names its lap, kind and phase, its declaration (hit points, seconds, bonus, bar, card name and record,
// cut-in, radii), its intro in one of the intro forms below, its steps and how it ends. A type gives the
// fields its rows share once, as a row of its own (a preset), and each row then names only what differs:
//
//   constexpr stage::Row kCard{.seconds = 70, .bonus = stage::kChallengeBonus, .bar = stage::kCardBarAlways,
//                              .cutIn = kPortrait, .cue = stage::cardCue(4), .end =
//                              &stage::endChallengeCard};
//   constexpr PhaseDef kPhases[] = {
//       stage::row(kCard, {.phase = 7, .set = 1, .hp = 800, .name = kHailFall, .record = 195,
//                          .intro = kEntry, .attack = &hail}),
//       ...
//   };
//
// A row with a card name is a card; a fighting row (any form but Retreat and TalkAndLeave) names its end. A
// row that breaks these rules does not compile.
#include <cstdint>
#include <type_traits>

#include "stages/common/phase_runner.h"

namespace stage {

// ---------------------------------------------------------------------------------------------------------
// The card entry many types write: 181 intro frames to (x, y), x the field's middle unless given, tested (the
// attack sees frame 1 first); cardEntryStaysInvulnerable keeps the boss invulnerable past the intro, until
// its program lets it be hit (staysInvulnerable).
constexpr Tested cardEntry(double x, double y) {
    return {.frames = 180, .move = {x, y, 180}};
}
constexpr Tested cardEntry(double y) {
    return cardEntry(224, y);
}
constexpr Tested cardEntryStaysInvulnerable(double x, double y) {
    return {.frames = 180, .move = {x, y, 180}, .staysInvulnerable = true};
}
constexpr Tested cardEntryStaysInvulnerable(double y) {
    return cardEntryStaysInvulnerable(224, y);
}

// ---------------------------------------------------------------------------------------------------------
// The intro a row names: one of the forms (Counted, Tested, Waiting, NamedLater, Retreat, TalkAndLeave in
// phase_runner.h), or none to take its preset's.
class RowIntro {
  public:
    constexpr RowIntro() = default;
    template <class Form>
    requires std::is_constructible_v<Intro, const Form&>
    constexpr RowIntro(const Form& form) : intro_(form), given_(true) {}

    constexpr bool given() const { return given_; }
    constexpr const Intro& intro() const { return intro_; }

  private:
    Intro intro_{};
    bool given_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// A row's fields.

// A field a row names, or leaves to its preset (and then to the runner's default).
template <class T>
struct Given {
    T value{};
    bool given = false;

    constexpr Given() = default;
    constexpr Given(T v) : value(v), given(true) {}
    // A value of several parts, written as a brace list (a move, radii).
    template <class... Parts>
    requires(sizeof...(Parts) > 1) constexpr Given(Parts... parts) : value{parts...}, given(true) {}

    constexpr T or_(const Given& preset, T fallback) const {
        return given ? value : preset.given ? preset.value : fallback;
    }
};

struct Row {
    Given<bool> lap2{};
    Given<const char*> kind{};  // "BOSS" unless named: "MIDDLE"
    Given<int> phase{};         // the phases left that select the row
    Given<int> set{};           // the boss-challenge set (0: none)
    Given<int> hp{};
    Given<int> seconds{};
    Given<std::int64_t> bonus{};  // kBonusUnchanged, kChallengeBonus or a sum (0 unless named)
    Given<BarLayout> bar{};
    Given<const char*> name{};  // a card's name: the row is a card
    Given<int> record{};        // a card's record k (attempts 2k, captures 2k + 1)
    Given<CutIn> cutIn{};
    Given<Radii> radii{};
    RowIntro intro{};
    Given<PhaseStep> declared{};
    Given<PhaseStep> start{};
    Given<AttackCue> cue{};
    Given<PhaseStep> attack{};
    Given<int> gate{};  // the damage gate from this attack frame on (0: never)
    Given<EndTest> endTest{};
    Given<PhaseStep> end{};
    Given<Drops> drops{};
    Given<bool> midBossItems{};
};

// A preset made of another: each field the top's where it names one, else the base's (the cards of one
// program in both laps over a type's card preset).
constexpr Row over(const Row& base, const Row& top) {
    const auto pick = [](const auto& t, const auto& b) { return t.given ? t : b; };
    return {.lap2 = pick(top.lap2, base.lap2),
            .kind = pick(top.kind, base.kind),
            .phase = pick(top.phase, base.phase),
            .set = pick(top.set, base.set),
            .hp = pick(top.hp, base.hp),
            .seconds = pick(top.seconds, base.seconds),
            .bonus = pick(top.bonus, base.bonus),
            .bar = pick(top.bar, base.bar),
            .name = pick(top.name, base.name),
            .record = pick(top.record, base.record),
            .cutIn = pick(top.cutIn, base.cutIn),
            .radii = pick(top.radii, base.radii),
            .intro = top.intro.given() ? top.intro : base.intro,
            .declared = pick(top.declared, base.declared),
            .start = pick(top.start, base.start),
            .cue = pick(top.cue, base.cue),
            .attack = pick(top.attack, base.attack),
            .gate = pick(top.gate, base.gate),
            .endTest = pick(top.endTest, base.endTest),
            .end = pick(top.end, base.end),
            .drops = pick(top.drops, base.drops),
            .midBossItems = pick(top.midBossItems, base.midBossItems)};
}

namespace rows {
// A rule a row breaks: not a constant expression, so the table does not compile.
inline void broken(const char* /*why*/) {}
constexpr void require(bool ok, const char* why) {
    if (!ok) broken(why);
}
}  // namespace rows

// The runner's row of a row over a preset: each field the row's, else the preset's, else the default.
constexpr PhaseDef row(const Row& preset, const Row& r) {
    PhaseDef p;
    p.lap2 = r.lap2.or_(preset.lap2, false);
    p.kind = r.kind.or_(preset.kind, "BOSS");
    p.phasesLeft = r.phase.or_(preset.phase, 0);
    p.set = r.set.or_(preset.set, 0);
    p.hp = r.hp.or_(preset.hp, 0);
    p.seconds = r.seconds.or_(preset.seconds, 0);
    p.bonus = r.bonus.or_(preset.bonus, 0);
    p.bar = r.bar.or_(preset.bar, BarLayout{});
    p.cardName = r.name.or_(preset.name, nullptr);
    p.record = r.record.or_(preset.record, -1);
    p.cutIn = r.cutIn.or_(preset.cutIn, CutIn{});
    p.radii = r.radii.or_(preset.radii, Radii{});
    p.spell = p.cardName != nullptr;

    const RowIntro& in = r.intro.given() ? r.intro : preset.intro;
    rows::require(in.given(), "a row names its intro form");
    p.script.intro = in.intro();
    const bool fights = p.script.intro.fights();

    p.script.declared = r.declared.or_(preset.declared, nullptr);
    p.script.start = r.start.or_(preset.start, nullptr);
    p.script.cue = r.cue.or_(preset.cue, kNoCue);
    p.script.attack = r.attack.or_(preset.attack, nullptr);
    p.script.damageGateFrom = r.gate.or_(preset.gate, 0);
    p.script.endTest = r.endTest.or_(preset.endTest, EndTest::HpOrTimeOut);
    p.script.end = r.end.or_(preset.end, nullptr);
    p.script.drops = r.drops.or_(preset.drops, Drops{});
    p.script.midBossItems = r.midBossItems.or_(preset.midBossItems, false);

    rows::require(p.phasesLeft > 0, "a row names its phase");
    rows::require(p.spell == (p.record >= 0), "a card, and only a card, names its record");
    // Asked of the fields named, not of the addresses: a sanitized build cannot compare a function's address
    // with null in a constant expression.
    rows::require(fights == (r.end.given || preset.end.given), "a fighting row, and only one, names its end");
    rows::require(fights || !(r.attack.given || preset.attack.given), "a retreat or a talk never attacks");
    return p;
}
// A row without a preset.
constexpr PhaseDef row(const Row& r) {
    return row(Row{}, r);
}

}  // namespace stage
