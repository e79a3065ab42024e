#include "frame/sound_manager.h"

#include <cmath>
#include <string>

#include "kit/kit.h"

SoundManager soundManager;

int soundVolumeToCentibels(int volume) {
    if (volume <= 0) return -10000;
    const double db = 5000.0 * std::log10(static_cast<double>(volume) / 255.0);
    const int v = static_cast<int>(std::trunc(db));
    return v < -10000 ? -10000 : v;
}

namespace {
bool validChannel(int channel) {
    return channel >= 0 && channel <= 2;
}
}  // namespace

void SoundManager::setBgmChannelHandle(int soundHandle, int channel) {
    if (validChannel(channel)) bgmHandle[channel] = soundHandle;
}

void SoundManager::playBgmChannel(int loopMs, int channel) {
    if (!validChannel(channel)) return;
    const int h = bgmHandle[channel];
    ScaleSoundVolume(KitTruncate(playingVolume()), h);
    SetSoundLoopBackTime(loopMs, h);
    startMusic(h);
}

void SoundManager::clearBgmGain() {
    if (!gainOn) return;
    gainOn = false;
    gainVolume = 0.0;
    ScaleSoundVolume(KitTruncate(bgmVolume), bgmHandle[0]);
}

void SoundManager::startMusic(int handle) {
    // A fade that ran before belongs to the music it faded: the new piece starts from the full volume.
    fadeAmount = 0.0;
    StartSound(handle, KitPlayLoop, 0);
}

void SoundManager::setBgmChannelVolume(int channel, int volume) {
    if (validChannel(channel)) ScaleSoundVolume(volume, bgmHandle[channel]);
}

void SoundManager::stopBgm(int, bool alsoChannel1, bool alsoChannel2) {
    HaltSound(bgmHandle[0]);
    if (alsoChannel1) HaltSound(bgmHandle[1]);
    if (alsoChannel2) HaltSound(bgmHandle[2]);
}

void SoundManager::deleteBgmChannel(int channel) {
    if (validChannel(channel)) ReleaseImageHandle(bgmHandle[channel]);
}

void SoundManager::deleteBgmChannels() {
    for (int c = 0; c < 3; ++c) ReleaseImageHandle(bgmHandle[c]);
}

int SoundManager::isBgmChannel1Playing() {
    return IsSoundPlaying(bgmHandle[1]);
}

void SoundManager::playSeHandle(int h, double factor) {
    lastSe = h;
    // The volume is truncated to an integer before the factor applies (153.9 * 0.5 plays at 76).
    const double base = std::trunc(seVolume);
    ScaleSoundVolume(KitTruncate(base * factor), h);
    StartSound(h, KitPlayBack, 1);
}

void SoundManager::fadeOutBgm(int steps) {
    const double v = bgmVolume - fadeAmount;
    for (int c = 0; c < 3; ++c) ScaleSoundVolume(KitTruncate(v), bgmHandle[c]);
    // A zero step count finishes the fade at once instead of dividing by zero.
    fadeAmount += steps > 0 ? bgmVolume / steps : bgmVolume;
    if (v <= 0.0 || steps <= 0) {
        fadeAmount = 0.0;
        for (int c = 0; c < 3; ++c) HaltSound(bgmHandle[c]);
        for (int c = 0; c < 3; ++c) ScaleSoundVolume(KitTruncate(bgmVolume), bgmHandle[c]);
    }
}

void SoundManager::loadSound(const char* path, std::string_view key) {
    if (sounds.contains(key)) return;  // the first registration stays; don't open the file twice
    const int h = OpenSoundFile(path, 3, -1);
    sounds.add(h, key);
    if (h > 0) LabelKitHandle(h, std::string(key).c_str());
}

void SoundManager::haltAllBgm() {
    for (int c = 0; c < 3; ++c) HaltSound(bgmHandle[c]);
}
