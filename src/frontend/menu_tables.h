#pragma once
// Fixed texts and tables of the front-end scenes.
#include <array>
#include <cstdint>

namespace menu_tables {

inline constexpr int kAreas = 8;

// STAGE SELECT rows per team (0 team A, 1 team B).
extern const std::array<std::array<const char*, kAreas>, 2> kAreaNames;
// LAP SELECT story lines: [team][area][line].
extern const std::array<std::array<std::array<const char*, 2>, kAreas>, 2> kStoryLines;
// Team score a team must reach before LAP 2 of an area may be started (inclusive).
inline constexpr std::array<std::uint64_t, kAreas> kLap2Norms{
    10'000'000'000ULL, 20'000'000'000ULL,  30'000'000'000ULL,  50'000'000'000ULL,
    70'000'000'000ULL, 100'000'000'000ULL, 250'000'000'000ULL, 500'000'000'000ULL};

// Title menu items, drawn at x 360, y 250 + 25 * item.
inline constexpr std::array<const char*, 9> kTitleItems{"GAME START", "BOSS CHALLENGE", "SPELL PRACTICE",
                                                        "RESULT",     "REPLAY",         "MUSIC ROOM",
                                                        "GALLERY",    "OPTION",         "QUIT"};

// One entry of the result archive: display number (-1: none) and spell record.
struct ArchiveEntry {
    std::int16_t number;
    std::int16_t record;
};
// The card lists of the result archive, [lap][team], ten entries a page.
struct ArchiveList {
    const ArchiveEntry* entries;
    int count;
};
ArchiveList archiveList(int lap, int team);

// Gallery entries: shown name and unlock condition.
struct GalleryEntry {
    const char* name;
    const char* condition;
};
inline constexpr int kGalleryEntries = 24;
extern const std::array<GalleryEntry, kGalleryEntries> kGallery;
// Gallery unlock bits earned by practice captures of the story overdrive cards 146..161.
// Returns the bit set for one card (0 for other cards).
std::uint32_t galleryBitsForCard(int card);
// Practice-only cards of the boss challenge, counted for gallery entry 23.
inline constexpr std::array<int, 7> kChallengeOverdriveCards{172, 183, 194, 205, 216, 237, 238};

// OPTION rows.
inline constexpr std::array<const char*, 10> kOptionLabels{"BGM音量",
                                                           "SE音量",
                                                           "パッドの遊び",
                                                           "パッド入力(ショット)",
                                                           "パッド入力(ボム)",
                                                           "パッド入力(低速)",
                                                           "パッド入力(ポーズ)",
                                                           "パッド入力(会話スキップ)",
                                                           "設定をデフォルトに戻す",
                                                           "メインメニューに戻る"};
inline constexpr std::array<int, 5> kDefaultPadBits{5, 4, 11, 7, 13};
inline constexpr double kDefaultVolume = 153.0;
inline constexpr int kDefaultDeadZone = 600;

// 21 full-width question marks: a card or gallery entry not yet seen.
inline constexpr const char* kHiddenName = "？？？？？？？？？？？？？？？？？？？？？";

}  // namespace menu_tables
