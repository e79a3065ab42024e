// The right-hand panel, the connect banner and the frame-rate text. The connect-bonus sparks draw random
// numbers, which is why the HUD is drawn exactly once per gameplay update, playback included.
#include <cstdint>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/kit.h"

namespace {

bool halted() {
    return pauseManager.paused || pauseManager.stopped;
}
// The panel's fonts, read once per registry change rather than once per text.
template <FixedName Key>
int font() {
    return gameManager.fontHandle<Key>();
}

void line(int y, int r, int g, int b) {
    SetDrawTint(r, g, b);
    DrawImageAt(416, y, statusManager.lineImage, 1);
    SetDrawTint(254, 254, 254);
}

void text(int x, int y, const char* s, std::uint32_t colour, int font, std::uint32_t edge = colorBlack) {
    DrawTextWithFont(x, y, s, colour, font, edge, 0);
}

// One copy of the banner with its three lines at rows y0, y1, y2.
void bannerCopy(int alpha, int y0, int y1, int y2) {
    StatusManager& s = statusManager;
    ChooseBlendMode(KitBlendAdd, alpha);
    DrawFormattedText(99, y0, colorWhite, font<"CSTFONT">(), "TIMELIMIT : %ld",
                      static_cast<long>(s.connectTimeLimit / 60));
    text(114, y1, "CONNECTSCORE", colorWhite, font<"CSSFONT">());
    s.drawNumber64(32, y2, colorWhite, font<"CSSFONT">(), 24, s.connectScore, -5, true, true, 384);
}

}  // namespace

namespace {

// The panel's rows from the lap to the bullet count. Pictures and texts only, leaving the tint neutral.
void drawPanel(StatusManager& s) {
    if (stageManager.overdrive) {
        text(475, 15, "OVERDRIVE", PackScreenColour(255, 0, 0), font<"SCOREFONT">(), colorWhite);
    } else {
        const std::uint32_t yellow = PackScreenColour(255, 255, 0);
        text(430, 15, "LAP :", yellow, font<"FRAMEFONT">());
        text(500, 15, stageManager.lap2 ? "2" : "1", yellow, font<"SCOREFONT">());
    }
    line(30, 255, 255, 0);

    text(430, 45, "最高点", colorGray, font<"FRAMEFONT">());
    s.drawNumber64(625, 45, colorGray, font<"SCOREFONT">(), 10, s.hiScore, 1, true, false, 0);
    line(60, 128, 128, 128);

    text(430, 75, "獲得点", colorWhite, font<"FRAMEFONT">());
    s.drawNumber64(625, 75, colorWhite, font<"SCOREFONT">(), 10, s.score, 1, true, false, 0);
    line(90, 254, 254, 254);

    text(430, 105, "残機", PackScreenColour(255, 0, 255), font<"FRAMEFONT">());
    // Each pass widens the strip over the previous one; the last shows lives - 1 icons.
    for (int i = 1; i <= s.lives - 1; ++i) DrawImageRegion(480, 105, 0, 0, 15 * i, 15, s.lifeMarkImage, 1);
    line(120, 255, 0, 255);

    text(430, 135, "ボム", PackScreenColour(0, 255, 0), font<"FRAMEFONT">());
    for (int i = 1; i <= s.bombs; ++i) DrawImageRegion(479, 135, 1, 0, 16 * i, 15, s.bombMarkImage, 1);
    line(150, 0, 255, 0);

    const std::uint32_t lilac = PackScreenColour(128, 128, 255);
    DrawImageAt(430, 165, s.pointImage, 1);
    text(450, 165, "最大得点", lilac, font<"FRAMEFONT">());
    DrawFormattedText(540, 165, lilac, font<"SCOREFONT">(), "%d", s.maxPointValue);
    line(180, 0, 0, 255);

    text(450, 195, "グレイズ", colorGray, font<"FRAMEFONT">());
    s.drawNumber32(580, 195, colorGray, font<"SCOREFONT">(), 10, s.graze, 1, false, false, 0);
    line(210, 128, 128, 128);

    const std::uint32_t pale = PackScreenColour(192, 192, 255);
    text(450, 225, "弾数", pale, font<"FRAMEFONT">());
    s.drawNumber32(580, 225, pale, font<"SCOREFONT">(), 10, shotManager.liveBullets, 1, false, false, 0);
    line(240, 192, 192, 255);
}

// The boss challenge's rows: the set, the multiplier, the challenge score and the bomb gauge.
void drawChallengePanel(StatusManager& s, const BossManager& boss) {
    const std::uint32_t rose = PackScreenColour(255, 192, 192);
    DrawFormattedText(430, 255, rose, font<"FRAMEFONT">(), "Set : %d", s.totalSets - s.setsLeft + 1);
    line(270, 255, 192, 192);
    const int labels = pictureManager.handle<"BOSSCHSTR">();
    DrawImageRegion(430, 295, 0, 0, 164, 20, labels, 1);
    DrawFormattedText(500, 315, PackScreenColour(0, 255, 255), font<"SCOREFONT">(), "%.3f", boss.multiplier);
    line(330, 0, 255, 255);
    DrawImageRegion(430, 355, 0, 20, 164, 20, labels, 1);
    s.drawNumber64(591, 375, PackScreenColour(255, 255, 0), font<"SCOREFONT">(), 10, boss.challengeScore, 1,
                   true, false, 0);
    line(390, 255, 0, 0);
    DrawImageRegion(430, 405, 0, 40, 164, 20, labels, 1);
    DrawRectangleShape(430, 430, 630, 450, colorBlack, 1);
    DrawImageRegion(430, 430, 0, 0, KitTruncate(playerManager.bombGauge * 0.01904), 20,
                    pictureManager.handle<"BOMBGAGE1">(), 1);
    DrawImageAt(430, 430, pictureManager.handle<"BOMBGAGE2">(), 1);
}

}  // namespace

