/*
 * Runs the menu over halted play and carries out what the player picks there. Each update call
 * moves the cursor between a main list and a yes/no confirmation, then steps the panel fade.
 * Resuming restarts the music at once but keeps play paused until the fade has run down to 0.
 * Going to the title or restarting saves records, clears the play pools, sets the next program
 * state and raises a flag that playWasLeft reports. The draw pass reads the same cursor, level and
 * fade, so its rows must keep the order update assumes.
 */
#include "core/pause.h"

#include <cmath>
#include <cstdio>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/gameplay.h"
#include "core/gameplaydeps.h"
#include "frame/data_files.h"

PauseManager pauseManager;

namespace {
// Lowered at the start of each update and raised by returnToTitle and restart, so it stays
// readable from the leaving call until the next update.
bool leftThisCall = false;

// The handle is a reference to slot 0, so the opened music replaces what the slot held. Volume and
// loop point are set before the start.
void openTitleMusic() {
    int& h = soundManager.bgmHandle[0];
    h = OpenSoundFile(kTitleMusicPath, 3, -1);
    ScaleSoundVolume(static_cast<int>(soundManager.bgmVolume), h);
    SetSoundLoopBackTime(29432, h);
    soundManager.startMusic(h);
}

// Stops the three channels but leaves their handles in the slots.
void haltMusic() {
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
}
}  // namespace

bool playWasLeft() {
    return leftThisCall;
}

// In practice the cursor starts on row 1, which is the title row when paused and the restart row
// when stopped.
void PauseManager::resetForPlay(bool practice) {
    fade = menuLevel = chosenAction = decideLockFrames = moveLockFrames = 0;
    paused = stopped = resuming = pauseBlocked = decideLock = moveLock = false;
    cursor = practice ? 1 : 0;
}

// Both "No" and the bomb key come here. The cursor goes to the default row, not to the row that
// opened the confirmation.
void PauseManager::backToMainMenu() {
    menuLevel = 0;
    chosenAction = 0;
    cursor = statusManager.practice ? 1 : 0;
    decideLock = true;
}

// Leaves paused set, so play stays halted while the music already runs; update clears it when the
// fade ends.
void PauseManager::startResume() {
    resuming = true;
    cursor = 0;
    resumeMusic();
}

void PauseManager::update() {
    leftThisCall = false;
    const bool practice = statusManager.practice;
    if (!resuming) {
        if (menuLevel == 0) {
            const int up = heldFrames(RowUp), down = heldFrames(RowDown);
            // A stopped play has no resume row, so its last index is 1 instead of 2.
            const int last = stopped ? 1 : 2;
            // A held key passes this test on frames 1, 9, 17 and so on, but moves the cursor only
            // while moveLock is clear.
            if (up > 0 && up % 8 == 1 && !moveLock) {
                playSound<"SELECT">();
                cursor = cursor <= 0 ? last : cursor - 1;
                moveLock = true;
            } else if (down > 0 && down % 8 == 1 && !moveLock) {
                playSound<"SELECT">();
                cursor = cursor >= last ? 0 : cursor + 1;
                moveLock = true;
            } else if (heldFrames(RowShot) == 1 && !decideLock) {
                playSound<"DECIDE">();
                if (!stopped && cursor == 0) {
                    startResume();
                    // Practice puts back its default row after startResume set 0, and returns
                    // before the fade step, so its fade starts one call later.
                    if (practice) {
                        cursor = 1;
                        return;
                    }
                } else {
                    // Title is row 1 when paused and row 0 when stopped. For example, row 1 gives
                    // action 1 when paused but action 2, restart, when stopped.
                    chosenAction = (!stopped && cursor == 1) || (stopped && cursor == 0) ? 1 : 2;
                    menuLevel = 1;
                    decideLock = true;
                    // The confirmation opens on "No", except in practice, where it opens on "Yes".
                    cursor = practice ? 0 : 1;
                }
            } else if (heldFrames(RowPause) == 1 && !stopped && !decideLock) {
                playSound<"DECIDE">();
                startResume();
                if (practice) {
                    cursor = 1;
                    return;
                }
            }
        } else {
            if (heldFrames(RowUp) == 1 && !moveLock) {
                playSound<"SELECT">();
                cursor = cursor <= 0 ? 1 : cursor - 1;
                moveLock = true;
            } else if (heldFrames(RowDown) == 1 && !moveLock) {
                playSound<"SELECT">();
                cursor = cursor >= 1 ? 0 : cursor + 1;
                moveLock = true;
            } else if (heldFrames(RowShot) == 1 && !decideLock) {
                playSound<"DECIDE">();
                if (cursor != 0) {
                    backToMainMenu();
                } else if (chosenAction == 1) {
                    returnToTitle();
                } else if (chosenAction == 2) {
                    restart(false);
                }
                decideLock = true;
            } else if (heldFrames(RowBomb) == 1 && !decideLock) {
                playSound<"CANCEL">();
                backToMainMenu();
            }
        }
    }
    // Once the play has been left in this call the quick restart must not run it a second time.
    if (leftThisCall) return;
    // Tested at either menu level and even during a resume, and restarts without confirmation.
    const bool quick = IsKeyDown(19) || (heldFrames(RowLeft) > 0 && heldFrames(RowSlow) > 0);
    if (quick) {
        playSound<"DECIDE">();
        restart(true);
        return;
    }
    // From a full fade of 16 it takes sixteen of these steps to reach 0 and release play.
    if (resuming) {
        fade -= 1;
        if (fade <= 0) {
            paused = false;
            resuming = false;
            fade = 0;
            frame = 0;
            cursor = practice ? 1 : 0;
        }
    } else if (fade <= 15) {
        fade += 1;
    }
}

