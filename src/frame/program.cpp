#include "frame/program.h"

#include <cmath>
#include <cstring>

#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

ProgramHooks programHooks;
int rippleShader = 0;
ScreenShaderVertex rippleVertices[4];

namespace {

bool hookPaused() { return programHooks.isPaused && programHooks.isPaused(); }
bool hookStopped() { return programHooks.isStopped && programHooks.isStopped(); }

// A volume read from Config.svd: a damaged value (NaN, out of range) becomes the default or the nearest bound.
double sanitizeVolume(double v) {
    if (std::isnan(v)) return savefile::kDefaultVolume;
    if (v < 0.0) return 0.0;
    if (v > 255.0) return 255.0;
    return v;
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
    // Playback: four update-and-draw passes while the live skip row is held. The draw follows every update, as
    // in the recording (effects draw random numbers), and an ended playback leaves at once: further passes would
    // run the play on the front end's state and could write save files.
    const int passes = inputManager.getLiveHeldFrames(RowSkip) > 0 ? 4 : 1;
    for (int i = 0; i < passes; ++i) {
        if (programHooks.updateGameplay) programHooks.updateGameplay();
        if (programHooks.drawGameplay) programHooks.drawGameplay();
        if (gameManager.programState != StateGameplay || !isReplayPlayback()) break;
    }
    if (programHooks.drawFps) programHooks.drawFps();
}

// Header fields of a replay, validated before anything of the play is reset.
struct ReplayHeader {
    PlaySettings settings;
    std::uint32_t seed = 0;
    std::int32_t sets[10] = {};
};

bool readReplayHeader(const char* path, ReplayHeader& out) {
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return false;
    unsigned char b[kReplayBodyOffset] = {};
    const std::size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    // Entry 20 is never written: a play that recorded no row leaves a file that ends after the set array, and it
    // plays back as well as any other.
    if (n < static_cast<std::size_t>(kReplaySetOffset) + 40) return false;
    auto at = [&](int i) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[4 * i]) |
                                         static_cast<std::uint32_t>(b[4 * i + 1]) << 8 |
                                         static_cast<std::uint32_t>(b[4 * i + 2]) << 16 |
                                         static_cast<std::uint32_t>(b[4 * i + 3]) << 24);
    };
    const int team = at(0), type = at(1);
    if ((team != 0 && team != 1) || type < 1 || type > 22) return false;
    out.settings.teamB = team != 0;
    out.settings.stageType = type;
    out.settings.lap2 = at(2) != 0;
    out.settings.level = at(3);
    out.settings.replaying = true;
    out.seed = static_cast<std::uint32_t>(at(4));
    for (int i = 0; i < 10; ++i) {
        const int s = at(10 + i);
        out.sets[i] = (s == 1 || s == 2) ? s : 1;
    }
    return true;
}

}  // namespace

PlaySettings currentPlaySettings() {
    PlaySettings s;
    if (programHooks.readPlaySettings) programHooks.readPlaySettings(s);
    return s;
}

bool isReplayPlayback() { return programHooks.isReplaying && programHooks.isReplaying(); }

