// The platform layer: every operation the game asks of the kit, as free functions that forward to the active
// backend (kit/backend.h). The game includes this header only; SDL and OpenGL stay inside src/kit.
//
// Handles (KitHandle) are int32 values: a kind tag in bits 24..30 and a serial below it that is never reused
// in a run, so a stale handle can never reach another object. 0 (a registry's "missing key") and -1 (a failed
// load) are never valid: every draw, play, halt or release of 0, -1, an unknown or a released handle does
// nothing and returns -1.
//
// Paths may use "\\" or "/", doubled separators and any letter case: kit/paths.h resolves them against the
// game folder. Pictures, sounds, movies, models and shaders are read through the file source (the stream
// table below), which the packed-archive layer replaces; plain files (Config.cfg, save files, CSV tables,
// fonts) are read through the plain-file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using KitHandle = std::int32_t;

// ---------------------------------------------------------------------------------------------------------
// Value types
// ---------------------------------------------------------------------------------------------------------

// Three single-precision values.
struct KitVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A 4x4 matrix stored row by row; points are row vectors multiplied on the left, translation in row 4.
struct KitMatrix {
    float m[4][4] = {};
};

// Colour of four floats 0..1 (lights).
struct KitColourF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A pre-transformed screen vertex for the pixel-shader passes.
struct ScreenShaderVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    std::uint32_t diffuse = 0;   // PackByteColour
    std::uint32_t specular = 0;  // PackByteColour
    float u = 0.0f, v = 0.0f;    // texture stage 0
    float su = 0.0f, sv = 0.0f;  // second pair
};

// Primitive types for DrawShaderPrimitives.
enum : int { KitPrimTriangleList = 4, KitPrimTriangleStrip = 5 };

// Blend modes for ChooseBlendMode; parameter a = param / 255.
enum : int {
    KitBlendNone = 0,           // opaque copy
    KitBlendAlpha = 1,          // src*a + dst*(1-a)
    KitBlendAdd = 2,            // dst + src*a
    KitBlendSubtract = 3,       // dst - src*a
    KitBlendMultiply = 4,       // dst * src
    KitBlendInvertAlpha = 10,   // alpha blend of the inverted source
    KitBlendMultiplyAlpha = 11  // dst * (src*a + 1 - a)
};

// FilterImage types.
enum : int { KitFilterInvert = 6 };

// StartSound play types.
enum : int { KitPlayNormal = 0, KitPlayBack = 1, KitPlayLoop = 3 };

// Draw targets.
enum : int { KitBackBuffer = -2 };

// ---------------------------------------------------------------------------------------------------------
// Numbers handed to the kit
// ---------------------------------------------------------------------------------------------------------

