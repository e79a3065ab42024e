/*
 * Builds ten short Ogg Vorbis musics in memory, and copies of them that are each damaged in one
 * described way, with a seed deciding where the damage falls. makeCorpus encodes the musics, lays
 * out the pages of one music at a time with Laid and runs a Maker over that layout. The Maker's
 * methods draw from one Random, edit a fresh copy of the music, so that damages do not pile up,
 * and hand the result to add, which names and stores it. Page offsets come from the undamaged
 * bytes, so edits that change the length must go from the back of the file to the front.
 */
#include "audio/damaged_music.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/ogg_edit.h"
#include "media_writers.h"

namespace damagedmusic {
namespace {

using oggedit::Page;

// The corpus' own random numbers (splitmix64), the same on every machine: the standard library's
// distributions are not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state moves one step per number drawn, so what a damage gets depends on how many
        // draws came before it: one draw more or fewer in a method changes the later damages of
        // the same music.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [low, high].
    std::int64_t in(std::int64_t low, std::int64_t high) {
        // Both ends can come up: in(2, 3) is 2 plus a remainder of 0 or 1. high must not be below
        // low, as high = low - 1 would divide by zero; the Maker's methods test their page counts
        // before they draw a page index.
        return low + std::int64_t(next() % std::uint64_t(high - low + 1));
    }

  private:
    std::uint64_t state_;
};

// `seconds` of music with a hiss under a tune at the encoder's best quality: long packets that span pages
// where pages are small.
Bytes hissOf(int rate, int channels, double seconds, int serial, int lacingPerPage,
             const std::vector<std::string>& tags = {}) {
    const mediawriters::VorbisSettings settings =
        oggedit::streamSettings(rate, channels, serial, tags, lacingPerPage, 1.0f);
    // Seeded by the serial, so streams with different serials get different hiss. The lambda holds
    // it by reference and the sequence runs on from one block to the next instead of starting
    // again.
    std::uint32_t noise = std::uint32_t(serial) * 2654435761u;
    return mediawriters::oggVorbisChannels(
        settings, long(seconds * rate), [&](int channel, float* out, long first, int count) {
            for (int i = 0; i < count; ++i) {
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits fit a float exactly and give a number in [0, 1), so the hiss
                // stays within 0.15 either way; with the tune's 0.25 the sum peaks at 0.4 and
                // cannot clip.
                out[i] = 0.25f * float(std::sin(double(first + i) * (0.03 + 0.01 * channel))) +
                         0.3f * (float(noise >> 8) / float(1u << 24) - 0.5f);
            }
        });
}

// The tune, its pages small: each of `lacingPerPage` lacing values.
Bytes smallPagedTune(int rate, int channels, double seconds, int serial, int lacingPerPage,
                     const std::vector<std::string>& tags = {}) {
    const mediawriters::VorbisSettings settings =
        oggedit::streamSettings(rate, channels, serial, tags, lacingPerPage);
    // Time is counted in 22050 Hz samples whatever the rate, which keeps the tune's pitch the
    // same: at 44100 Hz the step is 0.5 and sample 44100 falls at t = 22050, one second in.
    const double step = 22050.0 / double(rate);
    return mediawriters::oggVorbisChannels(
        settings, long(seconds * rate), [&](int channel, float* out, long first, int count) {
            for (int i = 0; i < count; ++i) {
                const double t = double(first + i) * step;
                // The pitch changes every 3000 units of t and repeats after five notes: at t =
                // 7000, 7000 / 3000 is 2, so channel 0 sounds at 0.05 + 0.04 = 0.09 radians a
                // unit.
                out[i] =
                    0.25f * float(std::sin(t * (0.05 + 0.01 * channel + 0.02 * double(long(t) / 3000 % 5))));
            }
        });
}

std::uint32_t serialOf(const Bytes& file, const Page& page) {
    std::uint32_t serial = 0;
    // An Ogg page header keeps the stream's serial number in bytes 14 to 17, lowest byte first.
    for (int b = 0; b < 4; ++b) serial |= std::uint32_t(file[page.at + 14 + std::size_t(b)]) << (8 * b);
    return serial;
}

// A music and its pages, stream by stream.
struct Laid {
    // A reference, not a copy: the music must outlive this layout and stay unchanged, or the page
    // offsets no longer fit it.
    const Bytes& bytes;
    std::vector<Page> pages;
    struct Stream {
        std::vector<std::size_t> all, audio;  // its pages, and those after its header pages, of `pages`
    };
    std::vector<Stream> streams;

