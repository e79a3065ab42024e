/*
 * Moves fixed-width integers and doubles between memory and the save files, and turns the raw
 * bytes of the pad and volume files into settings that are in range. The transfer methods open the
 * file, convert entries byte by byte with getLe or putLe, and close it before returning, so no
 * file position or value is carried from one call to the next. Writers open with "r+b", which
 * needs an existing file, so createIfMissing has to come before the first write to a new one. The
 * two decoders at the end work on bytes already in memory and touch no file.
 */
#include "frame/save_data.h"

#include <cmath>
#include <cstring>
#include <string>

#include "kit/kit.h"

SaveDataManager saveDataManager;

namespace {

// Little-endian on disk whatever the host order.
void putLe(unsigned char* p, std::uint64_t v, int bytes) {
    // Lowest byte first: 0x01020304 in 4 bytes is stored as 04 03 02 01.
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t getLe(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    // The cast widens the byte before the shift: a plain int could not hold a shift of up to 56
    // bits.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Reads up to n bytes at offset; bytes past the end of the file stay 0.
void readAt(std::FILE* f, long offset, unsigned char* out, std::size_t n) {
    // Cleared first because a short read fills only the front of out: entry 1 of a 6-byte int32
    // file gets its two low bytes from the file and zeros above them.
    std::memset(out, 0, n);
    if (std::fseek(f, offset, SEEK_SET) == 0) (void)std::fread(out, 1, n, f);
}

// Writes n bytes at offset; a file shorter than offset is extended with zero bytes first (portable, not
// relying on seek past the end).
bool writeAt(std::FILE* f, long offset, const unsigned char* data, std::size_t n) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    long size = std::ftell(f);
    if (size < 0) return false;
    // An empty file written at offset 600 first gets zero blocks of 256, 256 and 88 bytes, so the
    // skipped entries read as 0 later.
    if (size < offset) {
        static const unsigned char zeros[256] = {};
        long gap = offset - size;
        while (gap > 0) {
            const std::size_t chunk = gap > 256 ? 256 : static_cast<std::size_t>(gap);
            if (std::fwrite(zeros, 1, chunk, f) != chunk) return false;
            gap -= static_cast<long>(chunk);
        }
    }
    // The size query left the position at the end; without this seek an entry inside the file
    // would be appended instead of overwritten.
    if (std::fseek(f, offset, SEEK_SET) != 0) return false;
    return std::fwrite(data, 1, n, f) == n;
}

// The game's one line per failed read or write ("R3 file not found"), with the file it means: a player can
// tell which of the save files the game could not use.
void logNotFound(const char* which, const char* path) {
    PrintScreenLog((std::string(which) + " file not found: " + path + "\n").c_str());
}

}  // namespace

int SaveDataManager::readInt(const char* path, int index) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) {
        logNotFound("R3", path);
        return -1;
    }
    unsigned char b[4];
    // A negative index never becomes a file offset; it reads as 0, like an entry past the end.
    if (index >= 0)
        readAt(f, 4L * index, b, 4);
    else
        std::memset(b, 0, 4);
    std::fclose(f);
    return static_cast<int>(static_cast<std::uint32_t>(getLe(b, 4)));
}

int SaveDataManager::writeInt(const char* path, int index, int value) {
    std::FILE* f = OpenSaveFile(path, "r+b");
    if (!f) {
        logNotFound("W3", path);
        return -1;
    }
    unsigned char b[4];
    putLe(b, static_cast<std::uint32_t>(value), 4);
    if (index >= 0) writeAt(f, 4L * index, b, 4);
    std::fclose(f);
    return 0;
}

std::uint64_t SaveDataManager::readInt64(const char* path, int slot) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) {
        logNotFound("R3", path);
        return static_cast<std::uint64_t>(-1);
    }
    unsigned char b[8];
    if (slot >= 0)
        readAt(f, 8L * slot, b, 8);
    else
        std::memset(b, 0, 8);
    std::fclose(f);
    return getLe(b, 8);
}

int SaveDataManager::writeInt64(const char* path, int slot, std::uint64_t value) {
    std::FILE* f = OpenSaveFile(path, "r+b");
    if (!f) {
        logNotFound("W3", path);
        return -1;
    }
    unsigned char b[8];
    putLe(b, value, 8);
    if (slot >= 0) writeAt(f, 8L * slot, b, 8);
    std::fclose(f);
    return 0;
}

double SaveDataManager::readDouble(const char* path, int slot) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) {
        logNotFound("R3", path);
        return -1.0;
    }
    unsigned char b[8];
    if (slot >= 0)
        readAt(f, 8L * slot, b, 8);
    else
        std::memset(b, 0, 8);
    std::fclose(f);
    const std::uint64_t bits = getLe(b, 8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

int SaveDataManager::writeDouble(const char* path, int slot, double value) {
    std::uint64_t bits;
    // The double travels as its bit pattern, so writeInt64 gives it the same byte order readDouble
    // expects.
    std::memcpy(&bits, &value, 8);
    return writeInt64(path, slot, bits);
}

int SaveDataManager::readBlock(const char* path, long byteOffset, std::int32_t* out, int count) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) {
        logNotFound("R2", path);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        unsigned char b[4];
        readAt(f, byteOffset + 4L * i, b, 4);
        out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(b, 4)));
    }
    std::fclose(f);
    return 0;
}

