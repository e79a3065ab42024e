// The full SDL2 + OpenGL backend: the SDL window of SdlBackend with the GL 2-D renderer and 3-D models,
// FreeType text, the built-in screen shaders, FFmpeg movie images, the software mixer on SDL audio and SDL
// joypads.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "kit/audio/mixer.h"
#include "kit/gl/draw2d.h"
#include "kit/gl/model3d.h"
#include "kit/gl/renderer.h"
#include "kit/gl/text_drawer.h"
#include "kit/movie/movie.h"
#include "kit/screen_log.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/text/font.h"

class GlBackend : public SdlBackend {
  public:
    GlBackend();
    ~GlBackend() override;
    const char* name() const override { return "gl"; }

    int start(const KitScreenSettings&) override;
    void shutDown() override;
    int pumpMessages() override;
    int eraseTarget() override;
    int present() override;
    int selectDrawTarget(int target) override;
    void screenLog(const char* text) override;
    void settingsChanged(const KitScreenSettings& s) override;

    // Draws the frame into the window as present() shows it, scaled with its aspect kept, and the kit's
    // on-screen log over it: its latest lines, small, at the picture's top-left, each for a few seconds.
    // The log is never drawn into the frame (captures and read-backs of the frame do not see it). Tests read
    // the window after it (renderer().readWindow).
    void showFrame();

    void drawStateChanged(KitDrawStateOp op, const KitDrawState&) override;

    bool loadImage(KitHandle, const std::vector<std::uint8_t>&, const std::string&, int&, int&) override;
    bool loadMovie(KitHandle, const std::string&, const std::string&, int&, int&, bool&) override;
    bool createBlankImage(KitHandle, int, int, int) override;
    void imageCarved(KitHandle, KitHandle) override;
    void imageReleased(KitHandle) override;
    void destroyImagePixels(KitHandle root) override;
    int captureTarget(int, int, int, int, KitHandle, int) override;
    int filterImage(KitHandle, int) override;
    int startMovie(KitHandle, int, int) override;
    int pauseMovie(KitHandle, int) override;
    int seekMovie(KitHandle, int) override;
    int moviePosition(KitHandle) override;

    int drawImageAt(int, int, KitHandle, int) override;
    int drawImageMirrored(int, int, KitHandle, int) override;
    int drawImageAngled(int, int, double, double, KitHandle, int, int, int) override;
    int drawImageAngledAbout(int, int, double, double, double, double, KitHandle, int, int, int) override;
    int drawImageAngledScaledXY(int, int, double, double, double, double, double, KitHandle, int, int,
                                int) override;
    int drawImageRegion(int, int, int, int, int, int, KitHandle, int, int, int) override;
    int drawImageRegionAngled(int, int, int, int, int, int, double, double, KitHandle, int, int,
                              int) override;
    int drawImageRegionAngledAbout(int, int, int, int, int, int, double, double, double, double, KitHandle,
                                   int, int, int) override;
    int drawImageRegionAngledSubpixel(float, float, int, int, int, int, double, double, KitHandle, int, int,
                                      int) override;
    int drawImageStretched(int, int, int, int, KitHandle, int) override;
    int drawImageOnQuad(const int xy[8], KitHandle, int) override;
    int drawRectangle(int, int, int, int, std::uint32_t, int) override;
    int paintCircle(int, int, int, std::uint32_t, int, int) override;
    int strokeLine(int, int, int, int, std::uint32_t, int) override;

    bool createFont(KitHandle, const KitFontSpec&) override;
    void releaseFont(KitHandle) override;
    int drawText(int, int, const char*, std::uint32_t, KitHandle, std::uint32_t, int) override;
    int drawTextScaled(int, int, double, double, const char*, std::uint32_t, KitHandle,
                       std::uint32_t) override;
    int measureText(const char*, int, KitHandle) override;
    int drawTextDefault(int, int, const char*, std::uint32_t, std::uint32_t, const KitFontSpec&) override;
    int measureTextDefault(const char*, int, int, const KitFontSpec&) override;
    int addPrivateFont(const std::string&, const char*) override;
    int removePrivateFont(const std::string&, const char*) override;

