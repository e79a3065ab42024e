/*
 * Synthesises Vorbis files in memory, maps their pages and edits them byte by byte, then decodes
 * the results to floats. The edits take a Page whose offsets came from pagesOf or pagesAt and
 * return a changed copy, so one original can feed several cases. Edits that keep the length leave
 * those offsets usable; inserting or cutting shifts every later page, so pages must be mapped
 * again or edited from the back.
 */
#include "audio/ogg_edit.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>

#include "media_writers.h"

namespace oggedit {

mediawriters::VorbisSettings streamSettings(int rate, int channels, int serial,
                                            const std::vector<std::string>& tags, int lacingPerPage,
                                            float quality) {
    mediawriters::VorbisSettings settings;
    settings.rate = rate;
    settings.channels = channels;
    settings.streamSerial = serial;
    settings.tags = tags;
    settings.lacingPerPage = lacingPerPage;
    settings.quality = quality;
    return settings;
}

Bytes tuneOf(int rate, int channels, long frames, int serial, const std::vector<std::string>& tags) {
    const mediawriters::VorbisSettings settings = streamSettings(rate, channels, serial, tags);
    // Time is counted in 22050 Hz samples, so the tune keeps its pitch and tempo at any rate. At
    // 44100 the step is 0.5: frame 11024 gives t = 5512, where the second of four notes begins.
    const double step = 22050.0 / double(rate);
    return mediawriters::oggVorbisChannels(
        settings, frames, [&](int channel, float* out, long first, int count) {
            for (int i = 0; i < count; ++i) {
                const double t = double(first + i) * step;
                out[i] =
                    0.25f * float(std::sin(t * (0.04 + 0.01 * channel + 0.03 * double(long(t) / 5512 % 4))));
            }
        });
}

std::vector<Page> pagesOf(const Bytes& file) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, long(file.size()));
    std::vector<Page> pages;
    std::size_t at = 0;
    ogg_page page;
    // Stops at the first result other than 1, be it the end of data or bytes skipped to regain
    // sync. Thus `at` stays a true offset, but a damaged file is listed only up to its damage: map
    // pages before damaging them.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        pages.push_back({at, std::size_t(page.header_len), std::size_t(page.header_len + page.body_len),
                         std::int64_t(ogg_page_granulepos(&page))});
        at += pages.back().size;
    }
    ogg_sync_clear(&sync);
    return pages;
}

std::vector<Page> pagesAt(const Bytes& stream, std::size_t at) {
    std::vector<Page> pages = pagesOf(stream);
    for (Page& page : pages) page.at += at;
    return pages;
}

// Granule -1, which Ogg gives a page where no packet ends, passes the test and is kept.
std::vector<Page> audioPagesOf(const std::vector<Page>& pages) {
    std::vector<Page> audio;
    for (const Page& page : pages)
        if (page.granule != 0) audio.push_back(page);
    return audio;
}

void setChecksum(Bytes& file, std::size_t at, std::size_t headerSize, std::size_t size) {
    ogg_page page{file.data() + at, long(headerSize), file.data() + at + headerSize, long(size - headerSize)};
    ogg_page_checksum_set(&page);
}

Bytes withPageDamaged(Bytes file, const Page& k) {
    // Flips one bit mid-body and leaves the checksum stale. With a 28-byte header and 128 bytes in
    // all, that is byte 28 + 64 - 14 = 78 of the page. Damaging the same page twice would restore
    // it.
    file[k.at + k.headerSize + k.size / 2 - k.headerSize / 2] ^= 0x01;
    return file;
}

Bytes withPagesDamaged(Bytes file, const std::vector<Page>& pages) {
    for (const Page& page : pages) file = withPageDamaged(std::move(file), page);
    return file;
}

Bytes withGranule(Bytes file, const Page& k, std::int64_t granule) {
    for (int b = 0; b < 8; ++b)
        file[k.at + 6 + std::size_t(b)] = std::uint8_t(std::uint64_t(granule) >> (8 * b));
    // Must follow the byte writes, since the checksum covers the header too.
    setChecksum(file, k);
    return file;
}

Bytes withSequence(Bytes file, const Page& k, std::uint32_t sequence) {
    for (int b = 0; b < 4; ++b) file[k.at + 18 + std::size_t(b)] = std::uint8_t(sequence >> (8 * b));
    setChecksum(file, k);
    return file;
}

std::uint32_t sequenceOf(const Bytes& file, const Page& k) {
    std::uint32_t sequence = 0;
    for (int b = 0; b < 4; ++b) sequence |= std::uint32_t(file[k.at + 18 + std::size_t(b)]) << (8 * b);
    return sequence;
}

std::int64_t packetsEndingOn(const Bytes& file, const Page& k) {
    std::int64_t packets = 0;
    // A 600-byte packet is laced 255, 255, 90 and counts once, on the page holding the 90; a
    // 510-byte one ends with a lacing value of 0.
    for (std::size_t v = 0; v < file[k.at + 26]; ++v) packets += file[k.at + 27 + v] < 255;
    return packets;
}

Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes withBeforePage(const Bytes& music, const Page& k, const Bytes& insert) {
    Bytes file(music.begin(), music.begin() + long(k.at));
    file.insert(file.end(), insert.begin(), insert.end());
    file.insert(file.end(), music.begin() + long(k.at), music.end());
    return file;
}

// Later pages keep their sequence numbers, so the cut shows as a gap.
Bytes withoutPage(const Bytes& music, const Page& k) {
    Bytes file(music.begin(), music.begin() + long(k.at));
    file.insert(file.end(), music.begin() + long(k.at + k.size), music.end());
    return file;
}

Bytes withoutPages(const Bytes& music, const std::vector<Page>& pages, std::size_t first, std::size_t count) {
    // `count` must be at least 1, and the pages adjacent in the file: everything between the first
    // and last is cut.
    const Page& last = pages[first + count - 1];
    Bytes file(music.begin(), music.begin() + long(pages[first].at));
    file.insert(file.end(), music.begin() + long(last.at + last.size), music.end());
    return file;
}

std::vector<float> framesFrom(kit::audio::Stream& stream, std::int64_t most) {
    std::vector<float> frames;
    float left = 0, right = 0;
    // The limit is tested first, so no extra frame is consumed and a later call carries on from
    // there.
    for (std::int64_t n = 0; n < most && stream.next(left, right); ++n)
        frames.insert(frames.end(), {left, right});
    return frames;
}

std::vector<float> decodeAll(const std::shared_ptr<const kit::audio::SoundFile>& file,
                             std::uint64_t& decoderReads) {
    kit::audio::Stream stream(file);
    std::vector<float> frames;
    float left = 0, right = 0;
    while (stream.next(left, right)) frames.insert(frames.end(), {left, right});
    decoderReads += stream.decoderReads();
    return frames;
}

std::vector<float> decodeAll(const std::shared_ptr<const kit::audio::SoundFile>& file) {
    std::uint64_t reads = 0;
    return decodeAll(file, reads);
}

}  // namespace oggedit
