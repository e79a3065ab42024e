// The archive-aware file layer: the kit's stream table while archive access is on. Every picture, sound,
// movie, model and shader load opens its file here: first inside a packed archive that stands for one of
// the folders on its path (GAMEDATA.dat for GAMEDATA, with the extension chosen by ChooseArchiveExtension),
// then as a plain file. Probing starts at the game folder and never looks above it.
//
// EnableArchiveAccess, ChooseArchiveExtension and InstallStreamFunctions are the kit's (kit/kit.h); this
// layer supplies the archive table behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kitdata {

inline constexpr int kMaxOpenArchives = 4096;
inline constexpr int kMaxOpenStreamFiles = 32768;
inline constexpr std::uint32_t kStreamHandleTag = 0xF0000000u;  // handle = slot | tag
// The extension under which a folder is looked up as an archive when the program chooses none (the game
// chooses "dat").
inline constexpr const char* kDefaultArchiveExtension = "ARC";

// Installs the archive table (with the stamps of what it opens) as the kit's archive stream table and the
// model-file reader as the kit's model parser. Called once at start-up, before the kit loads anything.
void InstallPackedDataAccess();
const StreamFunctionTable& ArchiveStreamFunctions();

// 0, or -1 when already in that state. Start releases idle archives; end releases idle archives too (archives
// with open files stay) and forgets the probing cache and the files found not to be archives.
int StartArchiveLayer();
int EndArchiveLayer();

// The 14 operations of the archive table (the stamp, StampStreamFile, below).
KitStream OpenStreamFile(const char* path, int cacheFlag, int asyncFlag);  // handle or 0
int CloseStreamFile(KitStream handle);
std::int64_t TellStreamFile(KitStream handle);
int SeekStreamFile(KitStream handle, std::int64_t offset, int origin);
std::int64_t ReadStreamFile(void* buffer, std::size_t elementSize, std::size_t count, KitStream handle);
int IsStreamFileAtEnd(KitStream handle);
int IsStreamFileReady(KitStream handle);
int ChangeStreamFolder(const char* path);
int ReadStreamFolder(std::string& out);
int ReadStreamFolderBounded(char* buffer, std::size_t size);
std::int64_t StartStreamSearch(const char* pattern, KitFileInfo* out);
int ContinueStreamSearch(std::int64_t record, KitFileInfo* out);
int EndStreamSearch(std::int64_t record);
// The stamp (kit/kit.h) of what OpenStreamFile opens under path, from the archive's index or the file system,
// none of it read or decoded: the entry it reads, else the loose file in its place, else an entry it refuses
// for its size; false when nothing is there.
bool StampStreamFile(const char* path, AssetFileStamp& out);
// The archive entry whose stamp StampStreamFile tells for path, named as the data holds it: the archive's
// path in the game folder without its extension, then the entry's path as the archive stores it, "/" between
// the names ("GAMEDATA/music/Title.ogg" for "GameData\\music\\title.ogg"). Empty where that is a loose file,
// or nothing.
std::string StreamFileArchiveName(const char* path);

// A file of the archive that stands for a folder, as ListArchiveFolderFiles tells it.
struct ArchiveFolderFile {
    std::string path;  // as the game names it: the folder, "/" and the path inside
    // OpenStreamFile reads this entry where a lookup of path finds it, as it chooses from the index: within
    // its kind's size limit, its bytes inside the archive, not found unreadable by an earlier open. Otherwise
    // the open goes on to the loose file, or refuses the entry for its size.
    bool read = false;
};
// The files of the archive that stands for the folder of the game folder named `folder` itself (GAMEDATA.dat
// for "GAMEDATA", under the extension ChooseArchiveExtension chose), in the archive's order. From the index
// alone, nothing of the files read; empty when no archive stands for the folder or archive access is off.
std::vector<ArchiveFolderFile> ListArchiveFolderFiles(const std::string& folder);

// For tests and diagnostics.
struct ArchiveLayerState {
    int openArchives = 0;  // occupied slots, idle ones included
    int openFiles = 0;
    bool started = false;
    int refusedArchives = 0;  // files that are not readable archives, skipped by probing until they change
};
ArchiveLayerState GetArchiveLayerState();
// True when the open handle reads from an archive (false for a plain file or a bad handle).
bool IsStreamFileInArchive(KitStream handle);

}  // namespace kitdata
