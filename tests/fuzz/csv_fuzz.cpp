// libFuzzer target: the CSV text tables. The bytes are written as a talk table, the music table and the gallery
// table, and read by the game's three readers: talk rows by number (past the end too), the music room's table
// with every track unlocked and with none, and the gallery's entries. Pictures the tables name are not loaded
// (the stream table refuses every file), so only the tables' own reading is under test.
#include <cstdint>
#include <string>

#include "frame/csv_tables.h"
#include "frame/menu_state.h"
#include "frame/sound_manager.h"
#include "fuzz_support.h"

namespace {

KitStream Refuse(const char*, int, int) { return 0; }
int Fail(KitStream) { return -1; }
std::int64_t FailTell(KitStream) { return -1; }
int FailSeek(KitStream, std::int64_t, int) { return -1; }
std::int64_t FailRead(void*, std::size_t, std::size_t, KitStream) { return -1; }
int FailPath(const char*) { return -1; }
int FailFolder(std::string&) { return -1; }
int FailFolderBounded(char*, std::size_t) { return -1; }
std::int64_t FailSearch(const char*, KitFileInfo*) { return -1; }
int FailContinue(std::int64_t, KitFileInfo*) { return -1; }
int EndSearch(std::int64_t) { return 0; }
const StreamFunctionTable kNoFiles = {Refuse,   Fail,       FailTell,          FailSeek,   FailRead,
                                      Fail,     Fail,       FailPath,          FailFolder, FailFolderBounded,
                                      FailSearch, FailContinue, EndSearch};

constexpr const char* kTalk = "GAMEDATA\\texts\\Talks\\Talk1-1.csv";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakeGameFolder();
  InstallStreamFunctions(&kNoFiles);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::FreshKit();
  const std::string text = decodeGameText(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)text;
  for (const char* rel : {"GAMEDATA/texts/Talks/Talk1-1.csv", "GAMEDATA/texts/Music.csv", "GAMEDATA/texts/Gallery.csv"})
    fuzzsupport::WriteGameFile(rel, data, size);

  TalkRow row;
  for (int r : {0, 1, 2, 3, 7, 40, -1, 1 << 30}) readTalkRow(kTalk, r, row);

  menuManager = MenuManager{};
  soundManager.unlockedTracks.set();
  loadMusicTable();
  if (menuManager.musicLast < -1 || menuManager.musicLast > 38) __builtin_trap();
  soundManager.unlockedTracks.reset();
  loadMusicTable();
  if (menuManager.musicLast != -1) __builtin_trap();

  for (int id : {0, 1, 2, 12, -1, 9999}) loadGalleryPicture(id);
  if (menuManager.galleryImages.size() > size) __builtin_trap();  // one picture a row at most
  return 0;
}
