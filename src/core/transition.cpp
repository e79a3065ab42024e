/*
 * Runs the front end's screen animations as records in one pool. addTransition appends a record,
 * updateLayer walks the pool for one layer, and update picks a routine by the kind string. Each
 * routine both draws and steps its record, so one call is one frame of animation; it marks the
 * record finished and leaves the erasing to the walk. The door adds smoke records while it is
 * itself being updated, so references into the pool do not survive that.
 */
#include "core/transition.h"

#include <cmath>

#include "core/anglemath.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/kit.h"

TransitionManager transitionManager;

namespace {

// Truncation toward zero that never leaves the int range (NaN gives 0).
int toInt(double v) {
    if (!(v == v)) return 0;
    // The range is tested first because converting an out-of-range double to int is undefined in
    // C++.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The fade's blend parameter at `frame` of `param`. A fade of no length shows its end state once.
int fadeAlpha(bool toBlack, int frame, int param) {
    if (param <= 0) return toBlack ? 255 : 0;
    // With param 60 at frame 30 the inner value 127.5 is cut to 127, so black comes in at 128; the
    // other direction gives 127.
    if (toBlack) return 255 - toInt(255 + (-255.0 / param) * frame);
    return toInt(255 - (255.0 / param) * frame);
}

void runFade(ScreenTransition& t, bool toBlack) {
    ChooseBlendMode(1, fadeAlpha(toBlack, t.frame, t.param));
    DrawRectangleShape(0, 0, 640, 480, colorBlack, 1);
    ChooseBlendMode(0, 0);
    // Tested before the count goes up, so a fade of param 60 draws frames 0 to 60, 61 in all, and
    // its end state is shown.
    if (t.frame == t.param || t.param <= 0) t.finished = true;
    t.frame += 1;
}

// The first logo grows upward from y 368; after frame 60 the second is uncovered downward from y
// 112. Both stop just past 256 (257.6 after 92 steps, 258 after 60). The record owns both images,
// param being the second handle, and releases them once the scene leaves Opening.
void runCircleLogo(ScreenTransition& t) {
    DrawImageStretched(192, toInt(368 - t.work[0]), 448, 368, t.image, 1);
    if (t.frame > 60) DrawImageRegion(192, 112, 0, 0, 256, toInt(t.work[1]), t.param, 1);
    if (t.work[0] < 256) t.work[0] += 2.8;
    if (t.frame > 60 && t.work[1] < 256) t.work[1] += 4.3;
    t.frame += 1;
    if (menuManager.scene != Opening) {
        ReleaseImageHandle(t.image);
        ReleaseImageHandle(t.param);
        t.finished = true;
    }
}

// The door and its gears. The record is re-read by index after every smoke puff it adds: an add may move the
// pool, and the puffs run later in this same walk.
void runDoor(ScreenTransition* self, int index) {
    auto rec = [&]() -> ScreenTransition& {
        return index >= 0 ? transitionManager.transitions[index] : *self;
    };
    if (rec().frame == 0) {
        ScreenTransition& t = rec();
        t.work[0] = LoadImageFile("GAMEDATA/img/back/title/doorL.png", 0);
        t.work[1] = LoadImageFile("GAMEDATA/img/back/title/doorR.png", 0);
        t.work[3] = LoadImageFile("GAMEDATA/img/system/title/gears.png", 0);
        t.work[4] = LoadImageFile("GAMEDATA/img/system/title/kemuri.png", 0);
        const uint32_t scene = menuManager.scene;
        // In these scenes the door starts shut, otherwise open with its halves 320 pixels aside.
        // 1351.5 is where 64 opening steps from angle 0 arrive, so the gears match either start.
        if (scene == TitleMenu || scene == SpellPractice || scene == ReplayList) {
            t.work[2] = 0;
            t.work[7] = 0;
        } else {
            t.work[2] = 320;
            t.work[7] = 1351.5;
        }
        t.work[5] = 0;
    }
    {
        const ScreenTransition& t = rec();
        const double offset = t.work[2];
        DrawImageAt(toInt(-offset), 0, toInt(t.work[0]), 1);
        DrawImageAt(toInt(offset), 0, toInt(t.work[1]), 1);
        const int gears = toInt(t.work[3]);
        const double turn = t.work[7] * kDegToRad;
        DrawImageRegionAngled(toInt(107 - offset), 327, 0, 64, 64, 64, 1.0, -turn, gears, 1, 0);
        DrawImageRegionAngled(toInt(237 - offset), 415, 0, 0, 64, 64, 1.0, -turn, gears, 1, 0);
        DrawImageRegionAngled(toInt(584 + offset), 433, 64, 64, 64, 64, 1.0, turn, gears, 1, 0);
        DrawImageRegionAngled(toInt(567 + offset), 50, 64, 0, 64, 64, 1.0, turn, gears, 1, 0);
    }
    auto emitSmoke = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Puffs follow an S-shaped line: heights 120, 240 and 360 give x of about 230, 320 and
            // 410. The random number is drawn even when a full pool refuses the puff.
            const int r = randomInt(480);
            rec().work[6] = r;
            const int px = toInt(320 - std::sin(r * 0.75 * kDegToRad) * 90);
            transitionManager.addTransition(px, r, toInt(rec().work[4]), 1, 0, "shotManagerOKE");
        }
    };
    if (menuManager.scene == TitleMenu && menuManager.doorFrames > 0) {
        const double c = rec().work[5];
        const bool closing = menuManager.doorClosing;
        if (!closing) {
            // Opening: the 16 even counts below 32 give 7 puffs each, then counts 32 to 63 move
            // the halves by 10 to reach 320.
            if (c < 32) {
                if (toInt(c) % 2 == 0) emitSmoke(7);
            } else if (rec().work[2] < 320) {
                rec().work[2] += 10;
            }
            ScreenTransition& t = rec();
            t.work[7] = t.work[7] + (t.work[7] * 0.075 + 1);
        } else {
            // Closing moves first: 32 steps of 10 bring the halves together, then one burst of 40
            // puffs follows.
            if (c < 32) {
                if (rec().work[2] > 0) rec().work[2] -= 10;
            }
            if (c == 33) emitSmoke(40);
            ScreenTransition& t = rec();
            t.work[7] = t.work[7] - (t.work[7] * 0.075 + 1);
        }
        ScreenTransition& t = rec();
        // Pins the angle to its end value; the closing steps do not exactly undo the opening ones
        // and would end near -4.
        if (c == 63) t.work[7] = closing ? 0 : 1351.5;
        t.work[5] = c + 1;
    } else {
        rec().work[5] = 0;
    }
    ScreenTransition& t = rec();
    t.frame += 1;
    if (gameManager.programState != StateFrontEnd) {
        for (int k : {0, 1, 3, 4}) ReleaseImageHandle(toInt(t.work[k]));
        t.finished = true;
    }
}

