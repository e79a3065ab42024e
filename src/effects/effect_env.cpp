/*
 * Connects the effect behaviours to the running game. Small forwarding functions, private to this
 * file, pass each request to the manager that owns the data, and one constant table collects their
 * addresses. Behaviours call through the mutable copy of that table, so a test can replace it
 * without the managers, and the bind function puts the game's entries back. The bullet functions
 * do slightly more: they check the index or the lookup before touching the pool. The last function
 * enters the behaviour tables in the registry.
 */
#include "effects/effect_env.h"

#include "core/boss.h"
#include "core/bullet.h"
#include "core/gameplaytalk.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/status.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"

// The game's services, as the behaviours see them.
namespace {
bool isPaused() {
    return pauseManager.isPaused();
}
// Kept apart from isPaused because behaviours differ: playRuns needs both to be false, while
// talkName holds still only when paused and goes on counting when stopped.
bool isStopped() {
    return pauseManager.isStopped();
}
void setPauseBlocked(bool v) {
    pauseManager.setPauseBlocked(v);
}
double playerX() {
    return playerManager.getX();
}
double playerY() {
    return playerManager.getY();
}
// prunia sends 2 on every pass once its frame is above 8, then 0 as it leaves.
void setSummonState(int s) {
    playerManager.setSummonState(s);
}
int bossX() {
    return bossManager.getX();
}
int bossY() {
    return bossManager.getY();
}
bool bossPresent() {
    return bossManager.isPresent();
}
bool bossSpellCard() {
    return bossManager.isSpellCard();
}
const char* spellName() {
    return bossManager.getSpellName();
}
bool bonusFailed() {
    return bossManager.isBonusFailed();
}
std::uint64_t spellBonus() {
    return bossManager.getSpellBonus();
}
int spellCaptures() {
    return bossManager.getSpellCaptures();
}
int spellAttempts() {
    return bossManager.getSpellAttempts();
}
bool connectBonusIncluded() {
    return bossManager.isConnectBonusIncluded();
}
std::uint64_t connectBonus() {
    return bossManager.getConnectBonus();
}
int spellSeconds() {
    return bossManager.getSpellSeconds();
}
int spellFrames() {
    return bossManager.getSpellFrames();
}
int defeatSeconds() {
    return bossManager.getDefeatSeconds();
}
int defeatFrames() {
    return bossManager.getDefeatFrames();
}
void clearSpellResult() {
    bossManager.clearSpellResult();
}
bool talking() {
    return talkManager.isTalking();
}
int talkStep() {
    return talkManager.getTalkStep();
}
int imageHandle(CachedName& name) {
    return pictureManager.getHandle(name);
}
int fontHandle(CachedName& name) {
    return gameManager.getFontHandle(name);
}
void playSe(std::string_view key, double factor) {
    soundManager.playSe(key, factor);
}
int heldFrames(int row) {
    return inputManager.getHeldFrames(row);
}
void drawNumber32(int x, int y, std::uint32_t colour, int font, int pitch, int value, int spacing,
                  bool commas, bool centred, int width) {
    statusManager.drawNumber32(x, y, colour, font, pitch, value, spacing, commas, centred, width);
}
void drawNumber64(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value, int spacing,
                  bool commas, bool centred, int width) {
    statusManager.drawNumber64(x, y, colour, font, pitch, value, spacing, commas, centred, width);
}
// stageClear takes one life off the count: 3 lives give 3 × 10000000 - 10000000 = 20000000.
int lives() {
    return statusManager.getLives();
}
// connectCircle latches the first false it sees and shrinks from then on, even if this turns true
// again.
bool connecting() {
    return statusManager.isConnecting();
}
int bulletCount() {
    return shotManager.bullets.size();
}
bool bulletAt(int i, double* x, double* y, int* colour, bool* uncancellable, bool* dead) {
    // Tested before the reference is formed; on false the outputs keep the caller's values. With 5
    // bullets, 4 is the last valid index.
    if (i < 0 || i >= shotManager.bullets.size()) return false;
    const Bullet& b = shotManager.bullets[i];
    *x = b.getX();
    *y = b.getY();
    *colour = b.getColour();
    *uncancellable = b.isUncancellable();
    *dead = b.isDead();
    return true;
}
// Marks the bullet instead of erasing it here, since prunia calls this while walking the pool by
// index with a count read beforehand.
void killBullet(int i) {
    if (i >= 0 && i < shotManager.bullets.size()) shotManager.bullets[i].setDead();
}
bool bulletById(int id, double* x, double* y) {
    const Bullet* b = shotManager.findBullet(id);
    // auraRing and auraSpark end their record on this false, without drawing.
    if (!b) return false;
    *x = b->getX();
    *y = b->getY();
    return true;
}
}  // namespace

// Designated initialisers must follow the member order of EffectEnv. An entry left out becomes a
// null pointer, and calling it is undefined.
const EffectEnv kGameEnv = {
    .isPaused = &isPaused,
    .isStopped = &isStopped,
    .setPauseBlocked = &setPauseBlocked,
    .randomInt = &randomInt,
    .image = &imageHandle,
    .font = &fontHandle,
    .playSe = &playSe,
    .heldFrames = &heldFrames,
    .playerX = &playerX,
    .playerY = &playerY,
    .setSummonState = &setSummonState,
    .bossX = &bossX,
    .bossY = &bossY,
    .bossPresent = &bossPresent,
    .bossSpellCard = &bossSpellCard,
    .spellName = &spellName,
    .bonusFailed = &bonusFailed,
    .spellBonus = &spellBonus,
    .spellCaptures = &spellCaptures,
    .spellAttempts = &spellAttempts,
    .connectBonusIncluded = &connectBonusIncluded,
    .connectBonus = &connectBonus,
    .spellSeconds = &spellSeconds,
    .spellFrames = &spellFrames,
    .defeatSeconds = &defeatSeconds,
    .defeatFrames = &defeatFrames,
    .clearSpellResult = &clearSpellResult,
    .lives = &lives,
    .connecting = &connecting,
    .drawNumber32 = &drawNumber32,
    .drawNumber64 = &drawNumber64,
    .talking = &talking,
    .talkStep = &talkStep,
    .bulletCount = &bulletCount,
    .bulletAt = &bulletAt,
    .killBullet = &killBullet,
    .bulletById = &bulletById,
};

// Must stay below kGameEnv: initialisation within a file runs from top to bottom.
EffectEnv effectEnv = kGameEnv;

// Assigns the whole table, so every replaced entry is undone at once.
void bindEffectEnvToGame() {
    effectEnv = kGameEnv;
}

void registerGenericEffects() {
    registerCombatEffects();
    registerPresentationEffects();
    registerSpellCardEffects();
    registerMarkEffects();
}