int SaveDataManager::writeBlock(const char* path, long byteOffset, const std::int32_t* values, int count) {
    std::FILE* f = OpenSaveFile(path, "r+b");
    if (!f) {
        logNotFound("W2", path);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        unsigned char b[4];
        putLe(b, static_cast<std::uint32_t>(values[i]), 4);
        if (!writeAt(f, byteOffset + 4L * i, b, 4)) break;
    }
    std::fclose(f);
    return 0;
}

int SaveDataManager::readCounter(const char* path, int index) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) {
        logNotFound("R3", path);
        return -1;
    }
    // Zeroed here because a negative index skips readAt, and the count must then be 0.
    unsigned char b[4] = {};
    if (index >= 0) readAt(f, 4L * index, b, 4);
    std::fclose(f);
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(b, 4)));
    // With stored negatives raised to 0, a result of -1 can only mean that the file could not be
    // opened.
    return v < 0 ? 0 : v;
}

int SaveDataManager::readBcSetRecord(int target, int lap, std::int32_t (&sets)[10]) {
    std::FILE* f = OpenSaveFile(savefile::kBcSet, "rb");
    if (!f) {
        logNotFound("R2", savefile::kBcSet);
        return -1;
    }
    unsigned char bytes[40];
    // Reads directly instead of through readAt, which would hide a short record behind zeros. If
    // 18 bytes are left, got / 4 gives 4 entries, the 2 odd bytes are dropped and sets[4] to
    // sets[9] keep the caller's values.
    std::size_t got = 0;
    if (std::fseek(f, savefile::bcSetOffset(target, lap), SEEK_SET) == 0)
        got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    const int entries = static_cast<int>(got / 4);
    for (int k = 0; k < entries; ++k)
        sets[k] = savefile::storedTeam(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(bytes + 4 * k, 4))));
    return entries;
}

bool SaveDataManager::exists(const char* path) {
    return PlainFileExists(path);
}

bool SaveDataManager::createIfMissing(const char* path) {
    if (exists(path)) return false;
    // Exclusive: a file that appears meanwhile is never truncated.
    std::FILE* f = OpenSaveFile(path, "wbx");
    if (!f) return false;
    std::fclose(f);
    return true;
}

namespace savefile {

PadSettings decodePadConfig(const unsigned char* bytes, std::size_t size) {
    PadSettings p;
    // Whole entries only, six at most: 10 bytes give the dead zone and the first button row, and
    // the other rows keep the defaults p was built with.
    const std::size_t entries = size / 4 < 6 ? size / 4 : 6;
    for (std::size_t i = 0; i < entries; ++i) {
        const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(bytes + 4 * i, 4)));
        if (i == 0)
            p.deadZone = v < 0 ? 0 : (v > 1000 ? 1000 : v);
        else if (v >= kFirstPadButton && v < kPadBits)
            p.slots[i - 1] = v;
    }
    // Rows sharing a button all take their defaults at once; a default can meet a row that kept its button,
    // which then takes its own. The defaults are distinct, so this ends within five rounds.
    for (bool shared = true; shared;) {
        // Marks are collected before any row changes, so all rows sharing a button are judged on
        // the same state. Stored buttons 9, 9, 5, 7, 13: round one turns the first two into 5 and
        // 4, round two finds the third row also on 5 and gives it 11, round three finds nothing
        // shared.
        bool reset[5] = {};
        shared = false;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                if (i != j && p.slots[i] == p.slots[j] && p.slots[i] != kPadDefaults[1 + i]) reset[i] = true;
        for (int i = 0; i < 5; ++i)
            if (reset[i]) {
                p.slots[i] = kPadDefaults[1 + i];
                shared = true;
            }
    }
    return p;
}

VolumeSettings decodeVolumes(const unsigned char* bytes, std::size_t size) {
    double vol[2] = {kDefaultVolume, kDefaultVolume};
    // A volume counts only when all 8 of its bytes are there: a 12-byte file gives the music
    // volume and leaves the sound effects at the default.
    for (std::size_t i = 0; i < 2 && 8 * (i + 1) <= size; ++i) {
        const std::uint64_t bits = getLe(bytes + 8 * i, 8);
        double v;
        std::memcpy(&v, &bits, 8);
        // NaN is tested first because both range comparisons are false for it, and it would pass
        // through the clamp unchanged.
        vol[i] = std::isnan(v) ? kDefaultVolume : (v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
    }
    return {vol[0], vol[1]};
}

}  // namespace savefile
