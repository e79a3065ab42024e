/*
 * Connects the kit's handle-based image, text, movie, sound, pad and model calls to a GL renderer,
 * a mixer and SDL. start() opens the window first and then the renderer and models inside it, and
 * shutDown() frees the GL objects before the window goes. An image call looks its handle up in the
 * shared handle table, gets a view of texture pixels that roots_ or filtered_ keep alive, and
 * hands the renderer a quad, which may wait there until a flush or present(). Sprites, text and
 * models share that one renderer, so later model work is bracketed by beginForeignDraw and
 * endForeignDraw.
 */
#include "kit/gl/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/gl/draw2d.h"
#include "kit/gl/pixels.h"
#include "kit/handles.h"

using kit::gl::Corner;
using kit::gl::Image;
using kit::gl::RegionDraw;

GlBackend::GlBackend() = default;
GlBackend::~GlBackend() {
    // A virtual call inside a destructor runs this class's version, so the GL members are still
    // whole when their objects are freed.
    shutDown();
}

// Returns 0 on success, the base's own code if the window cannot be started, or -1 if the renderer
// or the models cannot. A missing sound device or joystick does not fail the start.
int GlBackend::start(const KitScreenSettings& s) {
    static std::uint32_t starts = 0;
    // The counter is shared by all instances and is raised before use, so the first start gets 1
    // and differs from the 0 that owner_ holds before any start.
    owner_ = ++starts;  // images of an earlier backend (or start) are not this one's
    runInBackground_ = s.runInBackground;
    if (const int started = SdlBackend::start(s); started != 0) return started;
    // The screen's depth is the frame's own, whatever the window's framebuffer (the display's) has.
    renderer_.setColourBits(s.colourBits);
    // The models draw into the renderer's frame, so their set-up needs the framebuffer that init()
    // makes; the || skips it when init() fails.
    if (!renderer_.init() ||
        !models_.init(renderer_.frameFramebuffer(), kit::gl::kFrameWidth, kit::gl::kFrameHeight)) {
        // The renderer goes before the base, which takes the GL context away with the window.
        renderer_.shutdown();
        SdlBackend::shutDown();
        return -1;
    }
    renderer_.endForeignDraw();  // the models' set-up bound GL objects of its own
    text_ = std::make_unique<kit::gl::TextDrawer>(renderer_);
    mixer_.openDevice();  // without a device the game runs silent
    // Only the first joystick is used. If none is plugged in yet, the subsystem stays up and
    // pumpMessages() looks again.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
    return 0;
}

// Also runs from the destructor, possibly after an explicit call or without any start, so the
// joystick and the GL part are each guarded.
void GlBackend::shutDown() {
    mixer_.closeDevice();
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    joystick_ = nullptr;
    // Without a started window there is no context to free GL objects in. The text drawers go
    // before the renderer because they were built on a reference to it.
    if (isStarted()) {
        // GL objects go while the context is still there.
        text_.reset();
        logText_.reset();
        roots_.clear();
        filtered_.clear();
        movies_.clear();
        models_.shutdown();
        renderer_.shutdown();
    }
    SdlBackend::shutDown();
}

// Returns what the base returned; the focus and joystick checks ride along because this is called
// regularly.
int GlBackend::pumpMessages() {
    int r = SdlBackend::pumpMessages();
    if (window()) {
        // Losing the focus pauses the whole mixer unless the game asked to run in the background.
        // The state is set again on each pump, so a changed runInBackground_ takes effect at the
        // next one.
        bool focused = SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS;
        mixer_.setPaused(!focused && !runInBackground_);
    }
    // Picks up a pad plugged in after the start, or plugged back in after readPad() closed a
    // detached one and cleared joystick_.
    if (!joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0)
        joystick_ = SDL_JoystickOpen(0);
    return r;
}

void GlBackend::settingsChanged(const KitScreenSettings& s) {
    runInBackground_ = s.runInBackground;
    SdlBackend::settingsChanged(s);
    if (!renderer_.ready()) return;  // start() passes it on
    // A depth changed while running starts a black frame of the new depth, as a new back buffer would,
    // and the models' depth with it.
    const bool wasSixteen = renderer_.sixteenBitFrame();
    // The depth is compared before and after rather than by the number of bits, so a change that
    // leaves the frame on the same side of the sixteen-bit test keeps the models' depth.
    renderer_.setColourBits(s.colourBits);
    if (renderer_.sixteenBitFrame() != wasSixteen) models_.frameEnded();
}

// The colour and the models' depth are cleared together; old depth values would hide models drawn
// into the fresh frame.
int GlBackend::eraseTarget() {
    if (renderer_.ready()) renderer_.clearFrame();
    models_.frameEnded();
    return 0;
}

