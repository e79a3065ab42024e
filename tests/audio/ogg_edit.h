// Music made and damaged for the music reader's tests: Vorbis streams from the tests' own encoder, their
// pages as libogg splits them, and edits of those pages (cut out, damaged, renumbered, given other granules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/audio/sources.h"
#include "media_writers.h"

namespace oggedit {

using Bytes = std::vector<std::uint8_t>;

// The encoder's settings for a stream of serial `serial`: `rate`, `channels`, `tags`, pages of
// `lacingPerPage` lacing values (0: libogg's own paging) and `quality`.
mediawriters::VorbisSettings streamSettings(int rate, int channels, int serial,
                                            const std::vector<std::string>& tags, int lacingPerPage = 0,
                                            float quality = 0.4f);

// `frames` of music at `rate` of `channels` channels, the stand-in tune on each (a little higher on the
// second), as an encoder writes a stream of serial `serial`.
Bytes tuneOf(int rate, int channels, long frames, int serial, const std::vector<std::string>& tags = {});

// The pages of an Ogg file laid end to end, as libogg splits them: where each starts, how long its header
// is, and the sample position its last packet ends at.
struct Page {
    std::size_t at, headerSize, size;
    std::int64_t granule;
};
std::vector<Page> pagesOf(const Bytes& file);
// The pages of a stream that starts at `at` in a chain, at their places within the chain.
std::vector<Page> pagesAt(const Bytes& stream, std::size_t at);
// The audio pages of `pages`: those after the header pages (whose granule is 0).
std::vector<Page> audioPagesOf(const std::vector<Page>& pages);

// Sets the checksum of the page at `at` (of `headerSize` header bytes and `size` in all), with libogg.
void setChecksum(Bytes& file, std::size_t at, std::size_t headerSize, std::size_t size);
inline void setChecksum(Bytes& file, const Page& k) {
    setChecksum(file, k.at, k.headerSize, k.size);
}

// The music with a byte of page `k`'s body changed: the page walk drops it, a hole in the sequence.
Bytes withPageDamaged(Bytes file, const Page& k);
Bytes withPagesDamaged(Bytes file, const std::vector<Page>& pages);
// The music with page `k` given the granule `granule`, its checksum made right: a page that still holds.
Bytes withGranule(Bytes file, const Page& k, std::int64_t granule);
// The music with page `k` given the sequence number `sequence`, its checksum made right.
Bytes withSequence(Bytes file, const Page& k, std::uint32_t sequence);
std::uint32_t sequenceOf(const Bytes& file, const Page& k);
// The packets that end on page `k`: its lacing values below 255.
std::int64_t packetsEndingOn(const Bytes& file, const Page& k);

Bytes joined(Bytes a, const Bytes& b);
// The music with `insert` put in before its page `k`.
Bytes withBeforePage(const Bytes& music, const Page& k, const Bytes& insert);
// The music without its page `k`.
Bytes withoutPage(const Bytes& music, const Page& k);
// The music without its pages [first, first + count) of `pages`, laid end to end.
Bytes withoutPages(const Bytes& music, const std::vector<Page>& pages, std::size_t first, std::size_t count);

// Every frame a stream gives from where it is, left and right in turn; at most `most` frames.
std::vector<float> framesFrom(kit::audio::Stream& stream, std::int64_t most);
// Every frame of a sound decoded in order from its start; the decoder's reads are added to `decoderReads`.
std::vector<float> decodeAll(const std::shared_ptr<const kit::audio::SoundFile>& file,
                             std::uint64_t& decoderReads);
std::vector<float> decodeAll(const std::shared_ptr<const kit::audio::SoundFile>& file);

}  // namespace oggedit
