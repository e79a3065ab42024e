// libFuzzer target: every save file. The input is a list of files, each a byte giving the file and a 16-bit
// length before its bytes; the files it does not name are missing. Boot reads them (pad settings, volumes, the
// hi-score table) and must leave every setting in range and every stored file as it was; then entries of every
// file are read through the accessors the game reads it with, and the counters are counted up.
#include <cmath>
#include <cstdint>
#include <string>

#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "fuzz_support.h"

namespace {

constexpr const char* kFiles[] = {"SAVEDATA/Config.svd", "SAVEDATA/PadConfig.svd", "SAVEDATA/Score.svd",
                                  "SAVEDATA/Flags.svd",  "SAVEDATA/System.svd",    "SAVEDATA/Spells.svd",
                                  "SAVEDATA/SpellsSP.svd", "SAVEDATA/Music.svd",   "SAVEDATA/BCSet.svd"};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakeGameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::FreshKit();
  for (const char* f : kFiles) fuzzsupport::RemoveGameFile(f);
  bool present[kFileCount] = {};
  for (std::size_t at = 0; at + 3 <= size;) {
    const int file = data[at] % kFileCount;
    std::size_t n = static_cast<std::size_t>(data[at + 1]) | static_cast<std::size_t>(data[at + 2]) << 8;
    at += 3;
    if (n > size - at) n = size - at;
    fuzzsupport::WriteGameFile(kFiles[file], data + at, n);
    present[file] = true;
    at += n;
  }
  std::string before[2];
  for (int i = 0; i < 2; ++i) before[i] = fuzzsupport::ReadGameFile(kFiles[i]);

  inputManager = InputManager{};
  menuManager = MenuManager{};
  soundManager = SoundManager{};
  bootSetup();
  // Settings in range whatever the files held, and the player's files left as they were.
  for (int r = 0; r < kInputRows; ++r)
    if (inputManager.rowSlot[r] < 0 || inputManager.rowSlot[r] >= kPadSlots) __builtin_trap();
  if (inputManager.padDeadZone < 0 || inputManager.padDeadZone > 1000) __builtin_trap();
  for (double v : {soundManager.bgmVolume, soundManager.seVolume})
    if (!(v >= 0.0 && v <= 255.0)) __builtin_trap();
  for (int i = 0; i < 2; ++i)
    if (present[i] && fuzzsupport::ReadGameFile(kFiles[i]) != before[i]) __builtin_trap();

  // Entries at the start, the end and past the end of each file (the game reads each by its index).
  for (int i : {0, 1, 2, 3, 297, 298, 299, 476, 477, 598, 599, 600, 100000}) {
    for (const char* f : {savefile::kSpells, savefile::kSpellsPractice}) {
      const int v = saveDataManager.readCounter(f, i);
      if (v < -1) __builtin_trap();
      savefile::countUp(v);
    }
  }
  for (int i = 0; i < 3; ++i) savefile::countUp(saveDataManager.readCounter(savefile::kSystem, i));
  for (int i : {0, 1, 14, 15, 34, 45, 49, 50}) {
    saveDataManager.readInt64(savefile::kScore, i);
    saveDataManager.readInt(savefile::kFlags, i);
  }
  std::int32_t music[40] = {};
  saveDataManager.readBlock(savefile::kMusic, 0, music, 40);
  for (int t = 0; t < 6; ++t)
    for (int lap = 0; lap < 2; ++lap) {
      std::int32_t sets[10] = {};
      saveDataManager.readBcSetRecord(t, lap, sets);
      for (std::int32_t s : sets)
        if (s < 0 || s > 2) __builtin_trap();
    }
  const savefile::PadSettings pad = savefile::decodePadConfig(data, size);
  const savefile::VolumeSettings volumes = savefile::decodeVolumes(data, size);
  if (pad.deadZone < 0 || pad.deadZone > 1000 || std::isnan(volumes.music) || std::isnan(volumes.se)) __builtin_trap();
  return 0;
}
