#include "frame/program.h"

#include <cstring>

#include "frame/asset_manifest.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/random.h"
#include "frame/replay_check.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

int rippleShader = 0;
ScreenShaderVertex rippleVertices[4];

namespace {

// The first bytes of a file (fewer when it is shorter, none when it cannot be opened).
std::size_t readHead(const char* path, unsigned char* out, std::size_t n) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) return 0;
    const std::size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    return got;
}

bool hookPaused() {
    return programHooks.isPaused && programHooks.isPaused();
}
bool hookStopped() {
    return programHooks.isStopped && programHooks.isStopped();
}

void runGameplayPasses() {
    const PlaySettings before = currentPlaySettings();
    if (!before.replaying) {
        const bool pausedBefore = hookPaused();
        const bool stoppedBefore = hookStopped();
        if (programHooks.updateGameplay) programHooks.updateGameplay();
        inputManager.afterGameplayUpdate(pausedBefore, stoppedBefore, hookPaused(), hookStopped());
        if (programHooks.drawGameplay) programHooks.drawGameplay();
        if (programHooks.drawFps) programHooks.drawFps();
        return;
    }
    // Playback: four update-and-draw passes while the live skip row is held. The draw follows every update,
    // as in the recording (effects draw random numbers), and an ended playback leaves at once: further passes
    // would run the play on the front end's state and could write save files.
    const int passes = inputManager.getLiveHeldFrames(RowSkip) > 0 ? 4 : 1;
    for (int i = 0; i < passes; ++i) {
        if (programHooks.updateGameplay) programHooks.updateGameplay();
        if (programHooks.drawGameplay) programHooks.drawGameplay();
        if (gameManager.programState != StateGameplay || !isReplayPlayback()) break;
    }
    if (programHooks.drawFps) programHooks.drawFps();
}

}  // namespace

void runFrame() {
    switch (gameManager.programState) {
        case StateBoot:
            bootSetup();
            gameManager.loadAssets();
            reportDamagedGameData();  // and boot goes on: what failed to load draws and plays nothing
            gameManager.programState = StateFrontEnd;
            break;
        case StateFrontEnd:
            if (menuManager.decideLock && ++menuManager.decideLockFrames >= 15) {
                menuManager.decideLock = false;
                menuManager.decideLockFrames = 0;
            }
            if (menuManager.moveLock && ++menuManager.moveLockFrames >= 3) {
                menuManager.moveLock = false;
                menuManager.moveLockFrames = 0;
            }
            if (programHooks.frontEndUpdate) programHooks.frontEndUpdate();
            if (programHooks.frontEndDraw) programHooks.frontEndDraw();
            break;
        case StateSessionInit:
            if (initSession()) {
                loadTeamSprites();
                gameManager.programState = StateGameplay;
            } else {
                // A chosen replay that is missing or damaged (initSession logged why): stay in the front end,
                // nothing of the play touched.
                if (programHooks.setReplaying) programHooks.setReplaying(false);
                gameManager.programState = StateFrontEnd;
            }
            break;
        case StateGameplay:
            runGameplayPasses();
            // A play that ended without closing its replay still leaves a complete file behind (the
            // replay-save scene copies it next).
            if (gameManager.programState != StateGameplay &&
                (inputManager.recording() || inputManager.playback()))
                inputManager.closeReplayFile();
            break;
        default:
            PrintScreenLog("シーケンスエラー\n");
            break;
    }
}

void bootSetup() {
    inputManager.rowSlot[0] = 1;
    inputManager.rowSlot[1] = 3;
    inputManager.rowSlot[2] = 2;
    inputManager.rowSlot[3] = 0;

    // The save folders are made when missing, so a fresh install keeps its records and replays.
    MakeGameFolder(savefile::kFolder);
    MakeGameFolder(savefile::kReplayFolder);

    // Stored settings are read as the game would have written them (savefile::decodePadConfig, decodeVolumes)
    // and never written back here: a damaged file stays as the player left it.
    if (!saveDataManager.exists(savefile::kPadConfig)) {
        saveDataManager.createIfMissing(savefile::kPadConfig);
        for (int i = 0; i < 6; ++i)
            saveDataManager.writeInt(savefile::kPadConfig, i, savefile::kPadDefaults[i]);
    }
    unsigned char head[24];
    std::size_t got = readHead(savefile::kPadConfig, head, sizeof head);  // unreadable: the defaults
    const savefile::PadSettings pad = savefile::decodePadConfig(head, got);
    inputManager.padDeadZone = pad.deadZone;
    for (int i = 0; i < 5; ++i) inputManager.rowSlot[4 + i] = pad.slots[i];
    SetPadDeadZone(1, inputManager.padDeadZone / 1000.0);

    menuManager.reset();

    if (!saveDataManager.exists(savefile::kConfig)) {
        saveDataManager.createIfMissing(savefile::kConfig);
        saveDataManager.writeDouble(savefile::kConfig, 0, savefile::kDefaultVolume);
        saveDataManager.writeDouble(savefile::kConfig, 1, savefile::kDefaultVolume);
    }
    got = readHead(savefile::kConfig, head, 16);
    const savefile::VolumeSettings volumes = savefile::decodeVolumes(head, got);
    soundManager.bgmVolume = volumes.music;
    soundManager.seVolume = volumes.se;
    for (int c = 0; c < 3; ++c)
        ScaleSoundVolume(KitTruncate(soundManager.bgmVolume), soundManager.bgmHandle[c]);

    for (const char* path : {savefile::kScore, savefile::kFlags, savefile::kSystem, savefile::kSpells,
                             savefile::kSpellsPractice, savefile::kMusic})
        saveDataManager.createIfMissing(path);
}

