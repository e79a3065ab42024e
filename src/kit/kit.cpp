// The kit's free functions: check handles, clamp arguments, keep the shared state, forward to the backend.
#include "kit/kit.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/scene3d.h"
#include "kit/screen_log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
namespace {
// Sanitizer builds only: Mesa's EGL and software GL drivers keep allocations for the life of the process, and
// once SDL unloads them at shutdown the leak checker can no longer see those as reachable. Loading them once
// with RTLD_NODELETE keeps them mapped. A library that is missing is simply not loaded.
const bool kPinnedGlDrivers = [] {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    // The returned value only gives the constant something to be initialised with: it makes the
    // lambda run during static initialisation, before main. The dlopen handles are dropped on
    // purpose, as nothing is ever closed again.
    return true;
}();
}  // namespace
#endif

namespace {

// Declared ahead because FrontState takes its address as an initialiser, while its body needs
// be(), which comes further down.
void printOnTerminal(const std::string& line);

// What the free functions share apart from the draw state and the backend pointer. The settings
// live here and not in the backend, so they can be set before a start and are still there after
// the backend has been replaced.
struct FrontState {
    KitScreenSettings screen;
    // In order: face, size, thickness, fontType, charSet, edgeSize, italic. So this is size 16,
    // thickness 6, fontType 18. The edge size stays -1 until SetDefaultFontRendering replaces it
    // with 1 or 0.
    KitFontSpec defaultFont{"", 16, 6, 18, -1, -1, 0};
    KitStartHook startHook = nullptr;
    KitUnopenedMovieHook unopenedMovieHook = nullptr;
    KitDamagedMovieHook damagedMovieHook = nullptr;
    bool logFile = true;
    // True from a successful StartKit until ShutDownKit or the installation of another backend. It
    // guards against starting twice and against shutting down a backend that was not started.
    bool started = false;
    bool noDisplay = false;  // the last start found no display
    kit::TerminalLog terminal{&printOnTerminal};
};

// Made on first use (kit calls may come from other files' start-up code) and kept for the whole run.
FrontState* frontState = nullptr;

// Kept out of line so that fs(), which runs in many calls, stays a pointer test. The object is not
// deleted anywhere, so code running at exit can still reach it.
[[gnu::noinline]] FrontState& makeFrontState() {
    frontState = new FrontState;
    return *frontState;
}

// The pointer has a constant initialiser, so it is already null before any start-up code of any
// file runs, and the test here holds however early the call comes.
inline FrontState& fs() {
    return frontState ? *frontState : makeFrontState();
}

// The owner of the backend. As a static inside a function it is built on the first call, so a
// backend can be installed from another file's static initialiser.
std::unique_ptr<KitBackend>& backendSlot() {
    static std::unique_ptr<KitBackend> b;
    return b;
}

// The installed backend, read by every kit call; null until the first call installs the default.
KitBackend* activeBackend = nullptr;

// Changes both pointers together, since needs points into the backend object itself. Whoever
// changes the slot must call this afterwards, or both would still refer to the old object.
void setActiveBackend(KitBackend* b) {
    activeBackend = b;
    kit::front::needs = b ? &b->needs : nullptr;
}

// The way to the backend for nearly every call here. The first use with no backend installed goes
// through CurrentKitBackend, which creates the default one.
inline KitBackend& be() {
    return activeBackend ? *activeBackend : CurrentKitBackend();
}

// Looks up the backend when the line is printed, not when it was added to the log. That is why
// InstallKitBackend flushes the log before it swaps backends.
void printOnTerminal(const std::string& line) {
    be().terminalText(line.c_str());
}

using kit::front::clampByte;
using kit::front::drawState;

bool isImage(KitHandle h) {
    return kit::front::isLiveImage(h);
}

// Only s is lowered, and only for ASCII letters, so the suffix must be given in lower case. With
// "intro.WMV" and ".wmv" the comparison starts at index 9 - 4 = 5 and matches.
bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = s[s.size() - suffix.size() + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Releases a handle of any kind. -1 for 0, -1, unknown or released handles.
int releaseAny(KitHandle h) {
    switch (kit::kindOf(h)) {
        case KitKind::Image: {
            const KitImageInfo* im = kit::findImage(h);
            // Copied out first, because the record behind im is given up by the forget below while
            // the root is still needed after it.
            KitHandle root = im->root;
            // Told while the handle is still registered, so the backend can look up its record
            // during the call.
            be().imageReleased(h);
            kit::forget(h);
            // An image and all pieces carved from it share the root's pixels, so these go with the
            // last user, whichever that is. Carve one piece from a sheet and there are two users:
            // releasing the sheet leaves one and keeps the pixels, releasing the piece then
            // destroys them under the sheet's old handle.
            if (kit::dropRootUser(root) <= 0) be().destroyImagePixels(root);
            return 0;
        }
        case KitKind::Font:
            be().releaseFont(h);
            break;
        case KitKind::Sound:
            be().releaseSound(h);
            break;
        case KitKind::Shader:
            be().releaseShader(h);
            break;
        case KitKind::Model:
            kit::scene3d::releaseModel(h);
            break;
        default:
            // Leaves before the forget below, so a handle of no known kind changes nothing, and
            // releasing the same handle twice gives -1 the second time.
            return -1;
    }
    // Fonts, sounds, shaders and models share no pixels, so they need no user count: the backend
    // or scene lets go first, then the handle is dropped.
    kit::forget(h);
    return 0;
}

// Registers an image record and counts it as a user of its root. Each success must be balanced,
// either by releaseAny or, when the backend then fails to make the pixels, by forget together with
// clearRootUsers.
KitHandle newImage(const KitImageInfo& info) {
    KitHandle h = kit::newHandle(KitKind::Image);
    if (h < 0) return -1;
    KitImageInfo i = info;
    // Root 0 means the image owns its pixels and becomes its own root. A carved piece arrives with
    // the root of its source already filled in. The change is made in the local copy, so the
    // caller's info keeps its 0.
    if (i.root == 0) i.root = h;
    kit::setImage(h, i);
    kit::addRootUser(i.root);
    return h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Backend selection
// ---------------------------------------------------------------------------------------------------------
namespace {
// The backend starts from the draw state the front holds: later calls send it changes only.
void syncDrawState() {
    KitBackend& b = *activeBackend;
    // Each op names one part of the state, but the whole state goes along each time. A backend
    // that did not ask for state changes gets nothing.
    if (b.needs.stateChanges)
        for (KitDrawStateOp op : {KitDrawStateOp::BlendMode, KitDrawStateOp::Tint, KitDrawStateOp::Sampling})
            b.drawStateChanged(op, drawState);
}
}  // namespace

// Also the place where the default backend is made. Setting the active pointer again on later
// calls changes nothing, as it already equals the slot.
KitBackend& CurrentKitBackend() {
    auto& slot = backendSlot();
    if (!slot) slot = std::make_unique<HeadlessBackend>();
    setActiveBackend(slot.get());
    return *slot;
}

// Swaps the backend; the order matters, since everything that still needs the old one has to
// happen before the slot is overwritten. The new backend is not started here: StartKit does that
// and hands it the stored screen settings.
void InstallKitBackend(std::unique_ptr<KitBackend> backend) {
    auto& slot = backendSlot();
    // A count owed for a line goes to the terminal of the backend that printed the line.
    if (slot) fs().terminal.flush();
    if (slot) kit::scene3d::dropKeptModels();  // made by the backend that goes
    if (slot && fs().started) slot->shutDown();
    // Cleared even if nothing was running, so that the next StartKit really starts the new backend
    // instead of returning at once.
    fs().started = false;
    // The assignment destroys the old backend, so the active pointer must be moved on straight
    // after it, before anything calls be().
    slot = std::move(backend);
    setActiveBackend(slot.get());
    syncDrawState();
}

std::int64_t KitBackend::wallClockSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The answer of a backend that shows no box: Yes when the buttons are Yes, No and Cancel, Ok for
// any other set. The call does not wait for anybody.
int KitBackend::messageBox(const char*, const char*, int buttons, int, const char*) {
    return buttons == KitBoxYesNoCancel ? KitAnswerYes : KitAnswerOk;
}

KitBoxRoom KitBackend::messageBoxRoom() {
    return {kUnboundedBoxRoom, kUnboundedBoxRoom};
}

// ---------------------------------------------------------------------------------------------------------
// Window, screen and frame
// ---------------------------------------------------------------------------------------------------------
int ConfigureScreenMode(int width, int height, int colourBits, int refreshRate) {
    KitScreenSettings& s = fs().screen;
    // Tested before anything is stored, so a refused mode leaves the previous settings in force
    // and tells nobody.
    if (width <= 0 || height <= 0) return -1;
    s.width = width, s.height = height, s.colourBits = colourBits, s.refreshRate = refreshRate;
    kit::scene3d::screenChanged(width, height);
    be().settingsChanged(s);
    return 0;
}

int SetWindowScale(double x, double y) {
    KitScreenSettings& s = fs().screen;
    if (!(x > 0.0)) x = 1.0;  // NaN too
    // A missing vertical scale follows the horizontal one, which has been corrected by now: (2, 0)
    // gives 2 by 2, and (0, 0) gives 1 by 1. The order of the two tests matters for this.
    if (!(y > 0.0)) y = x;
    s.scaleX = x, s.scaleY = y;
    be().settingsChanged(s);
    return 0;
}

int ChangeWindowMode(int windowed) {
    fs().screen.windowed = windowed != 0;
    be().settingsChanged(fs().screen);
    return 0;
}

int SetWindowCaption(const char* utf8Caption) {
    fs().screen.caption = utf8Caption ? utf8Caption : "";
    be().settingsChanged(fs().screen);
    return 0;
}

int SetLogFileOutput(int on) {
    // Governs WriteLogText only. PrintScreenLog goes on writing to the screen log and the terminal
    // either way.
    fs().logFile = on != 0;
    return 0;
}

// The choice is accepted and ignored; the backend in use is the one given to InstallKitBackend, or
// the default.
int SelectGraphicsBackEnd(int) {
    return 0;
}

int KeepRunningInBackground(int on) {
    fs().screen.runInBackground = on != 0;
    be().settingsChanged(fs().screen);
    return 0;
}

void SetKitStartHook(KitStartHook hook) {
    // Kept for the next successful StartKit. If the kit is already running, the hook is not called
    // until it has been shut down and started again.
    fs().startHook = hook;
}

int StartKit() {
    FrontState& f = fs();
    // A repeated start succeeds without touching the backend, resetting the draw state or calling
    // the hook.
    if (f.started) return 0;
    const int started = be().start(f.screen);
    // Stored before the failure return, so KitFoundNoDisplay can tell the caller why StartKit
    // answered -1. Each real attempt overwrites it.
    f.noDisplay = started == kBackendNoDisplay;
    if (started != 0) return -1;
    f.started = true;
    // A start begins with default draw state, discarding whatever was set before it. A failed
    // start returns earlier and leaves the state alone.
    drawState = KitDrawState{};
    // The backend may still hold the values from before the reset, so it is sent the fresh ones.
    // One that takes every state call is left out.
    if (!be().needs.everyStateCall) syncDrawState();
    // Runs last, when the kit counts as started: the hook may use it, and a StartKit call from
    // inside the hook returns at once.
    if (f.startHook) f.startHook(ReadMillisecondClock());
    return 0;
}

void FlushKitTerminalLog() {
    fs().terminal.flush();
}

bool KitFoundNoDisplay() {
    return fs().noDisplay;
}

int ShutDownKit() {
    FrontState& f = fs();
    kit::scene3d::dropKeptModels();  // their meshes go with the backend's device
    f.terminal.flush();              // a repeated line's count comes out before the game ends
    // Only a started backend is shut down, so a second ShutDownKit does nothing to it. The backend
    // stays installed, and StartKit can start it again.
    if (f.started) be().shutDown();
    f.started = false;
    return 0;
}

int SelectDrawTarget(int target) {
    return be().selectDrawTarget(target);
}
int PumpWindowMessages() {
    return be().pumpMessages();
}
int EraseDrawTarget() {
    return be().eraseTarget();
}
int PresentFrame() {
    return be().present();
}

int PrintScreenLog(const char* text) {
    be().screenLog(text ? text : "");
    // The terminal takes its own path: the log decides what to print and when, using the time
    // given here, and prints through printOnTerminal.
    fs().terminal.add(text ? text : "", ReadMillisecondClock());
    return 0;
}

int WriteLogText(const char* text) {
    if (fs().logFile) be().logText(text ? text : "");
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Colours and draw state
// ---------------------------------------------------------------------------------------------------------
std::uint32_t PackScreenColour(int r, int g, int b) {
    // Each part is held to one byte so that it cannot spill into its neighbour. Red 255, green
    // 128, blue 0 gives 0xFF8000, with the top byte left at zero.
    return (static_cast<std::uint32_t>(clampByte(r)) << 16) |
           (static_cast<std::uint32_t>(clampByte(g)) << 8) | static_cast<std::uint32_t>(clampByte(b));
}

std::uint32_t PackByteColour(int r, int g, int b, int a) {
    // Alpha fills the top byte that PackScreenColour leaves at zero: the same colour with alpha
    // 128 is 0x80FF8000.
    return (static_cast<std::uint32_t>(clampByte(a)) << 24) | PackScreenColour(r, g, b);
}

namespace kit::front {
// Plain values, set up before any code runs, so the draw-state calls need no set-up test.
constinit KitDrawState drawState{};
// Points into the active backend and is kept in step by setActiveBackend. It is null until a
// backend is there, so readers must allow for that.
constinit const KitBackendNeeds* needs = nullptr;

// Goes through be(), so a state change made before any backend was installed creates the default
// one.
void sendDrawState(KitDrawStateOp op) {
    be().drawStateChanged(op, drawState);
}
}  // namespace kit::front

// A reference to the live state, not a snapshot: what the caller sees through it changes with
// later draw-state calls.
const KitDrawState& CurrentKitDrawState() {
    return drawState;
}
const KitScreenSettings& CurrentKitScreenSettings() {
    return fs().screen;
}

// ---------------------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------------------
KitHandle LoadImageFile(const char* path, int) {
    if (!path || !*path) return -1;
    KitImageInfo info;
    info.path = kit::internPath(path);
    info.movie = endsWithNoCase(path, ".wmv");
    // The handle is made before loading because the backend files the pixels under it. The record
    // has no size yet; it is filled in once the load has succeeded.
    KitHandle h = newImage(info);
    if (h < 0) return -1;
    int w = 0, hh = 0;
    bool ok;
    bool opened = true;  // a movie's file, by the backend
    if (info.movie) {
        // A movie is left to the backend, which gets the resolved path as well as the name the
        // game used. Other images are read here and handed over as bytes.
        ok = be().loadMovie(h, ResolveGamePath(path), path, w, hh, opened);
    } else {
        std::vector<std::uint8_t> bytes;
        const std::size_t needed = be().imageBytesNeeded();
        // A backend that names a byte count gets only that much of the start of the file; 0 asks
        // for the whole file. If the read fails, loadImage is not called.
        ok = (needed ? ReadAssetPrefix(path, needed, bytes) : ReadAssetFile(path, bytes)) &&
             be().loadImage(h, bytes, path, w, hh);
    }
    if (!ok || w <= 0 || hh <= 0) {
        kit::forget(h);
        // Undoes the user that newImage counted. Without it a count would stay behind for a handle
        // that no longer exists.
        kit::clearRootUsers(h);
        h = -1;
    } else {
        // newImage set the root in its own copy only, so info still says 0 here. It must be set
        // before the record is written back.
        info.root = h;
        info.width = w, info.height = hh;
        // setImage replaces the whole record, so what the backend stored in it during the load has
        // to be carried over, or the link to the pixels would be lost.
        info.backend = kit::findImage(h)->backend;  // where the backend put the pixels
        kit::setImage(h, info);
    }
    // Called after the handle has been cleaned up. Only loadMovie is given this flag, so an
    // ordinary image that fails to load does not reach the hook.
    if (!opened && fs().unopenedMovieHook) fs().unopenedMovieHook(path);
    return h;
}

void SetUnopenedMovieHook(KitUnopenedMovieHook hook) {
    fs().unopenedMovieHook = hook;
}

void SetDamagedMovieHook(KitDamagedMovieHook hook) {
    fs().damagedMovieHook = hook;
}

void TellDamagedMovie(const char* path) {
    if (fs().damagedMovieHook && path) fs().damagedMovieHook(path);
}

KitHandle CarveSubImage(int x, int y, int w, int h, KitHandle source) {
    const KitImageInfo* src = kit::findImage(source);
    if (!src) return -1;
    // The rectangle is clipped to the source; an empty result is refused.
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // Added in 64 bits, since a huge width would overflow an int: 10 + 2147483647 does not fit.
    // The result is then cut to the source's size.
    long long x1 = static_cast<long long>(x) + w, y1 = static_cast<long long>(y) + h;
    if (x1 > src->width) x1 = src->width;
    if (y1 > src->height) y1 = src->height;
    // For a 100 by 50 source, the request (-10, 40, 30, 20) becomes x 0 to 20 and y 40 to 50, a 20
    // by 10 piece. A rectangle wholly outside ends with its far edge at or before its near edge
    // and is refused.
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) return -1;
    // The copy brings along the source's root, so the piece counts as one more user of those
    // pixels, and also its movie flag.
    KitImageInfo info = *src;
    // Offsets are kept relative to the root, not to the source. Carving at (5, 6) from a piece
    // that lies at (30, 40) gives (35, 46), so pieces of pieces need no chain of lookups.
    info.rootX = src->rootX + x0;
    info.rootY = src->rootY + y0;
    info.width = static_cast<int>(x1 - x0);
    info.height = static_cast<int>(y1 - y0);
    KitHandle nh = newImage(info);
    if (nh < 0) return -1;
    be().imageCarved(nh, source);
    return nh;
}

KitHandle CreateBlankImage(int w, int h, int alpha) {
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return -1;
    KitImageInfo info;
    info.blank = true;
    info.width = w, info.height = h;
    KitHandle nh = newImage(info);
    if (nh < 0) return -1;
    // The record already holds the size when the backend is asked. On failure both the handle and
    // its root user are taken back, as in LoadImageFile.
    if (!be().createBlankImage(nh, w, h, alpha)) {
        kit::forget(nh);
        kit::clearRootUsers(nh);
        return -1;
    }
    return nh;
}

int CaptureDrawTargetToImage(int x1, int y1, int x2, int y2, KitHandle image, int flag) {
    if (!isImage(image)) return -1;
    return be().captureTarget(x1, y1, x2, y2, image, flag);
}

int FilterImage(KitHandle image, int type) {
    if (!isImage(image)) return -1;
    return be().filterImage(image, type);
}

int ReleaseImageHandle(KitHandle handle) {
    // Works for a handle of any kind, not just images; releaseAny picks the right way by the
    // handle's kind.
    return releaseAny(handle);
}

int ReadImageSize(KitHandle image, int* w, int* h) {
    const KitImageInfo* im = kit::findImage(image);
    if (!im) return -1;
    // Either pointer may be null when the caller wants only one of the sizes.
    if (w) *w = im->width;
    if (h) *h = im->height;
    return 0;
}

void LabelKitHandle(KitHandle handle, const char* key) {
    if (key) kit::setHandleLabel(handle, key);
}

namespace {
// The gate for the movie calls: a plain image or a dead handle makes them answer -1 without
// reaching the backend.
bool isMovie(KitHandle h) {
    const KitImageInfo* im = kit::findImage(h);
    return im && im->movie;
}
}  // namespace

int StartImageMovie(KitHandle image, int playType, int flag) {
    return isMovie(image) ? be().startMovie(image, playType, flag) : -1;
}
int PauseImageMovie(KitHandle image, int flag) {
    return isMovie(image) ? be().pauseMovie(image, flag) : -1;
}
int SeekImageMovie(KitHandle image, int ms) {
    // A position before the start is taken as the start.
    return isMovie(image) ? be().seekMovie(image, ms < 0 ? 0 : ms) : -1;
}
int ReadImageMoviePosition(KitHandle image) {
    return isMovie(image) ? be().moviePosition(image) : -1;
}

namespace {
// A draw: nothing reaches a backend that keeps no trace of draws (the headless one while it does not record);
// the result is what it would have answered. Image draws come here past their gate in kit/kit.h, which has
// answered -1 for a handle that is not a live image.
template <class Send>
int shapeDraw(Send&& send) {
    // The lambdas passed in capture their arguments by reference. That holds because send runs, if
    // at all, before this returns, so a backend must copy what it wants to keep.
    KitBackend& b = be();
    return b.needs.drawCalls ? send(b) : 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Image drawing
// ---------------------------------------------------------------------------------------------------------
int kit::front::drawImageAt(int x, int y, KitHandle image, int transparent) {
    return shapeDraw([&](KitBackend& b) { return b.drawImageAt(x, y, image, transparent); });
}
int kit::front::drawImageMirrored(int x, int y, KitHandle image, int transparent) {
    return shapeDraw([&](KitBackend& b) { return b.drawImageMirrored(x, y, image, transparent); });
}
int kit::front::drawImageAngled(int cx, int cy, double scale, double angle, KitHandle image, int transparent,
                                int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageAngled(cx, cy, scale, angle, image, transparent, flipX, flipY);
    });
}
int kit::front::drawImageAngledAbout(int x, int y, double pivotX, double pivotY, double scale, double angle,
                                     KitHandle image, int transparent, int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageAngledAbout(x, y, pivotX, pivotY, scale, angle, image, transparent, flipX, flipY);
    });
}
int kit::front::drawImageAngledScaledXY(int x, int y, double pivotX, double pivotY, double scaleX,
                                        double scaleY, double angle, KitHandle image, int transparent,
                                        int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageAngledScaledXY(x, y, pivotX, pivotY, scaleX, scaleY, angle, image, transparent,
                                         flipX, flipY);
    });
}
int kit::front::drawImageRegion(int x, int y, int srcX, int srcY, int w, int h, KitHandle image,
                                int transparent, int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageRegion(x, y, srcX, srcY, w, h, image, transparent, flipX, flipY);
    });
}
int kit::front::drawImageRegionAngled(int cx, int cy, int srcX, int srcY, int w, int h, double scale,
                                      double angle, KitHandle image, int transparent, int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageRegionAngled(cx, cy, srcX, srcY, w, h, scale, angle, image, transparent, flipX,
                                       flipY);
    });
}
int kit::front::drawImageRegionAngledAbout(int x, int y, int srcX, int srcY, int w, int h, double pivotX,
                                           double pivotY, double scale, double angle, KitHandle image,
                                           int transparent, int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageRegionAngledAbout(x, y, srcX, srcY, w, h, pivotX, pivotY, scale, angle, image,
                                            transparent, flipX, flipY);
    });
}
int kit::front::drawImageRegionAngledSubpixel(float cx, float cy, int srcX, int srcY, int w, int h,
                                              double scale, double angle, KitHandle image, int transparent,
                                              int flipX, int flipY) {
    return shapeDraw([&](KitBackend& b) {
        return b.drawImageRegionAngledSubpixel(cx, cy, srcX, srcY, w, h, scale, angle, image, transparent,
                                               flipX, flipY);
    });
}
int kit::front::drawImageStretched(int x1, int y1, int x2, int y2, KitHandle image, int transparent) {
    return shapeDraw([&](KitBackend& b) { return b.drawImageStretched(x1, y1, x2, y2, image, transparent); });
}
int kit::front::drawImageOnQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                KitHandle image, int transparent) {
    return shapeDraw([&](KitBackend& b) {
        // The corners go over as x, y pairs in argument order. The array lives only for the call.
        const int xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
        return b.drawImageOnQuad(xy, image, transparent);
    });
}

