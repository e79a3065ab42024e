/*
 * Stands in for a real backend without drawing or playing: calls update small pieces of simulated
 * state and, while recording is on, append a text entry of their arguments. The state changes
 * whether or not recording is on, so positions, widths and return values do not depend on it.
 * Sounds and movies have no timer of their own; their positions are worked out from clock_ when
 * asked for, so time passes only when sleep or a test moves that clock. Image, movie and sound
 * files are still read, for their size or length. Fonts, sounds and movies are kept by handle from
 * their load or creation until their release.
 */
#include "kit/headless.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "kit/audio/sources.h"
#include "kit/movie/asf_header.h"
#include "kit/movie/movie.h"
#include "kit/png_chunks.h"

namespace {

// Nine significant digits tell any two floats apart, so 0.1f widened to double reads 0.100000001,
// while a whole value such as 640.0 reads 640. NaN is spelled out because printf may add a sign to
// it on some platforms.
std::string num(double v) {
    if (std::isnan(v)) return "nan";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
// Keeps ints exact: through the double overload 1234567890 would come out as 1.23456789e+09.
std::string num(int v) {
    return std::to_string(v);
}
std::string hnd(KitHandle h) {
    return kit::describeHandle(h);
}
// The top byte is masked off, so 0xFF102030 and 0x00102030 both read #102030.
std::string col(std::uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
    return buf;
}
// Keeps all 32 bits, unlike col: 0xFF102030 reads #FF102030. Used for vertex colours, where a
// change in the top byte must show in the record.
std::string bytecol(std::uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", c);
    return buf;
}
// A null text and an empty one both read "". Quotes and line breaks inside the text are not
// escaped.
std::string str(const char* s) {
    return std::string("\"") + (s ? s : "") + "\"";
}
std::string vec(const KitVector& v) {
    return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")";
}
std::string colf(const KitColourF& c) {
    return "(" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + ")";
}

// libpng prints warnings to stderr by default; an empty handler keeps them off the output.
void pngQuietWarning(png_structp, png_const_charp) {}
// A file that is not a readable PNG is a plain "no" here, not a line on the output.
void pngQuietError(png_structp png, png_const_charp) {
    // A libpng error handler must not return. The jump lands at the setjmp in pngSize, which then
    // cleans up and answers false.
    png_longjmp(png, 1);
}

// The size of a PNG, read by libpng from the file's header. false for anything that is not a PNG, and for a
// picture larger than the kit draws (as the GL backend refuses it).
bool pngSize(const std::vector<std::uint8_t>& bytes, int& w, int& h) {
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    // A false from here also sends loadImage to the whole file when it was given only the first
    // part.
    if (!kit::pngChunksBeforeImageDataFit(bytes.data(), bytes.size())) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError, pngQuietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    kit::PngSource src{&bytes, 0};
    bool ok = false;
    // A libpng error inside this block jumps back here with a nonzero value and skips the block.
    // Keep objects with destructors out of it, as the jump would not run them. ok turns true only
    // as the last step, after the reads that can fail, so a jump finds it still false.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &src, kit::pngRead);
        png_read_info(png, info);
        png_uint_32 pw = png_get_image_width(png, info), ph = png_get_image_height(png, info);
        // The limits are checked while the sizes are still unsigned, so the casts below cannot
        // overflow. When a picture is refused, w and h keep the caller's values.
        if (pw > 0 && ph > 0 && pw <= png_uint_32(kMaxImageSide) && ph <= png_uint_32(kMaxImageSide)) {
            w = static_cast<int>(pw);
            h = static_cast<int>(ph);
            ok = true;
        }
    }
    // Reached after success and after an error jump alike, so both structs are freed on either
    // path.
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

// An entry without arguments still gets its brackets, as in PresentFrame(); with two it reads
// SetPadDeadZone(0, 0.35).
std::string KitRecordEntry::text() const {
    std::string s = op + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i];
    }
    return s + ")";
}

HeadlessBackend::HeadlessBackend() {
    // Goes through the setter so that needs is filled in from the start. Passing false leaves
    // recordAskedFor_ unset, so reading the record still throws.
    setRecording(false);
}

// Callers test recording_ before they format their arguments: nothing is built for a record not kept.
void HeadlessBackend::add(const char* op, std::vector<std::string> args) {
    record_.push_back(KitRecordEntry{op, std::move(args)});
}