    explicit Laid(const Bytes& music) : bytes(music), pages(oggedit::pagesOf(music)) {
        std::uint32_t serial = 0;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            // A new stream starts where the serial differs from that of the page before. This
            // suits streams chained end to end, and needs neighbours in a chain to have different
            // serials, or they would count as one stream.
            if (streams.empty() || serialOf(bytes, pages[k]) != serial) {
                serial = serialOf(bytes, pages[k]);
                streams.emplace_back();
            }
            streams.back().all.push_back(k);
            // Vorbis header pages carry granule 0. A page on which no packet ends carries -1 and
            // so still counts as audio.
            if (pages[k].granule != 0) streams.back().audio.push_back(k);
        }
    }
    const Page& page(std::size_t k) const { return pages[k]; }
};

std::string number(std::int64_t n) {
    return std::to_string(n);
}

// The damages, each made with random numbers of its own.
class Maker {
  public:
    Maker(const Laid& laid, std::size_t music, const std::string& name, std::vector<Damaged>& out)
        : laid_(laid), music_(music), name_(name), out_(out) {}

    // A damage made before, or one that left nothing changed, adds nothing.
    void add(const std::string& what, Bytes bytes) {
        std::string name = name_ + ": " + what;
        // The name alone tells whether a damage was made before, so of two with one name and
        // different bytes the first stays. zeroAcross, for one, names the length and the page but
        // not the first zeroed byte.
        if (bytes == laid_.bytes ||
            std::any_of(out_.begin(), out_.end(), [&](const Damaged& d) { return d.name == name; }))
            return;
        out_.push_back({std::move(name), music_, std::move(bytes)});
    }

    // A stream with at least `audio` audio pages, picked at random, or none.
    const Laid::Stream* streamWith(Random& random, std::size_t audio) const {
        std::vector<const Laid::Stream*> fit;
        for (const Laid::Stream& s : laid_.streams)
            if (s.audio.size() >= audio) fit.push_back(&s);
        // The pointer leads into laid_.streams itself, which lets callers get the stream's number
        // by subtracting the start of the array. A number is drawn even if just one stream fits.
        return fit.empty() ? nullptr : fit[std::size_t(random.in(0, std::int64_t(fit.size()) - 1))];
    }
    std::string where(const Laid::Stream& s, std::size_t audioIndex) const {
        // The index counts the stream's audio pages from 0, header pages left out; it is not the
        // page's place in the file.
        std::string at = "audio page " + number(std::int64_t(audioIndex));
        if (laid_.streams.size() > 1) at += " of stream " + number(std::int64_t(&s - laid_.streams.data()));
        return at;
    }

