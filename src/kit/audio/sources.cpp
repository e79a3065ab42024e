#include "kit/audio/sources.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace kit::audio {
namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// One sample of the given format as -1..1.
float sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f != f ? 0.0f : std::clamp(f, -1.0f, 1.0f);
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(std::int16_t(le16(p))) / 32768.0f;
        case 24:
            return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                      std::uint32_t(p[2]) << 24)) /
                   2147483648.0f;
        default:
            return float(std::int32_t(le32(p))) / 2147483648.0f;
    }
}

std::shared_ptr<SoundFile> readWav(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    int channels = 0, rate = 0, bits = 0, format = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(b.data() + at + 4);
        std::size_t body = at + 8;
        std::size_t avail = std::min<std::size_t>(size, b.size() - body);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && avail >= 16) {
            format = le16(b.data() + body);
            channels = le16(b.data() + body + 2);
            rate = int(le32(b.data() + body + 4));
            bits = le16(b.data() + body + 14);
            if (format == 0xFFFE && avail >= 26) format = le16(b.data() + body + 24);  // extensible
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = avail;  // a truncated file keeps what it has
        }
        at = body + std::size_t(size) + (size & 1);
        if (size > b.size()) break;
    }
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!data || channels <= 0 || rate <= 0 || rate > 384000 || !(isFloat || isInt)) return nullptr;
    std::size_t frameBytes = std::size_t(channels) * std::size_t(bits / 8);
    auto file = std::make_shared<SoundFile>();
    file->kind = SoundFile::Kind::Pcm;
    file->rate = rate;
    file->frames = std::int64_t(dataSize / frameBytes);
    file->pcm.resize(std::size_t(file->frames) * 2);
    for (std::int64_t i = 0; i < file->frames; ++i) {
        const std::uint8_t* f = data + std::size_t(i) * frameBytes;
        float l = sampleAt(f, bits, isFloat);
        float r = channels > 1 ? sampleAt(f + bits / 8, bits, isFloat) : l;
        file->pcm[std::size_t(i) * 2] = l;
        file->pcm[std::size_t(i) * 2 + 1] = r;
    }
    return file;
}

}  // namespace

// A decoder that found no memory for its own buffer hands over none: the read then reads nothing, and the
// sound fails to open as a damaged one does.
std::size_t memRead(void* dst, std::size_t size, std::size_t count, void* src) {
    auto* m = static_cast<MemoryReader*>(src);
    if (!dst || !m || !m->bytes || size == 0) return 0;
    std::size_t n = std::min(count, (m->bytes->size() - m->at) / size);
    std::memcpy(dst, m->bytes->data() + m->at, n * size);
    m->at += n * size;
    m->bytesRead += n * size;
    return n;
}
int memSeek(void* src, std::int64_t offset, int whence) {
    auto* m = static_cast<MemoryReader*>(src);
    if (!m || !m->bytes) return -1;
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? std::int64_t(m->at)
                                             : std::int64_t(m->bytes->size());
    std::int64_t to = base + offset;
    if (to < 0 || to > std::int64_t(m->bytes->size())) return -1;
    m->at = std::size_t(to);
    return 0;
}
long memTell(void* src) {
    auto* m = static_cast<MemoryReader*>(src);
    return m ? long(m->at) : -1;
}

namespace {

// An Ogg page: "OggS", version, header type, granule position (8 bytes), serial (4), sequence (4), checksum
// (4, little-endian), segment count, one lacing value per segment, then the segments. The checksum is a
// CRC-32 (polynomial 0x04c11db7, not reflected, starting at 0, no final xor) of the whole page with its own
// field taken as zero.
constexpr std::size_t kOggHeaderSize = 27;
constexpr std::size_t kOggChecksumAt = 22;
constexpr std::size_t kOggSegmentCountAt = 26;
constexpr std::size_t kOggLongestPage = kOggHeaderSize + 255 + 255 * 255;
constexpr std::uint32_t kOggCrcPolynomial = 0x04c11db7;

// The CRC is the remainder of the bytes, as a polynomial over GF(2) times x^32, by the CRC polynomial.
constexpr std::uint32_t crcTimesX(std::uint32_t a) {
    return (a & 0x80000000u) ? (a << 1) ^ kOggCrcPolynomial : a << 1;
}
constexpr std::uint32_t crcMultiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (int bit = 31; bit >= 0; --bit) {
        product = crcTimesX(product);
        if ((a >> bit) & 1u) product ^= b;
    }
    return product;
}
constexpr std::array<std::uint32_t, 256> kOggCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t r = byte << 24;
        for (int k = 0; k < 8; ++k) r = crcTimesX(r);
        table[byte] = r;
    }
    return table;
}();
std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) {
    return (crc << 8) ^ kOggCrcTable[(crc >> 24) ^ byte];
}
// The CRC of some bytes followed by `count` more bytes (at most a page), from the CRC of the first ones: as
// if the more bytes were zeros. It is the CRC times x^(8 count); those powers are made once, when first
// needed.
std::uint32_t crcFollowedBy(std::uint32_t crc, std::size_t count) {
    static const std::vector<std::uint32_t> kByteShifts = [] {
        std::vector<std::uint32_t> shifts(kOggLongestPage + 1);
        shifts[0] = 1;
        for (std::size_t n = 1; n < shifts.size(); ++n) shifts[n] = crcStep(shifts[n - 1], 0);
        return shifts;
    }();
    return crcMultiply(crc, kByteShifts[count]);
}