int DrawRectangleShape(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled) {
    return shapeDraw([&](KitBackend& b) { return b.drawRectangle(x1, y1, x2, y2, colour, filled); });
}
int PaintCircle(int cx, int cy, int r, std::uint32_t colour, int filled, int thickness) {
    return shapeDraw([&](KitBackend& b) { return b.paintCircle(cx, cy, r, colour, filled, thickness); });
}
int StrokeLine(int x1, int y1, int x2, int y2, std::uint32_t colour, int thickness) {
    return shapeDraw([&](KitBackend& b) { return b.strokeLine(x1, y1, x2, y2, colour, thickness); });
}

// ---------------------------------------------------------------------------------------------------------
// Fonts and text
// ---------------------------------------------------------------------------------------------------------
KitHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                             int edgeSize, int italic, KitHandle handle) {
    // Asking to refill an existing handle releases it first; the new font always gets a fresh handle.
    if (handle != -1 && kit::isLive(handle, KitKind::Font)) releaseAny(handle);
    KitFontSpec spec{face ? face : "", size, thickness, fontType, charSet, edgeSize, italic};
    // A negative edge size asks for the default, which is 1 for fontType 19 and 0 for the others.
    // An explicit 0 is kept.
    if (spec.edgeSize < 0) spec.edgeSize = (fontType == 19 ? 1 : 0);
    if (spec.size <= 0) spec.size = 16;
    KitHandle h = kit::newHandle(KitKind::Font);
    if (h < 0) return -1;
    // Set after the size has been settled, so the label shows the size really used: face "serif"
    // with size 0 becomes "serif/16".
    kit::setHandleLabel(h, spec.face + "/" + std::to_string(spec.size));
    if (!be().createFont(h, spec)) {
        // A live font passed in for refilling has already been released by now, so after a failure
        // the caller holds neither the old font nor a new one.
        kit::forget(h);
        return -1;
    }
    return h;
}

