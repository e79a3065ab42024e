// The interface the two backends (headless, SDL2 + OpenGL) implement. The free functions of kit/kit.h check
// handles and clamp arguments, keep the draw, camera, light and fog state, and then call the active backend.
// Every operation here has a default that fails quietly, so a backend can be filled in step by step.
//
// Handles passed in are live and of the right kind (kit/handles.h); image operations can read the image's
// size, root and rectangle with kit::findImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/handles.h"
#include "kit/kit.h"
#include "kit/view3d.h"

struct KitScreenSettings {
    int width = 640;
    int height = 480;
    int colourBits = 32;
    int refreshRate = 60;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool windowed = false;
    std::string caption;
    bool runInBackground = false;
};

struct KitFontSpec {
    std::string face;
    int size = 16;
    int thickness = 6;
    int fontType = 18;
    int charSet = -1;
    int edgeSize = -1;
    int italic = 0;
};

// The camera and projection as the 3-D operations left them, with the matrices of kit/view3d.h. The default
// is a 60-degree perspective centred on the screen, clipping at 10 and 10000 units: every scene the game
// builds fits inside.
struct KitCameraState {
    float fovY = 1.0471975f;
    float centreX = 320.0f, centreY = 240.0f;
    float nearZ = 10.0f, farZ = 10000.0f;
    KitVector position{320.0f, 240.0f, -415.69220f};
    KitVector target{320.0f, 240.0f, 0.0f};
    float screenWidth = 640.0f, screenHeight = 480.0f;
    KitMatrix view;        // world to camera (left-handed, +Z into the screen)
    KitMatrix projection;  // camera to clip
    kit::view3d::Viewport viewport() const {
        return {centreX, centreY, screenWidth * 0.5f, screenHeight * 0.5f};
    }
};

// The default light and the fog. Light colours are four floats 0..1; the fog tint is 0..255 per channel.
struct KitLightFogState {
    KitVector lightDirection{1.0f, -1.0f, 1.0f};
    KitColourF diffuse{1, 1, 1, 1};
    KitColourF specular{0, 0, 0, 0};
    KitColourF ambient{0.33f, 0.33f, 0.33f, 0};
    bool fogOn = false;
    int fogR = 255, fogG = 255, fogB = 255;
    float fogNear = 0.0f, fogFar = 1000.0f;
};

// One model handle's placement (its own, whichever file it was opened from).
struct KitModelPlacement {
    KitVector position{0, 0, 0};
    KitVector scale{1, 1, 1};
    KitVector angles{0, 0, 0};
    int drawSwitch = 1;
    KitMatrix world = kit::view3d::identity();  // kit::view3d::placement of the three above
};

constexpr int kBackendNoDisplay = -2;
// A box room's side where nothing limits it.
constexpr int kUnboundedBoxRoom = 1 << 20;
// The status a program ends with when its display goes away while it runs, as a start that finds no display
// ends (-1, seen as 255).
constexpr int kExitDisplayLost = 255;

class KitBackend {
  public:
    virtual ~KitBackend() = default;
    virtual const char* name() const = 0;

    KitBackendNeeds needs;

    // Window and frame. start: 0, kBackendNoDisplay when there is no display to open the window on, or -1.
    virtual int start(const KitScreenSettings&) { return -1; }
    virtual void shutDown() {}
    virtual int pumpMessages() { return 0; }
    virtual int eraseTarget() { return 0; }
    virtual int present() { return 0; }
    virtual int selectDrawTarget(int) { return 0; }
    virtual void screenLog(const char*) {}
    // The on-screen log's copy for the terminal: one line with its line end, a repeated line already counted
    // (kit::TerminalLog).
    virtual void terminalText(const char*) {}
    virtual void logText(const char*) {}
    virtual void settingsChanged(const KitScreenSettings&) {}

    // Clock.
    virtual int millisecondClock() = 0;
    virtual void sleep(int ms) = 0;
    virtual std::int64_t wallClockSeconds();

    // Draw state (already clamped; the full state is passed along).
    virtual void drawStateChanged(KitDrawStateOp, const KitDrawState&) {}