void PauseManager::writePlayRecord() {
    // A playback is never recorded: it would overwrite the player's own results with a replay's.
    if (statusManager.replaying) return;
    // The scores are equal only when this play has reached the best one, so a lower score leaves
    // the stored record alone. Practice never writes it, though the play frames below are still
    // saved.
    if (statusManager.score == statusManager.hiScore && !statusManager.practice) {
        saveDataManager.writeInt64(savefile::kScore,
                                   savefile::scoreSlot(stageManager.stageType, stageManager.lap2),
                                   statusManager.hiScore);
    }
    saveDataManager.writeInt("SAVEDATA\\System.svd", 1, statusManager.playFrames);
}

bool PauseManager::returnToTitle() {
    const bool practice = statusManager.practice;
    // Kept in a local because the flag is cleared just below, while the replay file decision
    // further down still needs it.
    const bool playback = statusManager.replaying;
    if (playback) {
        statusManager.replaying = false;
        inputManager.closeReplayFile();
    } else {
        writePlayRecord();
        // A play that ended gets its end marker before the file closes, and the recording is kept.
        if (stopped) {
            inputManager.writeReplayEndMarker();
            inputManager.closeReplayFile();
        }
    }
    menuManager.reset();
    clearPlayPools();
    if (practice) {
        menuManager.scene = SpellPractice;
    } else {
        menuManager.scene = stopped ? ReplaySavePrompt : TitleMenu;
    }
    // A live play abandoned from the pause loses its partial recording, which is closed before it
    // is deleted.
    if (!stopped && !playback) {
        inputManager.closeReplayFile();
        DeletePlainFile(savefile::kReplay);
    }
    gameManager.programState = StateFrontEnd;
    haltMusic();
    if (practice) {
        for (int ch = 0; ch < 3; ++ch) ReleaseImageHandle(soundManager.bgmHandle[ch]);
        openTitleMusic();
    }
    leftThisCall = true;
    return true;
}

// A playback keeps its replaying flag and open replay file here; only a live play's recording is
// closed and deleted. Practice lets its music run on instead of halting it.
void PauseManager::restart(bool quick) {
    const bool practice = statusManager.practice;
    writePlayRecord();
    clearPlayPools();
    gameManager.programState = StateSessionInit;
    if (!practice) {
        haltMusic();
    } else if (currentTraits().music.boss == ThemeResume::FloodPair) {
        // A practice restart puts the flood's two layers back as the run starts them: the first at the music
        // volume, the second silent.
        soundManager.setBgmChannelVolume(1, static_cast<int>(soundManager.bgmVolume));
        soundManager.setBgmChannelVolume(2, 0);
    }
    if (!statusManager.replaying) {
        inputManager.closeReplayFile();
        DeletePlainFile(savefile::kReplay);
    }
    if (!quick) {
        decideLock = true;
        if (practice) cursor = 1;
    }
    leftThisCall = true;
}