void HeadlessBackend::setRecording(bool on) {
    recording_ = on;
    // Never set back: after recording is switched off, the entries kept so far can still be read.
    // Switching on or off does not clear them.
    if (on) recordAskedFor_ = true;
    // Draws and draw states only go to the record: without it the kit's front need not send them.
    needs = KitBackendNeeds{on, on, on};
}

const std::vector<KitRecordEntry>& HeadlessBackend::record() const {
    if (!recordAskedFor_)
        throw std::logic_error(
            "the headless record was read, but recording was never switched on (setRecording)");
    return record_;
}

std::vector<std::string> HeadlessBackend::recordTexts() const {
    // Taken through record(), so this throws as well if recording was never on.
    const auto& entries = record();
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.text());
    return out;
}

// Entries come out in the order they were recorded, not in the order of ops. The break stops an
// operation listed twice from giving its entry twice.
std::vector<std::string> HeadlessBackend::recordOf(const std::vector<std::string>& ops) const {
    std::vector<std::string> out;
    for (const auto& e : record())
        for (const auto& o : ops)
            if (e.op == o) {
                out.push_back(e.text());
                break;
            }
    return out;
}

void HeadlessBackend::setKey(int scanCode, bool down) {
    // Codes outside the 256-entry table are ignored.
    if (scanCode >= 0 && scanCode < 256) keys_[scanCode] = down ? 1 : 0;
}
void HeadlessBackend::releaseAllKeys() {
    std::memset(keys_, 0, sizeof keys_);
}
// A pad whose zone was never set reports 0.35, and asking adds no entry to the map.
double HeadlessBackend::padDeadZone(int pad) const {
    auto it = deadZones_.find(pad);
    return it == deadZones_.end() ? 0.35 : it->second;
}

int HeadlessBackend::start(const KitScreenSettings& s) {
    screen_ = s;
    started_ = true;
    if (recording_)
        add("StartKit",
            {num(s.width), num(s.height), num(s.colourBits), s.windowed ? "windowed" : "fullscreen"});
    return 0;
}
// Only the flag changes: the record, the logs, the clock and the handle maps stay, so a test can
// look at them after the kit has shut down.
void HeadlessBackend::shutDown() {
    started_ = false;
    if (recording_) add("ShutDownKit", {});
}
// Nothing resets the request, so after requestClose every later call gives -1 too.
int HeadlessBackend::pumpMessages() {
    return closeRequested_ ? -1 : 0;
}
int HeadlessBackend::eraseTarget() {
    if (recording_) add("EraseDrawTarget", {});
    return 0;
}
int HeadlessBackend::present() {
    // Counted with recording off as well, so framesPresented can be used without a record.
    ++frames_;
    if (recording_) add("PresentFrame", {});
    return 0;
}
int HeadlessBackend::selectDrawTarget(int t) {
    if (recording_) add("SelectDrawTarget", {num(t)});
    return 0;
}
void HeadlessBackend::screenLog(const char* t) {
    screenLog_.push_back(t);
    if (recording_) add("PrintScreenLog", {str(t)});
}
void HeadlessBackend::logText(const char* t) {
    logText_.push_back(t);
    if (recording_) add("WriteLogText", {str(t)});
}
int HeadlessBackend::millisecondClock() {
    // clock_ has 64 bits and the result 31: the value wraps to 0 after 2147483647 instead of
    // turning negative.
    return static_cast<int>(clock_ & 0x7FFFFFFF);
}
void HeadlessBackend::sleep(int ms) {
    // Returns at once and moves the virtual time instead, so a loop that sleeps until a certain
    // time still ends. advanceClock moves only clock_, which keeps slept_ to the time spent in
    // sleeps.
    clock_ += ms;
    slept_ += ms;
}
std::int64_t HeadlessBackend::wallClockSeconds() {
    return wallClock_;
}

// d carries the whole draw state; op tells which part changed, and only that part is recorded.
void HeadlessBackend::drawStateChanged(KitDrawStateOp op, const KitDrawState& d) {
    if (!recording_) return;
    switch (op) {
        case KitDrawStateOp::BlendMode:
            add("ChooseBlendMode", {num(d.blendMode), num(d.blendParam)});
            break;
        case KitDrawStateOp::Tint:
            add("SetDrawTint", {num(d.tintR), num(d.tintG), num(d.tintB)});
            break;
        case KitDrawStateOp::Sampling:
            add("SetTextureSampling", {num(d.sampling)});
            break;
    }
}