int DrawTextWithFont(int x, int y, const char* text, std::uint32_t colour, KitHandle font,
                     std::uint32_t edgeColour, int vertical) {
    // Checked ahead of shapeDraw, so a bad font gives -1 even when the backend takes no draws and
    // a valid call would simply give 0.
    if (!text || !kit::isLive(font, KitKind::Font)) return -1;
    return shapeDraw(
        [&](KitBackend& b) { return b.drawText(x, y, text, colour, font, edgeColour, vertical); });
}

int DrawTextWithFontScaled(int x, int y, double scaleX, double scaleY, const char* text, std::uint32_t colour,
                           KitHandle font, std::uint32_t edgeColour) {
    if (!text || !kit::isLive(font, KitKind::Font)) return -1;
    return shapeDraw([&](KitBackend& b) {
        return b.drawTextScaled(x, y, scaleX, scaleY, text, colour, font, edgeColour);
    });
}

int DrawFormattedText(int x, int y, std::uint32_t colour, KitHandle font, const char* format, ...) {
    if (!format || !kit::isLive(font, KitKind::Font)) return -1;
    KitBackend& b = be();
    if (!b.needs.drawCalls) return 0;  // nothing to format for
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    // Output longer than 1023 bytes is cut to fit the buffer, terminator included.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // The backend hears the raw format string first, then gets the finished text as an ordinary
    // draw with edge colour 0 and vertical 0.
    b.formattedText(format);
    return b.drawText(x, y, buf, colour, font, 0, 0);
}

