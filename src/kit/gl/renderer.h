// The OpenGL 3.3 core 2-D renderer: the 640x480 frame drawn into an offscreen target, sprites batched by
// texture, blend mode and sampling and flushed on change, the built-in screen shaders, captures, and the
// frame presented scaled to the window with its aspect kept. Needs a current GL 3.3 core context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/gl/pixels.h"

namespace kit::gl {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// A GL texture; shared by every image that views part of it.
class Texture {
public:
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_, height_;
};

// An image: a rectangle of a texture. Carved sub-images are further rectangles of the same texture.
struct Image {
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, width = 0, height = 0;
    bool valid() const { return texture && width > 0 && height > 0; }
};

// A corner of a drawn quad: screen position and position in the image, both in pixels.
struct Corner {
    float x, y;  // screen
    float u, v;  // image pixels, relative to the image's top-left
};

// Pre-transformed screen vertex of the shader passes: x, y, z, rhw, diffuse, specular, u, v, su, sv.
struct ShaderVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse, specular;
    float u, v, su, sv;
};

enum class ScreenShader { None = 0, Ripple = 1, Mosaic = 2 };

// Compiles and links a GLSL program (its sampler "uTex" on unit 0); 0 on failure (compile logs on stderr).
unsigned linkProgram(const char* vertexSource, const char* fragmentSource);

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates programs, buffers and the offscreen frame. False when the context lacks what is needed.
    bool init();
    void shutdown();
    bool ready() const { return ready_; }

    // Images.
    Image createImage(const Pixels& pixels);
    // A blank image; opaque black unless `withAlpha` (then transparent black).
    Image createBlankImage(int width, int height, bool withAlpha);
    // A view of part of `source`, clipped to it (an empty image when nothing is left).
    static Image subImage(const Image& source, int x, int y, int width, int height);
    // Replaces the image's colours c by 255 - c (alpha kept) in a private copy, so images sharing its
    // texture are not touched.
    void invertImage(Image& image);
    Pixels readImage(const Image& image);
    // Writes pixels into the image's rectangle at (x, y) of the image (clipped to it).
    void writeImage(const Image& image, int x, int y, const Pixels& pixels);

    // Draw state, kept until changed.
    void setBlendMode(int mode, int param);
    void setTint(int r, int g, int b);
    void setBilinear(bool on);

    // Draws the part of `image` spanned by the corners' (u, v) onto the quad top-left, top-right,
    // bottom-right, bottom-left. `transparent` honours the image's alpha; without it the image is opaque.
    void drawQuad(const Image& image, const Corner (&corners)[4], bool transparent);
    // Like drawQuad, with an extra colour multiplied in (text glyphs: white coverage in an atlas).
    void drawQuadColoured(const Image& image, const Corner (&corners)[4], std::uint8_t r, std::uint8_t g,
                          std::uint8_t b);
    // Flat-coloured triangles (shapes), under the blend mode and tint. `xy` holds 2 floats a vertex.
    void fillTriangles(const float* xy, int vertexCount, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // Clears the whole frame to black.
    void clearFrame();
    // Copies the frame rectangle (x1, y1)-(x2, y2), as drawn so far, into `target` at its top-left.
    void capture(int x1, int y1, int x2, int y2, const Image& target);
    // Draws vertices through a built-in screen shader reading `image`; primitive 4 is a triangle list,
    // 5 a triangle strip, 6 a fan. `constants` is register 0.
    void drawShaded(ScreenShader shader, const Image& image, const ShaderVertex* vertices, int count,
                    int primitive, const float (&constants)[4]);

    // Sends every pending sprite to GL.
    void flush();
    // Shows the frame in the current default framebuffer of size (width, height), scaled with its aspect
    // kept and bars around it. Counters of the frame restart.
    void present(int windowWidth, int windowHeight);
    Pixels readFrame();
    // The window's pixels after present() (rows top first), for tests.
    Pixels readWindow(int windowWidth, int windowHeight);
    // Waits until GL has drawn everything sent (benchmarks).
    void finish();

    int drawCallsThisFrame() const { return drawCalls_; }
    int drawCallsLastFrame() const { return lastDrawCalls_; }
    // The offscreen frame's framebuffer, for the 3-D models drawn into the same frame.
    unsigned frameFramebuffer() const { return frameFbo_; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct BatchKey {
        unsigned texture = 0;
        int mode = 0;
        bool bilinear = false;
        bool transparent = true;
        bool operator==(const BatchKey&) const = default;
    };
    void begin(const BatchKey& key);
    void applyBlend(int mode);
    void bindFrame();
    void pushQuad(const Image& image, const Corner (&c)[4], std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  bool transparent);

    bool ready_ = false;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned spriteProgram_ = 0, rippleProgram_ = 0, mosaicProgram_ = 0, presentProgram_ = 0;
    int spriteOpLoc_ = -1, spriteOpaqueLoc_ = -1;
    int rippleConstLoc_ = -1, rippleRectLoc_ = -1, mosaicRectLoc_ = -1, mosaicSizeLoc_ = -1;
    unsigned samplers_[2] = {0, 0};
    unsigned frameFbo_ = 0;
    std::shared_ptr<Texture> frame_;
    std::shared_ptr<Texture> white_;

    int blendMode_ = 0;
    int blendParam_ = 0;
    float tint_[3] = {1, 1, 1};
    bool bilinear_ = false;

    BatchKey batchKey_;
    std::vector<Vertex> batch_;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace kit::gl