// The running CRCs of a stretch of the bytes: crcs[k] is the CRC of bytes[from, from + k). The CRC of any
// page inside the stretch follows from two of them, so the pages that overlap one another (fake ones in
// damaged data can) are checked without reading their bytes again.
struct CrcRun {
    std::size_t from = 0;
    std::vector<std::uint32_t> crcs;
};

// A whole page's checksum is what its bytes give, `at` to `end`, with the field itself counted as zeros.
bool pageChecksumHolds(std::span<const std::uint8_t> b, std::size_t at, std::size_t end, CrcRun& run) {
    if (run.crcs.empty() || at < run.from || end - run.from >= run.crcs.size()) {
        // The scan goes backwards: the stretch reaches a longest page back from this page, and as far on
        // as a page that starts there can end, so that it serves every page checked until the scan leaves it.
        run.from = at > kOggLongestPage ? at - kOggLongestPage : 0;
        const std::size_t to = std::min(b.size(), at + kOggLongestPage);
        run.crcs.resize(to - run.from + 1);
        run.crcs[0] = 0;
        for (std::size_t k = run.from; k < to; ++k)
            run.crcs[k - run.from + 1] = crcStep(run.crcs[k - run.from], b[k]);
    }
    const std::uint32_t page = run.crcs[end - run.from] ^ crcFollowedBy(run.crcs[at - run.from], end - at);
    std::uint32_t field = 0;
    for (std::size_t k = 0; k < 4; ++k) field = crcStep(field, b[at + kOggChecksumAt + k]);
    const std::size_t afterField = end - at - kOggChecksumAt - 4;
    return (page ^ crcFollowedBy(field, afterField)) == le32(b.data() + at + kOggChecksumAt);
}

// Where a page that starts at `at` ends by what its header says; past the end of the bytes when its header
// itself is cut off.
std::size_t pageEndByHeader(std::span<const std::uint8_t> b, std::size_t at) {
    if (b.size() - at < kOggHeaderSize) return b.size() + 1;
    const std::size_t segments = b[at + kOggSegmentCountAt];
    if (b.size() - at - kOggHeaderSize < segments) return b.size() + 1;
    std::size_t end = at + kOggHeaderSize + segments;
    for (std::size_t k = 0; k < segments; ++k) end += b[at + kOggHeaderSize + k];
    return end;
}

