/*
 * Puts the game's global managers and a temporary game folder into a known state, then plays a
 * talk to its end as both the player and the stage script. The generated tables name each speaker
 * after its row, which lets the runner work out the rows shown from the speaker line alone. Music
 * starts and confirmation sounds are read from the kit's record instead. A TalkWorld must
 * therefore exist before runTalk is called, since it fills the folder, switches recording on and
 * resets the managers.
 */
#include "talk_world.h"

#include <cstdlib>

#include "core/boss.h"
#include "core/effect.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/input_manager.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

namespace talktest {

// Row 1 gives the left picture on the LEFT and row 2 the right picture on the RIGHT; row 3 is
// "SAME" on the LEFT and row 6 "SAME" on the RIGHT. With zero rows only the header is returned.
std::string talkTable(int rows) {
    std::string s = "\"name\",\"text\",\"picture\",\"side\"\r\n";
    for (int r = 1; r <= rows; ++r) {
        const bool left = r % 2 == 1;
        const std::string picture = r % 3 == 0 ? "SAME" : (left ? "talk/left.png" : "talk/right.png");
        s += "\"S" + std::to_string(r) + "\",\"line " + std::to_string(r) + "\",\"" + picture + "\",\"" +
             (left ? "LEFT" : "RIGHT") + "\"\r\n";
    }
    return s;
}

// The header's extern declaration gives this const vector external linkage; without it the name
// would be local to this file.
const std::vector<TableSize> kTalkTables = {
    {"GAMEDATA/texts/Talks/Talk1-1.csv", 17},  {"GAMEDATA/texts/Talks/Talk2-1.csv", 18},
    {"GAMEDATA/texts/Talks/Talk1-2.csv", 24},  {"GAMEDATA/texts/Talks/Talk2-2.csv", 21},
    {"GAMEDATA/texts/Talks/Talk1-3.csv", 27},  {"GAMEDATA/texts/Talks/Talk2-3.csv", 43},
    {"GAMEDATA/texts/Talks/Talk1-4.csv", 32},  {"GAMEDATA/texts/Talks/Talk2-4.csv", 27},
    {"GAMEDATA/texts/Talks/Talk1-5.csv", 24},  {"GAMEDATA/texts/Talks/Talk2-5.csv", 29},
    {"GAMEDATA/texts/Talks/Talk1-6.csv", 45},  {"GAMEDATA/texts/Talks/Talk2-6.csv", 33},
    {"GAMEDATA/texts/Talks/Talk1-7.csv", 30},  {"GAMEDATA/texts/Talks/Talk2-7.csv", 52},
    {"GAMEDATA/texts/Talks/Talk1-8.csv", 32},  {"GAMEDATA/texts/Talks/Talk2-8.csv", 26},
    {"GAMEDATA/texts/Talks/Talk1-ED.csv", 14}, {"GAMEDATA/texts/Talks/Talk2-ED.csv", 11},
    {"GAMEDATA/texts/Talks/TalkEX.csv", 78},
};

TalkWorld::TalkWorld() {
    game_.headless().setRecording(true);  // talk tests read the draws and sounds
    for (const TableSize& t : kTalkTables) game_.writeFile(t.path, talkTable(t.rows));
    game_.writePng("talk/left.png", 2, 2);
    game_.writePng("talk/right.png", 2, 2);
    for (const char* music :
         {"GameData/music/ending.ogg", "GameData/music/BossBEX.ogg", "GameData/music/BossBEX2.ogg",
          "GameData/music/stage.ogg", "GameData/music/boss.ogg"})
        game_.writeWav(music, 100);
    game_.writeFile("SAVEDATA/Music.svd", std::string());
    game_.writeWav("se/select.wav", 50);

    talkManager = TalkManager{};
    talkManager.reset();
    bossManager = BossManager{};
    stageManager = StageManager{};
    statusManager.replaying = false;
    effectManager.clear();
    playerShotManager.clear();
    zakoManager.clear();
    for (int& h : inputManager.padHold) h = 0;
    soundManager = SoundManager{};
    soundManager.bgmVolume = 153.0;
    soundManager.seVolume = 153.0;
    soundManager.loadSound("se/select.wav", "SELECT");
    // Channel 0 gets the stage music, channels 1 and 2 the boss music, so a talk has real handles
    // to replace.
    for (int ch = 0; ch < 3; ++ch)
        soundManager.setBgmChannelHandle(
            OpenSoundFile(ch == 0 ? "GameData/music/stage.ogg" : "GameData/music/boss.ogg"), ch);
    // Done last, so that the loads above do not show up in what a test counts.
    kit().clearRecord();
}

// Goes through rowSlot, so the hold lands in whichever slot the row is currently mapped to.
void TalkWorld::hold(int row, int frames) {
    inputManager.padHold[inputManager.rowSlot[row]] = frames;
}

int TalkWorld::musicEntry(int k) {
    return saveDataManager.readInt("SAVEDATA\\Music.svd", k);
}

namespace {

// Turns "S12" into 12. Names that are too short or start with another letter give -1.
int rowOfSpeaker(const std::string& speaker) {
    if (speaker.size() < 2 || speaker[0] != 'S') return -1;
    return std::atoi(speaker.c_str() + 1);
}

}  // namespace

TalkRun runTalk(Advance how, int maxFrames) {
    TalkRun run;
    HeadlessBackend* kit = ActiveHeadlessBackend();
    int skipHeld = 0;
    bool decideDown = false;
    // A row already on display is not reported: after an ending has shown "S1", `rows` starts with
    // the next one.
    std::string lastSpeaker = talkManager.line[0];
    int lastStep = -1;
    stageManager.hold = false;
    for (int f = 0; f < maxFrames; ++f) {
        // The player: the skip row held throughout, or the decide row tapped once the row is readable.
        if (how == Advance::Skip) {
            TalkWorld::hold(RowSkip, ++skipHeld);
        } else {
            // Needs the button up on the previous frame, so a press lasts one frame and its hold
            // count is 1, the only value that confirms.
            decideDown = !decideDown && talkManager.rowFrames > 30;
            TalkWorld::hold(RowShot, decideDown ? 1 : 0);
        }
        // Noted before the script runs, so a step reached during a frame is listed on the next
        // one.
        if (talkManager.talkStep != lastStep) {
            lastStep = talkManager.talkStep;
            run.stepsSeen.push_back(lastStep);
        }
        // Entries from this index on belong to this frame's script call.
        const size_t mark = kit->record().size();
        const int stepBefore = talkManager.talkStep;
        // The stage script's part of a talk.
        talkManager.talking = true;
        talkManager.runScript();
        stageManager.hold = talkManager.talking;
        run.frames += 1;
        for (size_t i = mark; i < kit->record().size(); ++i) {
            const KitRecordEntry& e = kit->record()[i];
            // Keyed by the loop-back time, so a later start with the same time overwrites the
            // earlier step.
            if (e.op == "SetSoundLoopBackTime") run.themeStep[std::atoi(e.args[0].c_str())] = stepBefore;
            if (e.op == "StartSound" && e.args.size() >= 2 && e.args[1] == "1") run.confirmations += 1;
        }
        if (talkManager.line[0] != lastSpeaker) {
            lastSpeaker = talkManager.line[0];
            run.rows.push_back(rowOfSpeaker(lastSpeaker));
        }
        // If maxFrames runs out first, `ended` stays false, which callers assert on.
        if (!talkManager.talking) {
            run.ended = true;
            run.holdReleased = !stageManager.hold;
            break;
        }
    }
    // Both rows are let go so that no held input reaches frames the test runs afterwards.
    TalkWorld::hold(RowSkip, 0);
    TalkWorld::hold(RowShot, 0);
    return run;
}

}  // namespace talktest