bool initSession() {
    const PlaySettings chosen = currentPlaySettings();
    // A replay is checked whole before anything of the play is reset: one the game could not have written is
    // refused with its reason.
    ReplayCheck replay;
    if (chosen.replaying) {
        replay = checkReplayFile(menuManager.replayPath.c_str());
        if (!replay.playable) {
            PrintScreenLog(("リプレイファイル読込失敗: " + replay.reason + "\n").c_str());
            return false;
        }
    }

    if (programHooks.beginPlay) {
        PlaySettings starting = chosen;
        if (chosen.replaying) starting.stageType = replay.header.stageType;
        programHooks.beginPlay(starting);
    }
    if (programHooks.resetPlayObjects) programHooks.resetPlayObjects();
    if (!chosen.practice) soundManager.deleteBgmChannels();  // in practice the music keeps playing

    DeleteAllShaders();
    rippleShader = LoadCompiledPixelShader(kRippleShaderPath);
    for (int d = 0; d < 4; ++d) {
        ScreenShaderVertex& v = rippleVertices[d];
        v.x = v.y = v.z = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = PackByteColour(255, 255, 255, 255);
        v.specular = PackByteColour(0, 0, 0, 0);
        v.u = v.su = static_cast<float>(d % 2);
        v.v = v.sv = static_cast<float>(d / 2);
    }

    // The settings as the reset left them: a boss challenge starts on set 1's team, whichever team was flying
    // when the run was restarted, and the recording's header must name that team.
    PlaySettings play = currentPlaySettings();
    if (!chosen.replaying) {
        // The replay of this play, truncated so that no byte of an older, longer recording follows it.
        std::FILE* fresh = OpenSaveFile(savefile::kReplay, "wb");
        if (fresh) std::fclose(fresh);
        saveDataManager.writeInt(savefile::kReplay, 0, play.teamB ? 1 : 0);
        saveDataManager.writeInt(savefile::kReplay, 1, play.stageType);
        saveDataManager.writeInt(savefile::kReplay, 2, play.lap2 ? 1 : 0);
        saveDataManager.writeInt(savefile::kReplay, 3, play.level);
        const std::int64_t now = ReadWallClockSeconds();
        const auto seed = static_cast<std::uint32_t>(now);
        seedRandom(seed);
        saveDataManager.writeInt(savefile::kReplay, 4, static_cast<std::int32_t>(seed));
        const KitLocalTime t = ReadLocalTime(ReadWallClockSeconds());
        saveDataManager.writeInt(savefile::kReplay, 5, t.year - 100);
        saveDataManager.writeInt(savefile::kReplay, 6, t.month);
        saveDataManager.writeInt(savefile::kReplay, 7, t.day);
        saveDataManager.writeInt(savefile::kReplay, 8, t.hour);
        saveDataManager.writeInt(savefile::kReplay, 9, t.minute);
        saveDataManager.writeBlock(savefile::kReplay, kReplaySetOffset, menuManager.bcSet, 10);
        std::FILE* f = OpenSaveFile(savefile::kReplay, "r+b");
        // Without the file the play runs unrecorded rather than writing to nothing.
        if (f && std::fseek(f, kReplayBodyOffset, SEEK_SET) != 0) {
            std::fclose(f);
            f = nullptr;
        }
        inputManager.beginRecording(f);
    } else {
        const ReplayHeader& header = replay.header;
        play.teamB = header.team != 0;
        play.stageType = header.stageType;
        play.lap2 = header.lap != 0;
        play.level = header.level;
        play.replaying = true;
        play.practice = chosen.practice;
        if (programHooks.applyReplayHeader) programHooks.applyReplayHeader(play);
        seedRandom(header.seed);
        std::memcpy(menuManager.bcSet, header.sets, sizeof header.sets);
        std::FILE* f = OpenSaveFile(menuManager.replayPath.c_str(), "rb");
        if (f && std::fseek(f, kReplayBodyOffset, SEEK_SET) != 0) {
            std::fclose(f);
            f = nullptr;
        }
        inputManager.beginPlayback(f);
    }

    std::uint64_t hiScore = 0;
    if (!play.practice)
        hiScore = saveDataManager.readInt64(savefile::kScore, savefile::scoreSlot(play.stageType, play.lap2));
    const std::int32_t playFrames = saveDataManager.readCounter(savefile::kSystem, 1);
    if (programHooks.setSessionRecords) programHooks.setSessionRecords(hiScore, playFrames);
    inputManager.replayFrame = 0;
    return true;
}