// A puff draws direction, speed and scale on its first update, and changing that order changes
// what each random number is used for. It ends after 30 draws, as 30 times 8.5 is the full 255.
void runSmoke(ScreenTransition& t) {
    if (t.frame == 0) {
        const int a = randomInt(360);
        t.work[0] = static_cast<double>(static_cast<float>(a) * kDegToRadF);
        const int s = randomInt(35);
        t.work[1] = s / 10.0 + 0.5;
        const int k = randomInt(10);
        t.work[2] = k / 10.0 + 0.5;
    }
    SetTextureSampling(1);
    ChooseBlendMode(1, toInt(255 - t.frame * 8.5));
    DrawImageAngled(t.x, t.y, t.work[2], 0.0, t.image, 1, 0);
    SetTextureSampling(0);
    ChooseBlendMode(0, 0);
    t.x = toInt(t.x + std::cos(t.work[0]) * t.work[1]);
    t.y = toInt(t.y + std::sin(t.work[0]) * t.work[1]);
    t.frame += 1;
    if (t.frame >= 30) t.finished = true;
}

// Only the two title images loaded here are released; the character pictures are pictureManager's.
void runPlayerSelect(ScreenTransition& t) {
    if (t.frame == 0) {
        t.work[0] = LoadImageFile("GAMEDATA/img/system/title/PlayerH.png", 0);
        t.work[1] = LoadImageFile("GAMEDATA/img/system/title/PlayerE.png", 0);
    }
    SetTextureSampling(1);
    int title;
    if (menuManager.cursor == 0) {
        DrawImageAngled(110, 240, 0.75, 0.0, pictureManager.handle<"TAVIPIC">(), 1, 0);
        DrawImageAngled(240, 290, 0.75, 0.0, pictureManager.handle<"ORUSEPIC">(), 1, 0);
        title = toInt(t.work[0]);
    } else {
        DrawImageAngled(80, 240, 0.75, 0.0, pictureManager.handle<"MIRELPIC">(), 1, 0);
        DrawImageAngled(210, 290, 0.75, 0.0, pictureManager.handle<"VALKAPIC">(), 1, 0);
        title = toInt(t.work[1]);
    }
    DrawImageAt(220, 50, title, 1);
    SetTextureSampling(0);
    t.frame += 1;
    if (menuManager.scene != PlayerSelect) {
        ReleaseImageHandle(toInt(t.work[0]));
        ReleaseImageHandle(toInt(t.work[1]));
        t.finished = true;
    }
}

}  // namespace