// The one conversion of a position (or any double) to int: truncation toward zero, saturating at the int
// range, and 0 for NaN. A plain (int) cast of NaN or of an out-of-range value is undefined. Inline: every
// drawn position goes through it.
inline int KitTruncate(double v) {
#if defined(__SSE2__)
    // The processor's truncating conversion answers 0x80000000 for NaN and for anything out of range: only
    // that answer needs a second look.
    const int r = _mm_cvttsd_si32(_mm_set_sd(v));
    if (r != -2147483647 - 1) return r;
#endif
    if (v != v) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// 0..255 volume to hundredths of a decibel: trunc(5000*log10(v/255)), -10000 for v <= 0, never below -10000.
int SoundVolumeToHundredthsDb(int volume);

// ---------------------------------------------------------------------------------------------------------
// Window, screen and frame
// ---------------------------------------------------------------------------------------------------------
int ConfigureScreenMode(int width, int height, int colourBits, int refreshRate);
int SetWindowScale(double x, double y);  // x <= 0 counts as 1, y <= 0 as x
int ChangeWindowMode(int windowed);      // not called: desktop full screen
int SetWindowCaption(const char* utf8Caption);
int SetLogFileOutput(int on);
int SelectGraphicsBackEnd(int which);  // accepted and ignored
int KeepRunningInBackground(int on);

// Called by StartKit after start-up with the millisecond clock; the game seeds its random generator here.
using KitStartHook = void (*)(int clockMs);
void SetKitStartHook(KitStartHook hook);

int StartKit();  // 0, or -1 on failure
// True when the last StartKit failed for want of a display to open the window on.
bool KitFoundNoDisplay();
int ShutDownKit();
int SelectDrawTarget(int target);      // KitBackBuffer; 0 on success
int PumpWindowMessages();              // 0 to go on, -1 when the window was closed
int EraseDrawTarget();                 // clears the current target to black; 0
int PresentFrame();                    // shows the frame, waiting for vertical blank; 0
int PrintScreenLog(const char* text);  // the on-screen log ("W3 file not found\n"); on the terminal too
int WriteLogText(const char* text);    // the kit's log file; written only while SetLogFileOutput is on

// ---------------------------------------------------------------------------------------------------------
// The front's state that the inline calls below read. A gameplay frame makes tens of thousands of draw-state
// and image-draw calls, most of which a backend never needs to hear of (the headless one keeps no trace of
// draws while it does not record): deciding that at the call site costs a few instructions instead of a
// call, a clamp and a table lookup each. The values belong to kit.cpp and kit/handles.cpp; the game only
// calls the functions.
// ---------------------------------------------------------------------------------------------------------
// Which draw-state operation changed the state (the backends that draw read the whole state).
enum class KitDrawStateOp : std::uint8_t { BlendMode, Tint, Sampling };

// The draw state as the draw-state calls left it.
struct KitDrawState {
    int blendMode = 0;
    int blendParam = 0;
    int tintR = 255, tintG = 255, tintB = 255;
    int sampling = 0;
};

// What a backend needs to hear of, so the front sends nothing it would throw away.
struct KitBackendNeeds {
    bool drawCalls = true;        // image, shape, text and shader draws
    bool stateChanges = true;     // draw-state calls that change the state
    bool everyStateCall = false;  // draw-state calls that leave it as it was, too (a record of every call)
};

namespace kit::front {

extern KitDrawState drawState;
// The installed backend's needs; null until the first kit call installs a backend.
extern const KitBackendNeeds* needs;

// Handles: a kind tag in bits 24..30 above a serial; the serials index pages of 4096 live-handle slots.
inline constexpr int kKindShift = 24;
inline constexpr int kPageBits = 12;
inline constexpr KitHandle kSerialMask = (1 << kKindShift) - 1;
inline constexpr KitHandle kImageKind = 1;
// Each page's live handle per serial (0 when none), or null for a page with no handle made yet or left.
extern const KitHandle* livePages[std::size_t{1} << (kKindShift - kPageBits)];

inline bool isLiveImage(KitHandle h) {
    if ((h >> kKindShift) != kImageKind) return false;  // 0, -1 and the other kinds
    const KitHandle* page = livePages[static_cast<std::size_t>((h & kSerialMask) >> kPageBits)];
    return page && page[h & ((1 << kPageBits) - 1)] == h;
}

inline int clampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Tells the backend of a draw-state call (installing the default backend when none is).
[[gnu::noinline]] void sendDrawState(KitDrawStateOp op);
inline void drawStateCall(KitDrawStateOp op, bool changed) {
    const KitBackendNeeds* n = needs;
    if (n && !n->everyStateCall && !(changed && n->stateChanges)) return;
    sendDrawState(op);
}

// An image draw's answer when the call site can give it: -1 for a handle that is not a live image, 0 when
// the installed backend takes no draws; 1 when the backend must be asked.
inline int imageDrawGate(KitHandle image) {
    if (!isLiveImage(image)) return -1;
    const KitBackendNeeds* n = needs;
    return n && !n->drawCalls ? 0 : 1;
}

// True when the installed backend hears neither draws nor draw-state calls (the headless one while it keeps
// no record).
inline bool drawsUnheard() {
    const KitBackendNeeds* n = needs;
    return n && !n->drawCalls && !n->stateChanges && !n->everyStateCall;
}

// The image draws past the gate: to the backend if it takes draws (installing the default one when none is).
int drawImageAt(int x, int y, KitHandle image, int transparent);
int drawImageMirrored(int x, int y, KitHandle image, int transparent);
int drawImageAngled(int cx, int cy, double scale, double angle, KitHandle image, int transparent, int flipX,
                    int flipY);
int drawImageAngledAbout(int x, int y, double pivotX, double pivotY, double scale, double angle,
                         KitHandle image, int transparent, int flipX, int flipY);
int drawImageAngledScaledXY(int x, int y, double pivotX, double pivotY, double scaleX, double scaleY,
                            double angle, KitHandle image, int transparent, int flipX, int flipY);
int drawImageRegion(int x, int y, int srcX, int srcY, int w, int h, KitHandle image, int transparent,
                    int flipX, int flipY);
int drawImageRegionAngled(int cx, int cy, int srcX, int srcY, int w, int h, double scale, double angle,
                          KitHandle image, int transparent, int flipX, int flipY);
int drawImageRegionAngledAbout(int x, int y, int srcX, int srcY, int w, int h, double pivotX, double pivotY,
                               double scale, double angle, KitHandle image, int transparent, int flipX,
                               int flipY);
int drawImageRegionAngledSubpixel(float cx, float cy, int srcX, int srcY, int w, int h, double scale,
                                  double angle, KitHandle image, int transparent, int flipX, int flipY);
int drawImageStretched(int x1, int y1, int x2, int y2, KitHandle image, int transparent);
int drawImageOnQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, KitHandle image,
                    int transparent);

}  // namespace kit::front

// ---------------------------------------------------------------------------------------------------------
// Colours and draw state (state stays until changed)
// ---------------------------------------------------------------------------------------------------------
std::uint32_t PackScreenColour(int r, int g, int b);       // components clamped to 0..255; 0x00RRGGBB
std::uint32_t PackByteColour(int r, int g, int b, int a);  // 0xAARRGGBB