    // Images. load/createBlank fill the size; carve only records (pixels stay with the root). loadImage is
    // given the file's first imageBytesNeeded() bytes, or the whole file when that is 0.
    virtual std::size_t imageBytesNeeded() const { return 0; }
    virtual bool loadImage(KitHandle, const std::vector<std::uint8_t>& /*bytes*/, const std::string& /*path*/,
                           int& /*w*/, int& /*h*/) {
        return false;
    }
    // A movie image. Backends read the movie through the file source (ReadAssetFile of path). `opened` is
    // left true, and set false where the file is at fault: its bytes cannot be read (then false is returned),
    // or they are no movie the backend can open (loaded as a black picture of the screen's size whose clock
    // still runs, as a movie that plays).
    virtual bool loadMovie(KitHandle, const std::string& /*resolvedPath*/, const std::string& /*path*/,
                           int& /*w*/, int& /*h*/, bool& /*opened*/) {
        return false;
    }
    virtual bool createBlankImage(KitHandle, int /*w*/, int /*h*/, int /*alpha*/) { return false; }
    virtual void imageCarved(KitHandle /*image*/, KitHandle /*source*/) {}
    virtual void imageReleased(KitHandle) {}                // the handle only
    virtual void destroyImagePixels(KitHandle /*root*/) {}  // the root and every carving are gone
    virtual int captureTarget(int, int, int, int, KitHandle, int) { return -1; }
    virtual int filterImage(KitHandle, int) { return -1; }

    virtual int startMovie(KitHandle, int, int) { return -1; }
    virtual int pauseMovie(KitHandle, int) { return -1; }
    virtual int seekMovie(KitHandle, int) { return -1; }
    virtual int moviePosition(KitHandle) { return -1; }

    // Image draws: the caller's arguments, handle checked.
    virtual int drawImageAt(int, int, KitHandle, int) { return -1; }
    virtual int drawImageMirrored(int, int, KitHandle, int) { return -1; }
    virtual int drawImageAngled(int, int, double, double, KitHandle, int, int, int) { return -1; }
    virtual int drawImageAngledAbout(int, int, double, double, double, double, KitHandle, int, int, int) {
        return -1;
    }
    virtual int drawImageAngledScaledXY(int, int, double, double, double, double, double, KitHandle, int, int,
                                        int) {
        return -1;
    }
    virtual int drawImageRegion(int, int, int, int, int, int, KitHandle, int, int, int) { return -1; }
    virtual int drawImageRegionAngled(int, int, int, int, int, int, double, double, KitHandle, int, int,
                                      int) {
        return -1;
    }
    virtual int drawImageRegionAngledAbout(int, int, int, int, int, int, double, double, double, double,
                                           KitHandle, int, int, int) {
        return -1;
    }
    virtual int drawImageRegionAngledSubpixel(float, float, int, int, int, int, double, double, KitHandle,
                                              int, int, int) {
        return -1;
    }
    virtual int drawImageStretched(int, int, int, int, KitHandle, int) { return -1; }
    virtual int drawImageOnQuad(const int /*xy*/[8], KitHandle, int) { return -1; }
    virtual int drawRectangle(int, int, int, int, std::uint32_t, int) { return -1; }
    virtual int paintCircle(int, int, int, std::uint32_t, int, int) { return -1; }
    virtual int strokeLine(int, int, int, int, std::uint32_t, int) { return -1; }

    // Fonts. The default-font operations get the current default font spec.
    virtual bool createFont(KitHandle, const KitFontSpec&) { return false; }
    virtual void releaseFont(KitHandle) {}
    virtual int drawText(int, int, const char*, std::uint32_t, KitHandle, std::uint32_t, int) { return -1; }
    virtual int drawTextScaled(int, int, double, double, const char*, std::uint32_t, KitHandle,
                               std::uint32_t) {
        return -1;
    }
    virtual int measureText(const char*, int, KitHandle) { return -1; }
    virtual int drawTextDefault(int, int, const char*, std::uint32_t, std::uint32_t, const KitFontSpec&) {
        return -1;
    }
    virtual int measureTextDefault(const char*, int, int, const KitFontSpec&) { return -1; }
    virtual int addPrivateFont(const std::string& /*resolvedPath*/, const char* /*path*/) { return 0; }
    virtual int removePrivateFont(const std::string& /*resolvedPath*/, const char* /*path*/) { return 0; }
    // The formatted-text call, already formatted (for the record; the draw goes through drawText).
    virtual void formattedText(const char* /*format*/) {}