void ScreenTransition::update() {
    // The names take the side of the black cover: FADEIN brings it in, FADEOUT takes it away.
    if (kind == "FADEIN") {
        runFade(*this, true);
    } else if (kind == "FADEOUT") {
        runFade(*this, false);
    } else if (kind == "CIRCLELOGO") {
        runCircleLogo(*this);
    } else if (kind == "DOOR") {
        auto& pool = transitionManager.transitions;
        // Adding smoke may move the pool and leave this pointing at old memory, so runDoor gets an
        // index and nothing touches the record after the call.
        const bool pooled = !pool.empty() && this >= pool.data() && this < pool.data() + pool.size();
        runDoor(this, pooled ? static_cast<int>(this - pool.data()) : -1);
    } else if (kind == "shotManagerOKE") {
        runSmoke(*this);
    } else if (kind == "CharP") {
        runPlayerSelect(*this);
    }
    // Any other kind stays as it is: never drawn, never finished.
}

TransitionManager::TransitionManager() {
    transitions.reserve(kTransitionReserve);
}

void TransitionManager::addTransition(int x, int y, int image, int layer, int param, std::string_view kind) {
    if (transitions.size() >= static_cast<size_t>(kTransitionCap)) return;
    if (layer < 0 || layer >= kTransitionLayers) return;
    ScreenTransition t;
    t.x = x;
    t.y = y;
    t.kind = std::string(kind);
    t.image = image;
    t.layer = layer;
    t.param = param;
    transitions.push_back(std::move(t));
    layerCount[layer] += 1;
}

void TransitionManager::updateLayer(int layer) {
    if (transitions.empty()) return;
    cursor = 0;
    // The end is taken afresh after every update: records added meanwhile run in this walk.
    while (cursor < static_cast<int>(transitions.size())) {
        if (transitions[cursor].layer != layer) {
            ++cursor;
            continue;
        }
        transitions[cursor].update();
        // Indexed again, as update may have moved the pool. After an erase the next record slides
        // into this place, so the cursor stays: when record 2 goes, the old record 3 becomes
        // record 2.
        if (transitions[cursor].finished) {
            layerCount[transitions[cursor].layer] -= 1;
            transitions.erase(transitions.begin() + cursor);
        } else {
            ++cursor;
        }
    }
}