bool HeadlessBackend::loadImage(KitHandle h, const std::vector<std::uint8_t>& bytes, const std::string& path,
                                int& w, int& hh) {
    bool ok = pngSize(bytes, w, hh);
    // Exactly imageBytesNeeded() bytes may be the cut start of a longer file, so a failure is
    // tried again on the whole file. Any other length is not retried: a broken file of 900 bytes
    // fails at once.
    if (!ok && bytes.size() == imageBytesNeeded()) {
        std::vector<std::uint8_t> whole;
        ok = ReadAssetFile(path.c_str(), whole) && pngSize(whole, w, hh);
    }
    if (recording_) add("LoadImageFile", {str(path.c_str()), ok ? hnd(h) : "-1"});
    return ok;
}

bool HeadlessBackend::loadMovie(KitHandle h, const std::string&, const std::string& path, int& w, int& hh,
                                bool& opened) {
    // The movie's own size, so both backends report the same: from its header (read alone first), or else
    // from the decoder (which loads the movie libraries, a fifth of a second); the screen's when neither can
    // tell, for a file no decoder opens, which the SDL backend shows black: not opened here either. An intact
    // movie states its size in its header and is never decoded here.
    constexpr std::size_t kHeaderBytes = 65536;
    std::vector<std::uint8_t> bytes;
    // An empty file counts as a failed load, not as a movie of unknown size.
    bool ok = ReadAssetPrefix(path.c_str(), kHeaderBytes, bytes) && !bytes.empty();
    // The size reported when the file exists but neither the header nor the decoder gives one.
    w = 640;
    hh = 480;
    // When the header gives the size, the && ends the matter and the decoder libraries are never
    // loaded.
    if (ok && !kit::movie::asfVideoSize(bytes.data(), bytes.size(), w, hh)) {
        std::unique_ptr<kit::movie::Decoder> d;
        // Fewer than kHeaderBytes means the first read already got the whole file: 20000 bytes go
        // straight to the decoder, while 65536 may be only the start and are read again in full.
        // If that read fails, d stays null.
        if (bytes.size() < kHeaderBytes || ReadAssetFile(path.c_str(), bytes))
            d = kit::movie::Decoder::open(std::move(bytes));
        if (d) {
            w = d->width();
            hh = d->height();
        } else {
            // The load itself still succeeds, with the 640 by 480 size and a movie entry. opened
            // is only ever cleared here, so the caller has to pass it in as true.
            opened = false;
        }
    }
    if (!ok) opened = false;
    // A fresh entry is stopped at position 0, whatever was kept under this handle before.
    if (ok) movies_[h] = Movie{};
    if (recording_) add("LoadImageFile", {str(path.c_str()), ok ? hnd(h) : "-1"});
    return ok;
}

void HeadlessBackend::imageReleased(KitHandle h) {
    if (recording_) add("ReleaseImageHandle", {hnd(h)});
    // Called for still images too; erasing a handle that has no movie entry does nothing.
    movies_.erase(h);
}

int HeadlessBackend::captureTarget(int x1, int y1, int x2, int y2, KitHandle h, int f) {
    if (recording_) add("CaptureDrawTargetToImage", {num(x1), num(y1), num(x2), num(y2), hnd(h), num(f)});
    return 0;
}
int HeadlessBackend::filterImage(KitHandle h, int type) {
    if (recording_) add("FilterImage", {hnd(h), num(type)});
    return 0;
}

int HeadlessBackend::startMovie(KitHandle h, int type, int flag) {
    Movie& m = movies_[h];
    // Starting a movie that already plays must not move startedAt, or the time played so far would
    // be lost. Started at clock 100 and again at 150, it stands at 100 when the clock reads 200.
    if (!m.playing) {
        m.playing = true;
        m.startedAt = clock_;
    }
    if (recording_) add("StartImageMovie", {hnd(h), num(type), num(flag)});
    return 0;
}
int HeadlessBackend::pauseMovie(KitHandle h, int flag) {
    Movie& m = movies_[h];
    // Folds the time played into position, so the next start goes on from there: started at 1000
    // and paused at 1250, it holds 250. Without the test a second pause would add the same stretch
    // again.
    if (m.playing) {
        m.position += clock_ - m.startedAt;
        m.playing = false;
    }
    if (recording_) add("PauseImageMovie", {hnd(h), num(flag)});
    return 0;
}
int HeadlessBackend::seekMovie(KitHandle h, int ms) {
    Movie& m = movies_[h];
    m.position = ms;
    // A playing movie must count from the new place: sought to 500 at clock 2000, it stands at 516
    // at clock 2016. For a paused one the value is unused, since startMovie sets it again.
    m.startedAt = clock_;
    if (recording_) add("SeekImageMovie", {hnd(h), num(ms)});
    return 0;
}
// No length is kept for a movie, so the position runs on past its end. It wraps at 31 bits as
// millisecondClock does.
int HeadlessBackend::moviePosition(KitHandle h) {
    const Movie& m = movies_[h];
    std::int64_t p = m.position + (m.playing ? clock_ - m.startedAt : 0);
    return static_cast<int>(p & 0x7FFFFFFF);
}

