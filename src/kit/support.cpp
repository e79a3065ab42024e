// Numbers, maths, memory, lock, CRC and character codes: the parts of the kit that need no backend.
#include <iconv.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include "kit/kit.h"

// The curve is 50 dB per factor of ten in volume, in hundredths of a decibel. Volume 128 gives
// 5000 x log10(128 / 255), about -1496.7, cut toward zero to -1496. Volumes 1 and 2 would come out
// below -10000 and are held there, so they are as quiet as 0; 3 gives about -9647.
int SoundVolumeToHundredthsDb(int volume) {
    if (volume <= 0) return -10000;
    if (volume >= 255) return 0;
    double db = 5000.0 * std::log10(static_cast<double>(volume) / 255.0);
    int v = static_cast<int>(db);
    return v < -10000 ? -10000 : v;
}

// ---------------------------------------------------------------------------------------------------------
// Vector maths: rotation matrices for row vectors (v' = v x M), turning counter-clockwise when seen from the
// positive axis toward the origin in a left-handed frame.
// ---------------------------------------------------------------------------------------------------------
KitVector MakeKitVector(float x, float y, float z) {
    return KitVector{x, y, z};
}

namespace {
// Writes just the diagonal, so the zeros elsewhere have to come from KitMatrix's own
// initialisation.
KitMatrix identity() {
    KitMatrix m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}
}  // namespace