void StatusManager::drawHud() {
    const BossManager& boss = bossManager;
    DrawImageAt(0, 0, frameImage, 1);
    effectManager.updateLayer(kLayerHud);
    // The panel's pictures and texts change nothing but the picture and leave the tint neutral: with no
    // backend to hear them only the tint is set as they leave it.
    const bool heard = !KitDrawsUnheard();
    if (heard)
        drawPanel(*this);
    else
        SetDrawTint(254, 254, 254);

    if (!currentTraits().isChallenge()) {
        if (!boss.present || boss.defeated) return;
        if (heard) text(430, 285, "Connect Score Bonus", colorYellow, font<"FRAMEFONT">(), colorBlue);
        if (!halted() && hudTick % 2 == 0 && boss.connectBonus != 0) {
            for (int i = 0; i < 4; ++i) {
                const double x = 440 + randomInt(185);
                effectManager.addEffect(pictureManager.handle<"LIGHT">(), kLayerHud, 0, x, 330, "CLIGHTF", 0);
            }
        }
        drawNumber64(596, 315, colorWhite, font<"SCOREFONT">(), 10, boss.connectBonus, 1, true, false, 0);
        if (!halted() && ++hudTick > 200000000) hudTick = 0;
        return;
    }
    if (heard) drawChallengePanel(*this, boss);
}

void StatusManager::drawConnectBanner() {
    // The copy on the player's side fades out first; only then does the other fade in.
    int& leaving = playerManager.y < 240 ? bannerFadeB : bannerFadeA;
    int& arriving = playerManager.y < 240 ? bannerFadeA : bannerFadeB;
    if (leaving > 0)
        leaving -= 29;
    else if (arriving < 145)
        arriving += 29;
    bannerCopy(bannerFadeA, 310, 360, 390);
    bannerCopy(bannerFadeB, 90, 140, 170);
    ChooseBlendMode(KitBlendNone, 0);
}

void GameManager::drawFps() {
    // No measurement until the first 60-frame cycle has ended.
    if (fpsAverage == 0.0) return;
    const double v = 1000.0 / fpsAverage;
    const std::uint32_t colour = v >= 30.0 ? colorWhite : PackScreenColour(89, 89, 255);
    DrawFormattedText(580, 470, colour, fontHandle<"FPSFONT">(), "%.1f fps", v);
}