bool capturePatternAt(std::span<const std::uint8_t> b, std::size_t at) {
    return b.size() - at >= 4 && std::memcmp(b.data() + at, "OggS", 4) == 0;
}
// The last "OggS" that starts before `before`, or npos. Only an 'O' can start one: the search for it goes
// over zeros and other filler at the speed of memory.
std::size_t lastCapturePattern(std::span<const std::uint8_t> b, std::size_t before) {
    std::size_t limit = std::min(before, b.size() >= 4 ? b.size() - 3 : 0);
    while (limit > 0) {
        const void* o = memrchr(b.data(), 'O', limit);
        if (!o) break;
        const std::size_t at = std::size_t(static_cast<const std::uint8_t*>(o) - b.data());
        if (capturePatternAt(b, at)) return at;
        limit = at;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t oggDataEnd(std::span<const std::uint8_t> b) {
    // The last whole page.
    std::size_t end = 0;
    CrcRun run;
    for (std::size_t at = lastCapturePattern(b, b.size()); at != std::string_view::npos && end == 0;
         at = lastCapturePattern(b, at)) {
        const std::size_t pageEnd = pageEndByHeader(b, at);
        if (pageEnd <= b.size() && pageChecksumHolds(b, at, pageEnd, run)) end = pageEnd;
    }
    if (end == 0) return 0;
    // vorbisfile looks for pages from places of its own (a seek lands anywhere): a page header it meets
    // before the end whose page runs past it fails there on its checksum and the search goes on, where at the
    // end of the data it would wait for bytes that never come. The data goes on as far as such a header
    // claims, and so over any whole page around the last one (a page can carry another in its body).
    std::size_t dataEnd = end;
    for (std::size_t at = end > kOggLongestPage ? end - kOggLongestPage : 0; at < end; ++at) {
        const void* o = std::memchr(b.data() + at, 'O', end - at);
        if (!o) break;
        at = std::size_t(static_cast<const std::uint8_t*>(o) - b.data());
        if (capturePatternAt(b, at)) dataEnd = std::max(dataEnd, std::min(pageEndByHeader(b, at), b.size()));
    }
    return dataEnd;
}

namespace {

const ov_callbacks kMemoryCallbacks = {memRead, memSeek, nullptr, memTell};

std::int64_t tagValue(const vorbis_comment* vc, std::string_view name) {
    for (int i = 0; vc && i < vc->comments; ++i) {
        std::string_view c(vc->user_comments[i], std::size_t(std::max(0, vc->comment_lengths[i])));
        if (c.size() <= name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(c[k])) == name[k];
        if (!same) continue;
        std::int64_t v = 0;
        std::size_t k = name.size();
        if (k >= c.size() || c[k] < '0' || c[k] > '9') return -1;
        for (; k < c.size() && c[k] >= '0' && c[k] <= '9' && v < (std::int64_t(1) << 40); ++k)
            v = v * 10 + (c[k] - '0');
        return v;
    }
    return -1;
}

// Opens the Vorbis file the reader holds and reads its length, rate and loop tags.
std::shared_ptr<SoundFile> openVorbis(MemoryReader& reader) {
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, kMemoryCallbacks) != 0) return nullptr;
    auto file = std::make_shared<SoundFile>();
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (!info || info->rate <= 0 || total < 0) {
        ov_clear(&vf);
        return nullptr;
    }
    file->kind = SoundFile::Kind::Vorbis;
    file->rate = int(info->rate);
    file->frames = total;
    vorbis_comment* vc = ov_comment(&vf, -1);
    file->tagLoopStart = tagValue(vc, "LOOPSTART=");
    file->tagLoopLength = tagValue(vc, "LOOPLENGTH=");
    ov_clear(&vf);
    return file;
}

std::shared_ptr<SoundFile> readVorbis(std::vector<std::uint8_t>& b, std::uint64_t* decoderReads) {
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return nullptr;
    // vorbisfile looks for the last page backwards from the end of what it is given, and at each step back
    // reads again every byte after it: past the Ogg data of a padded or damaged file the time grew with the
    // square of what followed it (minutes for the largest sound). It is given the Ogg data alone, and the
    // rest is not kept.
    const std::size_t end = oggDataEnd(b);
    if (end == 0) return nullptr;
    if (end < b.size()) {
        b.resize(end);
        b.shrink_to_fit();
    }
    MemoryReader reader{&b};
    std::shared_ptr<SoundFile> file = openVorbis(reader);
    if (decoderReads) *decoderReads += reader.bytesRead;
    if (file) file->bytes = std::move(b);
    return file;
}

}  // namespace

std::shared_ptr<const SoundFile> readSoundFile(std::vector<std::uint8_t> bytes, std::uint64_t* decoderReads) {
    if (auto wav = readWav(bytes)) return wav;
    return readVorbis(bytes, decoderReads);
}

struct Stream::Vorbis {
    MemoryReader reader;
    OggVorbis_File vf;
    bool open = false;
    ~Vorbis() {
        if (open) ov_clear(&vf);
    }
};

Stream::Stream(std::shared_ptr<const SoundFile> file) : file_(std::move(file)) {
    if (file_->kind == SoundFile::Kind::Vorbis) {
        vorbis_ = std::make_unique<Vorbis>();
        vorbis_->reader.bytes = &file_->bytes;
        vorbis_->open = ov_open_callbacks(&vorbis_->reader, &vorbis_->vf, nullptr, 0, kMemoryCallbacks) == 0;
    }
}

Stream::~Stream() = default;

std::uint64_t Stream::decoderReads() const {
    return vorbis_ ? vorbis_->reader.bytesRead : 0;
}

bool Stream::refill() {
    chunk_.clear();
    chunkAt_ = 0;
    if (!vorbis_ || !vorbis_->open) return false;
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&vorbis_->vf, &pcm, 1024, &section);
    if (n <= 0) return false;
    vorbis_info* info = ov_info(&vorbis_->vf, section);
    int channels = info ? info->channels : 1;
    chunk_.resize(std::size_t(n) * 2);
    for (long i = 0; i < n; ++i) {
        chunk_[std::size_t(i) * 2] = pcm[0][i];
        chunk_[std::size_t(i) * 2 + 1] = channels > 1 ? pcm[1][i] : pcm[0][i];
    }
    return true;
}

bool Stream::next(float& left, float& right) {
    if (position_ >= file_->frames) return false;
    if (file_->kind == SoundFile::Kind::Pcm) {
        left = file_->pcm[std::size_t(position_) * 2];
        right = file_->pcm[std::size_t(position_) * 2 + 1];
    } else {
        if (chunkAt_ >= chunk_.size() && !refill()) return false;
        left = chunk_[chunkAt_];
        right = chunk_[chunkAt_ + 1];
        chunkAt_ += 2;
    }
    ++position_;
    return true;
}

void Stream::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, file_->frames);
    position_ = frame;
    if (vorbis_ && vorbis_->open) {
        chunk_.clear();
        chunkAt_ = 0;
        ov_pcm_seek(&vorbis_->vf, frame);
    }
}

}  // namespace kit::audio
