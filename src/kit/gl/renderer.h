// The OpenGL 3.3 core 2-D renderer: the 640x480 frame drawn into an offscreen target (8 bits a channel, or
// 5-6-5 for a 16-bit screen), the built-in screen shaders, captures, and the frame presented scaled to the
// window with its aspect kept. Needs a current GL 3.3 core context.
//
// Pictures of up to kAtlasMaxSide pixels a side (sheets, sprites, glyph pages) are packed into large atlas
// textures, each with a one-pixel border copied from its edge so sampling at its edge reads what a texture of
// its own would. Sprites are blended premultiplied, so alpha, additive, inverted and picture-alpha draws
// share one blend state; the sampling, the inversion and ignoring the picture's alpha go with each vertex. A
// frame's quads go into one vertex and index stream, cut into batches only where the texture or the blend
// state (subtract, multiply) changes, and reach GL in one upload when something needs the frame (a capture, a
// screen shader, other GL drawing, the present). GL state is set only when it differs from what is set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/gl/pixels.h"

namespace kit::gl {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// Pictures up to this size on both sides go into atlases.
constexpr int kAtlasMaxSide = 1024;

// What a texture's texels hold: pictures 8 bits a channel with alpha; a 16-bit screen's frame 5, 6 and 5 bits
// of red, green and blue.
enum class TextureFormat { Rgba8, Rgb565 };

// A GL texture; shared by every image that views part of it.
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Counts textures deleted so far: GL may hand a deleted texture's name to a new one, so a renderer that
    // remembers which name it bound binds again after any deletion.
    static std::uint64_t deletions() { return deletions_; }

  private:
    unsigned id_ = 0;
    int width_, height_;
    static inline std::uint64_t deletions_ = 0;
};

class AtlasPage;

// A picture's place in an atlas; the place is given back when the last image viewing it goes.
class AtlasSlot {
  public:
    AtlasSlot(std::weak_ptr<AtlasPage> page, int x, int y, int w, int h)
        : page_(std::move(page)), x_(x), y_(y), w_(w), h_(h) {}
    ~AtlasSlot();
    AtlasSlot(const AtlasSlot&) = delete;
    AtlasSlot& operator=(const AtlasSlot&) = delete;

  private:
    std::weak_ptr<AtlasPage> page_;
    int x_, y_, w_, h_;  // with the border
};

// An image: a rectangle of a texture. Carved sub-images are further rectangles of the same texture.
struct Image {
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<AtlasSlot> slot;  // set for a picture packed into an atlas
    bool valid() const { return texture && width > 0 && height > 0; }
};

// What a draw needs of an image, without owning it: its texture and its rectangle there.
struct ImageView {
    const Texture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    ImageView() = default;
    ImageView(const Texture* t, int x_, int y_, int w, int h)
        : texture(t), x(x_), y(y_), width(w), height(h) {}
    ImageView(const Image& i) : texture(i.texture.get()), x(i.x), y(i.y), width(i.width), height(i.height) {}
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

    // The screen's colour depth: 16 draws the frame into a 5-6-5 target, so every draw and every blend lands
    // on its 32, 64 and 32 levels as on a 16-bit back buffer, without dither; any other value into 8 bits a
    // channel. Pictures keep 8 bits a channel either way: only the frame is the screen. Set before init(), or
    // while ready: a frame of the other depth is made, black.
    void setColourBits(int bits);
    bool sixteenBitFrame() const { return sixteenBit_; }

    // Images. A picture small enough goes into an atlas unless `ownTexture` asks for a texture of its own
    // (pictures whose pixels change while they are drawn, like movies).
    Image createImage(const Pixels& pixels, bool ownTexture = false);
    // A blank image of its own texture; opaque black unless `withAlpha` (then transparent black). Textures
    // of released blank images of the same size are used again.
    Image createBlankImage(int width, int height, bool withAlpha);
    // A view of part of `source`, clipped to it (an empty image when nothing is left).
    static Image subImage(const Image& source, int x, int y, int width, int height);
    // The image in a texture that holds exactly it (a copy when it lives in an atlas), for drawing code that
    // samples whole textures (3-D models repeat their textures).
    std::shared_ptr<Texture> ownTextureOf(const Image& image);
    // Replaces the image's colours c by 255 - c (alpha kept) in a private copy, so images sharing its
    // texture are not touched.
    void invertImage(Image& image);
    Pixels readImage(const ImageView& image);
    // Writes pixels into the image's rectangle at (x, y) of the image (clipped to it). `unused`: nothing
    // drawn so far reads that rectangle (a new glyph), so the sprites waiting to be drawn need not go first.
    void writeImage(const ImageView& image, int x, int y, const Pixels& pixels, bool unused = false);

