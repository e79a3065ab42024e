#include "support/playharness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/gameplaytalk.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "kit/headless.h"
#include "stages/practice.h"
#include "support/tempgame.h"
#include "kit/kit.h"

PlayHarness* PlayHarness::active_ = nullptr;

namespace {
// FNV-1a over the bytes of plain values.
class Hasher {
public:
    template <class T>
    void add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t i = 0; i < sizeof(T); ++i) byte(p[i]);
    }
    // Text by its characters, never by its address: a hash must come out alike in another process.
    void add(std::string_view s) {
        add(s.size());
        for (char c : s) byte(static_cast<unsigned char>(c));
    }
    void add(const std::string& s) { add(std::string_view(s)); }
    void add(bool b) { byte(b ? 1 : 0); }
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    std::uint64_t h_ = 1469598103934665603ull;
};

void hashPlayer(Hasher& h) {
    const PlayerManager& p = playerManager;
    h.add(p.x), h.add(p.y), h.add(p.pose), h.add(p.teamB), h.add(p.stateFrames), h.add(p.bombFrame);
    h.add(p.fireFrame), h.add(p.shotCycle), h.add(p.bombShrink), h.add(p.bombCycle), h.add(p.slow);
    h.add(p.invincible), h.add(p.hit), h.add(p.dying), h.add(p.bombing), h.add(p.summonState);
    h.add(p.bombGauge), h.add(p.bombRefillDelay);
}

void hashBoss(Hasher& h) {
    const BossManager& b = bossManager;
    h.add(b.x), h.add(b.y), h.add(b.phasesLeft), h.add(b.spellsLeft), h.add(b.hp), h.add(b.secondsLeft);
    h.add(b.phaseTimerFrames), h.add(b.frameInSecond), h.add(b.phaseStep), h.add(b.phaseFrame);
    h.add(b.spriteMode), h.add(b.present), h.add(b.defeated), h.add(b.isSpell), h.add(b.moving);
    h.add(b.moveProgress), h.add(b.moveSpeed), h.add(b.moveAngle), h.add(b.spellBonus);
    h.add(b.bonusDecayFrames), h.add(b.bonusFailed), h.add(b.connectBonus), h.add(b.challengeScore);
    h.add(b.multiplier);
    for (double w : b.work) h.add(w);
}

void hashPools(Hasher& h) {
    h.add(shotManager.liveBullets);
    h.add(shotManager.nextBulletId);
    for (const Bullet& b : shotManager.bullets) {
        h.add(b.x), h.add(b.y), h.add(b.angle), h.add(b.speed), h.add(b.id), h.add(b.fadingIn);
        h.add(b.fadeCounter), h.add(b.grazeCount), h.add(b.frame);
    }
    h.add(shotManager.liveLasers);
    for (const Laser& l : shotManager.lasers) {
        h.add(l.frame), h.add(l.grazeTimer), h.add(l.dead);
        for (const LaserSegment& s : l.segments) h.add(s.x), h.add(s.y), h.add(s.angle);
    }
    h.add(itemManager.liveItems);
    for (const Item& it : itemManager.items) h.add(it.x), h.add(it.y), h.add(it.speed), h.add(it.collecting);
    h.add(zakoManager.liveZakos);
    for (const Zako& z : zakoManager.zakos) h.add(z.x), h.add(z.y), h.add(z.hp), h.add(z.state);
    h.add(playerShotManager.liveShots);
    for (const PlayerShot& s : playerShotManager.shots) h.add(s.x), h.add(s.y), h.add(s.angle), h.add(s.frame);
    h.add(effectManager.count());
    effectManager.forEach([&](const Effect& e) {
        h.add(e.x), h.add(e.y), h.add(e.key), h.add(e.frame), h.add(e.layer), h.add(e.doubleParam);
        for (double w : e.work) h.add(w);
    });
}
}  // namespace