// The draw calls from here to strokeLine keep no state: they record their arguments in parameter
// order and return 0 whatever the handle is. The handle is turned into text at the time of the
// call, so the entry stays readable after its release.
int HeadlessBackend::drawImageAt(int x, int y, KitHandle h, int t) {
    if (recording_) add("DrawImageAt", {num(x), num(y), hnd(h), num(t)});
    return 0;
}
int HeadlessBackend::drawImageMirrored(int x, int y, KitHandle h, int t) {
    if (recording_) add("DrawImageMirrored", {num(x), num(y), hnd(h), num(t)});
    return 0;
}
int HeadlessBackend::drawImageAngled(int x, int y, double s, double a, KitHandle h, int t, int fx, int fy) {
    if (recording_)
        add("DrawImageAngled", {num(x), num(y), num(s), num(a), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageAngledAbout(int x, int y, double px, double py, double s, double a, KitHandle h,
                                          int t, int fx, int fy) {
    if (recording_)
        add("DrawImageAngledAbout",
            {num(x), num(y), num(px), num(py), num(s), num(a), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageAngledScaledXY(int x, int y, double px, double py, double sx, double sy,
                                             double a, KitHandle h, int t, int fx, int fy) {
    if (recording_)
        add("DrawImageAngledScaledXY",
            {num(x), num(y), num(px), num(py), num(sx), num(sy), num(a), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageRegion(int x, int y, int sx, int sy, int w, int hh, KitHandle h, int t, int fx,
                                     int fy) {
    if (recording_)
        add("DrawImageRegion",
            {num(x), num(y), num(sx), num(sy), num(w), num(hh), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageRegionAngled(int x, int y, int sx, int sy, int w, int hh, double s, double a,
                                           KitHandle h, int t, int fx, int fy) {
    if (recording_)
        add("DrawImageRegionAngled", {num(x), num(y), num(sx), num(sy), num(w), num(hh), num(s), num(a),
                                      hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageRegionAngledAbout(int x, int y, int sx, int sy, int w, int hh, double px,
                                                double py, double s, double a, KitHandle h, int t, int fx,
                                                int fy) {
    if (recording_)
        add("DrawImageRegionAngledAbout", {num(x), num(y), num(sx), num(sy), num(w), num(hh), num(px),
                                           num(py), num(s), num(a), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageRegionAngledSubpixel(float x, float y, int sx, int sy, int w, int hh, double s,
                                                   double a, KitHandle h, int t, int fx, int fy) {
    // The position keeps its fraction in the record: 10.25f reads 10.25, while 10.0f reads 10,
    // like an int.
    if (recording_)
        add("DrawImageRegionAngledSubpixel",
            {num(static_cast<double>(x)), num(static_cast<double>(y)), num(sx), num(sy), num(w), num(hh),
             num(s), num(a), hnd(h), num(t), num(fx), num(fy)});
    return 0;
}
int HeadlessBackend::drawImageStretched(int x1, int y1, int x2, int y2, KitHandle h, int t) {
    if (recording_) add("DrawImageStretched", {num(x1), num(y1), num(x2), num(y2), hnd(h), num(t)});
    return 0;
}
int HeadlessBackend::drawImageOnQuad(const int xy[8], KitHandle h, int t) {
    // Leaves before the argument list is built, so nothing is allocated when no record is kept.
    if (!recording_) return 0;
    std::vector<std::string> a;
    for (int i = 0; i < 8; ++i) a.push_back(num(xy[i]));
    a.push_back(hnd(h));
    a.push_back(num(t));
    add("DrawImageOnQuad", std::move(a));
    return 0;
}
int HeadlessBackend::drawRectangle(int x1, int y1, int x2, int y2, std::uint32_t c, int f) {
    if (recording_) add("DrawRectangleShape", {num(x1), num(y1), num(x2), num(y2), col(c), num(f)});
    return 0;
}
int HeadlessBackend::paintCircle(int x, int y, int r, std::uint32_t c, int f, int th) {
    if (recording_) add("PaintCircle", {num(x), num(y), num(r), col(c), num(f), num(th)});
    return 0;
}
int HeadlessBackend::strokeLine(int x1, int y1, int x2, int y2, std::uint32_t c, int th) {
    if (recording_) add("StrokeLine", {num(x1), num(y1), num(x2), num(y2), col(c), num(th)});
    return 0;
}

// Walks the text by UTF-8 lead bytes. At size 15, "aé" followed by a line break is four bytes and
// measures 8 + 15 + 0 = 23. The length test comes before the read of p[i], so text need not end in
// a zero byte within byteLength.
int HeadlessBackend::measure(const char* text, int byteLength, int size) {
    int w = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < byteLength && p[i]) {
        unsigned char c = p[i];
        // A stray continuation byte or an invalid lead byte counts as one character of one byte,
        // so the loop always moves on. A character cut off by byteLength still adds its full
        // width.
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A line break adds no width and does not start a new count: the widths of all lines are
        // summed, so "ab", a break and "cd" at size 10 give 20.
        if (c == '\n') {
            ++i;
            continue;
        }
        w += c < 0x80 ? (size + 1) / 2 : size;
        i += len;
    }
    return w;
}

bool HeadlessBackend::createFont(KitHandle h, const KitFontSpec& spec) {
    // Every face is accepted; measureText later uses only the size from the spec.
    fonts_[h] = spec;
    if (recording_)
        add("CreateFontToHandle", {str(spec.face.c_str()), num(spec.size), num(spec.thickness),
                                   num(spec.fontType), num(spec.edgeSize), hnd(h)});
    return true;
}
void HeadlessBackend::releaseFont(KitHandle h) {
    // Fonts and sounds are released under the same operation name as images, so recordOf with that
    // name returns all three kinds.
    if (recording_) add("ReleaseImageHandle", {hnd(h)});
    fonts_.erase(h);
}
int HeadlessBackend::drawText(int x, int y, const char* t, std::uint32_t c, KitHandle f, std::uint32_t e,
                              int v) {
    if (recording_) add("DrawTextWithFont", {num(x), num(y), str(t), col(c), hnd(f), col(e), num(v)});
    return 0;
}
int HeadlessBackend::drawTextScaled(int x, int y, double sx, double sy, const char* t, std::uint32_t c,
                                    KitHandle f, std::uint32_t e) {
    if (recording_)
        add("DrawTextWithFontScaled", {num(x), num(y), num(sx), num(sy), str(t), col(c), hnd(f), col(e)});
    return 0;
}
int HeadlessBackend::measureText(const char* t, int len, KitHandle f) {
    auto it = fonts_.find(f);
    // A font that was never created, or was released, gives -1, which cannot be mistaken for the 0
    // of an empty text.
    return it == fonts_.end() ? -1 : measure(t, len, it->second.size);
}
int HeadlessBackend::drawTextDefault(int x, int y, const char* t, std::uint32_t c, std::uint32_t e,
                                     const KitFontSpec& spec) {
    if (recording_)
        add("DrawTextDefaultFont",
            {num(x), num(y), str(t), col(c), col(e), str(spec.face.c_str()), num(spec.size)});
    return 0;
}
// The unnamed argument has no effect: the width depends on the text and spec.size alone.
int HeadlessBackend::measureTextDefault(const char* t, int len, int, const KitFontSpec& spec) {
    return measure(t, len, spec.size);
}
int HeadlessBackend::addPrivateFont(const std::string& resolved, const char* path) {
    struct stat st;
    // st is filled only when stat succeeds, so the order of the two tests matters. A directory or
    // a missing path gives 0 and is not counted.
    int r = (::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? 1 : 0;
    if (r) ++privateFonts_[resolved];
    if (recording_) add("AddPrivateFontFile", {str(path), num(r)});
    return r;
}
// Each successful add needs its own removal: after two adds the first removal leaves a count of 1,
// the second erases the entry, and a third returns 0. Counts go by the resolved path, while the
// record shows the path as the caller gave it.
int HeadlessBackend::removePrivateFont(const std::string& resolved, const char* path) {
    auto it = privateFonts_.find(resolved);
    int r = 0;
    if (it != privateFonts_.end()) {
        r = 1;
        if (--it->second <= 0) privateFonts_.erase(it);
    }
    if (recording_) add("RemovePrivateFontFile", {str(path), num(r)});
    return r;
}

int HeadlessBackend::deleteAllShaders() {
    if (recording_) add("DeleteAllShaders", {});
    return 0;
}
// v must point to at least four floats.
int HeadlessBackend::storeShaderConstant(int reg, const float* v) {
    if (recording_) add("StorePixelShaderConstant", {num(reg), num(v[0]), num(v[1]), num(v[2]), num(v[3])});
    return 0;
}
int HeadlessBackend::bindShaderTexture(int stage, KitHandle h) {
    if (recording_) add("BindShaderTexture", {num(stage), hnd(h)});
    return 0;
}
int HeadlessBackend::selectShader(KitHandle h) {
    if (recording_) add("SelectPixelShader", {hnd(h)});
    return 0;
}
int HeadlessBackend::drawShaderPrimitives(const ScreenShaderVertex* v, int n, int type) {
    if (!recording_) return 0;
    // Each vertex becomes one argument with its parts split by spaces, after the count and the
    // type: four vertices make six arguments.
    std::vector<std::string> a{num(n), num(type)};
    for (int i = 0; i < n; ++i)
        a.push_back("(" + num(v[i].x) + " " + num(v[i].y) + " " + num(v[i].u) + " " + num(v[i].v) + " " +
                    bytecol(v[i].diffuse) + ")");
    add("DrawShaderPrimitives", std::move(a));
    return 0;
}

bool HeadlessBackend::openSound(KitHandle h, std::vector<std::uint8_t> bytes, const std::string& path,
                                int b) {
    // The same reader as the real mixer: a file it cannot read fails here too, and the length is known.
    auto file = kit::audio::readSoundFile(std::move(bytes));
    // No entry is made in sounds_, so isPlaying and soundVolume answer -1 for this handle.
    if (!file) {
        if (recording_) add("OpenSoundFile", {str(path.c_str()), num(b), "-1"});
        return false;
    }
    Sound s;
    // Multiplying before dividing keeps the milliseconds: 66150 frames at 44100 give 1500. Without
    // a usable rate the length is -1, which isPlaying takes as unknown.
    s.lengthMs = file->rate > 0 ? file->frames * 1000 / file->rate : -1;
    sounds_[h] = s;
    if (recording_) add("OpenSoundFile", {str(path.c_str()), num(b), hnd(h)});
    return true;
}
void HeadlessBackend::releaseSound(KitHandle h) {
    if (recording_) add("ReleaseImageHandle", {hnd(h)});
    sounds_.erase(h);
}

// position is where the current stretch began, and a playing sound adds the clock time since then.
// The result neither stops at the length nor wraps for a loop: a looping sound of 1000 ms started
// from 0 stands at 2500 after 2500 ms.
std::int64_t HeadlessBackend::soundPosition(const Sound& s) const {
    return s.position + (s.playing ? clock_ - s.startedAt : 0);
}

int HeadlessBackend::startSound(KitHandle h, int type, int fromStart) {
    Sound& s = sounds_[h];
    // A sound started without rewinding goes on from where it was halted.
    s.position = (fromStart || type == KitPlayBack) ? 0 : soundPosition(s);
    if (type == KitPlayBack && !fromStart) s.position = 0;
    s.startedAt = clock_;
    s.playing = true;
    s.looping = type == KitPlayLoop;
    if (recording_) add("StartSound", {hnd(h), num(type), num(fromStart)});
    return 0;
}
int HeadlessBackend::haltSound(KitHandle h) {
    Sound& s = sounds_[h];
    if (s.playing) {
        // Taken while playing is still true, since soundPosition adds the running time only then.
        // A second halt changes nothing.
        s.position = soundPosition(s);
        s.playing = false;
    }
    if (recording_) add("HaltSound", {hnd(h)});
    return 0;
}
// The volume is stored as given, without limits, and db goes only to the record. The entry puts
// the value before the handle, unlike the parameters here; setLoopBackTime does the same.
int HeadlessBackend::scaleVolume(KitHandle h, int v, int db) {
    sounds_[h].volume = v;
    if (recording_) add("ScaleSoundVolume", {num(v), hnd(h), num(db)});
    return 0;
}
int HeadlessBackend::setLoopBackTime(KitHandle h, int ms) {
    // Kept only for soundLoopBack to report; positions and isPlaying take no account of it.
    sounds_[h].loopBackMs = ms;
    if (recording_) add("SetSoundLoopBackTime", {num(ms), hnd(h)});
    return 0;
}
// Answers -1 for an unknown sound, 0 when stopped and 1 when playing.
int HeadlessBackend::isPlaying(KitHandle h) {
    auto it = sounds_.find(h);
    if (it == sounds_.end()) return -1;
    const Sound& s = it->second;
    if (!s.playing) return 0;
    // No event ends a sound, so its end is found here: 1500 ms long and started from 0 at clock
    // 200, it still plays at 1699 and is over at 1700. A loop or a sound of unknown length plays
    // until it is halted.
    if (!s.looping && s.lengthMs >= 0 && soundPosition(s) >= s.lengthMs) return 0;
    return 1;
}
int HeadlessBackend::soundVolume(KitHandle h) const {
    auto it = sounds_.find(h);
    return it == sounds_.end() ? -1 : it->second.volume;
}
int HeadlessBackend::soundLoopBack(KitHandle h) const {
    auto it = sounds_.find(h);
    return it == sounds_.end() ? -1 : it->second.loopBackMs;
}

void HeadlessBackend::readKeyboard(std::uint8_t keys[256]) {
    std::memcpy(keys, keys_, 256);
}
// Gives back the bits from setPad unchanged, or 0 for a pad never set. The dead zone does not
// filter them.
int HeadlessBackend::readPad(int pad) {
    auto it = pads_.find(pad);
    return it == pads_.end() ? 0 : it->second;
}
int HeadlessBackend::setPadDeadZone(int pad, double z) {
    deadZones_[pad] = z;
    if (recording_) add("SetPadDeadZone", {num(pad), num(z)});
    return 0;
}

void HeadlessBackend::cameraChanged(const char* op, const KitCameraState& c) {
    if (!recording_) return;
    // Made a std::string because == on two char pointers would compare addresses, not text. c
    // holds the whole camera, and the name picks the fields to record. Any name without a branch
    // is recorded as position and target, so an operation with other values needs a branch of its
    // own.
    std::string o = op;
    if (o == "UsePerspectiveProjection")
        add(op, {num(c.fovY)});
    else if (o == "SetProjectionCentre")
        add(op, {num(c.centreX), num(c.centreY)});
    else if (o == "SetCameraClipRange")
        add(op, {num(c.nearZ), num(c.farZ)});
    else
        add(op, {vec(c.position), vec(c.target)});
}
void HeadlessBackend::lightFogChanged(const char* op, const KitLightFogState& l) {
    if (!recording_) return;
    // Works as in cameraChanged; here a name without a branch is recorded as the near and far fog
    // distances.
    std::string o = op;
    if (o == "MakeDefaultLightDirectional")
        add(op, {vec(l.lightDirection)});
    else if (o == "TintDefaultLightDiffuse")
        add(op, {colf(l.diffuse)});
    else if (o == "TintDefaultLightSpecular")
        add(op, {colf(l.specular)});
    else if (o == "TintDefaultLightAmbient")
        add(op, {colf(l.ambient)});
    else if (o == "ToggleFog")
        add(op, {num(l.fogOn ? 1 : 0)});
    else if (o == "SetFogTint")
        add(op, {num(l.fogR), num(l.fogG), num(l.fogB)});
    else
        add(op, {num(l.fogNear), num(l.fogFar)});
}
void HeadlessBackend::modelPlacementChanged(const char* op, KitHandle h, const KitModelPlacement& p) {
    if (!recording_) return;
    // A name without a branch is recorded as the draw switch.
    std::string o = op;
    if (o == "PlaceModel")
        add(op, {hnd(h), vec(p.position)});
    else if (o == "ScaleModel")
        add(op, {hnd(h), vec(p.scale)});
    else if (o == "OrientModel")
        add(op, {hnd(h), vec(p.angles)});
    else
        add(op, {hnd(h), num(p.drawSwitch)});
}
bool HeadlessBackend::createModelBase(int base, const KitModelData& data, const std::string&) {
    std::vector<KitVector>& out = modelVertices_[base];
    // The base number may have been used before, and old vertices must not widen the new model's
    // box.
    out.clear();
    // Positions are flat x, y, z triples. Testing i + 2 against the size drops an incomplete tail,
    // so 8 floats give 2 vertices, and it avoids the unsigned wrap that size - 2 would have on an
    // empty mesh.
    for (const KitModelMesh& m : data.meshes)
        for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
            // Applied once here, so renderModel needs only the placement's world matrix for each
            // vertex.
            const kit::view3d::Clip p = kit::view3d::transformPoint(
                KitVector{m.positions[i], m.positions[i + 1], m.positions[i + 2]}, m.frameMatrix);
            out.push_back(KitVector{p.x, p.y, p.z});
        }
    return true;
}
void HeadlessBackend::releaseModelBase(int base) {
    modelVertices_.erase(base);
}
void HeadlessBackend::modelOpened(KitHandle h, int, const char* path) {
    if (recording_) add("OpenModelFile", {str(path), hnd(h)});
}
// The vertices belong to the base, not to the handle, and stay until releaseModelBase.
void HeadlessBackend::releaseModel(KitHandle h) {
    if (recording_) add("ReleaseModel", {hnd(h)});
}
int HeadlessBackend::renderModel(KitHandle h, int base, const KitModelPlacement& p, const KitCameraState& c,
                                 const KitLightFogState&) {
    // Looked up before the recording test, so the return value is the same with recording on or
    // off.
    auto it = modelVertices_.find(base);
    if (it == modelVertices_.end()) return -1;  // made by another backend
    if (!recording_) return 0;
    const kit::view3d::Viewport vp = c.viewport();
    // The origin is projected without the depth test that the vertices get below.
    const KitVector origin = kit::view3d::projectToScreen(p.position, c.view, c.projection, vp);
    bool any = false;
    float box[4] = {0, 0, 0, 0};
    for (const KitVector& v : it->second) {
        const KitVector world = transformVector(v, p.world);
        // Has to come before the projection: a point at or behind the eye has no proper place on
        // the screen and would distort the box.
        if (kit::view3d::transformPoint(world, c.view).z <= 0.0f) continue;  // behind the camera
        const KitVector s = kit::view3d::projectToScreen(world, c.view, c.projection, vp);
        // The first visible vertex sets both corners; starting from the zeros would always pull
        // (0, 0) into the box. Points at (100, 50) and (120, 40) give (100, 40, 120, 50).
        if (!any) box[0] = box[2] = s.x, box[1] = box[3] = s.y;
        box[0] = std::min(box[0], s.x), box[1] = std::min(box[1], s.y);
        box[2] = std::max(box[2], s.x), box[3] = std::max(box[3], s.y);
        any = true;
    }
    add("RenderModel",
        {hnd(h), vec(origin),
         any ? "(" + num(box[0]) + ", " + num(box[1]) + ", " + num(box[2]) + ", " + num(box[3]) + ")"
             : std::string("()")});
    return 0;
}

int HeadlessBackend::messageBox(const char* text, const char* caption, int buttons, int icon,
                                const char* terminalText) {
    int answer = buttons == KitBoxYesNoCancel ? KitAnswerYes : KitAnswerOk;
    // Any box takes the next queued answer, questions and plain messages alike, so a test must
    // also queue one for a warning that appears before its question. The answer is not checked
    // against the buttons shown.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // Questions are left out of both lists and appear only in the record. The text is pushed first
    // because the terminal copy falls back on messages_.back(); each box adds one string to each
    // list, so equal indexes belong together.
    if (buttons != KitBoxYesNoCancel) {
        messages_.push_back(text ? text : "");
        terminalMessages_.push_back(terminalText ? terminalText : messages_.back());
    }
    if (recording_) add("ShowMessageBox", {str(text), str(caption), num(buttons), num(icon), num(answer)});
    return answer;
}

HeadlessBackend& UseHeadlessBackend() {
    auto b = std::make_unique<HeadlessBackend>();
    // Taken before the move, which leaves b null. The object keeps its address, so the reference
    // holds for as long as this backend exists.
    HeadlessBackend& ref = *b;
    InstallKitBackend(std::move(b));
    return ref;
}

HeadlessBackend* ActiveHeadlessBackend() {
    // Casting the pointer gives null for another kind of backend, where casting the reference
    // would throw.
    return dynamic_cast<HeadlessBackend*>(&CurrentKitBackend());
}