// param clamped to 0..255
inline int ChooseBlendMode(int mode, int param) {
    KitDrawState& d = kit::front::drawState;
    const int p = kit::front::clampByte(param);
    const bool changed = d.blendMode != mode || d.blendParam != p;
    d.blendMode = mode;
    d.blendParam = p;
    kit::front::drawStateCall(KitDrawStateOp::BlendMode, changed);
    return 0;
}

// clamped to 0..255; (254,254,254) is neutral
inline int SetDrawTint(int r, int g, int b) {
    KitDrawState& d = kit::front::drawState;
    const int cr = kit::front::clampByte(r), cg = kit::front::clampByte(g), cb = kit::front::clampByte(b);
    const bool changed = d.tintR != cr || d.tintG != cg || d.tintB != cb;
    d.tintR = cr, d.tintG = cg, d.tintB = cb;
    kit::front::drawStateCall(KitDrawStateOp::Tint, changed);
    return 0;
}

// True while no draw or draw-state call reaches the backend: a pass over thousands of sprites may then skip
// its draws, provided it still advances what the draw advances and leaves the draw state as its calls would.
inline bool KitDrawsUnheard() {
    return kit::front::drawsUnheard();
}

// 0 nearest, 1 bilinear
inline int SetTextureSampling(int bilinear) {
    KitDrawState& d = kit::front::drawState;
    const int v = bilinear ? 1 : 0;
    const bool changed = d.sampling != v;
    d.sampling = v;
    kit::front::drawStateCall(KitDrawStateOp::Sampling, changed);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Images (a ".wmv" path gives a movie image whose pixels are the movie's current frame)
// ---------------------------------------------------------------------------------------------------------
// The largest side of a picture the kit draws. A picture file claiming more is refused from its header,
// before any pixel is decoded (a few damaged bytes must not make the loader allocate gigabytes); blank images
// too.
inline constexpr int kMaxImageSide = 8192;
KitHandle LoadImageFile(const char* path, int flags = 0);  // -1 on failure
// Called by LoadImageFile, at every load, for a movie whose file the backend cannot open (its bytes cannot be
// read, or are no movie it can decode), with the path as the caller gave it; the load gives what it gives
// without it (-1, or a black picture whose clock runs). The kit says nothing of it: the game names the file
// as its data holds it, in its notes. Null: nothing is called.
using KitUnopenedMovieHook = void (*)(const char* path);
void SetUnopenedMovieHook(KitUnopenedMovieHook hook);
// Called for a movie whose frames the backend's decoder finds damaged as it reads them (at the load, or as
// the movie plays: Decoder::damaged), once for each load of it, with the path as the caller gave it; the
// movie plays on, showing what the decoder makes of it. The kit says nothing of it, nor do the decoder's
// libraries: the game names the file in its notes. The headless backend, which never decodes a movie's
// frames, calls it for none. Null: nothing is called.
using KitDamagedMovieHook = void (*)(const char* path);
void SetDamagedMovieHook(KitDamagedMovieHook hook);
KitHandle CarveSubImage(int x, int y, int w, int h, KitHandle source);  // shares the source's pixels
KitHandle CreateBlankImage(int w, int h, int alpha);
int CaptureDrawTargetToImage(int x1, int y1, int x2, int y2, KitHandle image, int flag = 1);
int FilterImage(KitHandle image, int type);          // KitFilterInvert: 255 - v, alpha kept
int ReleaseImageHandle(KitHandle handle);            // releases any kind of handle
int ReadImageSize(KitHandle image, int* w, int* h);  // 0, or -1 (w, h untouched)
// Names a handle with its registry key, so that the headless record and error logs show "img:KEY".
void LabelKitHandle(KitHandle handle, const char* key);

// Movie images.
int StartImageMovie(KitHandle image, int playType, int flag);  // keeps playing when already playing
int PauseImageMovie(KitHandle image, int flag);
int SeekImageMovie(KitHandle image, int ms);
int ReadImageMoviePosition(KitHandle image);  // ms, -1 on a bad handle

// ---------------------------------------------------------------------------------------------------------
// Image drawing: 0, or -1 (nothing drawn) on a bad handle. "transparent" 1 honours the picture's alpha.
// Source rectangles are clipped to the image; empty rectangles draw nothing. Angles are radians, clockwise
// on screen.
// ---------------------------------------------------------------------------------------------------------
inline int DrawImageAt(int x, int y, KitHandle image, int transparent) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageAt(x, y, image, transparent);
}
inline int DrawImageMirrored(int x, int y, KitHandle image, int transparent) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageMirrored(x, y, image, transparent);
}
inline int DrawImageAngled(int cx, int cy, double scale, double angle, KitHandle image, int transparent,
                           int flipX = 0, int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageAngled(cx, cy, scale, angle, image, transparent, flipX, flipY);
}
inline int DrawImageAngledAbout(int x, int y, double pivotX, double pivotY, double scale, double angle,
                                KitHandle image, int transparent, int flipX = 0, int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g
                  : kit::front::drawImageAngledAbout(x, y, pivotX, pivotY, scale, angle, image, transparent,
                                                     flipX, flipY);
}
inline int DrawImageAngledScaledXY(int x, int y, double pivotX, double pivotY, double scaleX, double scaleY,
                                   double angle, KitHandle image, int transparent, int flipX = 0,
                                   int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g
                  : kit::front::drawImageAngledScaledXY(x, y, pivotX, pivotY, scaleX, scaleY, angle, image,
                                                        transparent, flipX, flipY);
}
inline int DrawImageRegion(int x, int y, int srcX, int srcY, int w, int h, KitHandle image, int transparent,
                           int flipX = 0, int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageRegion(x, y, srcX, srcY, w, h, image, transparent, flipX, flipY);
}
inline int DrawImageRegionAngled(int cx, int cy, int srcX, int srcY, int w, int h, double scale, double angle,
                                 KitHandle image, int transparent, int flipX = 0, int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g
                  : kit::front::drawImageRegionAngled(cx, cy, srcX, srcY, w, h, scale, angle, image,
                                                      transparent, flipX, flipY);
}
inline int DrawImageRegionAngledAbout(int x, int y, int srcX, int srcY, int w, int h, double pivotX,
                                      double pivotY, double scale, double angle, KitHandle image,
                                      int transparent, int flipX = 0, int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g
                  : kit::front::drawImageRegionAngledAbout(x, y, srcX, srcY, w, h, pivotX, pivotY, scale,
                                                           angle, image, transparent, flipX, flipY);
}
inline int DrawImageRegionAngledSubpixel(float cx, float cy, int srcX, int srcY, int w, int h, double scale,
                                         double angle, KitHandle image, int transparent, int flipX = 0,
                                         int flipY = 0) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g
                  : kit::front::drawImageRegionAngledSubpixel(cx, cy, srcX, srcY, w, h, scale, angle, image,
                                                              transparent, flipX, flipY);
}
// A negative extent mirrors.
inline int DrawImageStretched(int x1, int y1, int x2, int y2, KitHandle image, int transparent) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageStretched(x1, y1, x2, y2, image, transparent);
}
// Corners top-left, top-right, bottom-right, bottom-left.
inline int DrawImageOnQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, KitHandle image,
                           int transparent) {
    const int g = kit::front::imageDrawGate(image);
    return g <= 0 ? g : kit::front::drawImageOnQuad(x1, y1, x2, y2, x3, y3, x4, y4, image, transparent);
}

