#pragma once
// The stage-type role table. Each stage type 1 to 22 has up to seven role functions; the core calls them
// only through this table and never includes a stage header. Each stage file fills its own row at start-up
// (setStageRoles, called from the start-up code); an empty entry means the type has no function for that
// role, and a type outside 1 to 22 selects nothing.

class Bullet;
class Zako;
class Laser;
class BossManager;

struct StageRoles {
    void (*stageScript)() = nullptr;           // once per gameplay update (not in spell practice)
    void (*bulletUpdate)(Bullet&) = nullptr;   // per bullet, before the common tests; must move "NORMAL"
    void (*enemyUpdate)(Zako&) = nullptr;      // per small enemy, before the contact test
    void (*bossBattle)(BossManager&) = nullptr;  // per frame while the boss is present
    void (*laserUpdate)(Laser&) = nullptr;     // per laser, before the common test
    void (*stageBackground)() = nullptr;       // first in every drawn gameplay frame
    void (*spellBackground)() = nullptr;       // while the boss is present and its phase is a spell card
};

inline constexpr int kStageTypeCount = 22;

// The row of a stage type, or null for a type outside 1 to 22.
const StageRoles* stageRoles(int stageType);
// The row of the current stage type (stageManager.stageType), or null.
const StageRoles* currentStageRoles();
// Fills (replaces) the row of a stage type; a type outside 1 to 22 is ignored.
void setStageRoles(int stageType, const StageRoles& roles);
// Empties every row (tests).
void clearStageRoles();