int MeasureTextWithFont(const char* text, int byteLength, KitHandle font) {
    if (!text || !kit::isLive(font, KitKind::Font)) return -1;
    int n = static_cast<int>(std::strlen(text));
    // A negative or too large length means the whole string: for "hello", -1 and 9 both become 5,
    // while 2 stays 2. The backend is thus not sent past the terminator.
    if (byteLength < 0 || byteLength > n) byteLength = n;
    return be().measureText(text, byteLength, font);
}

int SetDefaultFontFace(const char* face, int charSet) {
    fs().defaultFont.face = face ? face : "";
    fs().defaultFont.charSet = charSet;
    return 0;
}
int SetDefaultFontRendering(int fontType) {
    fs().defaultFont.fontType = fontType;
    // The same rule as in CreateFontToHandle. It overwrites the edge size on every call, whatever
    // it was.
    fs().defaultFont.edgeSize = fontType == 19 ? 1 : 0;
    return 0;
}
int SetDefaultFontWeight(int thickness) {
    fs().defaultFont.thickness = thickness;
    return 0;
}
int SetDefaultFontSize(int size) {
    // Differs from CreateFontToHandle: a size of zero or less becomes 1 here, not 16.
    fs().defaultFont.size = size > 0 ? size : 1;
    return 0;
}
int MeasureTextDefaultFont(const char* text, int byteLength, int vertical) {
    if (!text) return -1;
    int n = static_cast<int>(std::strlen(text));
    if (byteLength < 0 || byteLength > n) byteLength = n;
    // The default font travels with each call, so the setters above only store their values and
    // need not tell the backend.
    return be().measureTextDefault(text, byteLength, vertical, fs().defaultFont);
}
int DrawTextDefaultFont(int x, int y, const char* text, std::uint32_t colour, std::uint32_t edgeColour) {
    if (!text) return -1;
    return shapeDraw(
        [&](KitBackend& b) { return b.drawTextDefault(x, y, text, colour, edgeColour, fs().defaultFont); });
}