// Shapes (honour blend mode and tint). Rectangles exclude x2, y2.
int DrawRectangleShape(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled);
int PaintCircle(int cx, int cy, int r, std::uint32_t colour, int filled, int thickness = 1);
int StrokeLine(int x1, int y1, int x2, int y2, std::uint32_t colour, int thickness = 1);

// ---------------------------------------------------------------------------------------------------------
// Fonts and text (UTF-8). Edge colour 0 draws no edge.
// ---------------------------------------------------------------------------------------------------------
// fontType 18 anti-aliased, 19 anti-aliased with edge; edgeSize -1 means 1 for an edged type; charSet 0 ANSI,
// -1 default. handle -1 asks for a new handle. Returns the font handle or -1.
KitHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                             int edgeSize, int italic, KitHandle handle = -1);
int DrawTextWithFont(int x, int y, const char* text, std::uint32_t colour, KitHandle font,
                     std::uint32_t edgeColour = 0, int vertical = 0);
// The same text stretched by scaleX across and scaleY down from its top-left (a label drawn narrower to fit).
int DrawTextWithFontScaled(int x, int y, double scaleX, double scaleY, const char* text, std::uint32_t colour,
                           KitHandle font, std::uint32_t edgeColour = 0);
int DrawFormattedText(int x, int y, std::uint32_t colour, KitHandle font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int MeasureTextWithFont(const char* text, int byteLength, KitHandle font);  // width in pixels, -1 bad handle
// The default font: a global state used by the *DefaultFont operations.
int SetDefaultFontFace(const char* face, int charSet = -1);
int SetDefaultFontRendering(int fontType);
int SetDefaultFontWeight(int thickness);
int SetDefaultFontSize(int size);
int MeasureTextDefaultFont(const char* text, int byteLength, int vertical = 0);
int DrawTextDefaultFont(int x, int y, const char* text, std::uint32_t colour, std::uint32_t edgeColour = 0);

// Private font files (the game's own fonts, visible to this program only). AddPrivateFontFile returns the
// number of faces added (<= 0 on failure); RemovePrivateFontFile returns 0 on failure.
int AddPrivateFontFile(const char* path);
int RemovePrivateFontFile(const char* path);

// ---------------------------------------------------------------------------------------------------------
// Pixel shaders. "Ripple.pso" and "Mosaic.pso" load the kit's built-in versions of those effects.
// ---------------------------------------------------------------------------------------------------------
KitHandle LoadCompiledPixelShader(const char* path);  // -1 when the file is missing or unknown
int DeleteAllShaders();
int StorePixelShaderConstant(int reg, const float value[4]);
int BindShaderTexture(int stage, KitHandle image);
int SelectPixelShader(KitHandle shader);
int DrawShaderPrimitives(const ScreenShaderVertex* vertices, int count, int primitiveType);

// ---------------------------------------------------------------------------------------------------------
// Sound. Volumes 0..255; loop points in milliseconds. A sound has "buffers" play buffers: that many
// overlapping plays, a further play restarts the oldest.
// ---------------------------------------------------------------------------------------------------------
KitHandle OpenSoundFile(const char* path, int buffers = 3, KitHandle handle = -1);  // -1 on failure
int StartSound(KitHandle sound, int playType, int fromStart);  // type 3 loop, 1 once in the background
int HaltSound(KitHandle sound);                                // keeps the position
int ScaleSoundVolume(int volume, KitHandle sound);
int SetSoundLoopBackTime(int ms, KitHandle sound);
int IsSoundPlaying(KitHandle sound);  // 1, 0, or -1 on a bad handle

// ---------------------------------------------------------------------------------------------------------
// Input. Keyboard indexed by DirectInput scan code.
// ---------------------------------------------------------------------------------------------------------
enum : int {
    KitKeyEscape = 0x01,
    KitKeyR = 0x13,
    KitKeyLControl = 0x1D,
    KitKeyLShift = 0x2A,
    KitKeyZ = 0x2C,
    KitKeyX = 0x2D,
    KitKeyUp = 0xC8,
    KitKeyLeft = 0xCB,
    KitKeyRight = 0xCD,
    KitKeyDown = 0xD0
};
int ReadKeyboardState(std::uint8_t keys[256]);  // byte 1 = down
int IsKeyDown(int scanCode);                    // 1 or 0
// bit 0 down, 1 left, 2 right, 3 up; button n is bit 4 + n.
int ReadPadState(int pad);
int SetPadDeadZone(int pad, double zone);  // 0..1

// ---------------------------------------------------------------------------------------------------------
// Clock and time
// ---------------------------------------------------------------------------------------------------------
int ReadMillisecondClock();           // monotonic, wraps within 31 bits
void Sleep(int ms);                   // ms <= 0 returns at once
std::int64_t ReadWallClockSeconds();  // C time(): seconds since 1970
struct KitLocalTime {
    int year = 0;   // years since 1900
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};
KitLocalTime ReadLocalTime(std::int64_t seconds);

// ---------------------------------------------------------------------------------------------------------
// Vector maths (single precision, the same in every backend)
// ---------------------------------------------------------------------------------------------------------
KitVector MakeKitVector(float x, float y, float z);
KitMatrix BuildRotationMatrixX(float angle);
KitMatrix BuildRotationMatrixY(float angle);
KitMatrix BuildRotationMatrixZ(float angle);
KitMatrix MultiplyKitMatrix(const KitMatrix& a, const KitMatrix& b);  // a then b
KitVector transformVector(const KitVector& v, const KitMatrix& m);    // v x m with w = 1

// ---------------------------------------------------------------------------------------------------------
// 3-D camera, light, fog and models (world +Y up; screen y grows down)
// ---------------------------------------------------------------------------------------------------------
int UsePerspectiveProjection(float fovY);
int SetProjectionCentre(float x, float y);
int SetCameraClipRange(float nearZ, float farZ);
int PlaceCameraLookingAt(KitVector position, KitVector target);
KitVector ProjectWorldToScreen(KitVector world);  // screen x, y and depth 0..1; gameplay relies on it
int MakeDefaultLightDirectional(KitVector direction);
int TintDefaultLightDiffuse(KitColourF colour);
int TintDefaultLightSpecular(KitColourF colour);
int TintDefaultLightAmbient(KitColourF colour);
int ToggleFog(int on);
int SetFogTint(int r, int g, int b);
int SetFogDistances(float nearZ, float farZ);

KitHandle OpenModelFile(const char* path);  // -1 on failure
int ReleaseModel(KitHandle handle);         // releases any kind of handle
int PlaceModel(KitHandle model, KitVector position);
int ScaleModel(KitHandle model, KitVector scale);
int OrientModel(KitHandle model, KitVector angles);  // radians about X, Y, Z
int SetModelDrawSwitch(KitHandle model, int on);
int RenderModel(KitHandle model);

// A model as the model-file reader hands it over: triangle meshes in model space.
struct KitModelMesh {
    std::vector<float> positions;        // x, y, z per vertex
    std::vector<float> normals;          // x, y, z per vertex (may be empty)
    std::vector<float> uvs;              // u, v per vertex (may be empty)
    std::vector<std::uint32_t> indices;  // triangle list
    KitHandle texture = 0;               // LoadModelTexture, 0 for none
    KitColourF diffuse{1, 1, 1, 1};
    KitColourF ambient{0, 0, 0, 0};
    KitColourF specular{0, 0, 0, 0};
    KitColourF emissive{0, 0, 0, 0};
    float power = 0.0f;
    bool semiTransparent = false;
    KitMatrix frameMatrix;  // model-space placement of the mesh's frame (identity by default)
};
struct KitModelData {
    std::vector<KitModelMesh> meshes;
};
// The model-file reader plugs in here (bytes of the file, its resolved path) and fills the data; false on a
// damaged file. Without a parser OpenModelFile fails.
using KitModelParser = bool (*)(const std::uint8_t* bytes, std::size_t size, const char* path,
                                KitModelData& out);
void InstallModelFileParser(KitModelParser parser);
// A model texture: the colour picture and an optional alpha picture (paths as the model gives them, already
// joined to the model's folder). The image handle is owned by the model once handed over in KitModelMesh.
KitHandle LoadModelTexture(const char* colourPath, const char* alphaPath, int mode, float value, int flag0,
                           int flag1);

// ---------------------------------------------------------------------------------------------------------
// The file source: every picture, sound, movie, model and shader load reads its bytes through the installed
// stream table. The default is the plain table (plain files through the path resolver); the packed-archive
// layer installs its own table with InstallArchiveStreamFunctions and takes over while archive access is on.
// ---------------------------------------------------------------------------------------------------------
using KitStream = std::int64_t;  // 0 = failure
struct KitDateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};
struct KitFileInfo {
    std::string name;  // UTF-8
    bool isFolder = false;
    std::uint64_t size = 0;
    KitDateFields created;
    KitDateFields lastWritten;
};
// What an open of a path would read, told without opening or reading any of it: where it is, how large it is
// and whether it is still the file read before. An entry of an archive (an archive stays as it is while the
// game runs), or a loose file by its size, modification and change times as stat gives them, the file named
// through the path resolver.
struct AssetFileStamp {
    std::string file;         // host path of the loose file, or of the archive holding the entry
    std::uint64_t entry = 0;  // the entry's place in the archive's file table + 1; 0 for a loose file
    std::uint64_t device = 0, inode = 0;  // of that file (of the archive for an entry)
    std::uint64_t size = 0;               // of what the open reads: the loose file, or the entry
    std::int64_t modified = 0;            // the file's modification time, in nanoseconds
    // Its change time, in nanoseconds: every write to the file or to its times sets it to the moment of the
    // change, and no program can set it back, so a rewrite whose modification time was put back shows here.
    std::int64_t changed = 0;
    // False for a file changed so lately that a change made now could leave its modification or change time
    // as it is: then only its bytes tell whether it changed.
    bool settled = false;
    bool sameFile(const AssetFileStamp& other) const {
        return file == other.file && entry == other.entry && device == other.device && inode == other.inode &&
               size == other.size && modified == other.modified && changed == other.changed;
    }
};
struct StreamFunctionTable {
    KitStream (*open)(const char* path, int cacheFlag, int asyncFlag);  // 0 on failure
    int (*close)(KitStream stream);                                     // 0, -1 bad stream
    std::int64_t (*tell)(KitStream stream);                             // -1 bad stream
    int (*seek)(KitStream stream, std::int64_t offset, int origin);     // origin 0 set, 1 current, 2 end
    std::int64_t (*read)(void* buffer, std::size_t elementSize, std::size_t count,
                         KitStream stream);  // elements
    int (*atEnd)(KitStream stream);          // -1 at end, 0 otherwise
    int (*ready)(KitStream stream);          // 1 when no work is pending
    int (*changeFolder)(const char* path);
    int (*readFolder)(std::string& out);
    int (*readFolderBounded)(char* buffer, std::size_t size);
    std::int64_t (*startSearch)(const char* pattern, KitFileInfo* out);  // record or -1
    int (*continueSearch)(std::int64_t record, KitFileInfo* out);        // 0 or -1
    int (*endSearch)(std::int64_t record);                               // 0
    // The stamp of the file an open of path reads; false when there is none. An archive entry the open
    // refuses for its size, with no plain file to stand in for it, tells its own. Null in a program's table:
    // nothing is told, and only a read tells what it gives.
    bool (*stamp)(const char* path, AssetFileStamp& out);
};
// nullptr: the default table of the current state (archive table while archive access is on and an archive
// layer is installed, else the plain table). A program table is used as given.
void InstallStreamFunctions(const StreamFunctionTable* table);
// The stamp of what the file source would open under path, through the current table's stamp: false when it
// cannot tell (nothing it would open is there, or a program installed a file source of its own).
bool StampAssetFile(const char* path, AssetFileStamp& out);
// The stamp of a loose file, through the resolver, as the plain table opens it.
bool StampPlainFile(const char* path, AssetFileStamp& out);
// The stamp of the regular file open as fd, named hostPath.
bool StampOpenHostFile(int fd, const std::string& hostPath, AssetFileStamp& out);
void InstallArchiveStreamFunctions(const StreamFunctionTable* table);  // the archive layer's default table
const StreamFunctionTable& CurrentStreamFunctions();
const StreamFunctionTable& PlainStreamFunctions();
int EnableArchiveAccess(int on);  // 0; archive access starts on
int IsArchiveAccessEnabled();
int ChooseArchiveExtension(const char* ext);  // 0; 1..63 characters are kept, anything else clears it
std::string CurrentArchiveExtension();        // empty when none is chosen: the archive layer then uses "ARC"
// Reads a whole file through the current stream table. false when it cannot be opened or read, and, unread,
// when it is larger than the size limit of its kind (kit/data_limits.h): damaged data.
bool ReadAssetFile(const char* path, std::vector<std::uint8_t>& out);
// Its first `bytes` bytes (the whole file when it is shorter): what a header needs. A file past its kind's
// limit is refused all the same.
bool ReadAssetPrefix(const char* path, std::size_t bytes, std::vector<std::uint8_t>& out);
// How many times the file source read a file under this path, as the caller wrote it, whole or its head (a
// file refused for its size is not read); for tests and diagnostics.
std::uint64_t CountAssetFileReads(const char* path);
// True when the file a load of path would read is larger than its kind's limit, so that every load refuses
// it: told from the file's size, or from its archive entry's in the archive's index, none of it read.
bool AssetFilePastItsLimit(const char* path);

