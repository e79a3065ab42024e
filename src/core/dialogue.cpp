// The dialogue display: two portraits (the speaker bright and in front, the listener dimmed, lower and pushed
// outward), the text frame with the speaker's name and the line, or in the endings a full-screen picture with
// the text at the bottom. Drawn by the gameplay draw right after effect layer 11 while a talk runs unpaused.
#include "core/dialogue.h"

#include "core/stage.h"
#include "core/stagetype.h"
#include "core/talk.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"

namespace {

void drawPortrait(int x, int y, int handle, bool dimmed) {
    if (handle == -1) return;
    if (dimmed) SetDrawTint(128, 128, 128);
    DrawImageAt(x, y, handle, 1);
    if (dimmed) SetDrawTint(254, 254, 254);
}

void drawText(int x, int y, const std::string& text) {
    DrawFormattedText(x, y, colorBlack, gameManager.fontHandle<"TALKFONT">(), "%s", text.c_str());
}

}  // namespace

const char* endingPictureKey(int stageType, int talkStep) {
    const EndingPictures& e = stageTypeDesc(stageType).traits.ending;
    if (e.first == nullptr) return "";
    return talkStep < e.secondFromStep ? e.first : e.second;
}

void TalkManager::draw() {
    if (endingMode) {
        DrawImageAt(0, 0, pictureManager.getHandle(endingPictureKey(stageManager.stageType, talkStep)), 0);
        drawText(50, 400, line[0]);
        drawText(50, 440, line[1]);
        return;
    }
    if (!showDialogue) return;

    // The listener first, so that the speaker stands in front.
    if (rightSpeaks) {
        drawPortrait(-150, 146, leftPortrait, true);
        drawPortrait(150, 126, rightPortrait, false);
    } else {
        drawPortrait(170, 146, rightPortrait, true);
        drawPortrait(-100, 126, leftPortrait, false);
    }

    // Hidden on the frame in which a new row arrives.
    if (rowFrames <= 1) return;
    int textX;
    int nameY;
    if (!rightSpeaks) {
        DrawImageAt(128, 288, frameImage, 1);
        textX = 158;
        nameY = 328;
    } else if (rightPortrait != -1) {
        DrawImageMirrored(68, 288, frameImage, 1);
        textX = 98;
        nameY = 328;
    } else {
        // A right-hand speaker without a portrait gets the box at the top of the screen.
        DrawImageMirrored(118, 10, frameImage, 1);
        textX = 148;
        nameY = 50;
    }
    drawText(textX, nameY, line[0]);
    drawText(textX, nameY + 25, line[1]);
}
