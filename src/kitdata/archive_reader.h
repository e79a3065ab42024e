// Reading packed data archives: opening from a file or a memory image, looking paths up, streaming one
// file of an archive like a plain file, and listing a folder of an archive.
//
// Opening validates the whole table block once (every name, entry, folder and chain in range, no folder
// reached twice, parents consistent), so the lookups after it can walk the tables without further checks.
// A stream checks its file's stored range and sizes before it allocates or reads anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitdata/archive_format.h"

namespace kitdata {

// Why an archive's bytes could not be read, where a system error does not say it: the file ended before them
// (cut since it was opened).
constexpr int kArchiveEndedEarly = -1;

struct Archive {
    bool inUse = false;
    ArchiveHeader header;
    std::string keyString;
    ArchiveKey key{};
    bool unscrambled = false;
    uint32_t codePage = 932;
    std::string path;
    int fd = -1;  // archive opened from a file; streams read it with positioned reads
    uint64_t fileSize = 0;
    std::vector<uint8_t> table;  // decoded table block
    uint64_t nameTableSize = 0, fileTableSize = 0,
             directoryTableSize = 0;  // each table's extent in the block
    uint64_t currentFolder = 0;       // directory-table address; lookups start here and restore it
    // Archive opened from memory.
    uint8_t* image = nullptr;
    std::vector<uint8_t> imageCopy;
    bool descrambledInPlace = false;  // the caller's image, to be scrambled back at close
    bool keepScrambled = false;       // stored bytes in the image are still scrambled
    // Why the last OpenArchiveFile could not open or read the file: the system's error (errno) or
    // kArchiveEndedEarly; 0 when it failed for what it read (no archive, a wrong key, damage) or succeeded.
    int readError = 0;

    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();
};

// 0 or -1. A record already in use is refused. keyString: nullopt for the default key string.
int OpenArchiveFile(Archive& archive, const std::string& path,
                    std::optional<std::string_view> keyString = {});
int OpenArchiveImage(Archive& archive, uint8_t* image, uint64_t size, bool copy, bool keepScrambled,
                     std::optional<std::string_view> keyString = {}, const std::string& path = {});
int CloseArchive(Archive& archive);

struct ArchiveLookup {
    ArchiveFileEntry entry;
    uint64_t entryAddress = 0;      // in the file table
    uint64_t directoryAddress = 0;  // the folder holding it
};
// Path in the archive's code page; folders and missing files give nullopt.
std::optional<ArchiveLookup> FindArchiveEntry(Archive& archive, std::string_view path);

// 32-bit offset of the stored bytes and 32-bit size, or -1 (also when either does not fit 32 bits).
int GetArchiveFileInfo(Archive& archive, std::string_view path, uint32_t& offset, uint32_t& size);
const uint8_t* GetArchiveImage(const Archive& archive);

struct ArchiveStream {
    Archive* archive = nullptr;
    ArchiveFileEntry entry;
    ArchiveKey key{};
    bool scrambled = false;  // raw bytes still need the file key when read
    bool coded = false;
    std::vector<uint8_t> content;  // decoded file (coded files only)
    uint64_t storedOffset = 0;     // dataStart + dataAddress
    uint64_t position = 0;
    bool atEnd = false;
    // Why the archive could not be read, after an open or a read that failed for it: the system's error
    // (errno) or kArchiveEndedEarly; 0 when an open was refused for the entry itself (missing, damaged).
    int readError = 0;
};

// True when a stream of the entry is not refused before anything is read: its size within maxSize and its
// stored range inside the archive, as OpenArchiveStream checks them.
bool ArchiveEntryStreamable(const Archive& archive, const ArchiveFileEntry& entry,
                            uint64_t maxSize = kMaxFileSize);
// The entry a stream of path reads, where it is streamable; nullopt where that open is refused.
std::optional<ArchiveLookup> FindArchiveStreamEntry(Archive& archive, std::string_view path,
                                                    uint64_t maxSize = kMaxFileSize);

// A file of the archive as ListArchiveFiles finds it.
struct ArchiveListedFile {
    std::string path;  // the stored names in UTF-8, "/" between them
    ArchiveLookup lookup;
};
// Every file of the archive (its folders left out), from its index alone, none of its bytes read, folder by
// folder. A file is left out when a name on its path does not convert or no lookup can reach it by that name
// (empty, "." or "..", or holding a separator).
std::vector<ArchiveListedFile> ListArchiveFiles(const Archive& archive);
// The path of a file of the archive as the archive stores it, its folders' names and its own in UTF-8, "/"
// between them ("music/Title.ogg" for a lookup of "MUSIC\\title.OGG"); nullopt when a name on it does not
// convert.
std::optional<std::string> ArchiveEntryPath(const Archive& archive, const ArchiveLookup& file);
// Path in the archive's code page. The asynchronous flag is accepted and ignored: reads are synchronous. A
// file larger than maxSize is refused before anything is read or allocated for it (a coded file is decoded
// whole here, before a reader could see its size).
int OpenArchiveStream(ArchiveStream& stream, Archive& archive, std::string_view path,
                      bool asynchronous = false, uint64_t maxSize = kMaxFileSize);
uint64_t ReadArchiveStream(ArchiveStream& stream, void* buffer, uint64_t count);
int SeekArchiveStream(ArchiveStream& stream, int64_t offset, int origin);
uint64_t TellArchiveStream(const ArchiveStream& stream);
int IsArchiveStreamAtEnd(const ArchiveStream& stream);
int IsArchiveStreamReady(const ArchiveStream& stream);
int CloseArchiveStream(ArchiveStream& stream);

// One entry found by a search. Times are Windows file times (0 for "." and "..").
struct ArchiveFileInfo {
    std::string name;  // stored-case name in UTF-8
    bool isFolder = false;
    uint64_t size = 0;
    uint64_t created = 0;
    uint64_t lastWrite = 0;
};

struct ArchiveSearch {
    Archive* archive = nullptr;
    uint64_t folder = 0;
    std::string pattern;  // upper case, archive code page
    uint64_t next = 0;    // index of the next candidate to test
};

// Pattern in the archive's code page ("img\*.PNG"). nullptr when the folder is missing or nothing matches.
ArchiveSearch* StartArchiveSearch(Archive& archive, std::string_view pattern, ArchiveFileInfo& out);
int ContinueArchiveSearch(ArchiveSearch& search, ArchiveFileInfo& out);
void EndArchiveSearch(ArchiveSearch* search);

bool MatchArchiveWildcard(std::string_view name, std::string_view pattern, uint32_t codePage);

}  // namespace kitdata
