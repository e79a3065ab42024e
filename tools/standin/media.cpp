/*
 * Draws into 32-bit pixel buffers and turns pictures, tones, tunes and movie frames into the bytes
 * of PNG, WAV, Ogg Vorbis and WMV files, all in memory. PNG goes straight to libpng, whose output
 * a callback appends to a vector. The other formats are handed to mediawriters, which for music
 * and movies calls back here for the samples or frames it needs. Colours and sounds are computed
 * from the arguments alone, so the same key or seed gives the same result on every run.
 */
#include "media.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "bitmap_font.h"
#include "looks.h"
#include "media_writers.h"

namespace standin {

void Picture::fill(int x, int y, int cw, int ch, std::uint32_t argb) {
    // Both loops are clamped to the picture, so a rectangle may hang over an edge; one that lies
    // wholly outside, or has no width or height, draws nothing.
    for (int j = std::max(0, y); j < std::min(h, y + ch); ++j)
        for (int i = std::max(0, x); i < std::min(w, x + cw); ++i)
            px[static_cast<std::size_t>(j) * w + i] = argb;
}

void Picture::frame(int x, int y, int cw, int ch, std::uint32_t argb) {
    fill(x, y, cw, 1, argb);
    fill(x, y + ch - 1, cw, 1, argb);
    fill(x, y, 1, ch, argb);
    fill(x + cw - 1, y, 1, ch, argb);
}

void Picture::text(int x, int y, int cw, int ch, const std::string& s, std::uint32_t argb) {
    if (s.empty()) return;
    const int n = static_cast<int>(s.size());
    // A character takes 6 columns and 8 rows with its gap, and 2 pixels are kept free as a margin.
    // Four characters in a 64 x 32 cell give min(62 / 24, 30 / 8) = 2, so the text is 48 x 14 and
    // starts 8 pixels in and 9 down. Text too long even at scale 1 starts one pixel in and loses
    // its tail to the clipping below.
    int scale = std::min((cw - 2) / (6 * n), (ch - 2) / 8);
    scale = std::max(1, std::min(scale, 6));
    const int tw = n * 6 * scale, th = 7 * scale;
    const int ox = x + std::max(1, (cw - tw) / 2), oy = y + std::max(1, (ch - th) / 2);
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* rows = glyphRows(s[k]);
        // A character without a glyph still leaves a gap six columns wide, since positions come
        // from k.
        if (!rows) continue;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r] & (0x10 >> c)) {
                    const int px0 = ox + (k * 6 + c) * scale, py0 = oy + r * scale;
                    // Clipped to the cell so a key never spills into its neighbour.
                    for (int j = py0; j < py0 + scale; ++j)
                        for (int i = px0; i < px0 + scale; ++i)
                            if (i >= x && i < x + cw && j >= y && j < y + ch && i >= 0 && j >= 0 && i < w &&
                                j < h)
                                px[static_cast<std::size_t>(j) * w + i] = argb;
                }
    }
}

std::uint32_t colourOf(const std::string& key) {
    // An FNV-1a hash of the key, relying on unsigned wrap-around. Separate parts of it choose hue
    // (0 to 359.9), saturation (0.55 to 0.94) and value (0.65 to 0.99), which keeps the colours
    // away from grey and black.
    std::uint32_t hsh = 2166136261u;
    for (unsigned char c : key) hsh = (hsh ^ c) * 16777619u;
    const double hue = (hsh % 3600) / 10.0;
    const double sat = 0.55 + ((hsh >> 12) % 40) / 100.0;
    const double val = 0.65 + ((hsh >> 20) % 35) / 100.0;
    // The usual HSV to RGB conversion: hp is the sixth of the colour wheel, c the strongest
    // channel and xx the middle one. A hue of 90 gives hp = 1.5 and xx = c / 2, so green leads and
    // red is half as strong before m lifts all three.
    const double c = val * sat, hp = hue / 60.0, xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = xx;
    else if (hp < 2)
        r = xx, g = c;
    else if (hp < 3)
        g = c, b = xx;
    else if (hp < 4)
        g = xx, b = c;
    else if (hp < 5)
        r = xx, b = c;
    else
        r = c, b = xx;
    const double m = val - c;
    auto to8 = [&](double v) { return static_cast<std::uint32_t>(std::lround((v + m) * 255.0)) & 0xFF; };
    return 0xFF000000u | to8(r) << 16 | to8(g) << 8 | to8(b);
}

std::uint32_t inkOn(std::uint32_t argb) {
    // The weights add up to 1000, so the brightness stays within 0 to 255. Pure green gives 149
    // and gets black ink, pure red gives 76 and gets white.
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000 > 140 ? 0xFF000000u : 0xFFFFFFFFu;
}