std::uint64_t playStateHash() {
    Hasher h;
    const StatusManager& s = statusManager;
    h.add(s.score), h.add(s.hiScore), h.add(s.lives), h.add(s.bombs), h.add(s.maxPointValue), h.add(s.graze);
    h.add(s.connecting), h.add(s.connectTimeLimit), h.add(s.connectScore), h.add(s.setsLeft);
    h.add(stageManager.stageType), h.add(stageManager.stageFrame), h.add(stageManager.hold);
    h.add(pauseManager.paused), h.add(pauseManager.stopped);
    h.add(talkManager.talking);
    hashPlayer(h);
    hashBoss(h);
    hashPools(h);
    return h.value();
}

PlayHarness::PlayHarness(const std::string& folder) {
    if (folder.empty()) {
        game_ = new TempGame(true);
        folder_ = game_->root();
        kit_ = &game_->headless();
    } else {
        folder_ = folder;
        std::filesystem::create_directories(folder_);
        kit_ = &UseHeadlessBackend();
        SetGameFolder(folder_);
    }
    pictureManager.pictures = NameRegistry{};
    soundManager.sounds = NameRegistry{};
    kit_->setRecording(false);
    SetGameFolder(folder_);
    inputManager.stopReplay();
    for (int& k : inputManager.keyHold) k = 0;
    for (int& k : inputManager.padHold) k = 0;
    joinGameplayHooks();
    registerGenericEffects();
    programHooks.updateGameplay = hookedUpdate;
    programHooks.drawGameplay = hookedDraw;
    active_ = this;
    bootSetup();
    gameManager.programState = StateFrontEnd;
}

PlayHarness::~PlayHarness() {
    inputManager.stopReplay();
    gameManager.programState = StateFrontEnd;
    statusManager.replaying = false;
    statusManager.practice = false;
    if (active_ == this) active_ = nullptr;
    delete game_;
}

std::string PlayHarness::path(const std::string& gamePath) const { return ResolveGamePath(gamePath); }

void PlayHarness::hookedUpdate() {
    PlayHarness* h = active_;
    updateGameplay();
    if (!h) return;
    ++h->updates_;
    h->advancedThisUpdate_ = gameManager.programState == StateGameplay && !pauseManager.paused &&
                             !pauseManager.stopped;
    if (h->advancedThisUpdate_) ++h->advanced_;
}

void PlayHarness::hookedDraw() {
    if (gameplayDrawHook) {
        gameplayDrawHook();
    } else {
        standInDraw();
    }
    PlayHarness* h = active_;
    if (h && h->hashing_ && h->advancedThisUpdate_) h->hashes_.push_back(playStateHash());
}

void PlayHarness::standInDraw() {
    // Draw-side logic that changes the play: bullet fade-in counters (they gate collision), items' spin,
    // small enemies' draw counters, the player's counters, and the effect layers in their walk order.
    const bool bossShown = bossManager.present;
    for (int layer : kEffectWalkOrder) {
        if ((layer == 13 || layer == 5 || layer == 12) && !bossShown) continue;
        if (layer == 11 && (!talkManager.talking || pauseManager.paused)) continue;
        if (layer == 3) zakoManager.draw();
        if (layer == 0) {
            if (playerManager.visible) {
                if (playerManager.bombing) playerManager.drawBomb();
                playerManager.drawShip();
                playerManager.drawOptions();
            }
        }
        effectManager.updateLayer(layer);
        if (layer == 0) itemManager.draw();
        if (layer == 2) {
            shotManager.drawLasers();
            shotManager.drawBullets();
        }
        if (layer == 8 && (pauseManager.paused || pauseManager.stopped)) pauseManager.draw();
    }
}