    // Shaders. builtin: 1 ripple, 2 mosaic.
    virtual bool loadShader(KitHandle, int /*builtin*/, const std::string& /*path*/) { return false; }
    virtual void releaseShader(KitHandle) {}
    virtual int deleteAllShaders() { return 0; }
    virtual int storeShaderConstant(int, const float*) { return -1; }
    virtual int bindShaderTexture(int, KitHandle) { return -1; }
    virtual int selectShader(KitHandle) { return -1; }
    virtual int drawShaderPrimitives(const ScreenShaderVertex*, int, int) { return -1; }

    // Sound.
    // The file's bytes are handed over, not copied: a sound may be hundreds of MB.
    virtual bool openSound(KitHandle, std::vector<std::uint8_t> /*bytes*/, const std::string& /*path*/,
                           int /*buffers*/) {
        return false;
    }
    virtual void releaseSound(KitHandle) {}
    virtual int startSound(KitHandle, int, int) { return -1; }
    virtual int haltSound(KitHandle) { return -1; }
    virtual int scaleVolume(KitHandle, int /*volume*/, int /*hundredthsDb*/) { return -1; }
    virtual int setLoopBackTime(KitHandle, int) { return -1; }
    virtual int isPlaying(KitHandle) { return 0; }

    // Input.
    virtual void readKeyboard(std::uint8_t keys[256]) = 0;
    virtual int readPad(int) { return 0; }
    virtual int setPadDeadZone(int, double) { return 0; }

    // 3-D. State lives in the front; the backend is told of changes and draws models. A model file becomes a
    // base (its meshes, made once, shared by every handle opened from the same file while any lives or the
    // front keeps it for the next open); each handle has its own placement.
    virtual void cameraChanged(const char* /*op*/, const KitCameraState&) {}
    virtual void lightFogChanged(const char* /*op*/, const KitLightFogState&) {}
    virtual bool createModelBase(int /*base*/, const KitModelData&, const std::string& /*path*/) {
        return false;
    }
    virtual void releaseModelBase(int /*base*/) {}
    virtual void modelOpened(KitHandle, int /*base*/, const char* /*path*/) {}
    virtual void releaseModel(KitHandle) {}
    virtual void modelPlacementChanged(const char* /*op*/, KitHandle, const KitModelPlacement&) {}
    virtual int renderModel(KitHandle, int /*base*/, const KitModelPlacement&, const KitCameraState&,
                            const KitLightFogState&) {
        return -1;
    }

    // Messages. terminalText: null, or the message's copy for the terminal (ShowMessageBox).
    virtual int messageBox(const char* text, const char* caption, int buttons, int icon,
                           const char* terminalText);
    // The room a box has on the screen (MessageBoxRoom); a backend with no screen to measure has room for
    // any.
    virtual KitBoxRoom messageBoxRoom();
};

// The state the front keeps, for backends that draw.
const KitDrawState& CurrentKitDrawState();
const KitScreenSettings& CurrentKitScreenSettings();
const KitCameraState& CurrentKitCamera();
const KitLightFogState& CurrentKitLightFog();

// The active backend. Until one is installed the kit runs on a headless backend of its own.
KitBackend& CurrentKitBackend();
void InstallKitBackend(std::unique_ptr<KitBackend> backend);
// Prints a repeated line's count still owed on the terminal: for a backend that must end the program at once.
void FlushKitTerminalLog();
// For a backend whose movie decoder found a movie's frames damaged (once for each load): the game's hook
// (SetDamagedMovieHook) is told `path`, the movie's path as LoadImageFile was given it.
void TellDamagedMovie(const char* path);