// The plain-file functions behind the plain table (paths through the resolver).
KitStream OpenPlainFile(const char* path, int cacheFlag, int mode, int asyncFlag);
int ClosePlainFile(KitStream file);
std::int64_t TellPlainFile(KitStream file);
int SeekPlainFile(KitStream file, std::int64_t offset, int origin);
std::int64_t ReadPlainFile(void* buffer, std::size_t elementSize, std::size_t count, KitStream file);
int IsPlainFileAtEnd(KitStream file);
int IsPlainFileReady(KitStream file);
std::int64_t StartFileSearch(const char* pattern,
                             KitFileInfo* out);  // wildcards * and ?, letter case ignored
int ContinueFileSearch(std::int64_t record, KitFileInfo* out);
int CloseFileSearch(std::int64_t record);
int ChangeCurrentFolder(const char* path);  // the game folder
int ReadCurrentFolder(std::string& out);
int ReadCurrentFolderBounded(char* buffer, std::size_t size);
// "/" and "\" both separate; empty, "." and ".." parts are resolved; the result is absolute with "/".
std::string ResolveFullPath(const char* path, const char* currentFolder = nullptr);
// Windows file time (100 ns since 1601) to date fields (UTC).
void FileTimeToDateFields(std::uint64_t fileTime, KitDateFields& out);