    // Pages cut out whole, `count` in a row, nothing left in their place.
    void cutInARow(Random& random, std::size_t count) {
        const Laid::Stream* s = streamWith(random, count + 2);
        if (!s) return;
        // Asking for count + 2 pages leaves at least one audio page behind the cut: with 6 pages
        // and a count of 2, first is at most 3, pages 3 and 4 go and page 5 stays.
        const std::size_t first = std::size_t(random.in(0, std::int64_t(s->audio.size() - count - 1)));
        add(number(std::int64_t(count)) + (count == 1 ? " page" : " pages") + " cut whole from " +
                where(*s, first),
            oggedit::withoutPages(laid_.bytes, laid_.pages, s->audio[first], count));
    }
    // Two or three pages far apart cut out whole.
    void dropAtRandom(Random& random) {
        std::vector<std::size_t> audio;
        for (const Laid::Stream& s : laid_.streams) audio.insert(audio.end(), s.audio.begin(), s.audio.end());
        if (audio.size() < 6) return;
        const std::size_t count = std::size_t(random.in(2, 3));
        std::vector<std::size_t> chosen;
        while (chosen.size() < count) {
            const std::size_t k = audio[std::size_t(random.in(0, std::int64_t(audio.size()) - 1))];
            // True for a page already chosen or directly beside one, written without subtraction
            // because the indices are unsigned: a chosen 5 rules out 4, 5 and 6.
            if (std::none_of(chosen.begin(), chosen.end(),
                             [&](std::size_t c) { return c + 1 >= k && k + 1 >= c; }))
                chosen.push_back(k);
        }
        // Highest page first: a cut moves what lies behind it, so the offsets in laid_ still fit
        // the pages in front that are yet to be cut.
        std::sort(chosen.rbegin(), chosen.rend());
        Bytes bytes = laid_.bytes;
        std::string which;
        for (const std::size_t k : chosen) {
            bytes = oggedit::withoutPage(bytes, laid_.page(k));
            // Put in front because the loop runs downwards, so the name lists the pages in rising
            // order. These are places in the whole file, header pages included, unlike the indices
            // of where().
            which = " " + number(std::int64_t(k)) + which;
        }
        add("pages" + which + " cut whole", std::move(bytes));
    }
    void dropLast(Random& random) {
        // Two audio pages are needed so that one remains. In a chain, the next stream's first page
        // then directly follows the shortened stream.
        const Laid::Stream* s = streamWith(random, 2);
        if (!s) return;
        add("the last page, " + where(*s, s->audio.size() - 1) + ", cut whole",
            oggedit::withoutPage(laid_.bytes, laid_.page(s->audio.back())));
    }
    // Zeros from inside one audio page into the next, past its capture pattern.
    void zeroAcross(Random& random) {
        const Laid::Stream* s = streamWith(random, 3);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(0, std::int64_t(s->audio.size()) - 2));
        const Page& page = laid_.page(s->audio[k]);
        const Page& next = laid_.page(s->audio[k + 1]);
        // Starts in the page's body at the earliest, so its header stays readable and its checksum
        // no longer fits.
        const std::size_t from = page.at + page.headerSize +
                                 std::size_t(random.in(0, std::int64_t(page.size - page.headerSize) - 1));
        // The 4 takes the zeros over the next page's "OggS". They may run past that page too: with
        // a next page of 4000 bytes they end 4 to 6004 bytes after its start, or at the end of the
        // file if that comes first.
        const std::size_t to = std::min(
            next.at + 4 + std::size_t(random.in(0, std::int64_t(next.size) * 3 / 2)), laid_.bytes.size());
        Bytes bytes = laid_.bytes;
        std::fill(bytes.begin() + long(from), bytes.begin() + long(to), 0);
        add(number(std::int64_t(to - from)) + " bytes zeroed from inside " + where(*s, k) + " on",
            std::move(bytes));
    }
    // The first `count` audio pages of a stream zeroed whole, or their checksums broken.
    void firstPages(Random& random, std::size_t count, bool zeroed) {
        const Laid::Stream* s = streamWith(random, count + 2);
        if (!s) return;
        Bytes bytes = laid_.bytes;
        for (std::size_t k = 0; k < count; ++k) {
            const Page& page = laid_.page(s->audio[k]);
            // Zeroing takes the capture pattern as well, so no page can be found there, while the
            // other way leaves pages that are found and then fail their checksum. The file keeps
            // its length when zeroed, so later offsets hold.
            if (zeroed)
                std::fill(bytes.begin() + long(page.at), bytes.begin() + long(page.at + page.size), 0);
            else
                bytes = oggedit::withPageDamaged(std::move(bytes), page);
        }
        const std::string stream =
            laid_.streams.size() > 1 ? " of stream " + number(std::int64_t(s - laid_.streams.data())) : "";
        add("the first " + number(std::int64_t(count)) + " audio pages" + stream +
                (zeroed ? " zeroed whole" : ", their checksums broken"),
            std::move(bytes));
    }
    // `count` audio pages in a row, a byte of each changed: their checksums break.
    void checksumsBroken(Random& random, std::size_t count) {
        const Laid::Stream* s = streamWith(random, count + 1);
        if (!s) return;
        // Unlike a cut, the run may reach the stream's last page; the count + 1 asked for above
        // leaves at least one audio page whole.
        const std::size_t first = std::size_t(random.in(0, std::int64_t(s->audio.size() - count)));
        Bytes bytes = laid_.bytes;
        for (std::size_t k = first; k < first + count; ++k)
            bytes = oggedit::withPageDamaged(std::move(bytes), laid_.page(s->audio[k]));
        add(number(std::int64_t(count)) + (count == 1 ? " checksum" : " checksums") + " broken from " +
                where(*s, first),
            std::move(bytes));
    }
    // A page of every stream with its checksum broken.
    void oneBrokenInEach(Random& random) {
        if (laid_.streams.size() < 2) return;
        Bytes bytes = laid_.bytes;
        for (const Laid::Stream& s : laid_.streams) {
            if (s.audio.size() < 2) continue;
            // The last audio page is never picked, which is why a stream needs two of them to take
            // part.
            const std::size_t k = std::size_t(random.in(0, std::int64_t(s.audio.size()) - 2));
            bytes = oggedit::withPageDamaged(std::move(bytes), laid_.page(s.audio[k]));
        }
        add("a checksum broken in every stream", std::move(bytes));
    }
    // A byte of an audio page's body changed, its checksum made right: the page holds, its packets lie.
    void flippedUnderChecksum(Random& random) {
        const Laid::Stream* s = streamWith(random, 1);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(0, std::int64_t(s->audio.size()) - 1));
        const Page& page = laid_.page(s->audio[k]);
        const std::size_t at = page.at + page.headerSize +
                               std::size_t(random.in(0, std::int64_t(page.size - page.headerSize) - 1));
        Bytes bytes = laid_.bytes;
        // Flipping one bit always changes the byte. The checksum has to be set after this, since
        // it covers the changed body.
        bytes[at] ^= std::uint8_t(1u << random.in(0, 7));
        oggedit::setChecksum(bytes, page);
        add("byte " + number(std::int64_t(at - page.at)) + " of " + where(*s, k) +
                " changed under its checksum",
            std::move(bytes));
    }
    void truncated(Random& random) {
        const std::size_t size = laid_.bytes.size();
        // Keeps from two fifths of the file up to all but its last byte: of 50000 bytes, 20000 to
        // 49999 stay. In a chain this can take later streams away altogether.
        const std::size_t at = std::size_t(random.in(std::int64_t(size) * 2 / 5, std::int64_t(size) - 1));
        add("cut short at byte " + number(std::int64_t(at)) + " of " + number(std::int64_t(size)),
            Bytes(laid_.bytes.begin(), laid_.bytes.begin() + long(at)));
    }
    // Audio page `k` of stream `s` on, every page's sequence number `by` further on.
    void raisedFrom(Random& random, bool onePage) {
        const Laid::Stream* s = streamWith(random, 3);
        if (!s) return;
        // Starts at 1 so that an audio page with its right number comes before the jump. To a
        // reader the gap looks like lost pages, though no byte is missing.
        const std::size_t k = std::size_t(random.in(1, std::int64_t(s->audio.size()) - 1));
        const std::uint32_t by = std::uint32_t(random.in(1, 6));
        Bytes bytes = laid_.bytes;
        for (std::size_t n = k; n < (onePage ? k + 1 : s->audio.size()); ++n) {
            const Page& page = laid_.page(s->audio[n]);
            bytes = oggedit::withSequence(std::move(bytes), page, oggedit::sequenceOf(bytes, page) + by);
        }
        add((onePage ? "the sequence number of " : "sequence numbers from ") + where(*s, k) + " raised by " +
                number(by),
            std::move(bytes));
    }
    void lowered(Random& random) {
        const Laid::Stream* s = streamWith(random, 3);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(1, std::int64_t(s->audio.size()) - 1));
        // Where pages are numbered one by one, 1 repeats the number of the page before and 2 or 3
        // go back behind it: page 7 becomes 6, 5 or 4.
        const std::uint32_t by = std::uint32_t(random.in(1, 3));
        const Page& page = laid_.page(s->audio[k]);
        add("the sequence number of " + where(*s, k) + " lowered by " + number(by),
            oggedit::withSequence(laid_.bytes, page, oggedit::sequenceOf(laid_.bytes, page) - by));
    }
    void exchanged(Random& random) {
        const Laid::Stream* s = streamWith(random, 3);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(0, std::int64_t(s->audio.size()) - 2));
        const Page& a = laid_.page(s->audio[k]);
        const Page& b = laid_.page(s->audio[k + 1]);
        const std::uint32_t sa = oggedit::sequenceOf(laid_.bytes, a),
                            sb = oggedit::sequenceOf(laid_.bytes, b);
        // Both numbers were read before either is written, so the second write does not pick up
        // the first: 5, 6, 7, 8 becomes 5, 7, 6, 8.
        add("the sequence numbers of " + where(*s, k) + " and the next exchanged",
            oggedit::withSequence(oggedit::withSequence(laid_.bytes, a, sb), b, sa));
    }
    void givenTwice(Random& random) {
        const Laid::Stream* s = streamWith(random, 3);
        if (!s) return;
        // From 1 on, so the page before it in the file is an audio page of the same stream. Just
        // the number repeats here; pageGivenTwice repeats the whole page.
        const std::size_t k = std::size_t(random.in(1, std::int64_t(s->audio.size()) - 1));
        const Page& page = laid_.page(s->audio[k]);
        add("the sequence number of " + where(*s, k) + " given twice",
            oggedit::withSequence(laid_.bytes, page,
                                  oggedit::sequenceOf(laid_.bytes, laid_.page(s->audio[k] - 1))));
    }
    // A stream's last page numbered at or below the page before it.
    void lastNumberedBack(Random& random) {
        const Laid::Stream* s = streamWith(random, 1);
        if (!s) return;
        const Page& last = laid_.page(s->audio.back());
        // With a single audio page, the page before it is a header page of the same stream, so one
        // audio page is enough here.
        const std::uint32_t before = oggedit::sequenceOf(laid_.bytes, laid_.page(s->audio.back() - 1));
        // Held to the number itself so that the unsigned subtraction below cannot wrap: after a
        // page numbered 1, by is 0 or 1.
        const std::uint32_t by = std::uint32_t(random.in(0, std::min<std::int64_t>(before, 2)));
        add("the last page, " + where(*s, s->audio.size() - 1) + ", numbered " + number(by) +
                " below the page before it",
            oggedit::withSequence(laid_.bytes, last, before - by));
    }
    // A page whose granule lies: anywhere up to twice the stream's length, none, or back.
    void granuleForged(Random& random, int how) {
        const Laid::Stream* s = streamWith(random, 2);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(0, std::int64_t(s->audio.size()) - 1));
        const Page& page = laid_.page(s->audio[k]);
        const std::int64_t length = laid_.page(s->audio.back()).granule;
        // The last page's granule is the stream's length in samples. In Ogg, -1 says that no
        // packet ends on the page. Going back stops at 0: a granule of 15000 less 18000 becomes 0.
        // A forged value equal to the true one changes nothing, and add drops it.
        const std::int64_t granule = how == 0 ? random.in(0, 2 * length)
                                     : how == 1
                                         ? -1
                                         : std::max<std::int64_t>(0, page.granule - random.in(1, 20000));
        add("the granule of " + where(*s, k) + " forged to " + number(granule),
            oggedit::withGranule(laid_.bytes, page, granule));
    }
    // A page given twice, the copy right after it.
    void pageGivenTwice(Random& random) {
        // The copy goes in before the following page, so the stream's last page is never the one
        // repeated. It keeps its number, granule and valid checksum, so nothing but the repetition
        // gives it away.
        const Laid::Stream* s = streamWith(random, 2);
        if (!s) return;
        const std::size_t k = std::size_t(random.in(0, std::int64_t(s->audio.size()) - 2));
        const Page& page = laid_.page(s->audio[k]);
        const Page& next = laid_.page(s->audio[k + 1]);
        add(where(*s, k) + " given twice",
            oggedit::withBeforePage(
                laid_.bytes, next,
                Bytes(laid_.bytes.begin() + long(page.at), laid_.bytes.begin() + long(page.at + page.size))));
    }

  private:
    // The layout, the name and the output list belong to the caller and must outlive the Maker;
    // music_ is the index stored with each damage to tell which music it came from.
    const Laid& laid_;
    std::size_t music_;
    const std::string& name_;
    std::vector<Damaged>& out_;
};