bool PlayHarness::startPlay(const PlaySetup& s) {
    playerManager.setTeam(s.teamB, false);
    stageManager.stageType = s.stageType;
    stageManager.lap2 = s.lap2;
    stageManager.level = s.level;
    stageManager.overdrive = false;
    statusManager.practice = s.practice;
    statusManager.replaying = false;
    for (int i = 0; i < 10; ++i) menuManager.bcSet[i] = s.challengeSets[i];
    kit_->setWallClock(s.wallClock);
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

bool PlayHarness::startPlayback(const std::string& replayPath) {
    menuManager.replayPath = replayPath;
    statusManager.replaying = true;
    statusManager.practice = false;
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

bool PlayHarness::startPracticeCard(int stageType, bool teamB, int slot0, bool lap2, bool overdrive) {
    installPracticeStageScript();
    playerManager.setTeam(teamB, false);
    stageManager.stageType = stageType;
    stageManager.lap2 = lap2;
    stageManager.overdrive = overdrive;
    menuManager.cardCursor = slot0;
    menuManager.scene = SpellPractice;
    menuManager.page = 2;
    statusManager.practice = true;
    statusManager.replaying = false;
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

void PlayHarness::frame(Rows rows, bool keyR) {
    for (int r = 0; r < kInputRows; ++r) kit_->setKey(kRowKeys[r], rows.has(r));
    kit_->setKey(kKeyR, keyR);
    kit_->advanceClock(16);
    inputManager.update();
    runFrame();
}

void PlayHarness::frames(int n, Rows rows) {
    for (int i = 0; i < n; ++i) frame(rows);
}

int PlayHarness::runUntil(const std::function<bool()>& pred, int limit, Rows rows) {
    int n = 0;
    while (n < limit && !pred()) {
        frame(rows);
        ++n;
    }
    return n;
}

bool PlayHarness::inGameplay() const { return gameManager.programState == StateGameplay; }

std::int32_t PlayHarness::saveInt(const char* gamePath, int index) const {
    std::FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return -1;
    unsigned char b[4] = {};
    std::int32_t v = 0;
    if (std::fseek(f, 4L * index, SEEK_SET) == 0 && std::fread(b, 1, 4, f) == 4) {
        v = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::fclose(f);
    return v;
}

std::uint64_t PlayHarness::saveInt64(const char* gamePath, int slot) const {
    std::FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return UINT64_MAX;
    unsigned char b[8] = {};
    std::uint64_t v = 0;
    if (std::fseek(f, 8L * slot, SEEK_SET) == 0 && std::fread(b, 1, 8, f) == 8) {
        for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    }
    std::fclose(f);
    return v;
}

bool PlayHarness::fileExists(const char* gamePath) const { return PlainFileExists(gamePath); }

std::vector<std::uint8_t> PlayHarness::readFile(const char* gamePath) const {
    std::vector<std::uint8_t> out;
    if (inputManager.replayFile) std::fflush(inputManager.replayFile);  // the recording is buffered
    ReadWholePlainFile(gamePath, out);
    return out;
}

bool PlayHarness::copyFile(const char* from, const char* to) const { return CopyPlainFile(from, to, 0) != 0; }

void PlayHarness::registerSounds(std::initializer_list<const char*> keys) {
    // A proper 16-bit mono PCM WAV of 100 silent samples.
    std::vector<std::uint8_t> wav;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t dataBytes = 200;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    std::filesystem::create_directories(folder_ + "/GAMEDATA");
    WriteWholePlainFile("GAMEDATA/stand-in.wav", wav.data(), wav.size());
    for (const char* k : keys) soundManager.loadSound("GAMEDATA/stand-in.wav", k);
    kit_->setRecording(true);
}

std::vector<std::string> PlayHarness::soundsPlayed() const {
    std::vector<std::string> out;
    for (const KitRecordEntry& e : kit_->record()) {
        if (e.op != "StartSound" || e.args.empty()) continue;
        const std::string& a = e.args[0];
        out.push_back(a.rfind("snd:", 0) == 0 ? a.substr(4) : a);
    }
    return out;
}

void PlayHarness::registerImages(std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const int h = CreateBlankImage(8, 8, 0);
        LabelKitHandle(h, k);
        pictureManager.addHandle(h, k);
    }
}