void runFrame() {
    switch (gameManager.programState) {
    case StateBoot:
        bootSetup();
        gameManager.loadAssets();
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
            // A chosen replay that is missing or damaged: stay in the front end, nothing of the play touched.
            PrintScreenLog("リプレイファイル読込失敗\n");
            if (programHooks.setReplaying) programHooks.setReplaying(false);
            gameManager.programState = StateFrontEnd;
        }
        break;
    case StateGameplay:
        runGameplayPasses();
        // A play that ended without closing its replay still leaves a complete file behind (the replay-save
        // scene copies it next).
        if (gameManager.programState != StateGameplay && (inputManager.recording() || inputManager.playback()))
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

    if (!saveDataManager.exists(savefile::kPadConfig)) {
        saveDataManager.createIfMissing(savefile::kPadConfig);
        inputManager.padDeadZone = savefile::kPadDefaults[0];
        for (int i = 0; i < 5; ++i) inputManager.rowSlot[4 + i] = savefile::kPadDefaults[1 + i];
        for (int i = 0; i < 6; ++i) saveDataManager.writeInt(savefile::kPadConfig, i, savefile::kPadDefaults[i]);
    } else {
        // Entries past the end of a short file take their defaults (a zero would put every button row on pad
        // bit 0); stored values are used as they are, a bad slot is reported by getHeldFrames.
        std::int32_t v[6];
        std::memcpy(v, savefile::kPadDefaults, sizeof v);
        std::int32_t stored[6] = {};
        std::FILE* f = OpenGameFile(savefile::kPadConfig, "rb");
        std::size_t count = 0;
        if (f) {
            unsigned char b[24];
            count = std::fread(b, 1, sizeof b, f) / 4;
            std::fclose(f);
            for (std::size_t i = 0; i < count; ++i)
                stored[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[4 * i]) |
                                                      static_cast<std::uint32_t>(b[4 * i + 1]) << 8 |
                                                      static_cast<std::uint32_t>(b[4 * i + 2]) << 16 |
                                                      static_cast<std::uint32_t>(b[4 * i + 3]) << 24);
        }
        for (std::size_t i = 0; i < count; ++i) v[i] = stored[i];
        inputManager.padDeadZone = v[0] < 0 ? 0 : (v[0] > 1000 ? 1000 : v[0]);
        for (int i = 0; i < 5; ++i) inputManager.rowSlot[4 + i] = v[1 + i];
    }
    SetPadDeadZone(1, inputManager.padDeadZone / 1000.0);

    menuManager.reset();

    if (!saveDataManager.exists(savefile::kConfig)) {
        saveDataManager.createIfMissing(savefile::kConfig);
        saveDataManager.writeDouble(savefile::kConfig, 0, savefile::kDefaultVolume);
        saveDataManager.writeDouble(savefile::kConfig, 1, savefile::kDefaultVolume);
    }
    {
        // A short Config.svd gives the default for each missing volume.
        std::FILE* f = OpenGameFile(savefile::kConfig, "rb");
        double vol[2] = {savefile::kDefaultVolume, savefile::kDefaultVolume};
        if (f) {
            unsigned char b[16];
            const std::size_t n = std::fread(b, 1, sizeof b, f);
            std::fclose(f);
            for (std::size_t i = 0; i < 2 && 8 * (i + 1) <= n; ++i) {
                std::uint64_t bits = 0;
                for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(b[8 * i + k]) << (8 * k);
                std::memcpy(&vol[i], &bits, 8);
            }
        }
        soundManager.bgmVolume = sanitizeVolume(vol[0]);
        soundManager.seVolume = sanitizeVolume(vol[1]);
    }
    for (int c = 0; c < 3; ++c) ScaleSoundVolume(KitTruncate(soundManager.bgmVolume), soundManager.bgmHandle[c]);

    for (const char* path : {savefile::kScore, savefile::kFlags, savefile::kSystem, savefile::kSpells,
                             savefile::kSpellsPractice, savefile::kMusic})
        saveDataManager.createIfMissing(path);
}

bool initSession() {
    const PlaySettings chosen = currentPlaySettings();
    ReplayHeader header;
    if (chosen.replaying && !readReplayHeader(menuManager.replayPath.c_str(), header)) return false;

    if (programHooks.resetPlayObjects) programHooks.resetPlayObjects();
    if (!chosen.practice) soundManager.deleteBgmChannels();  // in practice the music keeps playing

    DeleteAllShaders();
    rippleShader = LoadCompiledPixelShader("GAMEDATA//shader//Ripple.pso");
    for (int d = 0; d < 4; ++d) {
        ScreenShaderVertex& v = rippleVertices[d];
        v.x = v.y = v.z = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = PackByteColour(255, 255, 255, 255);
        v.specular = PackByteColour(0, 0, 0, 0);
        v.u = v.su = static_cast<float>(d % 2);
        v.v = v.sv = static_cast<float>(d / 2);
    }

    PlaySettings play = chosen;
    if (!chosen.replaying) {
        // The replay of this play, truncated so that no byte of an older, longer recording follows it.
        std::FILE* fresh = OpenGameFile(savefile::kReplay, "wb");
        if (fresh) std::fclose(fresh);
        saveDataManager.writeInt(savefile::kReplay, 0, chosen.teamB ? 1 : 0);
        saveDataManager.writeInt(savefile::kReplay, 1, chosen.stageType);
        saveDataManager.writeInt(savefile::kReplay, 2, chosen.lap2 ? 1 : 0);
        saveDataManager.writeInt(savefile::kReplay, 3, chosen.level);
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
        std::FILE* f = OpenGameFile(savefile::kReplay, "r+b");
        // Without the file the play runs unrecorded rather than writing to nothing.
        if (f && std::fseek(f, kReplayBodyOffset, SEEK_SET) != 0) {
            std::fclose(f);
            f = nullptr;
        }
        inputManager.beginRecording(f);
    } else {
        play = header.settings;
        play.practice = chosen.practice;
        if (programHooks.applyReplayHeader) programHooks.applyReplayHeader(play);
        seedRandom(header.seed);
        std::memcpy(menuManager.bcSet, header.sets, sizeof header.sets);
        std::FILE* f = OpenGameFile(menuManager.replayPath.c_str(), "rb");
        if (f && std::fseek(f, kReplayBodyOffset, SEEK_SET) != 0) {
            std::fclose(f);
            f = nullptr;
        }
        inputManager.beginPlayback(f);
    }

    std::uint64_t hiScore = 0;
    if (!play.practice) hiScore = saveDataManager.readInt64(savefile::kScore, savefile::scoreSlot(play.stageType, play.lap2));
    const std::int32_t playFrames = saveDataManager.readInt(savefile::kSystem, 1);
    if (programHooks.setSessionRecords) programHooks.setSessionRecords(hiScore, playFrames);
    inputManager.replayFrame = 0;
    return true;
}
