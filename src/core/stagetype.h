#pragma once
// The descriptor of a stage type: everything the core, the effects and the front end ask of the stage being
// played, so that none of them tests a stage-type number.
//
//  - traits: what kind of stage it is (story or boss challenge), its music, its talks, its backgrounds, the
//    ending cut; data for all 22 types, from the stage layer's table (src/stages);
//  - practice: the spell-practice slots of the type (the same table);
//  - package: what the stage type's package registers at start-up (its registration function in
//    src/stages/stageNN/): the role functions, the bullet, laser and enemy kinds, the scripted objects
//    (effect keys), the phase table. Every type registers one; a descriptor without it (tests that clear
//    the packages) plays with the player, the HUD and the pause menu, and nothing attacks.
//
// Kinds: a pooled bullet, laser or small enemy keeps its kind string (the behaviours compare it and the play
// hash reads it), and is given its behaviour once, when it is added: the entry of the current stage type's
// kind table with that exact string, or, for a type whose package gives no kind table, the package's role
// function for every record of that pool. A kind the table does not list stays inert.
#include <cstdint>
#include <span>
#include <string_view>

class Bullet;
class Zako;
class Laser;
class BossManager;
struct EffectBehaviour;
struct TalkEntry;
struct StageBackdrop;
struct SpellBackdrop;
struct SpellBackdropPair;
namespace stage {
struct PhaseDef;
}

// The role functions of a stage type: up to seven, each with the same signature for every type; an empty
// entry means the type has no function for that role. The core calls them only through the descriptor and
// never includes a stage header. The three per-record roles run every record of their pool when the type
// gives no kind table.
struct StageRoles {
    void (*stageScript)() = nullptr;             // once per gameplay update (not in spell practice)
    void (*bulletUpdate)(Bullet&) = nullptr;     // per bullet, before the common tests; must move "NORMAL"
    void (*enemyUpdate)(Zako&) = nullptr;        // per small enemy, before the contact test
    void (*bossBattle)(BossManager&) = nullptr;  // per frame while the boss is present
    void (*laserUpdate)(Laser&) = nullptr;       // per laser, before the common test
    void (*stageBackground)() = nullptr;         // first in every drawn gameplay frame
    void (*spellBackground)() = nullptr;         // while the boss is present and its phase is a spell card
};

inline constexpr int kStageTypeCount = 22;

// A kind and the behaviour that moves its records, once per pass.
template <class Record>
struct KindRow {
    std::string_view kind;  // exact, case-sensitive
    void (*run)(Record&);
};
using BulletKind = KindRow<Bullet>;
using LaserKind = KindRow<Laser>;
using EnemyKind = KindRow<Zako>;

// The entry of a kind table with exactly this kind, or null.
template <class Record>
constexpr void (*findKind(std::span<const KindRow<Record>> table, std::string_view kind))(Record&) {
    for (const KindRow<Record>& row : table)
        if (row.kind == kind) return row.run;
    return nullptr;
}

// Story stage (areas 1 to 8) or boss challenge; None for an unknown type.
enum class StageMode : std::uint8_t { None, Story, Challenge };

// How the pause menu's resume restarts the music.
enum class ThemeResume : std::uint8_t {
    BossTheme,  // channel 1 from the boss theme's loop point
    FloodPair,  // the flood's two layers on channels 1 and 2 (a card leaves them as the card set them)
    PhasePair,  // both layers on channels 1 and 2; in the story one is silenced by the boss's phase
    ByForm,     // the extra boss: her small form's theme on channel 0, the large form's on channel 1
};

// One piece of music as a play opens it.
struct MusicTheme {
    const char* path = nullptr;  // null: none
    int loopMs = 0;              // where it loops back to
    int title = 0;               // its music title plate ("BGMNAME", 1 to 31)
    int musicRoomTrack = -1;     // its entry in SAVEDATA\Music.svd, which playing it unlocks
};

// The music of a stage type, one row that every reader takes it from (the stage layer's theme table,
// stages/common/themes.h): the stage script opens and starts it, the talks start the boss theme, the pause
// menu's resume restarts it and spell practice plays it.
struct MusicTraits {
    // Channel 0 from the stage start; the extra boss's is her small form's, which her talk starts on
    // channel 1.
    MusicTheme stageTheme{};
    // Channel 1, started by the boss's talk; a boss challenge's is its one theme again, which spell practice
    // plays on channel 1.
    MusicTheme bossTheme{};
    // The boss theme's second layer, in step with it on channel 2 (its loop point and title); null: none.
    const char* bossThemeLayer = nullptr;
    ThemeResume boss = ThemeResume::BossTheme;
    int stageThemeFrom = 0;  // no stage theme to resume before this stage frame
    // Spell practice plays the stage theme on slots 1 to practiceStageSlots and the boss theme on the later
    // ones; from slot practiceLayerFrom on (0: none) the boss theme's second layer in its place.
    int practiceStageSlots = 0;
    int practiceLayerFrom = 0;
};

// The pictures an ending shows behind its talk: the first, then the second from a talk step on.
struct EndingPictures {
    const char* first = nullptr;
    const char* second = nullptr;
    int secondFromStep = 0;
};