    bool loadShader(KitHandle, int, const std::string&) override;
    void releaseShader(KitHandle) override;
    int deleteAllShaders() override;
    int storeShaderConstant(int, const float*) override;
    int bindShaderTexture(int, KitHandle) override;
    int selectShader(KitHandle) override;
    int drawShaderPrimitives(const ScreenShaderVertex*, int, int) override;

    bool openSound(KitHandle, std::vector<std::uint8_t>, const std::string&, int) override;
    void releaseSound(KitHandle) override;
    int startSound(KitHandle, int, int) override;
    int haltSound(KitHandle) override;
    int scaleVolume(KitHandle, int, int) override;
    int setLoopBackTime(KitHandle, int) override;
    int isPlaying(KitHandle) override;

    int readPad(int) override;
    int setPadDeadZone(int, double) override;

    bool createModelBase(int, const KitModelData&, const std::string&) override;
    void releaseModelBase(int) override;
    int renderModel(KitHandle, int, const KitModelPlacement&, const KitCameraState&,
                    const KitLightFogState&) override;

    // For tests and the benchmark.
    kit::gl::Renderer& renderer() { return renderer_; }
    kit::gl::ModelRenderer& models() { return models_; }
    kit::audio::Mixer& mixer() { return mixer_; }

  private:
    // The pixels behind a live image handle, found through the handle table alone, with a movie's frame
    // brought up to date.
    kit::gl::ImageView view(KitHandle h);
    // The same as an image that keeps its texture (a filtered copy when the handle has one).
    kit::gl::Image ownedImage(KitHandle h);
    // Keeps a root's pixels and tells the handle table where they are.
    void keepRoot(KitHandle h, const kit::gl::Image& img);
    int drawRegion(KitHandle h, kit::gl::RegionDraw d, int transparent);
    int fillShape(const std::vector<float>& triangles, std::uint32_t colour);
    const kit::text::Font* defaultFont(const KitFontSpec& spec);
    const kit::text::Font* logFont(int size);
    static kit::text::FontSpec fontSpecOf(const KitFontSpec& spec);

    kit::gl::Renderer renderer_;
    kit::gl::ModelRenderer models_;
    std::unique_ptr<kit::gl::TextDrawer> text_;
    kit::ScreenLog log_;
    std::unique_ptr<kit::gl::TextDrawer> logText_;              // the log's glyphs, apart from the game's
    std::map<int, std::unique_ptr<kit::text::Font>> logFonts_;  // by pixel size
    kit::audio::Mixer mixer_;
    std::unordered_map<KitHandle, kit::gl::Image> roots_;     // pixels of loaded, blank and movie images
    std::unordered_map<KitHandle, kit::gl::Image> filtered_;  // handles given a private copy by a filter
    std::map<KitHandle, std::unique_ptr<kit::movie::Player>> movies_;
    std::map<KitHandle, std::unique_ptr<kit::text::Font>> fonts_;
    std::map<std::tuple<std::string, int, int, int, int>, std::unique_ptr<kit::text::Font>> defaultFonts_;
    std::map<KitHandle, int> shaders_;  // handle -> 1 ripple, 2 mosaic
    std::map<KitHandle, int> sounds_;   // handle -> mixer id
    std::uint32_t owner_ = 0;           // marks the images this backend (since its start) keeps pixels for
    KitHandle shaderTexture_ = 0;
    KitHandle selectedShader_ = 0;
    float shaderConstants_[4] = {0, 0, 0, 0};
    void* joystick_ = nullptr;
    double deadZone_ = 0.35;
    bool runInBackground_ = false;
};

// A new GL backend, to hand to InstallKitBackend.
std::unique_ptr<KitBackend> MakeGlBackend();
// The game's backend (src/app picks it): this GL backend, drawing, text, sound and movies on the SDL window.
std::unique_ptr<KitBackend> MakeSdlBackend();
