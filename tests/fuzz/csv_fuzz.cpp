// libFuzzer target: the CSV text tables. The first byte picks the table (a talk table, the music table or the
// gallery table: one file behind the three paths) and the rest is its text, read by that table's reader: talk
// rows by number (past the end too), the music room's table with every track unlocked and with none, or the
// gallery's entries. Pictures the tables name are not loaded (the stream table refuses every file), so only
// the tables' reading is under test.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/csv_tables.h"
#include "frame/menu_state.h"
#include "frame/sound_manager.h"
#include "fuzz_support.h"

namespace {

KitStream Refuse(const char*, int, int) {
    return 0;
}
int Fail(KitStream) {
    return -1;
}
std::int64_t FailTell(KitStream) {
    return -1;
}
int FailSeek(KitStream, std::int64_t, int) {
    return -1;
}
std::int64_t FailRead(void*, std::size_t, std::size_t, KitStream) {
    return -1;
}
int FailPath(const char*) {
    return -1;
}
int FailFolder(std::string&) {
    return -1;
}
int FailFolderBounded(char*, std::size_t) {
    return -1;
}
std::int64_t FailSearch(const char*, KitFileInfo*) {
    return -1;
}
int FailContinue(std::int64_t, KitFileInfo*) {
    return -1;
}
int EndSearch(std::int64_t) {
    return 0;
}
const StreamFunctionTable kNoFiles = {Refuse,     Fail,         FailTell, FailSeek,   FailRead,
                                      Fail,       Fail,         FailPath, FailFolder, FailFolderBounded,
                                      FailSearch, FailContinue, EndSearch};

constexpr const char* kTalk = "GAMEDATA\\texts\\Talks\\Talk1-1.csv";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzzsupport::MakeGameFolder();
    InstallStreamFunctions(&kNoFiles);
    // The three tables are one file, written once per input.
    fuzzsupport::WriteGameFile("table.csv", nullptr, 0);
    for (const char* rel :
         {"GAMEDATA/texts/Talks/Talk1-1.csv", "GAMEDATA/texts/Music.csv", "GAMEDATA/texts/Gallery.csv"}) {
        fuzzsupport::WriteGameFile(rel, nullptr, 0);
        fuzzsupport::RemoveGameFile(rel);
        if (symlink((folder + "/table.csv").c_str(), (folder + "/" + rel).c_str()) != 0) std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzsupport::FreshKit();
    // The first byte picks the reader; the rest is the table.
    const int reader = data[0] % 3;
    ++data;
    --size;
    const std::string text = decodeGameText(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)text;
    fuzzsupport::WriteGameFile("table.csv", data, size);

    if (reader == 0) {
        TalkRow row;
        for (int r : {1, 2, 1 << 30}) readTalkRow(kTalk, r, row);
    } else if (reader == 1) {
        menuManager = MenuManager{};
        soundManager.unlockedTracks.set();
        loadMusicTable();
        if (menuManager.musicLast < -1 || menuManager.musicLast > 38) __builtin_trap();
        soundManager.unlockedTracks.reset();
        loadMusicTable();
        if (menuManager.musicLast != -1) __builtin_trap();
    } else {
        menuManager = MenuManager{};
        for (int id : {1, 12, -1}) loadGalleryPicture(id);
        if (menuManager.galleryImages.size() > size) __builtin_trap();  // one picture a row at most
    }
    return 0;
}