// Memory, lock, CRC and character codes used by the archive and model readers.
void* AllocKitMemory(std::size_t size);  // nullptr on failure
void FreeKitMemory(void* p);
struct KitLock;
KitLock* CreateKitLock();
void EnterKitLock(KitLock* lock);  // recursive
void LeaveKitLock(KitLock* lock);
void DestroyKitLock(KitLock* lock);
std::uint32_t ComputeCrc32(const void* bytes, std::size_t length);  // reflected 0xEDB88320; 0 bytes give 0
// Code pages: 932 (Japanese), 936, 949, 950, 1252, 65001 (UTF-8), 1200 / 1201 (UTF-16 LE / BE).
enum : int { KitCodeCp932 = 932, KitCodeUtf8 = 65001, KitCodeUtf16Le = 1200, KitCodeUtf16Be = 1201 };
// Converts; undecodable bytes become U+FFFD (or "?" in a narrow code page). false only for an unknown code.
bool ConvertCharCode(std::string_view text, int fromCode, int toCode, std::string& out);
std::string Cp932ToUtf8(std::string_view text);  // the game's data texts
// Upper-cases a..z only, stepping over the trail bytes of multi-byte characters.
void UpperCaseStringCoded(std::string& text, int code);
// One character at text: its code (lead and trail bytes combined) and its byte count (0 at the end).
std::uint32_t ReadOneCharCode(const char* text, int code, int* byteCount);
int WriteOneCharCode(char* out, std::uint32_t charCode, int code);  // bytes written