int AddPrivateFontFile(const char* path) {
    // An empty or null path gives 0 here, not the -1 that the loading calls use.
    if (!path || !*path) return 0;
    return be().addPrivateFont(ResolveGamePath(path), path);
}
int RemovePrivateFontFile(const char* path) {
    if (!path || !*path) return 0;
    return be().removePrivateFont(ResolveGamePath(path), path);
}

// ---------------------------------------------------------------------------------------------------------
// Pixel shaders
// ---------------------------------------------------------------------------------------------------------
KitHandle LoadCompiledPixelShader(const char* path) {
    if (!path) return -1;
    std::vector<std::uint8_t> bytes;
    // The contents are not used further on; reading them makes a missing file fail even though the
    // program itself is built in.
    if (!ReadAssetFile(path, bytes)) return -1;
    // The compiled Direct3D programs cannot run here: the file name picks the built-in version.
    int builtin = 0;
    // Only the end of the path counts, in any letter case, so "fx/Ripple.PSO" picks 1. A file with
    // any other ending is refused before a handle is made.
    if (endsWithNoCase(path, "ripple.pso"))
        builtin = 1;
    else if (endsWithNoCase(path, "mosaic.pso"))
        builtin = 2;
    if (!builtin) return -1;
    KitHandle h = kit::newHandle(KitKind::Shader);
    if (h < 0) return -1;
    kit::setHandleLabel(h, path);
    if (!be().loadShader(h, builtin, path)) {
        kit::forget(h);
        return -1;
    }
    return h;
}

