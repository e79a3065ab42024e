// How large a file of the game's data may be, by its kind. Every whole-file read of the game's data (the text
// tables, and the pictures, sounds, music, movies, models and shaders read through the file source, from the
// archive or from the data folder) refuses a file past its kind's limit before it reads or decodes any of it:
// such a file is damaged data, and a huge or sparse file in the data's place must not fill the memory or hold
// the game for minutes. Each limit is far above the largest file of its kind that the game can need.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

// Text tables (CSV) are a few KB of talk lines and menu texts.
inline constexpr std::uint64_t kTextTableSizeLimit = std::uint64_t{16} << 20;
// Pictures are sheets of a few MB; an incompressible 4096x4096 RGBA PNG (64 MiB) still fits.
inline constexpr std::uint64_t kPictureSizeLimit = std::uint64_t{128} << 20;
// Sound effects and music are a few MB of WAV or OGG; many minutes of uncompressed stereo WAV still fit.
inline constexpr std::uint64_t kSoundSizeLimit = std::uint64_t{256} << 20;
// Movies are read whole before they are decoded; the game's are tens of MB.
inline constexpr std::uint64_t kMovieSizeLimit = std::uint64_t{512} << 20;
// Models are a few hundred KB; the model reader refuses a decoded body past 64 MiB on its own.
inline constexpr std::uint64_t kModelSizeLimit = std::uint64_t{64} << 20;
// The compiled pixel shaders are a few KB (the kit runs its own version of each).
inline constexpr std::uint64_t kShaderSizeLimit = std::uint64_t{1} << 20;

// A replay is no data of the game but a player's file, kept here beside them: the game writes one triple of
// 12 bytes for each of the 9 input rows held in a frame, so a play grows by at most 108 bytes a frame, 6,480
// a second. A stage played to its end takes minutes (the longest pinned play runs 47,129 frames, about 13
// minutes, 5 MB at that rate), but a talk waits for the decide row, so no play has a fixed end. 256 MiB holds
// 2,485,513 frames with every row held on every one, eleven and a half hours at 60 frames a second; a file
// larger than that is no replay the game wrote, and is refused before it is read or copied (the game's replay
// list, its play start, the save into a slot and the replay tool).
inline constexpr std::uint64_t kReplaySizeLimit = std::uint64_t{256} << 20;

inline constexpr std::uint64_t kLargestDataSizeLimit =
    std::max({kTextTableSizeLimit, kPictureSizeLimit, kSoundSizeLimit, kMovieSizeLimit, kModelSizeLimit,
              kShaderSizeLimit});

// The kinds of file the game's data holds, by the extension that names them, in any letter case: ".csv" text
// tables, ".png" pictures, ".wav" and ".ogg" sounds, ".wmv" movies, ".mv1" models, ".pso" shaders; None for a
// name of no kind the game reads.
enum class GameDataKind { None, TextTable, Picture, Sound, Movie, Model, Shader };

inline GameDataKind GameDataKindOf(std::string_view path) {
    struct Named {
        std::string_view extension;
        GameDataKind kind;
    };
    static constexpr Named kNamed[] = {
        {".csv", GameDataKind::TextTable}, {".png", GameDataKind::Picture}, {".wav", GameDataKind::Sound},
        {".ogg", GameDataKind::Sound},     {".wmv", GameDataKind::Movie},   {".mv1", GameDataKind::Model},
        {".pso", GameDataKind::Shader},
    };
    for (const Named& n : kNamed) {
        if (path.size() < n.extension.size()) continue;
        const std::string_view tail = path.substr(path.size() - n.extension.size());
        bool same = true;
        for (std::size_t i = 0; i < tail.size() && same; ++i) {
            const char c = tail[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == n.extension[i];
        }
        if (same) return n.kind;
    }
    return GameDataKind::None;
}

// The limit of a file of the game's data by the kind its extension names. A name of no kind the game reads
// gets the largest limit, so that no file is refused for its name alone.
inline std::uint64_t GameDataSizeLimit(std::string_view path) {
    switch (GameDataKindOf(path)) {
        case GameDataKind::TextTable:
            return kTextTableSizeLimit;
        case GameDataKind::Picture:
            return kPictureSizeLimit;
        case GameDataKind::Sound:
            return kSoundSizeLimit;
        case GameDataKind::Movie:
            return kMovieSizeLimit;
        case GameDataKind::Model:
            return kModelSizeLimit;
        case GameDataKind::Shader:
            return kShaderSizeLimit;
        case GameDataKind::None:
            break;
    }
    return kLargestDataSizeLimit;
}
