/*
 * Binds the effect environment to the plain fields of one FakePlay, so that a test decides what
 * effects see and can read what they did. The bound functions find the play through a single
 * global pointer, which FakePlayScope sets on construction and resets to null on destruction, so
 * two scopes must not overlap. Pictures and fonts are made on first request and remembered by key.
 * Random draws, sounds and numbers are logged in call order, and the helpers at the end walk the
 * layers.
 */
#include "fake_play.h"

#include <string>

// Points into the living FakePlayScope and is null outside one.
FakePlay* fakePlay = nullptr;

namespace {
// Needs a living scope, since the pointer is dereferenced without a check.
FakePlay& P() {
    return *fakePlay;
}

// The handle of key, made on first use by make(index).
template <class Make>
int lookUp(std::vector<std::string>& keys, std::vector<int>& handles, std::string_view key, Make make) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return handles[i];
    keys.emplace_back(key);
    handles.push_back(make(static_cast<int>(keys.size())));
    return handles.back();
}

// The lambdas capture nothing and go through P() on each call, so one constant table serves
// whichever play is current. The entries must keep the order in which EffectEnv declares its
// members, as designated initialisers require.
const EffectEnv kFakeEnv = {
    .isPaused = [] { return P().paused; },
    .isStopped = [] { return P().stopped; },
    .setPauseBlocked = [](bool b) { P().pauseBlocked = b; },
    .randomInt =
        [](int max) {
            // The maximum is logged before the result is chosen, so draws lists scripted and
            // unscripted requests alike.
            P().draws.push_back(max);
            if (!P().scripted.empty()) {
                // A scripted value is returned as it stands, without a check against max.
                const int v = P().scripted.front();
                P().scripted.pop_front();
                return v;
            }
            // A fixed middle value keeps unscripted runs repeatable: 15 gives 7 and 360 gives 180.
            return max / 2;
        },
    .image = [](CachedName& name) { return P().imageHandle(name.key()); },
    .font = [](CachedName& name) { return P().fontHandle(name.key()); },
    .playSe = [](std::string_view key, double) { P().sounds.emplace_back(key); },
    .heldFrames = [](int row) { return (row >= 0 && row < 9) ? P().held[row] : -1; },
    .playerX = [] { return P().playerX; },
    .playerY = [] { return P().playerY; },
    .setSummonState = [](int s) { P().summonState = s; },
    .bossX = [] { return P().bossX; },
    .bossY = [] { return P().bossY; },
    .bossPresent = [] { return P().bossPresent; },
    .bossSpellCard = [] { return P().spellCard; },
    .spellName = [] { return P().spellName; },
    .bonusFailed = [] { return P().bonusFailed; },
    .spellBonus = [] { return P().spellBonus; },
    .spellCaptures = [] { return P().captures; },
    .spellAttempts = [] { return P().attempts; },
    .connectBonusIncluded = [] { return P().connectIncluded; },
    .connectBonus = [] { return P().connectBonus; },
    .spellSeconds = [] { return P().spellSeconds; },
    .spellFrames = [] { return P().spellFrames; },
    .defeatSeconds = [] { return P().defeatSeconds; },
    .defeatFrames = [] { return P().defeatFrames; },
    .clearSpellResult = [] { ++P().clearSpellResultCalls; },
    .lives = [] { return P().lives; },
    .connecting = [] { return P().connecting; },
    .drawNumber32 =
        [](int x, int y, std::uint32_t, int, int, int value, int, bool commas, bool, int) {
            P().numbers.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(value) +
                                  "," + (commas ? "commas" : "plain"));
        },
    .drawNumber64 =
        [](int x, int y, std::uint32_t, int, int, std::uint64_t value, int, bool commas, bool, int) {
            // Writes the same form as the 32-bit version, so expectations do not depend on the
            // width used.
            P().numbers.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(value) +
                                  "," + (commas ? "commas" : "plain"));
        },
    .talking = [] { return P().talking; },
    .talkStep = [] { return P().talkStep; },
    .bulletCount = [] { return static_cast<int>(P().bullets.size()); },
    .bulletAt =
        [](int i, double* x, double* y, int* colour, bool* uncancellable, bool* dead) {
            // A bad index returns false and leaves the outputs untouched. Killing a bullet just
            // marks it, so indexes and the count hold still during a pass.
            if (i < 0 || i >= static_cast<int>(P().bullets.size())) return false;
            const FakeBullet& b = P().bullets[i];
            *x = b.x;
            *y = b.y;
            *colour = b.colour;
            *uncancellable = b.uncancellable;
            *dead = b.dead;
            return true;
        },
    .killBullet = [](int i) { P().bullets.at(i).dead = true; },
    .bulletById =
        [](int id, double* x, double* y) {
            // The first match wins, and a bullet marked dead is still found. With no match the
            // outputs are left untouched.
            for (const FakeBullet& b : P().bullets) {
                if (b.id != id) continue;
                *x = b.x;
                *y = b.y;
                return true;
            }
            return false;
        },
};
}  // namespace

// Pictures are blank images large enough for every sheet cell, told apart by their height.
int FakePlay::imageHandle(std::string_view key) {
    return lookUp(imageKeys, imageHandles, key, [&](int i) {
        // The path list is consulted just once for a key, on its first request, so a test must
        // fill picturePaths before that.
        for (const auto& [k, path] : picturePaths)
            if (k == key) return LoadImageFile(path.c_str(), 0);
        return CreateBlankImage(1024, 1024 + i, 0);
    });
}
int FakePlay::fontHandle(std::string_view key) {
    return lookUp(fontKeys, fontHandles, key,
                  [&](int) { return CreateFontToHandle("IPA Pゴシック", 16, 6, 19, -1, -1, 0); });
}
std::string FakePlay::imageArg(std::string_view key) {
    const int h = imageHandle(key);
    // The index here counts from 0 while the height was made from a number counted from 1, hence
    // the + 1: the first key reads 1024x1025.
    for (size_t i = 0; i < imageHandles.size(); ++i)
        if (imageHandles[i] == h) return "img:blank(1024x" + std::to_string(1024 + i + 1) + ")";
    return "";
}

FakePlayScope::FakePlayScope(bool headless) {
    fakePlay = &play;
    effectEnv = kFakeEnv;
    // Without headless, kit stays null and the test must use its own backend.
    if (headless) {
        kit = &UseHeadlessBackend();
        kit->setRecording(true);  // effect tests read what was drawn
    }
    registerGenericEffects();
    effectManager.clear();
}

FakePlayScope::~FakePlayScope() {
    // The environment goes back to the game before the pointer becomes null, so no bound lambda is
    // left in place without a play behind it.
    effectManager.clear();
    bindEffectEnvToGame();
    fakePlay = nullptr;
}

void drawAllLayers() {
    for (int layer : kEffectWalkOrder) effectManager.updateLayer(layer);
}

int passesUntilGone(int layer) {
    int passes = 0;
    // Counts the whole pool, so a record in another layer would keep the loop running up to the
    // cap.
    while (effectManager.count() > 0 && passes < 100000) {
        effectManager.updateLayer(layer);
        ++passes;
    }
    return passes;
}