namespace {
void pngWrite(png_structp p, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}
void pngFlush(png_structp) {}
}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& pic) {
    std::vector<std::uint8_t> out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pic.w) * 4);
    // libpng reports an error by jumping back to this point, so a failure at any later step frees
    // its structures and returns an empty vector. The row buffer is allocated before it so that no
    // jump passes over its creation.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return {};
    }
    png_set_write_fn(p, &out, pngWrite, pngFlush);
    png_set_IHDR(p, info, pic.w, pic.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast rather than small: the pictures go into the archive as they are, and the first run waits for them.
    png_set_compression_level(p, 2);
    png_set_filter(p, 0, PNG_FILTER_SUB);
    png_write_info(p, info);
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
            const std::uint32_t v = pic.px[static_cast<std::size_t>(y) * pic.w + x];
            row[4 * x] = (v >> 16) & 0xFF;
            row[4 * x + 1] = (v >> 8) & 0xFF;
            row[4 * x + 2] = v & 0xFF;
            row[4 * x + 3] = (v >> 24) & 0xFF;
        }
        png_write_row(p, row.data());
    }
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return out;
}

std::vector<std::uint8_t> encodeWavTone(double frequency, int ms, int rate) {
    const int n = rate * ms / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
    // A ramp of a hundredth of a second at each end, 220 samples at 22050 Hz, keeps the tone from
    // clicking. In a tone shorter than two ramps both factors apply to the samples they share.
    const int fade = rate / 100;
    for (int i = 0; i < n; ++i) {
        double a = 0.3 * std::sin(2 * std::numbers::pi * frequency * i / rate);
        if (i < fade) a *= static_cast<double>(i) / fade;
        if (n - i < fade) a *= static_cast<double>(n - i) / fade;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(static_cast<int>(a * 32767));
    }
    return mediawriters::wavPcm16(samples, 1, rate);
}

std::vector<std::uint8_t> encodeOggTune(std::uint32_t seed, int seconds, int loopStart, int loopLength,
                                        int rate) {
    mediawriters::VorbisSettings vs;
    vs.rate = rate;
    vs.quality = 0.1f;
    vs.streamSerial = static_cast<int>(seed & 0x7FFFFFFF);
    vs.chunk = 4096;
    vs.tags = {"LOOPSTART=" + std::to_string(loopStart), "LOOPLENGTH=" + std::to_string(loopLength)};
    // A little tune of eighth notes picked from a pentatonic scale by the seed.
    static const double scale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
    const int note = rate / 4;
    // The lowest bit is forced on, so seeds 2 and 3 play the same tune.
    std::uint32_t s = seed | 1u;
    double freq = scale[0];
    return mediawriters::oggVorbis(
        vs, static_cast<long>(rate) * seconds, [&](float* out, long first, int count) {
            for (int i = 0; i < count; ++i) {
                const long t = first + i;
                // A new note is drawn every quarter of a second, the first at t = 0. The
                // generator's state lives outside the callback, so the samples must be asked for
                // in order and once each, or the tune changes. The note comes from the high bits
                // because the low bits of such a generator repeat quickly.
                if (t % note == 0) {
                    s = s * 1103515245u + 12345u;
                    freq = scale[(s >> 16) % 8];
                }
                const double env = 1.0 - static_cast<double>(t % note) / note * 0.7;
                out[i] = static_cast<float>(0.25 * env * std::sin(2 * std::numbers::pi * freq * t / rate));
            }
        });
}

std::vector<std::uint8_t> encodeWmv(const std::string& label, int w, int h, int fps, int frames) {
    mediawriters::WmvSettings ws;
    ws.width = w;
    ws.height = h;
    ws.fps = fps;
    ws.frames = frames;
    ws.gopSize = fps;
    ws.bitRate = 600000;
    return mediawriters::wmv(ws, [&](int i, std::uint8_t* rgba) {
        // Each frame is drawn afresh from its index, then reordered from 0xAARRGGBB to R, G, B, A
        // bytes with the alpha forced opaque.
        const Picture pic = drawMovieFrame(label, w, h, i, fps);
        for (std::size_t k = 0; k < pic.px.size(); ++k) {
            const std::uint32_t v = pic.px[k];
            rgba[4 * k] = (v >> 16) & 0xFF;
            rgba[4 * k + 1] = (v >> 8) & 0xFF;
            rgba[4 * k + 2] = v & 0xFF;
            rgba[4 * k + 3] = 0xFF;
        }
    });
}

}  // namespace standin