// ---------------------------------------------------------------------------------------------------------
// Plain files (save files, CSV tables, Config.cfg, replays): paths through the resolver.
// ---------------------------------------------------------------------------------------------------------
// The game folder that relative paths start from; the working folder unless set.
void SetGameFolder(const std::string& folder);
std::string GameFolder();
// The host path of a game path: separators mapped, each existing component matched case-insensitively.
std::string ResolveGamePath(std::string_view path);
// The same; missing tells that the path surely names nothing on disk (a component of it was not found).
std::string ResolveGamePath(std::string_view path, bool& missing);
// The path as the resolver finds it below the game folder: each part that is there spelt as on disk, the
// rest as written, one "/" between them ("GAMEDATA/shader/Ripple.pso" for "GameData//shader//ripple.pso").
std::string GamePathAsFound(std::string_view path);
// Takes `folder` and the "/" after it off the front of `path` ("a/b" for "/g/a/b" in "/g"), where path lies
// in the folder; false, path as it was, where it does not.
bool TakeFolderOff(std::string& path, std::string_view folder);
// While one lives on a thread, the resolver checks each folder against its cached listing once: the lookups
// of one file open (the archive probing of every folder on its path, then the file itself) see the folders
// as they were when it began.
class GamePathLookups {
  public:
    GamePathLookups();
    ~GamePathLookups();
    GamePathLookups(const GamePathLookups&) = delete;
    GamePathLookups& operator=(const GamePathLookups&) = delete;
};
// How many folder listings the resolver has read into its cache so far (a folder is read again only after it
// changed); for tests and diagnostics.
std::uint64_t CountFolderListingReads();
// fopen through the resolver, for the player's own files (save files, replays) and the game's data alike:
// only a regular file (or a link to one) is opened. A named pipe, a socket, a device or a folder in its place
// is refused at once (nullptr), never waited on, read or written. A missing file is made as the mode says
// ("w", "a"; "x" refuses one that exists), only where nothing is: never through a link, so a dangling link
// in a save file's place makes nothing outside the game folder.
std::FILE* OpenSaveFile(const char* path, const char* mode);
std::FILE* OpenGameFile(const char* path, const char* mode);  // the same, named for the game's data
// The same on a host path as it is written (no resolver): files named on a tool's command line.
std::FILE* OpenHostFile(const std::string& hostPath, const char* mode);
bool PlainFileExists(const char* path);
// The size of the regular file (or link to one) at path, as the resolver finds it; -1 when there is none.
std::int64_t PlainFileSize(const char* path);
// A file found by ListPlainFolderFiles.
struct PlainFolderFile {
    std::string path;  // below the folder listed, "/" between folders
    std::uint64_t size = 0;
};
// Every regular file (or link to one) in the folder at path, as the resolver finds it, and in the folders
// below it, whose name `wanted` accepts, with its size; in no set order, nothing of a file read. A link to a
// folder is not followed, so the walk stays inside the folder and ends; so does a folder nested deeper than
// 64 levels.
std::vector<PlainFolderFile> ListPlainFolderFiles(const char* path, bool (*wanted)(std::string_view name));
// The whole file, as far as it reached when it was opened.
bool ReadWholePlainFile(const char* path, std::vector<std::uint8_t>& out);
bool ReadWholePlainFile(const char* path, std::string& out);
// The same, refusing unread (false) a file that was larger than maxBytes when it was opened.
bool ReadWholePlainFile(const char* path, std::string& out, std::uint64_t maxBytes);
// What a read of a file's first bytes found: Missing when nothing is at the path, Unreadable when something
// is there that is not a regular file that can be read (a folder, a pipe, a link to nothing, a file it may
// not read).
enum class PlainFileRead { Read, Missing, Unreadable };
// Reads at most maxBytes from the start of a file (all of it when shorter).
PlainFileRead ReadPlainFileHead(const char* path, std::size_t maxBytes, std::string& out);
bool WriteWholePlainFile(const char* path, const void* bytes, std::size_t size);  // create or replace
// CopyFileA: nonzero on success; failIfExists refuses an existing destination. The source is a plain file.
int CopyPlainFile(const char* from, const char* to, int failIfExists);
int DeletePlainFile(const char* path);                  // remove(): 0 on success
int RenamePlainFile(const char* from, const char* to);  // replaces the destination; 0 on success
int MakeGameFolder(const char* path);                   // 0 when it exists afterwards