std::vector<Music> musics() {
    using oggedit::joined;
    using oggedit::tuneOf;
    // The order counts: a music's index is stored in its damages and added to the seed. The
    // serials run from 1 to 14 without repeats, which Laid needs to tell chained streams apart.
    std::vector<Music> m;
    // The loop tags count samples: at 22050 Hz the loop starts at 2 seconds and lasts 5, ending at
    // 7 of the tune's 8 seconds.
    m.push_back({"22050 Hz mono, the stand-in tune",
                 tuneOf(22050, 1, 8 * 22050, 1, {"LOOPSTART=44100", "LOOPLENGTH=110250"})});
    m.push_back({"22050 Hz stereo, hiss", hissOf(22050, 2, 4, 2, 0, {"LOOPSTART=22050"})});
    m.push_back({"44100 Hz mono, hiss", hissOf(44100, 1, 4, 3, 0, {"LOOPSTART=88200"})});
    m.push_back({"44100 Hz stereo, small pages", smallPagedTune(44100, 2, 5, 4, 24, {"LOOPSTART=44100"})});
    m.push_back({"48000 Hz mono, small pages", smallPagedTune(48000, 1, 5, 5, 16)});
    m.push_back({"48000 Hz stereo, hiss", hissOf(48000, 2, 3, 6, 0, {"LOOPSTART=48000"})});
    m.push_back({"44100 Hz mono, hiss on pages of two lacing values", hissOf(44100, 1, 2, 7, 2)});
    // With one audio page, most damages find no stream that fits and add nothing; a flipped bit, a
    // cut-off end and a last page numbered back still apply.
    m.push_back({"44100 Hz mono, one audio page", tuneOf(44100, 1, 3000, 8)});
    m.push_back({"a chain of three 44100 Hz streams",
                 joined(joined(hissOf(44100, 1, 2, 9, 0, {"LOOPSTART=66150"}), hissOf(44100, 1, 2, 10, 0)),
                        smallPagedTune(44100, 1, 2, 11, 20))});
    m.push_back(
        {"a chain of 22050, 44100 and 48000 Hz streams",
         joined(joined(smallPagedTune(22050, 1, 3, 12, 20, {"LOOPSTART=33075"}), hissOf(44100, 2, 2, 13, 0)),
                smallPagedTune(48000, 2, 2, 14, 24))});
    return m;
}

}  // namespace