// Without a window or a ready renderer this does nothing and still returns 0. The swap is kept out
// of showFrame() so that the window can be read back before its buffers change places.
int GlBackend::present() {
    if (!window() || !renderer_.ready()) return 0;
    showFrame();
    models_.frameEnded();
    SDL_GL_SwapWindow(window());
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// The on-screen log
// ---------------------------------------------------------------------------------------------------------
namespace {

// The log's lines cut to fit `width` pixels: at the last space that fits, else at the last character.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, const kit::text::Font& font,
                                   int width) {
    // An empty log line adds nothing to the result, since the loop below ends at once on it.
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string_view rest = line;
        while (!rest.empty()) {
            if (font.measure(rest) <= width) {
                out.emplace_back(rest);
                break;
            }
            // All three are byte lengths of a prefix of rest: the first whole character, the
            // longest prefix that fits, and the last one that fits and is followed by a space.
            // Zero means not found.
            std::size_t first = 0, fit = 0, space = 0;
            // The index is a prefix length, so it runs up to and including rest.size(), and
            // rest[i] is the byte just after the prefix.
            for (std::size_t i = 1; i <= rest.size(); ++i) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character, so a prefix ending before
                // one would split it. For a three-byte character at the start, lengths 1 and 2 are
                // skipped and 3 is the first one measured.
                if (i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) continue;
                if (first == 0) first = i;
                if (font.measure(rest.substr(0, i)) > width) break;
                fit = i;
                // The space itself stays out of the prefix, so a line cut here does not end in it.
                if (i < rest.size() && rest[i] == ' ') space = i;
            }
            // Without this the cut would be 0, nothing would be removed from rest and the loop
            // would never end.
            if (fit == 0) fit = first;  // not even one character fits: it goes alone
            // For "hello big world" with room for "hello big wo", fit is 12 and space is 9, so
            // "hello big" goes out. The space after it is then dropped and "world" starts the next
            // line.
            const std::size_t cut = space > 0 ? space : fit;
            out.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace

// The time stored here is from the same clock that showFrame() passes to shown(), which is how a
// line's age is known.
void GlBackend::screenLog(const char* text) {
    log_.add(text, millisecondClock());
}

// Opens each size once and keeps it, so the pointer returned stays good while the backend lives. A
// size that fails to open is not stored and is tried again at the next call.
const kit::text::Font* GlBackend::logFont(int size) {
    auto it = logFonts_.find(size);
    if (it != logFonts_.end()) return it->second.get();
    kit::text::FontSpec spec;  // the kit's Japanese face: the game logs in Japanese
    spec.size = size;
    auto font = kit::text::Font::open(spec);
    if (!font) return nullptr;
    return logFonts_.emplace(size, std::move(font)).first->second.get();
}

// Works out where the picture will lie, lays out the log for that place, then presents the frame
// with the log either in a copy of it or on top of it in the window.
void GlBackend::showFrame() {
    if (!window() || !renderer_.ready()) return;
    int w = 0, h = 0;
    drawableSize(w, h);
    const std::vector<std::string> shown = log_.shown(millisecondClock());
    // A 16-bit screen's log is drawn into a copy of its frame before the frame is widened, in the frame's
    // pixels, so that it lies on the 5-6-5 levels as all else that screen shows, and is scaled with the
    // picture. Over a 32-bit frame it is drawn in the window's pixels, sharp at any scale.
    const bool intoFrame = renderer_.sixteenBitFrame();
    const int areaWidth = intoFrame ? kit::gl::kFrameWidth : w;
    const int areaHeight = intoFrame ? kit::gl::kFrameHeight : h;
    // The picture's place in the area, as the present scales it; the log is small at its top-left, a little
    // larger in a larger window.
    const double scale =
        std::min(double(areaWidth) / kit::gl::kFrameWidth, double(areaHeight) / kit::gl::kFrameHeight);
    // Centres the picture between the bars. Were the frame 640 by 480, a 1920 by 1080 window would
    // give a scale of 2.25, a picture 1440 wide, left 240 and top 0.
    const int left = (areaWidth - int(kit::gl::kFrameWidth * scale)) / 2;
    const int top = (areaHeight - int(kit::gl::kFrameHeight * scale)) / 2;
    // At a scale of 2.25 the size is 27 and the margin 6. When drawing into the frame the scale is
    // 1, which gives 12 and 3; smaller windows do not go below these.
    const int size = std::max(12, int(std::lround(12 * scale)));
    const int margin = std::max(3, size / 4);
    // No font is opened until there is a line to show.
    const kit::text::Font* font = shown.empty() ? nullptr : logFont(size);
    std::vector<std::string> lines;
    if (font) {
        // Made at first use, and again after shutDown() has dropped it.
        if (!logText_) logText_ = std::make_unique<kit::gl::TextDrawer>(renderer_);
        // Leaves four margins free across the picture: at a width of 1440 and a margin of 6, lines
        // wrap at 1416 pixels.
        lines = wrapLines(shown, *font, int(kit::gl::kFrameWidth * scale) - 4 * margin);
        // Before the frame goes out: packing a glyph may send the frame's waiting sprites first.
        for (const std::string& line : lines) logText_->prepare(*font, line);
    }
    // Also the way out when the font could not be opened. Nothing has touched the draw state yet,
    // so there is none to put back.
    if (lines.empty()) return renderer_.present(w, h);

    // Each line on a dark band of its own width, over whatever the picture shows there.
    auto drawLog = [&] {
        // The game's last tint and sampling would otherwise colour and blur the log.
        renderer_.setTint(255, 255, 255);
        renderer_.setBilinear(false);
        const int lineHeight = font->lineHeight() + 2;
        std::vector<float> band;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The position starts from the picture's corner, not the window's, so the log stays
            // off the bars.
            const int x = left + margin, y = top + margin + int(i) * lineHeight;
            band.clear();
            // The bottom edge, y + lineHeight - 1, is the same value as the next line's top edge,
            // so neighbouring bands meet.
            kit::gl::rectangleTriangles(x - 2, y - 1, x + font->measure(lines[i]) + 2, y + lineHeight - 1,
                                        true, band);
            renderer_.setBlendMode(KitBlendAlpha, 170);
            // The list holds x and y in turn, so it has half as many vertices as floats.
            renderer_.fillTriangles(band.data(), int(band.size() / 2), 0, 0, 0);
            renderer_.setBlendMode(KitBlendNone, 0);
            logText_->draw(*font, float(x), float(y), lines[i], 0xFFFFFF, 0);
        }
    };
    if (intoFrame) {
        renderer_.flush();  // the frame's own sprites into the frame, not its copy
        drawLog();
        // The copy takes the log and the frame itself does not, so a later capture of the frame
        // finds only the game's picture.
        renderer_.flushOverFrame();
        renderer_.present(w, h);
    } else {
        // The picture must reach the window first, since the log is then drawn over it; the flush
        // sends the waiting bands and glyphs to the window instead of the frame.
        renderer_.present(w, h);
        drawLog();
        renderer_.flushToWindow(w, h);
    }
    // The game's draw state for the next frame.
    const KitDrawState& s = CurrentKitDrawState();
    renderer_.setBlendMode(s.blendMode, s.blendParam);
    renderer_.setTint(s.tintR, s.tintG, s.tintB);
    renderer_.setBilinear(s.sampling != 0);
}

// The back buffer is the only target there is; any other is refused with -1.
int GlBackend::selectDrawTarget(int target) {
    return target == KitBackBuffer ? 0 : -1;
}

// Which setting changed does not matter here: blend, tint and sampling are all passed on each
// time. Any sampling value but 0 turns bilinear filtering on.
void GlBackend::drawStateChanged(KitDrawStateOp, const KitDrawState& s) {
    renderer_.setBlendMode(s.blendMode, s.blendParam);
    renderer_.setTint(s.tintR, s.tintG, s.tintB);
    renderer_.setBilinear(s.sampling != 0);
}

// ---------------------------------------------------------------------------------------------------------
// Images and movies
// ---------------------------------------------------------------------------------------------------------
void GlBackend::keepRoot(KitHandle h, const Image& img) {
    // The table below gets a bare pointer, so this entry is what keeps the texture alive; the two
    // must be set together.
    roots_[h] = img;
    kit::setBackendImage(h, {img.texture.get(), img.x, img.y, owner_});
}

// Fails when the bytes do not decode, the renderer is not ready or no texture could be made. The
// sizes are written only on success.
bool GlBackend::loadImage(KitHandle h, const std::vector<std::uint8_t>& bytes, const std::string&, int& w,
                          int& hh) {
    kit::gl::Pixels p = kit::gl::decodePng(bytes);
    if (p.empty() || !renderer_.ready()) return false;
    Image img = renderer_.createImage(p);
    if (!img.valid()) return false;
    keepRoot(h, img);
    w = p.width;
    hh = p.height;
    return true;
}

// The opened flag is only ever set to false here; on success, and when the renderer is not ready,
// the caller's value stands. An unreadable file returns false, while one that reads but does not
// decode returns true with opened false.
bool GlBackend::loadMovie(KitHandle h, const std::string&, const std::string& path, int& w, int& hh,
                          bool& opened) {
    if (!renderer_.ready()) return false;
    std::vector<std::uint8_t> bytes;  // through the file source, so movies come from the archive too
    if (!ReadAssetFile(path.c_str(), bytes) || bytes.empty()) {
        opened = false;
        return false;
    }
    auto decoder = kit::movie::Decoder::open(std::move(bytes));
    if (!decoder) {
        // A file FFmpeg cannot read stays a black picture of the screen's size whose clock still runs, as on
        // the headless backend.
        opened = false;
        w = 640;
        hh = 480;
        keepRoot(h, renderer_.createBlankImage(w, hh, false));
        movies_[h] = std::make_unique<kit::movie::Player>(nullptr);
        return true;
    }
    // The size and the first picture are taken from the decoder before it is moved into the player
    // below.
    w = decoder->width();
    hh = decoder->height();
    kit::gl::Pixels first{w, hh, decoder->rgba()};
    keepRoot(h, renderer_.createImage(first, true));  // a texture of its own: its pixels change as it plays
    // The callback takes its own copy of the path because it outlives this call.
    movies_[h] =
        std::make_unique<kit::movie::Player>(std::move(decoder), [path] { TellDamagedMovie(path.c_str()); });
    return true;
}

// Any alpha value but 0 asks for an image with an alpha channel.
bool GlBackend::createBlankImage(KitHandle h, int w, int hh, int alpha) {
    Image img = renderer_.createBlankImage(w, hh, alpha != 0);
    if (!img.valid()) return false;
    keepRoot(h, img);
    return true;
}

void GlBackend::imageCarved(KitHandle h, KitHandle) {
    // A carving shows its root's pixels, even when the image it was carved from has a filtered copy.
    const KitImageInfo* info = kit::findImage(h);
    // Only the root's place in its texture is stored; view() adds the carving's offset. When the
    // root is not kept here, the table entry is left as it was.
    auto r = info ? roots_.find(info->root) : roots_.end();
    if (r != roots_.end())
        kit::setBackendImage(h, {r->second.texture.get(), r->second.x, r->second.y, owner_});
}

// Drops only the handle's private filtered copy. The shared pixels stay until destroyImagePixels()
// is called for the root.
void GlBackend::imageReleased(KitHandle h) {
    filtered_.erase(h);
}

void GlBackend::destroyImagePixels(KitHandle root) {
    // The flush must come before the erases, which may free the textures those sprites use.
    renderer_.flush();  // sprites waiting to be drawn may read these pixels
    roots_.erase(root);
    movies_.erase(root);
    filtered_.erase(root);
}

// Gives a view that does not own its texture, so it is meant for use within the call that asked
// for it. For a movie it first brings the picture up to date.
kit::gl::ImageView GlBackend::view(KitHandle h) {
    const KitImageInfo* info = kit::findImage(h);
    // The owner is compared before the stored pointer is used, because an entry made by an earlier
    // start would point at a texture that is gone. The empty view that comes back is not valid,
    // and callers turn that into -1 or draw nothing.
    if (!info || !info->backend.texture || info->backend.owner != owner_) return {};
    if (info->movie) {
        // Movies are kept under their root, so drawing a carving moves the whole movie on. New
        // pixels are written only when update() reports a change.
        auto m = movies_.find(info->root);
        auto r = roots_.find(info->root);
        if (m != movies_.end() && r != roots_.end() && m->second->update(millisecondClock())) {
            const auto& d = m->second->decoder();
            renderer_.writeImage(r->second, 0, 0, kit::gl::Pixels{d.width(), d.height(), d.rgba()});
        }
    }
    // The root's place in the texture and the carving's place in the root add up: a root at 100,
    // 50 with a carving at 32, 16 is read from 132, 66.
    return {static_cast<const kit::gl::Texture*>(info->backend.texture), info->backend.x + info->rootX,
            info->backend.y + info->rootY, info->width, info->height};
}

// A filtered copy comes first because it belongs to this handle alone; otherwise the result is a
// part of the root's image, sharing its texture. An unknown handle gives an image that is not
// valid.
Image GlBackend::ownedImage(KitHandle h) {
    if (!filtered_.empty()) {
        auto f = filtered_.find(h);
        if (f != filtered_.end()) return f->second;
    }
    const KitImageInfo* info = kit::findImage(h);
    if (!info) return {};
    auto r = roots_.find(info->root);
    if (r == roots_.end()) return {};
    return kit::gl::Renderer::subImage(r->second, info->rootX, info->rootY, info->width, info->height);
}

// Copies a rectangle of the frame into the image's own pixels, so other handles on the same root
// see it too where they overlap.
int GlBackend::captureTarget(int x1, int y1, int x2, int y2, KitHandle h, int) {
    const kit::gl::ImageView img = view(h);
    if (!img.valid()) return -1;
    renderer_.capture(x1, y1, x2, y2, img);
    return 0;
}

int GlBackend::filterImage(KitHandle h, int type) {
    if (type != KitFilterInvert) return 0;  // other filters are not used; the picture stays as it is
    // A handle that was filtered before gets its copy here, so a second inversion works on the
    // result of the first.
    Image img = ownedImage(h);
    if (!img.valid()) return -1;
    // The colours change in a copy of its own, so pictures carved from the same sheet keep theirs.
    renderer_.invertImage(img);
    // invertImage() puts the new copy in img, so validity is tested again before anything is
    // stored.
    if (!img.valid()) return -1;
    // Stored under the handle itself, not its root, which is how other carvings keep their
    // colours.
    filtered_[h] = img;
    const KitImageInfo* info = kit::findImage(h);
    // view() adds rootX and rootY to the stored place, but the copy holds only this picture, so
    // they are taken off first. With rootX 32 and the copy at 5, -27 is stored and view() gets
    // back to 5.
    kit::setBackendImage(h, {img.texture.get(), img.x - info->rootX, img.y - info->rootY, owner_});
    return 0;
}

namespace {
// Goes through the root, so a carving controls the movie it was carved from. Gives null for an
// unknown handle or an image that is not a movie.
kit::movie::Player* movieOf(std::map<KitHandle, std::unique_ptr<kit::movie::Player>>& movies, KitHandle h) {
    const KitImageInfo* info = kit::findImage(h);
    if (!info) return nullptr;
    auto it = movies.find(info->root);
    return it == movies.end() ? nullptr : it->second.get();
}
}  // namespace

int GlBackend::startMovie(KitHandle h, int type, int) {
    auto* m = movieOf(movies_, h);
    if (!m) return -1;
    // The movie controls read the same clock as the update in view(), so the position reported and
    // the picture drawn agree.
    m->start(type, millisecondClock());
    return 0;
}
int GlBackend::pauseMovie(KitHandle h, int) {
    auto* m = movieOf(movies_, h);
    if (!m) return -1;
    m->pause(millisecondClock());
    return 0;
}
int GlBackend::seekMovie(KitHandle h, int ms) {
    auto* m = movieOf(movies_, h);
    if (!m) return -1;
    m->seek(ms, millisecondClock());
    return 0;
}
// Gives -1 when the handle has no movie.
int GlBackend::moviePosition(KitHandle h) {
    auto* m = movieOf(movies_, h);
    return m ? m->position(millisecondClock()) : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Image draws
// ---------------------------------------------------------------------------------------------------------
int GlBackend::drawRegion(KitHandle h, RegionDraw d, int transparent) {
    // The shared end of the region draws. A bad handle gives -1, but a region for which
    // regionQuad() yields no quad counts as done and returns 0.
    const kit::gl::ImageView img = view(h);
    if (!img.valid()) return -1;
    Corner c[4];
    if (kit::gl::regionQuad(img, d, c)) renderer_.drawQuad(img, c, transparent != 0);
    return 0;
}

namespace {
// An unknown handle keeps the default size; this needs no report here because drawRegion() then
// finds no view and returns -1.
RegionDraw whole(KitHandle h) {
    RegionDraw d;
    if (const KitImageInfo* info = kit::findImage(h)) {
        d.width = info->width;
        d.height = info->height;
    }
    return d;
}
}  // namespace

int GlBackend::drawImageAt(int x, int y, KitHandle h, int t) {
    RegionDraw d = whole(h);
    d.destX = float(x), d.destY = float(y);
    return drawRegion(h, d, t);
}

int GlBackend::drawImageMirrored(int x, int y, KitHandle h, int t) {
    RegionDraw d = whole(h);
    d.destX = float(x), d.destY = float(y), d.flipX = true;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageAngled(int cx, int cy, double scale, double angle, KitHandle h, int t, int fx,
                               int fy) {
    RegionDraw d = whole(h);
    d.destX = float(cx), d.destY = float(cy);
    // Halved as floats so that an odd size keeps its exact middle: a width of 33 gives 16.5, where
    // integer division would give 16.
    d.pivotX = float(d.width) / 2, d.pivotY = float(d.height) / 2;
    d.scaleX = d.scaleY = float(scale), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

// Here the caller names the pivot instead of getting the picture's middle.
int GlBackend::drawImageAngledAbout(int x, int y, double px, double py, double scale, double angle,
                                    KitHandle h, int t, int fx, int fy) {
    RegionDraw d = whole(h);
    d.destX = float(x), d.destY = float(y), d.pivotX = float(px), d.pivotY = float(py);
    d.scaleX = d.scaleY = float(scale), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageAngledScaledXY(int x, int y, double px, double py, double sx, double sy, double angle,
                                       KitHandle h, int t, int fx, int fy) {
    RegionDraw d = whole(h);
    d.destX = float(x), d.destY = float(y), d.pivotX = float(px), d.pivotY = float(py);
    d.scaleX = float(sx), d.scaleY = float(sy), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageRegion(int x, int y, int sx, int sy, int w, int hh, KitHandle h, int t, int fx,
                               int fy) {
    // The caller gives the source rectangle, so the image's full size is not looked up first.
    RegionDraw d;
    d.srcX = sx, d.srcY = sy, d.width = w, d.height = hh, d.destX = float(x), d.destY = float(y);
    d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageRegionAngled(int cx, int cy, int sx, int sy, int w, int hh, double scale,
                                     double angle, KitHandle h, int t, int fx, int fy) {
    RegionDraw d;
    d.srcX = sx, d.srcY = sy, d.width = w, d.height = hh, d.destX = float(cx), d.destY = float(cy);
    // The pivot is the middle of the region, not of the whole image.
    d.pivotX = float(w) / 2, d.pivotY = float(hh) / 2;
    d.scaleX = d.scaleY = float(scale), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageRegionAngledAbout(int x, int y, int sx, int sy, int w, int hh, double px, double py,
                                          double scale, double angle, KitHandle h, int t, int fx, int fy) {
    RegionDraw d;
    d.srcX = sx, d.srcY = sy, d.width = w, d.height = hh, d.destX = float(x), d.destY = float(y);
    d.pivotX = float(px), d.pivotY = float(py);
    d.scaleX = d.scaleY = float(scale), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageRegionAngledSubpixel(float cx, float cy, int sx, int sy, int w, int hh, double scale,
                                             double angle, KitHandle h, int t, int fx, int fy) {
    RegionDraw d;
    // The float position goes through unrounded, unlike the whole-pixel draws, so slow movement
    // does not jump from pixel to pixel.
    d.srcX = sx, d.srcY = sy, d.width = w, d.height = hh, d.destX = cx, d.destY = cy;
    d.pivotX = float(w) / 2, d.pivotY = float(hh) / 2;
    d.scaleX = d.scaleY = float(scale), d.angle = float(angle), d.flipX = fx != 0, d.flipY = fy != 0;
    return drawRegion(h, d, t);
}

int GlBackend::drawImageStretched(int x1, int y1, int x2, int y2, KitHandle h, int t) {
    const kit::gl::ImageView img = view(h);
    // The handle is tested before the extent, so a bad one gives -1 even when nothing would be
    // drawn.
    if (!img.valid()) return -1;
    if (x1 == x2 || y1 == y2) return 0;  // a zero extent draws nothing
    // The corners go round from x1, y1 by way of x2, y1. Only equal edges are turned away above,
    // so x1 beyond x2 arrives with left and right exchanged.
    const float xy[8] = {float(x1), float(y1), float(x2), float(y1),
                         float(x2), float(y2), float(x1), float(y2)};
    Corner c[4];
    kit::gl::imageOnCorners(img, xy, c);
    renderer_.drawQuad(img, c, t != 0);
    return 0;
}

int GlBackend::drawImageOnQuad(const int xy[8], KitHandle h, int t) {
    const kit::gl::ImageView img = view(h);
    if (!img.valid()) return -1;
    float f[8];
    for (int i = 0; i < 8; ++i) f[i] = float(xy[i]);
    Corner c[4];
    kit::gl::imageOnCorners(img, f, c);
    renderer_.drawQuad(img, c, t != 0);
    return 0;
}

// Takes x and y in turn, two floats a vertex. The colour is 0xRRGGBB and each cast keeps the low
// byte: 0xFF8040 gives 255, 128 and 64, and bits above the red are dropped.
int GlBackend::fillShape(const std::vector<float>& t, std::uint32_t colour) {
    renderer_.fillTriangles(t.data(), int(t.size() / 2), std::uint8_t(colour >> 16),
                            std::uint8_t(colour >> 8), std::uint8_t(colour));
    return 0;
}

// The rectangle, circle and line draws all turn their shape into a triangle list and leave the
// colour to fillShape().
int GlBackend::drawRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled) {
    std::vector<float> t;
    kit::gl::rectangleTriangles(x1, y1, x2, y2, filled != 0, t);
    return fillShape(t, colour);
}

int GlBackend::paintCircle(int cx, int cy, int r, std::uint32_t colour, int filled, int thickness) {
    std::vector<float> t;
    kit::gl::circleTriangles(float(cx), float(cy), float(r), filled != 0, float(thickness), t);
    return fillShape(t, colour);
}

int GlBackend::strokeLine(int x1, int y1, int x2, int y2, std::uint32_t colour, int thickness) {
    std::vector<float> t;
    kit::gl::lineTriangles(float(x1), float(y1), float(x2), float(y2), float(thickness), t);
    return fillShape(t, colour);
}

// ---------------------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------------------
kit::text::FontSpec GlBackend::fontSpecOf(const KitFontSpec& s) {
    kit::text::FontSpec f;
    f.face = s.face;
    // A size of 0 or less means 16. Thickness differs: 0 is kept, and only a negative value gives
    // 6.
    f.size = s.size > 0 ? s.size : 16;
    f.thickness = s.thickness < 0 ? 6 : s.thickness;
    // Font types: bit 0 edged, the other bits anti-aliasing (18 anti-aliased, 19 anti-aliased with edge).
    bool edged = s.fontType >= 0 && (s.fontType & 1);
    // Type 19 is edged and gets at least an edge of 1, while type 18 gets 0 whatever edge size was
    // asked for.
    f.edgeSize = edged ? (s.edgeSize > 0 ? s.edgeSize : 1) : 0;
    f.italic = s.italic != 0;
    // Type 0 is plain, type 1 is edged without anti-aliasing, and a negative type is anti-aliased
    // without an edge.
    f.antialias = s.fontType < 0 || (s.fontType & ~1) != 0;
    return f;
}

bool GlBackend::createFont(KitHandle h, const KitFontSpec& spec) {
    auto font = kit::text::Font::open(fontSpecOf(spec));
    if (!font) return false;
    fonts_[h] = std::move(font);
    return true;
}

// The drawer must forget the font while it still exists, since it is handed a reference to it;
// only then is the font destroyed.
void GlBackend::releaseFont(KitHandle h) {
    auto it = fonts_.find(h);
    if (it == fonts_.end()) return;
    if (text_) text_->forget(*it->second);
    fonts_.erase(it);
}

// Gives -1 for an unknown font, and also before start() or after shutDown(), when there is no text
// drawer.
int GlBackend::drawText(int x, int y, const char* text, std::uint32_t colour, KitHandle font,
                        std::uint32_t edge, int) {
    auto it = fonts_.find(font);
    if (it == fonts_.end() || !text_) return -1;
    text_->draw(*it->second, float(x), float(y), text, colour, edge);
    return 0;
}

int GlBackend::drawTextScaled(int x, int y, double scaleX, double scaleY, const char* text,
                              std::uint32_t colour, KitHandle font, std::uint32_t edge) {
    auto it = fonts_.find(font);
    if (it == fonts_.end() || !text_) return -1;
    text_->draw(*it->second, float(x), float(y), text, colour, edge, float(scaleX), float(scaleY));
    return 0;
}

// Measuring needs no text drawer, only the font. A negative length counts as 0; converted as it
// is, it would become a huge size.
int GlBackend::measureText(const char* text, int byteLength, KitHandle font) {
    auto it = fonts_.find(font);
    if (it == fonts_.end()) return -1;
    return it->second->measure(std::string_view(text, std::size_t(std::max(byteLength, 0))));
}

// Nothing is removed from the cache, so the pointer returned stays good while the backend lives. A
// font that fails to open is not stored, and the next call tries again.
const kit::text::Font* GlBackend::defaultFont(const KitFontSpec& spec) {
    kit::text::FontSpec f = fontSpecOf(spec);
    // The default font changes size every frame in places: one font per distinct setting, kept.
    auto key = std::make_tuple(f.face, f.size, f.thickness, f.edgeSize, int(f.antialias));
    auto it = defaultFonts_.find(key);
    if (it != defaultFonts_.end()) return it->second.get();
    auto font = kit::text::Font::open(f);
    if (!font) return nullptr;
    return defaultFonts_.emplace(key, std::move(font)).first->second.get();
}

int GlBackend::drawTextDefault(int x, int y, const char* text, std::uint32_t colour, std::uint32_t edge,
                               const KitFontSpec& spec) {
    const kit::text::Font* font = defaultFont(spec);
    if (!font || !text_) return -1;
    text_->draw(*font, float(x), float(y), text, colour, edge);
    return 0;
}

int GlBackend::measureTextDefault(const char* text, int byteLength, int, const KitFontSpec& spec) {
    const kit::text::Font* font = defaultFont(spec);
    if (!font) return -1;
    return font->measure(std::string_view(text, std::size_t(std::max(byteLength, 0))));
}

int GlBackend::addPrivateFont(const std::string& resolved, const char*) {
    return kit::text::addPrivateFontFile(resolved);
}

// Turns the bool into the 1 or 0 that the kit's interface returns.
int GlBackend::removePrivateFont(const std::string& resolved, const char*) {
    return kit::text::removePrivateFontFile(resolved) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Screen shaders
// ---------------------------------------------------------------------------------------------------------
bool GlBackend::loadShader(KitHandle h, int builtin, const std::string&) {
    // drawShaderPrimitives() takes every value but 1 for the mosaic, so other numbers have to be
    // refused here.
    if (builtin != 1 && builtin != 2) return false;
    shaders_[h] = builtin;
    return true;
}

// The handle may still be selected afterwards; the draw then finds no program for it and draws
// nothing.
void GlBackend::releaseShader(KitHandle h) {
    shaders_.erase(h);
}

int GlBackend::deleteAllShaders() {
    shaders_.clear();
    return 0;
}

int GlBackend::storeShaderConstant(int reg, const float* v) {
    if (reg != 0) return 0;  // the built-in programs read register 0 only
    // Four floats are read, so v must point to at least that many.
    std::copy_n(v, 4, shaderConstants_);
    return 0;
}

int GlBackend::bindShaderTexture(int stage, KitHandle img) {
    if (stage != 0) return 0;  // the built-in programs read stage 0 only
    shaderTexture_ = img;
    return 0;
}

// The handle is not checked until the draw looks it up.
int GlBackend::selectShader(KitHandle h) {
    selectedShader_ = h;
    return 0;
}

int GlBackend::drawShaderPrimitives(const ScreenShaderVertex* v, int count, int primitive) {
    auto s = shaders_.find(selectedShader_);
    const kit::gl::ImageView img = view(shaderTexture_);
    if (s == shaders_.end() || !img.valid()) return 0;  // nothing to draw with: nothing drawn
    static_assert(sizeof(ScreenShaderVertex) == sizeof(kit::gl::ShaderVertex), "same vertex layout");
    // The count sizes the vector directly, so it must not be negative.
    std::vector<kit::gl::ShaderVertex> verts(static_cast<std::size_t>(count));
    // The vertices are copied field by field in the order of the renderer's type; the size check
    // above stops the build if one type grows without the other.
    for (int i = 0; i < count; ++i)
        verts[std::size_t(i)] = {v[i].x,        v[i].y, v[i].z, v[i].rhw, v[i].diffuse,
                                 v[i].specular, v[i].u, v[i].v, v[i].su,  v[i].sv};
    renderer_.drawShaded(s->second == 1 ? kit::gl::ScreenShader::Ripple : kit::gl::ScreenShader::Mosaic, img,
                         verts.data(), count, primitive, shaderConstants_);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------------------
bool GlBackend::openSound(KitHandle h, std::vector<std::uint8_t> bytes, const std::string&, int buffers) {
    // The bytes are moved into the mixer. A negative id means it could not load them, and the
    // handle is then not recorded.
    int id = mixer_.load(std::move(bytes), buffers);
    if (id < 0) return false;
    sounds_[h] = id;
    return true;
}

void GlBackend::releaseSound(KitHandle h) {
    auto it = sounds_.find(h);
    if (it == sounds_.end()) return;
    mixer_.release(it->second);
    sounds_.erase(it);
}

// Declares found and id in the calling function and returns -1 from it for an unknown handle. It
// can therefore be used once per scope, and the caller's semicolon ends its last declaration.
#define VELMORA_SOUND_ID(h)                \
    auto found = sounds_.find(h);          \
    if (found == sounds_.end()) return -1; \
    int id = found->second

int GlBackend::startSound(KitHandle h, int type, int fromStart) {
    VELMORA_SOUND_ID(h);
    return mixer_.play(id, type, fromStart != 0);
}
int GlBackend::haltSound(KitHandle h) {
    VELMORA_SOUND_ID(h);
    return mixer_.halt(id);
}
int GlBackend::scaleVolume(KitHandle h, int, int hundredthsDb) {
    VELMORA_SOUND_ID(h);
    return mixer_.setVolumeCentibels(id, hundredthsDb);
}
int GlBackend::setLoopBackTime(KitHandle h, int ms) {
    VELMORA_SOUND_ID(h);
    return mixer_.setLoopBackMs(id, ms);
}
int GlBackend::isPlaying(KitHandle h) {
    VELMORA_SOUND_ID(h);
    return mixer_.isPlaying(id);
}

#undef VELMORA_SOUND_ID

// ---------------------------------------------------------------------------------------------------------
// Joypad: SDL joystick buttons keep their own numbers, so the button numbers saved in the pad settings work.
// ---------------------------------------------------------------------------------------------------------
int GlBackend::readPad(int pad) {
    // Only pad 1 exists; others read as nothing pressed.
    if (pad != 1 || !joystick_) return 0;
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    // An unplugged pad is closed and its pointer cleared, which lets pumpMessages() open the next
    // one.
    if (!SDL_JoystickGetAttached(j)) {
        SDL_JoystickClose(j);
        joystick_ = nullptr;
        return 0;
    }
    SDL_JoystickUpdate();
    int bits = 0;
    // Axes run from -32768 to 32767. A zone of 0.35 gives a limit of 11468.45, so 11468 is still
    // at rest and 11469 counts.
    double limit = deadZone_ * 32767.0;
    if (SDL_JoystickNumAxes(j) >= 2) {
        int ax = SDL_JoystickGetAxis(j, 0), ay = SDL_JoystickGetAxis(j, 1);
        // SDL's vertical axis grows downwards. The bits are 1 down, 2 left, 4 right and 8 up.
        if (ay > limit) bits |= 1;
        if (ax < -limit) bits |= 2;
        if (ax > limit) bits |= 4;
        if (ay < -limit) bits |= 8;
    }
    // The hat sets the same bits as the stick, so either can steer.
    if (SDL_JoystickNumHats(j) > 0) {
        Uint8 hat = SDL_JoystickGetHat(j, 0);
        if (hat & SDL_HAT_DOWN) bits |= 1;
        if (hat & SDL_HAT_LEFT) bits |= 2;
        if (hat & SDL_HAT_RIGHT) bits |= 4;
        if (hat & SDL_HAT_UP) bits |= 8;
    }
    // Button 0 sets bit 4, just above the directions. The limit of 24 makes bit 27 the highest,
    // well inside an int.
    int buttons = std::min(SDL_JoystickNumButtons(j), 24);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(j, b)) bits |= 1 << (4 + b);
    return bits;
}

int GlBackend::setPadDeadZone(int, double zone) {
    // clamp() would pass a NaN straight through and every axis comparison would then be false, so
    // a zone that is not finite falls back to the starting 0.35. A finite 1.7 becomes 1.
    deadZone_ = std::isfinite(zone) ? std::clamp(zone, 0.0, 1.0) : 0.35;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// 3-D models
// ---------------------------------------------------------------------------------------------------------
bool GlBackend::createModelBase(int base, const KitModelData& data, const std::string&) {
    if (!models_.ready()) return false;
    // Models sample whole textures (and repeat them): a texture packed into an atlas gets a copy of its own.
    std::vector<std::shared_ptr<kit::gl::Texture>> textures;
    // One entry is added per mesh, null for a mesh without a texture, so the list stays in step
    // with data.meshes. The lookup goes through ownedImage(), so a filtered picture gives its
    // filtered colours.
    for (const KitModelMesh& m : data.meshes)
        textures.push_back(m.texture > 0 ? renderer_.ownTextureOf(ownedImage(m.texture)) : nullptr);
    // The renderer's own texture work is finished by now; from here the models bind GL objects
    // themselves until the matching end.
    renderer_.beginForeignDraw();
    const bool ok = models_.createBase(base, data, textures);
    renderer_.endForeignDraw();
    return ok;
}

void GlBackend::releaseModelBase(int base) {
    renderer_.beginForeignDraw();
    models_.releaseBase(base);
    renderer_.endForeignDraw();
}

// Gives -1 for a base that was not created. Sampling comes from the kit's current draw state, so
// models follow the same setting as sprites.
int GlBackend::renderModel(KitHandle, int base, const KitModelPlacement& p, const KitCameraState& camera,
                           const KitLightFogState& light) {
    if (!models_.hasBase(base)) return -1;
    renderer_.beginForeignDraw();  // the sprites drawn before the model go under it
    models_.draw(base, p, camera, light, CurrentKitDrawState().sampling != 0);
    renderer_.endForeignDraw();
    return 0;
}

std::unique_ptr<KitBackend> MakeGlBackend() {
    return std::make_unique<GlBackend>();
}

// Both factories make the same backend.
std::unique_ptr<KitBackend> MakeSdlBackend() {
    return MakeGlBackend();
}