    // Draw state, kept until changed.
    void setBlendMode(int mode, int param);
    void setTint(int r, int g, int b);
    void setBilinear(bool on);

    // Draws the part of `image` spanned by the corners' (u, v) onto the quad top-left, top-right,
    // bottom-right, bottom-left. `transparent` honours the image's alpha; without it the image is opaque.
    void drawQuad(const ImageView& image, const Corner (&corners)[4], bool transparent);
    // Like drawQuad, with an extra colour multiplied in (text glyphs: white coverage in an atlas).
    void drawQuadColoured(const ImageView& image, const Corner (&corners)[4], std::uint8_t r, std::uint8_t g,
                          std::uint8_t b);
    // Flat-coloured triangles (shapes), under the blend mode and tint. `xy` holds 2 floats a vertex.
    void fillTriangles(const float* xy, int vertexCount, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // Clears the whole frame to black (sprites not yet drawn are dropped).
    void clearFrame();
    // Copies the frame rectangle (x1, y1)-(x2, y2), as drawn so far, into `target` at its top-left.
    void capture(int x1, int y1, int x2, int y2, const ImageView& target);
    // Draws vertices through a built-in screen shader reading `image`; primitive 4 is a triangle list,
    // 5 a triangle strip, 6 a fan. `constants` is register 0.
    void drawShaded(ScreenShader shader, const ImageView& image, const ShaderVertex* vertices, int count,
                    int primitive, const float (&constants)[4]);

    // Sends every pending sprite to GL.
    void flush();
    // Sends every pending sprite to the window (the current default framebuffer of size (width, height))
    // instead of the frame, their positions in window pixels from its top-left: what is drawn over the frame
    // shown by present(), never into it (the kit's on-screen log).
    void flushToWindow(int windowWidth, int windowHeight);
    // Sends every pending sprite onto a copy of the frame as drawn so far, their positions in frame pixels,
    // which the next present() shows in the frame's place: drawn at the frame's own depth (a 16-bit frame's
    // 5-6-5 levels) before a 16-bit frame is widened, never into the frame itself, which captures and
    // readFrame() read (the kit's on-screen log on a 16-bit screen).
    void flushOverFrame();
    // Other GL code drawing into the frame between sprites (the 3-D models): beginForeignDraw sends the
    // pending sprites and leaves the frame bound; endForeignDraw forgets what GL state the renderer had set,
    // so its next batch sets all of it again, whatever the other code changed.
    void beginForeignDraw();
    void endForeignDraw();
    // Shows the frame in the current default framebuffer of size (width, height), scaled with its aspect
    // kept and bars around it. Counters of the frame restart.
    void present(int windowWidth, int windowHeight);
    // The frame as drawn so far, top row first. A 16-bit frame's levels come out as v x 255 / 31 (green
    // v x 255 / 63), rounded, whatever the driver's own widening of them would give.
    Pixels readFrame();
    // The window's pixels after present() (rows top first), for tests; a window of 5-6-5 levels (a 16-bit
    // display) read as readFrame() reads a 16-bit frame.
    Pixels readWindow(int windowWidth, int windowHeight);
    // Waits until GL has drawn everything sent (benchmarks).
    void finish();

    int drawCallsThisFrame() const { return drawCalls_; }
    int drawCallsLastFrame() const { return lastDrawCalls_; }
    // The offscreen frame's framebuffer, for the 3-D models drawn into the same frame.
    unsigned frameFramebuffer() const { return frameFbo_; }
    // What the frame's colour is drawn into, as GL reports it (tests): its internal format and the bits of
    // red, green and blue; GL_RGB565 and 5, 6, 5 for a 16-bit frame.
    struct ColourTarget {
        int internalFormat = 0, red = 0, green = 0, blue = 0;
    };
    ColourTarget frameColourTarget();
    // Atlas textures made so far (tests).
    int atlasPageCount() const { return static_cast<int>(pages_.size()); }

    // Every quad sent since the last call, as four screen positions each, and the number sent: the
    // reference benchmark draws the same quads again in one batch.
    struct QuadRecord {
        float x[4], y[4];
    };
    void recordQuads(std::vector<QuadRecord>* out) { quadRecord_ = out; }

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        std::uint8_t op, opaque, nearest, noAlpha;  // see the sprite shader
    };
    // The blend states sprites need: premultiplied (none, alpha, add, inverted), subtract, multiply.
    enum class Blend : std::uint8_t { Premultiplied, Subtract, Multiply };
    struct Batch {
        unsigned texture;
        Blend blend;
        std::uint32_t firstIndex, indexCount;
    };
    // What the renderer believes GL has set; 0 / unknown after other GL code ran.
    struct GlState {
        unsigned program = ~0u, vao = ~0u, texture = ~0u, sampler = ~0u, framebuffer = ~0u;
        std::uint64_t textureDeletions = 0;  // Texture::deletions() when `texture` was bound
        int blend = -1;                      // -1 unknown, 0 off, 1 + Blend
        int colourMask = -1;
        int viewportW = -1, viewportH = -1;
    };

