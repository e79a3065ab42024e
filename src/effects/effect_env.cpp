#include "effects/effect_env.h"

#include "core/bullet.h"
#include "core/status.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"

// The game's services. Those whose owners have not landed yet are quiet stand-ins: running, no boss, the
// player at the field's foot.
namespace {
bool no() { return false; }
void ignoreBool(bool) {}
double quietPlayerX() { return 224.0; }
double quietPlayerY() { return 400.0; }
void ignoreInt(int) {}
int zero() { return 0; }
const char* emptyName() { return ""; }
std::uint64_t zero64() { return 0; }
void nothing() {}
int imageHandle(std::string_view key) { return pictureManager.getHandle(key); }
int fontHandle(std::string_view key) { return gameManager.getFontHandle(key); }
void playSe(std::string_view key, double factor) { soundManager.playSe(key, factor); }
int heldFrames(int row) { return inputManager.getHeldFrames(row); }
void drawNumber32(int x, int y, std::uint32_t colour, int font, int pitch, int value, int spacing, bool commas,
                  bool centred, int width) {
    statusManager.drawNumber32(x, y, colour, font, pitch, value, spacing, commas, centred, width);
}
void drawNumber64(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value, int spacing,
                  bool commas, bool centred, int width) {
    statusManager.drawNumber64(x, y, colour, font, pitch, value, spacing, commas, centred, width);
}
int lives() { return statusManager.getLives(); }
bool connecting() { return statusManager.isConnecting(); }
int bulletCount() { return shotManager.bullets.size(); }
bool bulletAt(int i, double* x, double* y, int* colour, bool* uncancellable, bool* dead) {
    if (i < 0 || i >= shotManager.bullets.size()) return false;
    const Bullet& b = shotManager.bullets[i];
    *x = b.getX();
    *y = b.getY();
    *colour = b.getColour();
    *uncancellable = b.isUncancellable();
    *dead = b.isDead();
    return true;
}
void killBullet(int i) {
    if (i >= 0 && i < shotManager.bullets.size()) shotManager.bullets[i].setDead();
}
}  // namespace

const EffectEnv kGameEnv = {
    .isPaused = &no,
    .isStopped = &no,
    .setPauseBlocked = &ignoreBool,
    .randomInt = &randomInt,
    .image = &imageHandle,
    .font = &fontHandle,
    .playSe = &playSe,
    .heldFrames = &heldFrames,
    .playerX = &quietPlayerX,
    .playerY = &quietPlayerY,
    .setSummonState = &ignoreInt,
    .bossX = &zero,
    .bossY = &zero,
    .bossPresent = &no,
    .bossSpellCard = &no,
    .spellName = &emptyName,
    .bonusFailed = &no,
    .spellBonus = &zero64,
    .spellCaptures = &zero,
    .spellAttempts = &zero,
    .connectBonusIncluded = &no,
    .connectBonus = &zero64,
    .spellSeconds = &zero,
    .spellFrames = &zero,
    .defeatSeconds = &zero,
    .defeatFrames = &zero,
    .clearSpellResult = &nothing,
    .lives = &lives,
    .connecting = &connecting,
    .drawNumber32 = &drawNumber32,
    .drawNumber64 = &drawNumber64,
    .talking = &no,
    .bulletCount = &bulletCount,
    .bulletAt = &bulletAt,
    .killBullet = &killBullet,
};

EffectEnv effectEnv = kGameEnv;

void bindEffectEnvToGame() { effectEnv = kGameEnv; }

void registerGenericEffects() {
    registerCombatEffects();
    registerPresentationEffects();
    registerSpellCardEffects();
    registerMarkEffects();
}
