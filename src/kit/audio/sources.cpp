#include "kit/audio/sources.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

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
    if (!data || channels <= 0 || rate <= 0 || rate > kHighestSoundRate || !(isFloat || isInt))
        return nullptr;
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

const ov_callbacks kMemoryCallbacks = {memRead, memSeek, nullptr, memTell};

// Opens music as an encoder writes it with vorbisfile, which will decode and seek it: its length, rate and
// loop tags as vorbisfile reads them. False where vorbisfile cannot open it, or lays its streams otherwise
// than the count does.
bool openEncoderWritten(MemoryReader& reader, const CountedMusic& counted, SoundFile& file) {
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const bool agrees = info && info->rate == counted.rate && total == counted.frames &&
                        std::size_t(vf.links) == counted.timeline.links.size();
    if (agrees) {
        file.rate = int(info->rate);
        file.frames = total;
        file.tagLoopStart = counted.tagLoopStart;
        file.tagLoopLength = counted.tagLoopLength;
    }
    ov_clear(&vf);
    return agrees;
}

std::shared_ptr<SoundFile> readVorbis(std::vector<std::uint8_t>& b, std::uint64_t* decoderReads) {
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return nullptr;
    // vorbisfile goes over whatever lies between pages again at every step of a search: backwards from the
    // end for the last page (the time grew with the square of a file's padding), and in a seek's bisection,
    // which also lands on other samples than decoding in order gives. It is given the whole pages alone, and
    // the rest is not kept.
    const std::size_t size = b.size();
    std::vector<DroppedBytes> dropped;
    const std::size_t pagesEnd = keepOggPages(b, &dropped);
    if (b.empty()) return nullptr;
    if (b.size() < size) b.shrink_to_fit();
    CountedMusic counted = countMusic(b, pagesEnd, dropped);
    if (!counted.refusal.empty()) return nullptr;
    auto file = std::make_shared<SoundFile>();
    file->kind = SoundFile::Kind::Vorbis;
    bool encoderWritten = false;
    if (counted.asWritten) {
        MemoryReader reader{&b};
        encoderWritten = openEncoderWritten(reader, counted, *file);
        if (decoderReads) *decoderReads += reader.bytesRead;
    }
    if (!encoderWritten) {
        file->rate = counted.rate;
        file->frames = counted.frames;
        file->tagLoopStart = counted.tagLoopStart;
        file->tagLoopLength = counted.tagLoopLength;
        file->timeline = std::move(counted.timeline);
    }
    file->bytes = std::move(b);
    return file;
}

}  // namespace

std::shared_ptr<const SoundFile> readSoundFile(std::vector<std::uint8_t> bytes, std::uint64_t* decoderReads) {
    if (auto wav = readWav(bytes)) return wav;
    return readVorbis(bytes, decoderReads);
}

}  // namespace kit::audio