    void begin(unsigned texture, Blend blend);
    void pushQuad(const ImageView& image, const Corner (&c)[4], std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, bool transparent);
    Image packIntoAtlas(const Pixels& pixels);
    void useFramebuffer(unsigned fbo, int w, int h);
    void useProgram(unsigned p);
    void useTexture(unsigned t);
    void useSampler(unsigned s);
    void useVao(unsigned v);
    void useBlend(int blend);  // 0 off, 1 + Blend
    void useColourMask(bool alpha);
    bool makeFrame();        // the frame of the depth asked (and a 16-bit one's widened copy for the present)
    void drawPending();      // the pending sprites, into the framebuffer and through the program in use
    void dropPending();      // the pending sprites forgotten
    void drawPendingOver();  // drawPending, over the frame: the frame's draw counts stay its own
    void upload(const void* vertices, std::size_t vertexBytes, const void* indices, std::size_t indexBytes);
    void readTexture(const Texture& t, int x, int y, int w, int h, std::uint8_t* out);

    bool ready_ = false;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, plainVao_ = 0, plainVbo_ = 0;
    unsigned spriteProgram_ = 0, rippleProgram_ = 0, mosaicProgram_ = 0, presentProgram_ = 0;
    unsigned windowSpriteProgram_ = 0, widen565Program_ = 0;
    int windowSizeLoc_ = -1;
    int rippleConstLoc_ = -1, rippleRectLoc_ = -1, mosaicRectLoc_ = -1, mosaicSizeLoc_ = -1;
    unsigned samplers_[2] = {0, 0};
    unsigned frameFbo_ = 0, readFbo_ = 0, widenFbo_ = 0, overFbo_ = 0;
    std::shared_ptr<Texture> frame_;
    std::shared_ptr<Texture> widened_;  // a 16-bit frame widened for the present
    std::shared_ptr<Texture> over_;     // the frame's copy flushOverFrame draws on, made at its first use
    bool shownOver_ = false;            // the next present shows over_ in the frame's place
    bool sixteenAsked_ = false;
    bool sixteenBit_ = false;  // as asked, unless GL cannot draw into 5-6-5
    int atlasSide_ = 4096;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
    std::vector<std::shared_ptr<Texture>> blanks_;  // blank textures, reused once nothing else holds them
    GlState gl_;

    int blendMode_ = 0;
    int blendParam_ = 0;
    float tint_[3] = {1, 1, 1};
    bool bilinear_ = false;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<QuadRecord>* quadRecord_ = nullptr;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace kit::gl