int DeleteAllShaders() {
    return be().deleteAllShaders();
}

int StorePixelShaderConstant(int reg, const float value[4]) {
    if (!value) return -1;
    return be().storeShaderConstant(reg, value);
}
int BindShaderTexture(int stage, KitHandle image) {
    return isImage(image) ? be().bindShaderTexture(stage, image) : -1;
}
int SelectPixelShader(KitHandle shader) {
    return kit::isLive(shader, KitKind::Shader) ? be().selectShader(shader) : -1;
}
int DrawShaderPrimitives(const ScreenShaderVertex* vertices, int count, int primitiveType) {
    if (!vertices || count <= 0) return -1;
    return shapeDraw([&](KitBackend& b) { return b.drawShaderPrimitives(vertices, count, primitiveType); });
}

// ---------------------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------------------
KitHandle OpenSoundFile(const char* path, int buffers, KitHandle handle) {
    if (!path || !*path) return -1;
    // As with fonts, the old sound goes first and the new one gets a fresh handle. The release
    // comes before the file is read, so a failed read does not bring the old sound back.
    if (handle != -1 && kit::isLive(handle, KitKind::Sound)) releaseAny(handle);
    std::vector<std::uint8_t> bytes;
    if (!ReadAssetFile(path, bytes)) return -1;
    KitHandle h = kit::newHandle(KitKind::Sound);
    if (h < 0) return -1;
    kit::setHandleLabel(h, path);
    if (buffers < 1) buffers = 1;
    // The bytes are moved from and must not be read after this call.
    if (!be().openSound(h, std::move(bytes), path, buffers)) {
        kit::forget(h);
        return -1;
    }
    return h;
}

