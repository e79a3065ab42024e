// Music and sound effects: the two option volumes, three music channels and the sound-effect registry.
// Volumes are 0..255; the kit turns them into hundredths of a decibel (soundVolumeToCentibels).
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "frame/registry.h"

// trunc(5000 * log10(v / 255)), -10000 for v <= 0 and never below -10000.
int soundVolumeToCentibels(int volume);

class SoundManager {
  public:
    double bgmVolume = 0.0;          // music volume 0..255 (Config.svd byte 0)
    double seVolume = 0.0;           // sound-effect volume 0..255 (Config.svd byte 8)
    std::int32_t bgmHandle[3] = {};  // channel 0 stage theme, 1 boss theme, 2 extra piece
    std::int32_t lastSe = 0;
    NameRegistry sounds;
    std::bitset<40> unlockedTracks;  // bit k+1 set when Music.svd entry k > 0 (filled by the music room)
    double fadeAmount = 0.0;
    // A music gain of the game's own (the late start of stage type 16's theme fades in through it): while it
    // is on, the music channels are started at gainVolume (0..255) instead of the player's setting, which no
    // fade ever rewrites.
    bool gainOn = false;
    double gainVolume = 0.0;

    void setBgmChannelHandle(int soundHandle, int channel);
    // Plays the channel looped from loopMs, without rewinding (a halted channel resumes), at the music
    // volume.
    void playBgmChannel(int loopMs, int channel);
    // Starts a piece of music looped (from its loop-back point once it ends) and forgets any fade that ran
    // before: every piece of music starts at the full music volume.
    void startMusic(int handle);
    void setBgmChannelVolume(int channel, int volume);
    // Halts channel 0, and channels 1 and 2 when asked.
    void stopBgm(int ignored, bool alsoChannel1, bool alsoChannel2);
    // Releases the channel's sound (the stored value stays; the kit never reuses a handle number).
    void deleteBgmChannel(int channel);
    void deleteBgmChannels();
    int isBgmChannel1Playing();
    void setBgmVolume(double volume) { bgmVolume = volume; }
    double getBgmVolume() const { return bgmVolume; }
    // The volume the music channels are started at: the gain while it is on, else the setting.
    double playingVolume() const { return gainOn ? gainVolume : bgmVolume; }
    void setBgmGain(double volume) {
        gainOn = true;
        gainVolume = volume;
    }
    // The gain off: channel 0 (the one it faded) plays at the player's setting again.
    void clearBgmGain();

    // Plays the effect registered under key from its start at trunc(trunc(seVolume) * factor).
    void playSe(std::string_view key, double factor = 1.0) { playSeHandle(sounds.get(key), factor); }
    // The same for a key written at the call site, looked up again only after the registry changed.
    template <FixedName Key>
    void playSe(double factor = 1.0) {
        playSeHandle(nameSlot<SoundManager, Key>().in(sounds), factor);
    }
    // One step of a fade of all music over `steps` calls; the call after it reaches 0 halts the channels and
    // puts them back at the music volume.
    void fadeOutBgm(int steps);

    // Opens the effect with 3 play buffers and registers it under key (first registration wins; -1 on
    // failure).
    void loadSound(const char* path, std::string_view key);
    int getSoundHandle(std::string_view key) { return sounds.get(key); }
    // Plays the effect of a handle already looked up, as playSe does.
    void playSeHandle(int handle, double factor);

    // Halts all three channels (end of a replay playback).
    void haltAllBgm();
};

extern SoundManager soundManager;