// ---------------------------------------------------------------------------------------------------------
// Windows services in their Linux form
// ---------------------------------------------------------------------------------------------------------
// Single instance: a lock file in the game folder, held until released or the process ends.
// 1 acquired, 0 another instance holds it, -1 the lock file cannot be made.
int AcquireSingleInstanceLock(const char* name);
void ReleaseSingleInstanceLock();

enum : int { KitBoxOk = 0, KitBoxYesNoCancel = 3 };  // buttons
enum : int { KitIconNone = 0, KitIconError = 0x10, KitIconQuestion = 0x20, KitIconWarning = 0x30 };
enum : int { KitAnswerOk = 1, KitAnswerCancel = 2, KitAnswerYes = 6, KitAnswerNo = 7 };
// Shows a message and waits for the answer (KitAnswer*). Without a display: Ok, or Yes for a question.
// terminalText, when given, is the message's copy for the terminal, printed there whether the box shows or
// not: a fuller text than a box can hold (every file of a long list, where the box names the first few).
int ShowMessageBox(const char* text, const char* caption, int buttons, int icon,
                   const char* terminalText = nullptr);
// The room a message box has where it is shown, in the box's columns (a character outside Latin-1 counting
// two) across and its lines down: over the game's window where the box is shown over it (a window under a
// window manager), over the screen otherwise. Each line kept within it and no more lines, the box and a
// window manager's frame around it lie wholly on the screen's usable area, wherever the manager puts the
// frame. Where no screen can be measured, as much as any box needs.
struct KitBoxRoom {
    int columns = 0;
    int lines = 0;
};
KitBoxRoom MessageBoxRoom();