struct StageTraits {
    StageMode mode = StageMode::None;
    // After this stage frame the ending has cut to black: no pause, no play update but the script; 0: never.
    int endingCutFrame = 0;
    // The effects run their second chain of keyed behaviours (the boss-challenge objects).
    bool challengeEffects = false;
    // The last phase's timer stands still while the player bombs, is hit, is invincible or dies.
    bool lastPhaseTimerHolds = false;
    MusicTraits music{};
    // The talks of the stage, first match wins (core/talkscripts.h).
    std::span<const TalkEntry> talks{};
    EndingPictures ending{};
    // The stage background the core draws; null: the package's stageBackground role draws it.
    const StageBackdrop* backdrop = nullptr;
    // The card background the core draws; null: the package's spellBackground role draws it.
    const SpellBackdrop* spellBackdrop = nullptr;
    // A paired card background (a set for the mid-boss, one for the boss) the core draws when spellBackdrop
    // is null.
    const SpellBackdropPair* spellBackdropPair = nullptr;
    // The core's card background only behind the boss (kind "BOSS"), none behind the mid-phases.
    bool spellBackdropBossOnly = false;
    // Spell practice flies the first slot without slow movement and the others always slow, as the stage
    // does.
    bool practiceSlowRule = false;
    // The sets a boss challenge is fought in (the teams the player assigns), and how many of them each team
    // must take; 0 for a story stage.
    int challengeSets = 0;
    int teamAQuota = 0, teamBQuota = 0;

    bool isStory() const { return mode == StageMode::Story; }
    bool isChallenge() const { return mode == StageMode::Challenge; }
};

// The boss of one spell-practice slot.
struct PracticeBoss {
    int stageType;
    int slot;  // 1-based, as the menu shows "SPELLCARD n"
    const char* kind;
    const char* displayName;
    const char* imageKey;
    int lap1Counter;  // phase counter the boss starts with; -1 when the slot has no such card
    int lap2Counter;
    int overdriveCounter;       // 99, or 100 for the extra boss's second overdrive card; -1 on other slots
    double spawnY;              // boss y right after its creation (-100 is where spawn puts it anyway)
    const char* overdriveName;  // the overdrive card's display name where it differs, else null
};

// State a package keeps outside the pooled records (values its patterns carry from frame to frame): reset at
// every play start, and mixed into the stage part of the play hash while the type is played. The hash is 0
// for the state a play starts with, and a 0 mixes nothing in.
struct PackageState {
    void (*reset)() = nullptr;
    std::uint64_t (*hash)() = nullptr;
};

// What a stage type's package registers.
struct StagePackage {
    StageRoles roles{};
    std::span<const BulletKind> bullets{};
    std::span<const LaserKind> lasers{};
    std::span<const EnemyKind> enemies{};
    std::span<const EffectBehaviour> objects{};  // added to the effects' key table
    std::span<const stage::PhaseDef> phases{};
    PackageState state{};
};

struct StageTypeDesc {
    StageTraits traits{};
    std::span<const PracticeBoss> practice{};
    StagePackage package{};
};

// The descriptor of a stage type; an empty one (no traits, no package) outside 1 to kStageTypeCount.
const StageTypeDesc& stageTypeDesc(int stageType);
// The sets of a boss-challenge stage type and each team's quota, from its traits (all 0 for a story type):
// what the replay check asks through programHooks.challengeSets.
struct ChallengeSetRule;
ChallengeSetRule challengeSetsOfType(int stageType);
// The descriptor of the stage being played (stageManager.stageType).
const StageTypeDesc& currentStageType();
inline const StageTraits& currentTraits() {
    return currentStageType().traits;
}

// A package's registration: fills the package part of its type's descriptor (its scripted objects go to the
// effects' key table with it: stage::registerPackage). A type outside 1 to kStageTypeCount is ignored.
void registerStagePackage(int stageType, const StagePackage& package);

// Every registered package's state back to a play start's (PackageState::reset).
void resetStagePackageStates();
// The current stage type's package state hash, 0 when it keeps none.
std::uint64_t currentPackageStateHash();

// The role table, a view of the descriptors' package parts.
// The row of a stage type, or null for a type outside 1 to 22.
const StageRoles* stageRoles(int stageType);
// The row of the current stage type (stageManager.stageType), or null.
const StageRoles* currentStageRoles();
// Fills (replaces) the roles of a stage type; a type outside 1 to 22 is ignored.
void setStageRoles(int stageType, const StageRoles& roles);
// Every descriptor back to the stage layer's table: no package registered (tests).
void clearStageRoles();

// The behaviour a record of this kind gets when it is added under the current stage type (null: inert).
void (*bulletBehaviour(std::string_view kind))(Bullet&);
void (*laserBehaviour(std::string_view kind))(Laser&);
void (*enemyBehaviour(std::string_view kind))(Zako&);

// The stage layer's table: the descriptor of every type as linked (index = stage type, 0 unused), with the
// traits and practice slots of all 22 and the kinds the core itself provides; no package registered. Defined
// in src/stages (stage_types.cpp); the registry starts from it and clearStageRoles() goes back to it.
std::span<const StageTypeDesc> stageTypeTable();
