// libFuzzer target: every save file. The first byte picks the file (and whether it is missing); the rest is
// its content, over a save folder that otherwise holds what the game writes. The file is then read as the
// game reads it: PadConfig.svd and Config.svd by boot, which must leave every setting in range and the file
// as it was; Score.svd by the front end's reset and by slot; the counters of System.svd, Spells.svd and
// SpellsSP.svd, counted up; Flags.svd and Music.svd by entry and block; BCSet.svd by record.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "fuzz_support.h"

namespace {

struct SaveFile {
    const char* rel;
    std::string baseline;  // what the game would have written
};

std::string Le32(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return s;
}

SaveFile files[] = {
    {"SAVEDATA/Config.svd", std::string("\0\0\0\0\0\x20\x63\x40\0\0\0\0\0\x20\x63\x40", 16)},
    {"SAVEDATA/PadConfig.svd", Le32({600, 5, 4, 11, 7, 13})},
    {"SAVEDATA/Score.svd", std::string(8 * 50, '\0')},
    {"SAVEDATA/Flags.svd", Le32({1, 0, 1})},
    {"SAVEDATA/System.svd", Le32({7, 216000})},
    {"SAVEDATA/Spells.svd", Le32({0, 0, 3, 1})},
    {"SAVEDATA/SpellsSP.svd", Le32({2, 2})},
    {"SAVEDATA/Music.svd", Le32({1, 0, 0, 1})},
    {"SAVEDATA/BCSet.svd", Le32({1, 2, 2, 1, 1, 0, 0, 0, 0, 0})},
};
constexpr int kFileCount = sizeof files / sizeof files[0];

void Put(const std::string& rel, const std::string& bytes) {
    fuzzsupport::WriteGameFile(rel, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Boot() {
    inputManager = InputManager{};
    menuManager = MenuManager{};
    soundManager = SoundManager{};
    bootSetup();
    for (int r = 0; r < kInputRows; ++r)
        if (inputManager.rowSlot[r] < 0 || inputManager.rowSlot[r] >= kPadSlots) __builtin_trap();
    if (inputManager.padDeadZone < 0 || inputManager.padDeadZone > 1000) __builtin_trap();
    for (double v : {soundManager.bgmVolume, soundManager.seVolume})
        if (!(v >= 0.0 && v <= 255.0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::MakeGameFolder();
    for (const SaveFile& f : files) Put(f.rel, f.baseline);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzsupport::FreshKit();
    const int which = data[0] % kFileCount;
    const bool missing = data[0] >= 0xF0;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    if (missing)
        fuzzsupport::RemoveGameFile(files[which].rel);
    else
        Put(files[which].rel, content);

    switch (which) {
        case 0:
        case 1:
            Boot();
            // Boot reads a stored setting; it never writes over the player's file (a missing one it creates).
            if (!missing && fuzzsupport::ReadGameFile(files[which].rel) != content) __builtin_trap();
            break;
        case 2:
            menuManager.reset();
            for (int i : {0, 45, 50}) saveDataManager.readInt64(savefile::kScore, i);
            break;
        case 3:
            for (int i : {0, 15, 45, 50}) saveDataManager.readInt(savefile::kFlags, i);
            break;
        case 4:
        case 5:
        case 6: {
            const char* path = which == 4   ? savefile::kSystem
                               : which == 5 ? savefile::kSpells
                                            : savefile::kSpellsPractice;
            for (int i : {0, 1, 299, 599, 100000}) {
                const int v = saveDataManager.readCounter(path, i);
                if (v < -1 || (v == -1 && !missing)) __builtin_trap();  // -1 only for a missing file
                savefile::countUp(v);
            }
            break;
        }
        case 7: {
            std::int32_t music[40] = {};
            saveDataManager.readBlock(savefile::kMusic, 0, music, 40);
            break;
        }
        default:
            for (const auto& [t, lap] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{5, 1}}) {
                std::int32_t sets[10] = {};
                saveDataManager.readBcSetRecord(t, lap, sets);
                for (std::int32_t s : sets)
                    if (s < 0 || s > 2) __builtin_trap();
            }
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const savefile::PadSettings pad = savefile::decodePadConfig(bytes, content.size());
    const savefile::VolumeSettings volumes = savefile::decodeVolumes(bytes, content.size());
    if (pad.deadZone < 0 || pad.deadZone > 1000 || std::isnan(volumes.music) || std::isnan(volumes.se))
        __builtin_trap();
    for (int i = 0; i < 5;
         ++i) {  // the five button rows on distinct buttons, as the option screen keeps them
        if (pad.slots[i] < savefile::kFirstPadButton || pad.slots[i] >= savefile::kPadBits) __builtin_trap();
        for (int j = 0; j < i; ++j)
            if (pad.slots[i] == pad.slots[j]) __builtin_trap();
    }

    Put(files[which].rel, files[which].baseline);  // the next input starts from the same folder
    return 0;
}