std::uint64_t fingerprint(const Bytes& bytes) {
    // 64-bit FNV-1a: exclusive-or first, then multiply, so the order of the bytes matters. Empty
    // input gives this starting value.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

const Corpus& corpus() {
    // Made at the first call and kept until the program ends, so later callers share the same
    // corpus without encoding it again.
    static const Corpus made = makeCorpus(0x5EED0000u);
    return made;
}

Corpus makeCorpus(std::uint64_t seed) {
    Corpus c;
    c.musics = musics();
    for (std::size_t m = 0; m < c.musics.size(); ++m) {
        // The layout and the Maker refer into c.musics, so that list must not grow or move while
        // this loop runs; damages go to the separate c.damaged.
        const Laid laid(c.musics[m].bytes);
        Maker maker(laid, m, c.musics[m].name, c.damaged);
        // A sequence of its own for each music: extra draws for one do not shift the damages of
        // the next.
        Random random(seed + m);
        // The order of these calls is part of the result, because they share one random sequence.
        // They make at most 31 damages for a music, fewer where a stream is too short or add drops
        // one.
        for (std::size_t count = 1; count <= 4; ++count) maker.cutInARow(random, count);
        maker.dropAtRandom(random);
        maker.dropAtRandom(random);
        maker.dropLast(random);
        maker.zeroAcross(random);
        maker.zeroAcross(random);
        for (std::size_t count = 1; count <= 3; ++count) maker.firstPages(random, count, true);
        maker.firstPages(random, 2, false);
        maker.checksumsBroken(random, 1);
        maker.checksumsBroken(random, 2);
        maker.oneBrokenInEach(random);
        maker.flippedUnderChecksum(random);
        maker.flippedUnderChecksum(random);
        maker.truncated(random);
        maker.truncated(random);
        maker.raisedFrom(random, false);
        maker.raisedFrom(random, false);
        maker.raisedFrom(random, true);
        maker.lowered(random);
        maker.exchanged(random);
        maker.givenTwice(random);
        maker.lastNumberedBack(random);
        for (int how = 0; how < 3; ++how) maker.granuleForged(random, how);
        maker.pageGivenTwice(random);
    }
    return c;
}

}  // namespace damagedmusic