namespace {
bool isSound(KitHandle h) {
    return kit::isLive(h, KitKind::Sound);
}
}  // namespace

int StartSound(KitHandle sound, int playType, int fromStart) {
    return isSound(sound) ? be().startSound(sound, playType, fromStart) : -1;
}
int HaltSound(KitHandle sound) {
    return isSound(sound) ? be().haltSound(sound) : -1;
}
int ScaleSoundVolume(int volume, KitHandle sound) {
    if (!isSound(sound)) return -1;
    int v = clampByte(volume);
    // The backend gets the volume in both forms, the clamped 0 to 255 value and its decibel
    // figure, both derived from the same v so that they agree.
    return be().scaleVolume(sound, v, SoundVolumeToHundredthsDb(v));
}
int SetSoundLoopBackTime(int ms, KitHandle sound) {
    return isSound(sound) ? be().setLoopBackTime(sound, ms < 0 ? 0 : ms) : -1;
}
int IsSoundPlaying(KitHandle sound) {
    // A dead handle gives -1, which counts as true in a plain test, so callers should compare with
    // 0 or 1.
    return isSound(sound) ? be().isPlaying(sound) : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------------------
int ReadKeyboardState(std::uint8_t keys[256]) {
    if (!keys) return -1;
    // Cleared first, so a key the backend does not write reads as up and nothing is left over from
    // the caller's previous read.
    std::memset(keys, 0, 256);
    be().readKeyboard(keys);
    return 0;
}

int IsKeyDown(int scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    std::uint8_t keys[256] = {};
    // Reads the whole table for one key; code that asks about many keys is better served by one
    // ReadKeyboardState.
    be().readKeyboard(keys);
    return keys[scanCode] ? 1 : 0;
}

int ReadPadState(int pad) {
    return be().readPad(pad);
}

int SetPadDeadZone(int pad, double zone) {
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 too. The
    // backend receives a value from 0 to 1: 1.5 arrives as 1.
    if (!(zone >= 0.0)) zone = 0.0;
    if (zone > 1.0) zone = 1.0;
    return be().setPadDeadZone(pad, zone);
}

// ---------------------------------------------------------------------------------------------------------
// Clock and time
// ---------------------------------------------------------------------------------------------------------
int ReadMillisecondClock() {
    // Dropping the sign bit keeps the time from going negative: -1 becomes 2147483647. The value
    // therefore falls back to 0 after 2^31 milliseconds, about 24.8 days, and a difference taken
    // across that point comes out negative.
    return be().millisecondClock() & 0x7FFFFFFF;
}

void Sleep(int ms) {
    if (ms > 0) be().sleep(ms);
}

std::int64_t ReadWallClockSeconds() {
    return be().wallClockSeconds();
}

KitLocalTime ReadLocalTime(std::int64_t seconds) {
    KitLocalTime out;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // If the time cannot be converted, the caller gets the default-made KitLocalTime. localtime_r
    // fills our own tm, so no shared buffer is involved.
    if (!::localtime_r(&t, &tm)) return out;
    // The year stays as the C library counts it, from 1900, so 2024 is 124. The month, which the
    // library counts from 0, is shifted to 1 to 12.
    out.year = tm.tm_year;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------------------
int ShowMessageBox(const char* text, const char* caption, int buttons, int icon, const char* terminalText) {
    // Null text and caption become empty strings, but terminalText is passed on as it is, so a
    // backend has to be ready for null there.
    return be().messageBox(text ? text : "", caption ? caption : "", buttons, icon, terminalText);
}

KitBoxRoom MessageBoxRoom() {
    return be().messageBoxRoom();
}