// The angle is in radians. With row vectors, row 1 is where the y axis goes: a quarter turn takes
// (0, 1, 0) to (0, 0, 1), within rounding.
KitMatrix BuildRotationMatrixX(float a) {
    KitMatrix m = identity();
    float c = std::cos(a), s = std::sin(a);
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

// The minus sign sits in row 0 here, opposite to the X and Z matrices, to keep the same sense of
// turning: a quarter turn takes (0, 0, 1) to (1, 0, 0).
KitMatrix BuildRotationMatrixY(float a) {
    KitMatrix m = identity();
    float c = std::cos(a), s = std::sin(a);
    m.m[0][0] = c;
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

// A quarter turn takes (1, 0, 0) to (0, 1, 0).
KitMatrix BuildRotationMatrixZ(float a) {
    KitMatrix m = identity();
    float c = std::cos(a), s = std::sin(a);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

// With row vectors the product applies `a` first and `b` second, so swapping the arguments changes
// the result.
KitMatrix MultiplyKitMatrix(const KitMatrix& a, const KitMatrix& b) {
    KitMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// Treats the vector as a point with w = 1, so row 3 is added as the translation. Column 3 is
// ignored and nothing is divided by w, so a perspective matrix does not work here.
KitVector transformVector(const KitVector& v, const KitMatrix& m) {
    KitVector r;
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Memory, lock, CRC
// ---------------------------------------------------------------------------------------------------------
void* AllocKitMemory(std::size_t size) {
    // malloc(0) may return null; asking for one byte instead leaves null to mean that memory ran
    // out.
    return std::malloc(size ? size : 1);
}
void FreeKitMemory(void* p) {
    std::free(p);
}

// Recursive, so a thread that holds the lock can enter it again; it must leave as many times as it
// entered before another thread gets in.
struct KitLock {
    std::recursive_mutex m;
};
KitLock* CreateKitLock() {
    return new KitLock;
}
void EnterKitLock(KitLock* lock) {
    if (lock) lock->m.lock();
}
void LeaveKitLock(KitLock* lock) {
    if (lock) lock->m.unlock();
}
// Null is accepted, but no thread may still hold the lock.
void DestroyKitLock(KitLock* lock) {
    delete lock;
}

std::uint32_t ComputeCrc32(const void* bytes, std::size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* p = static_cast<const Bytef*>(bytes);
    while (length > 0) {
        // zlib takes the length as a uInt, narrower than size_t on 64-bit systems, so long input
        // goes in pieces of at most 1 GiB with the CRC carried along: 2.5 GiB takes three passes.
        // A length of 0 reads nothing and gives 0.
        uInt n = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = crc32(crc, p, n);
        p += n;
        length -= n;
    }
    return static_cast<std::uint32_t>(crc);
}

// ---------------------------------------------------------------------------------------------------------
// Character codes
// ---------------------------------------------------------------------------------------------------------
namespace {

// Null marks a code that cannot be converted. The UTF-16 names state their byte order, so iconv
// writes no byte order mark.
const char* iconvName(int code) {
    switch (code) {
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 1252:
            return "CP1252";
        case 65001:
            return "UTF-8";
        case 1200:
            return "UTF-16LE";
        case 1201:
            return "UTF-16BE";
        default:
            return nullptr;
    }
}

// For 932 the gap from 0xA0 to 0xDF matters: the half-width katakana there are single bytes.
bool isDoubleByteLead(unsigned char c, int code) {
    switch (code) {
        case 932:
            return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        case 936:
        case 949:
        case 950:
            return c >= 0x81 && c <= 0xFE;
        default:
            return false;
    }
}

// Judges by the first byte alone. A stray continuation byte counts as 1, so a scan using this
// length moves forward on bad text too.
int utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

// False means that a code is unknown or iconv has no such conversion; bad characters in the text
// are replaced and still give true. `text` must not be a view of `out`, which is cleared first.
bool ConvertCharCode(std::string_view text, int fromCode, int toCode, std::string& out) {
    out.clear();
    const char* from = iconvName(fromCode);
    const char* to = iconvName(toCode);
    if (!from || !to) return false;
    // The bytes are copied unchecked here, so invalid text stays invalid.
    if (fromCode == toCode) {
        out.assign(text);
        return true;
    }
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string replacement;
    {
        // The replacement character in the target code: U+FFFD where it exists, else "?".
        const char* r = toCode == 65001 ? "\xEF\xBF\xBD" : nullptr;
        // U+FFFD as raw bytes in the target's order: FD FF for little-endian, FF FD for
        // big-endian.
        if (toCode == 1200)
            replacement.assign("\xFD\xFF", 2);
        else if (toCode == 1201)
            replacement.assign("\xFF\xFD", 2);
        else
            replacement = r ? r : "?";
    }
    // iconv's interface wants a non-const pointer, though it moves the pointer and leaves the text
    // alone.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buf[4096];
    // The step past a bad character: two bytes in UTF-16, since a step of one would put the rest
    // of the text out of alignment.
    int unit = (fromCode == 1200 || fromCode == 1201) ? 2 : 1;
    while (inLeft > 0) {
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        std::size_t r = ::iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r == static_cast<std::size_t>(-1)) {
            // Only the buffer was full. Its contents are already in `out`, and `in` and `inLeft`
            // stand at the first unread character.
            if (errno == E2BIG) continue;
            // An undecodable or cut-off character: replace it and go on with the next one.
            out += replacement;
            // A cut-off UTF-16 text can end in a single byte, so the step is held to what is left;
            // otherwise `inLeft` would wrap round.
            std::size_t skip =
                inLeft < static_cast<std::size_t>(unit) ? inLeft : static_cast<std::size_t>(unit);
            in += skip;
            inLeft -= skip;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // A call without input tells iconv that the text is over and collects any closing bytes it
    // still owes.
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    ::iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buf, static_cast<std::size_t>(o - buf));
    ::iconv_close(cd);
    return true;
}

// The result of the conversion is dropped: where iconv cannot convert from CP932, the caller gets
// an empty string.
std::string Cp932ToUtf8(std::string_view text) {
    std::string out;
    ConvertCharCode(text, 932, 65001, out);
    return out;
}

// Changes ASCII a to z in place and leaves the length as it is; accented and full-width letters
// stay.
void UpperCaseStringCoded(std::string& text, int code) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The second byte can look like a small letter. In CP932 the pair 83 61 is one character,
        // and turning its 61 into 41 would make it another.
        if (isDoubleByteLead(c, code) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        // A cut-off character can carry `i` past the end, which the loop condition allows for.
        if (code == 65001 && c >= 0x80) {
            i += static_cast<std::size_t>(utf8Length(c));
            continue;
        }
        if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
        ++i;
    }
}

// Packs the character's own bytes, first byte highest, and does not decode to Unicode: CP932 82 A0
// gives 0x82A0 with count 2, UTF-8 E3 81 82 gives 0xE38182 with count 3. Null or empty text gives
// 0 with count 0.
std::uint32_t ReadOneCharCode(const char* text, int code, int* byteCount) {
    int n = 0;
    std::uint32_t v = 0;
    if (text && *text) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (isDoubleByteLead(c, code) && text[1] != '\0') {
            v = (static_cast<std::uint32_t>(c) << 8) | static_cast<unsigned char>(text[1]);
            n = 2;
        } else if (code == 65001 && c >= 0x80) {
            int len = utf8Length(c);
            v = c;
            n = 1;
            // Stops at the first byte that is no continuation, the terminator included, so a
            // cut-off character is not read past the end: E3 81 gives 0xE381 with count 2.
            for (int k = 1; k < len && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80; ++k) {
                v = (v << 8) | static_cast<unsigned char>(text[k]);
                n = k + 1;
            }
        } else {
            v = c;
            n = 1;
        }
    }
    if (byteCount) *byteCount = n;
    return v;
}

// The reverse of ReadOneCharCode, taking the length from the size of the value. `out` needs room
// for up to four bytes, and no terminator is added.
int WriteOneCharCode(char* out, std::uint32_t charCode, int code) {
    if (!out) return 0;
    int n = 0;
    if (charCode > 0xFFFFFF)
        n = 4;
    else if (charCode > 0xFFFF)
        n = 3;
    else if (charCode > 0xFF ||
             (code != 65001 && isDoubleByteLead(static_cast<unsigned char>(charCode >> 8), code)))
        n = 2;
    else
        n = 1;
    // Highest byte first: 0xE38182 is shifted by 16, 8 and 0 to write E3 81 82.
    for (int k = 0; k < n; ++k) out[k] = static_cast<char>((charCode >> (8 * (n - 1 - k))) & 0xFF);
    return n;
}