void PauseManager::resumeMusic() {
    const StageTraits& traits = currentTraits();
    if (traits.mode == StageMode::None) return;
    const MusicTraits& music = traits.music;
    auto resume = [](int ch, int ms) { soundManager.playBgmChannel(ms, ch); };
    if (music.boss == ThemeResume::ByForm) {
        // The boss's current picture decides the channel: the small form resumes channel 0, any
        // other channel 1. The test above 0 keeps a handle that is not positive from counting as a
        // match.
        const int small = pictureManager.handle<"VEXLEYDOT">();
        if (small > 0 && bossManager.image == small) {
            resume(0, music.stageTheme.loopMs);
        } else {
            resume(1, music.bossTheme.loopMs);
        }
        return;
    }
    // Practice counts as boss music even when the boss flag is not set.
    const bool bossTheme = statusManager.practice || bossManager.bossMusicStarted;
    if (!bossTheme) {
        // Before this frame the stage theme is not due yet, so nothing is resumed.
        if (stageManager.stageFrame < music.stageThemeFrom) return;
        resume(0, music.stageTheme.loopMs);
        return;
    }
    if (music.boss == ThemeResume::FloodPair) {
        if (bossManager.isSpell) {
            // The flood cards crossfade channels 1 and 2 themselves: resume both where they stood,
            // at the volumes the card left them.
            for (int ch = 1; ch <= 2; ++ch) {
                SetSoundLoopBackTime(music.bossTheme.loopMs, soundManager.bgmHandle[ch]);
                StartSound(soundManager.bgmHandle[ch], 3, 0);
            }
            return;
        }
        // Outside a spell both layers start together and the second is silenced.
        resume(1, music.bossTheme.loopMs);
        resume(2, music.bossTheme.loopMs);
        soundManager.setBgmChannelVolume(2, 0);
        return;
    }
    if (music.boss == ThemeResume::PhasePair) {
        resume(1, music.bossTheme.loopMs);
        resume(2, music.bossTheme.loopMs);
        if (!statusManager.practice) {
            // With 4 phases left and no talk, channel 1 is silenced; with 5 left, or during talk,
            // channel 2 is. Practice changes neither volume here.
            if (bossManager.phasesLeft <= 4 && !talkManager.talking) {
                soundManager.setBgmChannelVolume(1, 0);
            } else {
                soundManager.setBgmChannelVolume(2, 0);
            }
        }
        return;
    }
    resume(1, music.bossTheme.loopMs);
}

void PauseManager::draw() {
    // At the full fade of 16 the blend value is 8 x 16 = 128. The blend is reset right after the
    // panel so the gear and text do not fade with it.
    ChooseBlendMode(1, 8 * fade);
    DrawRectangleShape(27, 13, 419, 465, PackScreenColour(0, 128, 255), 1);
    ChooseBlendMode(0, 0);
    // During a resume only the fading panel is drawn, and the frame counter stands still.
    if (resuming) return;
    SetTextureSampling(1);
    // The angle swings between -0.1 and 0.1, one cycle taking 360 / 2.5 = 144 frames.
    DrawImageAngled(100, 300, 1.0, 0.1 * std::sin(frame * 2.5 * kDegToRad), gearImage, 1, 0);
    SetTextureSampling(0);
    const int font = gameManager.fontHandle<"PAUSEFONT">();
    const bool practice = statusManager.practice;
    const std::uint32_t white = PackScreenColour(254, 254, 254), gray = PackScreenColour(128, 128, 128);
    const std::uint32_t black = PackScreenColour(0, 0, 0);
    auto text = [=](int tx, int ty, const char* s, bool bright) {
        DrawTextWithFont(tx, ty, s, bright ? white : gray, font, black, 0);
    };
    // The row tests repeat the indexes update acts on, so a row added or moved here must change
    // there too.
    if (menuLevel == 0) {
        if (!stopped) {
            text(50, 210, "一時停止", true);
            text(100, 260, "一時停止を解除する", cursor == 0);
            text(100, 300, "タイトルへ戻る", cursor == 1);
            text(100, 340, "最初からやり直す", cursor == 2);
        } else {
            // Practice shows no heading once stopped, here or in the confirmation.
            if (!practice) text(50, 210, "満身創痍", true);
            text(100, 260, "タイトルへ戻る", cursor == 0);
            text(100, 300, "最初からやり直す", cursor == 1);
        }
    } else {
        if (!stopped) {
            text(50, 250, "一時停止", true);
        } else if (!practice) {
            text(50, 250, "満身創痍", true);
        }
        text(100, 300, "本当に良いですか？", true);
        text(100, 380, "はい", cursor == 0);
        text(100, 420, "いいえ", cursor == 1);
    }
    ++frame;
    // Wraps long before the int could overflow.
    if (frame > 200000000) frame = 0;
}
