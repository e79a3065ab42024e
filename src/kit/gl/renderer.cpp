#include "kit/gl/renderer.h"

#include "kit/kit.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace kit::gl {

// Shelves of pictures in one atlas texture; places given back are used again by pictures that fit them.
class AtlasPage {
  public:
    AtlasPage(int side) : texture(std::make_shared<Texture>(side, side)), side_(side) {}

    // A place of w x h (border included), or false when the page has no room.
    bool place(int w, int h, int& x, int& y, int& placedW, int& placedH, bool& reused) {
        reused = false;
        // The smallest freed place that holds it, taken whole (what it gives back is the same place).
        int best = -1;
        for (std::size_t i = 0; i < freed_.size(); ++i) {
            const Rect& r = freed_[i];
            if (r.w >= w && r.h >= h &&
                (best < 0 || r.w * r.h < freed_[std::size_t(best)].w * freed_[std::size_t(best)].h))
                best = int(i);
        }
        if (best >= 0) {
            const Rect r = freed_[std::size_t(best)];
            freed_.erase(freed_.begin() + best);
            x = r.x, y = r.y, placedW = r.w, placedH = r.h;
            reused = true;
            return true;
        }
        if (shelfX_ + w > side_) {
            shelfY_ += shelfH_;
            shelfX_ = 0;
            shelfH_ = 0;
        }
        if (w > side_ || shelfY_ + h > side_) return false;
        x = shelfX_, y = shelfY_, placedW = w, placedH = h;
        shelfX_ += w;
        shelfH_ = std::max(shelfH_, h);
        return true;
    }
    void release(int x, int y, int w, int h) { freed_.push_back({x, y, w, h}); }
    // The white block at the top-left corner that shapes sample.
    void reserveWhite(int side) {
        shelfX_ = side;
        shelfH_ = side;
    }

    std::shared_ptr<Texture> texture;

  private:
    struct Rect {
        int x, y, w, h;
    };
    int side_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::vector<Rect> freed_;
};

AtlasSlot::~AtlasSlot() {
    if (auto page = page_.lock()) page->release(x_, y_, w_, h_);
}

namespace {

constexpr int kWhiteBlock = 4;  // the white block of every atlas page, sampled at its centre by shapes

// The sprite vertex shader around the line that maps its pixels to clip space (and the uniforms that line
// reads): the frame's sprites and the sprites drawn over the shown window differ only there.
std::string spriteVs(const char* uniforms, const char* position) {
    return std::string("#version 330 core\n") + uniforms + R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in uvec4 aFlags;
out vec2 vUv;
out vec4 vColour;
flat out uvec4 vFlags;
void main() {
    vUv = aUv;
    vColour = aColour;
    vFlags = aFlags;
    gl_Position = )" +
           position + R"(;
}
)";
}
// Screen pixels to clip space. Row 0 of the frame is the top of the picture and also row 0 of the frame's
// memory, so captures and read-backs come out top first like decoded pictures.
constexpr const char* kSpritePosition = "vec4(aPos.x / 320.0 - 1.0, aPos.y / 240.0 - 1.0, 0.0, 1.0)";

// Flags: x the operation (0 plain, 1 inverted source, 2 multiply: the colour factor faded towards 1 by
// alpha), y 1 to ignore the picture's alpha, z 1 for nearest sampling (the texture's filter is linear), w 1
// when the draw adds to (or subtracts from) the frame rather than covering it. The colour leaves
// premultiplied: one blend state, out = src + dst x (1 - src alpha), serves covering and adding draws.
constexpr const char* kSpriteFs = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColour;
flat in uvec4 vFlags;
out vec4 oColour;
void main() {
    vec4 t;
    if (vFlags.z == 1u) {
        ivec2 size = textureSize(uTex, 0);
        t = texelFetch(uTex, clamp(ivec2(floor(vUv * vec2(size))), ivec2(0), size - 1), 0);
    } else {
        t = texture(uTex, vUv);
    }
    float a = (vFlags.y == 1u ? 1.0 : t.a) * vColour.a;
    vec3 c = (vFlags.x == 1u ? vec3(1.0) - t.rgb : t.rgb) * vColour.rgb;
    if (vFlags.x == 2u)
        oColour = vec4(mix(vec3(1.0), c, a), 1.0);
    else
        oColour = vec4(c * a, vFlags.w == 1u ? 0.0 : a);
}
)";

constexpr const char* kPositionVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.x / 320.0 - 1.0, aPos.y / 240.0 - 1.0, 0.0, 1.0);
}
)";

// The boss ripple: register 0 holds the amplitude a (0.03 to 0.07) and the phase p (10 pi to 30 pi). Rings
// run out from the centre of the captured square and fade before its edge, so the square does not show.
constexpr const char* kRippleFs = R"(#version 330 core
uniform sampler2D uTex;
uniform vec4 uC0;
uniform vec4 uRect;  // the image inside its texture: x0, y0, x1, y1
in vec2 vUv;
out vec4 oColour;
void main() {
    vec2 size = uRect.zw - uRect.xy;
    vec2 q = (vUv - uRect.xy) / size;  // 0..1 across the square
    vec2 d = q - vec2(0.5);
    float r = length(d);
    float fade = 1.0 - smoothstep(0.3, 0.5, r);
    vec2 dir = r > 1e-4 ? d / r : vec2(0.0);
    vec2 off = dir * sin(r * uC0.y - uC0.y * 0.25) * uC0.x * 0.25 * fade;
    vec2 uv = uRect.xy + clamp(q + off, vec2(0.0), vec2(1.0)) * size;
    oColour = vec4(texture(uTex, uv).rgb, 1.0);
}
)";

// The field mosaic: cells of 8 pixels, each showing the colour at its centre.
constexpr const char* kMosaicFs = R"(#version 330 core
uniform sampler2D uTex;
uniform vec4 uRect;
uniform vec2 uTexSize;
in vec2 vUv;
out vec4 oColour;
void main() {
    vec2 px = (vUv - uRect.xy) * uTexSize;
    vec2 cell = (floor(px / 8.0) + 0.5) * 8.0;
    vec2 uv = clamp(uRect.xy + cell / uTexSize, uRect.xy, uRect.zw);
    oColour = vec4(texture(uTex, uv).rgb, 1.0);
}
)";

// Window pixels, top row first, to clip space: sprites drawn over the shown frame (the kit's on-screen log).
constexpr const char* kWindowUniforms = "uniform vec2 uWindow;";
constexpr const char* kWindowSpritePosition =
    "vec4(aPos.x / uWindow.x * 2.0 - 1.0, 1.0 - aPos.y / uWindow.y * 2.0, 0.0, 1.0)";

constexpr const char* kPresentVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
constexpr const char* kPresentFs = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
out vec4 oColour;
void main() { oColour = vec4(texture(uTex, vUv).rgb, 1.0); }
)";
// A 16-bit frame widened to 8 bits a channel for the present, each level as a number, v x 255 / 31 (green
// v x 255 / 63) rounded: Mesa's sampler widens 5-6-5 texels by repeating their top bits (level 3 of 31 shows
// as 24 where 25 is its value), and a fetched texel is taken back to its level first, whatever the driver.
constexpr const char* kWiden565Fs = R"(#version 330 core
uniform sampler2D uTex;
out vec4 oColour;
const vec3 kLevels = vec3(31.0, 63.0, 31.0);
void main() {
    vec3 c = texelFetch(uTex, ivec2(gl_FragCoord.xy), 0).rgb;
    oColour = vec4(floor(c * kLevels + 0.5) / kLevels, 1.0);
}
)";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "kit: shader compile failed: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
    return p;
}

// The alpha a blend mode's parameter gives.
std::uint8_t alphaOf(int mode, int param) {
    if (mode == 0 || mode == 4) return 255;  // no blending, and multiply ignores the parameter
    return std::uint8_t(std::clamp(param, 0, 255));
}
std::uint8_t scaled(float tint, std::uint8_t c) {
    return std::uint8_t(std::lround(tint * float(c)));
}

// The picture with a one-pixel border copied from its edge (corners too).
Pixels bordered(const Pixels& p) {
    const int w = p.width + 2, h = p.height + 2;
    Pixels out{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, p.height - 1);
        std::uint8_t* row = out.at(0, y);
        std::memcpy(row + 4, p.at(0, sy), std::size_t(p.width) * 4);
        std::memcpy(row, p.at(0, sy), 4);
        std::memcpy(row + std::size_t(w - 1) * 4, p.at(p.width - 1, sy), 4);
    }
    return out;
}

// Reads the bound read framebuffer's 5-6-5 colour as the levels' values, v x 255 / 31 (green v x 255 / 63)
// rounded, opaque: Mesa widens them for a byte read by repeating their top bits (level 3 of 31 reads 24, not
// the 25 a capture and the present give).
void readLevels(int width, int height, std::uint8_t* rgba) {
    std::vector<std::uint16_t> levels(std::size_t(width) * std::size_t(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, levels.data());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const unsigned v = levels[i];
        std::uint8_t* p = rgba + i * 4;
        p[0] = std::uint8_t(((v >> 11) * 255 + 15) / 31);
        p[1] = std::uint8_t(((v >> 5 & 63) * 255 + 31) / 63);
        p[2] = std::uint8_t(((v & 31) * 255 + 15) / 31);
        p[3] = 255;
    }
}

// The bits of red, green and blue of the bound read framebuffer's `attachment`.
Renderer::ColourTarget channelBits(GLenum attachment) {
    Renderer::ColourTarget bits{0, 8, 8, 8};
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                                          &bits.red);
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &bits.green);
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &bits.blue);
    return bits;
}

}  // namespace

unsigned linkProgram(const char* vertexSource, const char* fragmentSource) {
    return link(vertexSource, fragmentSource);
}

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    if (format == TextureFormat::Rgb565)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, width_, height_, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
    ++deletions_;
}

Renderer::Renderer() = default;
Renderer::~Renderer() {
    shutdown();
}

bool Renderer::init() {
    if (ready_) return true;
    spriteProgram_ = link(spriteVs("", kSpritePosition).c_str(), kSpriteFs);
    rippleProgram_ = link(kPositionVs, kRippleFs);
    mosaicProgram_ = link(kPositionVs, kMosaicFs);
    presentProgram_ = link(kPresentVs, kPresentFs);
    widen565Program_ = link(kPresentVs, kWiden565Fs);
    windowSpriteProgram_ = link(spriteVs(kWindowUniforms, kWindowSpritePosition).c_str(), kSpriteFs);
    if (!spriteProgram_ || !rippleProgram_ || !mosaicProgram_ || !presentProgram_ || !widen565Program_ ||
        !windowSpriteProgram_)
        return false;
    windowSizeLoc_ = glGetUniformLocation(windowSpriteProgram_, "uWindow");
    rippleConstLoc_ = glGetUniformLocation(rippleProgram_, "uC0");
    rippleRectLoc_ = glGetUniformLocation(rippleProgram_, "uRect");
    mosaicRectLoc_ = glGetUniformLocation(mosaicProgram_, "uRect");
    mosaicSizeLoc_ = glGetUniformLocation(mosaicProgram_, "uTexSize");

    // The sprite stream: vertices and the indices of their triangles.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, op)));
    // Positions and texture places only: the screen shaders and the present.
    glGenVertexArrays(1, &plainVao_);
    glGenBuffers(1, &plainVbo_);
    glBindVertexArray(plainVao_);
    glBindBuffer(GL_ARRAY_BUFFER, plainVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        GLint f = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    atlasSide_ = std::clamp(int(maxSide), kAtlasMaxSide + 2, 4096);

    glGenFramebuffers(1, &frameFbo_);
    glGenFramebuffers(1, &readFbo_);
    glGenFramebuffers(1, &widenFbo_);
    glGenFramebuffers(1, &overFbo_);
    sixteenBit_ = sixteenAsked_;
    if (!makeFrame()) return false;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    gl_ = GlState{};
    ready_ = true;
    // The first atlas page now: shapes drawn before any picture sample its white block.
    packIntoAtlas(Pixels{1, 1, {255, 255, 255, 255}});
    clearFrame();
    return true;
}

bool Renderer::makeFrame() {
    frame_ = std::make_shared<Texture>(kFrameWidth, kFrameHeight,
                                       sixteenBit_ ? TextureFormat::Rgb565 : TextureFormat::Rgba8);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_->id(), 0);
    gl_.framebuffer = frameFbo_;
    gl_.texture = frame_->id();  // the constructor bound it
    gl_.textureDeletions = Texture::deletions();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (!sixteenBit_) return false;
        // GL 3.3 does not promise to draw into 5-6-5 (Mesa does): the game is better in 32 bits than not at
        // all.
        std::fprintf(stderr, "kit: no 16-bit frame on this GL; drawing in 32 bits\n");
        sixteenBit_ = false;
        return makeFrame();
    }
    widened_.reset();
    over_.reset();  // made again at the new depth when it is next used
    shownOver_ = false;
    if (sixteenBit_) {
        widened_ = std::make_shared<Texture>(kFrameWidth, kFrameHeight);
        gl_.texture = widened_->id();
        glBindFramebuffer(GL_FRAMEBUFFER, widenFbo_);
        gl_.framebuffer = widenFbo_;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, widened_->id(), 0);
    }
    gl_.textureDeletions = Texture::deletions();
    // A 16-bit back buffer rounds each pixel on its own: dithering would scatter a flat colour over two
    // levels, differently on each driver. The 32-bit frame keeps GL's default, as it always had.
    if (sixteenBit_)
        glDisable(GL_DITHER);
    else
        glEnable(GL_DITHER);
    return true;
}

void Renderer::setColourBits(int bits) {
    if ((bits == 16) == sixteenAsked_) return;
    sixteenAsked_ = sixteenBit_ = bits == 16;
    if (!ready_) return;
    dropPending();  // drawn into the frame that goes
    makeFrame();    // only a 16-bit frame can fail, and it falls back to 32 bits
    clearFrame();
}

void Renderer::shutdown() {
    if (!ready_) return;
    dropPending();
    pages_.clear();
    blanks_.clear();
    frame_.reset();
    widened_.reset();
    over_.reset();
    glDeleteFramebuffers(1, &frameFbo_);
    glDeleteFramebuffers(1, &readFbo_);
    glDeleteFramebuffers(1, &widenFbo_);
    glDeleteFramebuffers(1, &overFbo_);
    glDeleteSamplers(2, samplers_);
    for (GLuint b : {vbo_, ebo_, plainVbo_}) glDeleteBuffers(1, &b);
    for (GLuint v : {vao_, plainVao_}) glDeleteVertexArrays(1, &v);
    for (GLuint p : {spriteProgram_, rippleProgram_, mosaicProgram_, presentProgram_, widen565Program_,
                     windowSpriteProgram_})
        glDeleteProgram(p);
    ready_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// GL state, set only when it differs
// ---------------------------------------------------------------------------------------------------------

void Renderer::useFramebuffer(unsigned fbo, int w, int h) {
    if (gl_.framebuffer != fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl_.framebuffer = fbo;
    }
    if (gl_.viewportW != w || gl_.viewportH != h) {
        glViewport(0, 0, w, h);
        gl_.viewportW = w;
        gl_.viewportH = h;
    }
}
void Renderer::useProgram(unsigned p) {
    if (gl_.program != p) glUseProgram(p);
    gl_.program = p;
}
void Renderer::useTexture(unsigned t) {
    if (gl_.texture != t || gl_.textureDeletions != Texture::deletions()) glBindTexture(GL_TEXTURE_2D, t);
    gl_.texture = t;
    gl_.textureDeletions = Texture::deletions();
}
void Renderer::useSampler(unsigned s) {
    if (gl_.sampler != s) glBindSampler(0, s);
    gl_.sampler = s;
}
void Renderer::useVao(unsigned v) {
    if (gl_.vao != v) glBindVertexArray(v);
    gl_.vao = v;
}
void Renderer::useBlend(int blend) {
    if (gl_.blend == blend) return;
    if (blend == 0) {
        glDisable(GL_BLEND);
    } else {
        if (gl_.blend <= 0) glEnable(GL_BLEND);
        switch (static_cast<Blend>(blend - 1)) {
            case Blend::Premultiplied:  // src + dst x (1 - src alpha); adds carry alpha 0
                glBlendEquation(GL_FUNC_ADD);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case Blend::Subtract:  // dst - src
                glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
                glBlendFunc(GL_ONE, GL_ONE);
                break;
            case Blend::Multiply:  // dst x src; the shader made the factor
                glBlendEquation(GL_FUNC_ADD);
                glBlendFunc(GL_ZERO, GL_SRC_COLOR);
                break;
        }
    }
    gl_.blend = blend;
}
void Renderer::useColourMask(bool alpha) {
    const int m = alpha ? 1 : 0;
    if (gl_.colourMask != m) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha ? GL_TRUE : GL_FALSE);
    gl_.colourMask = m;
}

void Renderer::upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                      std::size_t indexBytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STREAM_DRAW);
    if (indices) glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), indices, GL_STREAM_DRAW);
}

void Renderer::beginForeignDraw() {
    flush();
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
}

void Renderer::endForeignDraw() {
    gl_ = GlState{};
    glActiveTexture(GL_TEXTURE0);
}

// ---------------------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------------------

Image Renderer::packIntoAtlas(const Pixels& pixels) {
    const Pixels b = bordered(pixels);
    int x = 0, y = 0, pw = 0, ph = 0;
    bool reused = false;
    std::shared_ptr<AtlasPage> page;
    for (auto& p : pages_)
        if (p->place(b.width, b.height, x, y, pw, ph, reused)) {
            page = p;
            break;
        }
    if (!page) {
        page = std::make_shared<AtlasPage>(atlasSide_);
        gl_.texture = page->texture->id();  // the new texture is bound
        Pixels white{kWhiteBlock, kWhiteBlock, std::vector<std::uint8_t>(kWhiteBlock * kWhiteBlock * 4, 255)};
        useTexture(page->texture->id());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteBlock, kWhiteBlock, GL_RGBA, GL_UNSIGNED_BYTE,
                        white.rgba.data());
        page->reserveWhite(kWhiteBlock);
        pages_.push_back(page);
        if (!page->place(b.width, b.height, x, y, pw, ph, reused)) return {};
    }
    // A place given back may still be read by sprites waiting to be drawn.
    if (reused) flush();
    useTexture(page->texture->id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    return {page->texture, x + 1,
            y + 1,         pixels.width,
            pixels.height, std::make_shared<AtlasSlot>(std::weak_ptr<AtlasPage>(page), x, y, pw, ph)};
}

Image Renderer::createImage(const Pixels& pixels, bool ownTexture) {
    if (pixels.empty() || !ready_) return {};
    if (!ownTexture && pixels.width <= kAtlasMaxSide && pixels.height <= kAtlasMaxSide) {
        Image img = packIntoAtlas(pixels);
        if (img.valid()) return img;
    }
    auto tex = std::make_shared<Texture>(pixels.width, pixels.height);
    gl_.texture = tex->id();  // the constructor bound it
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.rgba.data());
    return {tex, 0, 0, pixels.width, pixels.height, nullptr};
}

Image Renderer::createBlankImage(int width, int height, bool withAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || !ready_) return {};
    Pixels p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0)};
    if (!withAlpha)
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    // A released one of the same size (a capture square made and dropped every frame) is blanked again.
    for (auto& t : blanks_)
        if (t.use_count() == 1 && t->width() == width && t->height() == height) {
            flush();  // sprites waiting to be drawn may still read its old pixels
            useTexture(t->id());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
            return {t, 0, 0, width, height, nullptr};
        }
    Image img = createImage(p, true);
    if (img.valid()) {
        blanks_.erase(
            std::remove_if(blanks_.begin(), blanks_.end(), [](const auto& t) { return t.use_count() == 1; }),
            blanks_.end());
        blanks_.push_back(img.texture);
    }
    return img;
}

Image Renderer::subImage(const Image& source, int x, int y, int width, int height) {
    if (!source.valid()) return {};
    // Clip the rectangle to the source; what is left may be empty.
    long x0 = std::clamp<long>(x, 0, source.width), y0 = std::clamp<long>(y, 0, source.height);
    long x1 = std::clamp<long>(long(x) + width, 0, source.width);
    long y1 = std::clamp<long>(long(y) + height, 0, source.height);
    if (x1 <= x0 || y1 <= y0) return {source.texture, source.x, source.y, 0, 0, source.slot};
    return {source.texture, source.x + int(x0), source.y + int(y0), int(x1 - x0), int(y1 - y0), source.slot};
}

void Renderer::readTexture(const Texture& t, int x, int y, int w, int h, std::uint8_t* out) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id(), 0);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl_.framebuffer = ~0u;  // the read binding changed
}

Pixels Renderer::readImage(const ImageView& image) {
    Pixels out;
    if (!image.valid() || !ready_) return out;
    flush();
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    // Texture rows are stored top first, as uploaded.
    readTexture(*image.texture, image.x, image.y, image.width, image.height, out.rgba.data());
    return out;
}

std::shared_ptr<Texture> Renderer::ownTextureOf(const Image& image) {
    if (!image.valid()) return nullptr;
    if (!image.slot && image.x == 0 && image.y == 0 && image.width == image.texture->width() &&
        image.height == image.texture->height())
        return image.texture;
    return createImage(readImage(image), true).texture;
}

void Renderer::writeImage(const ImageView& image, int x, int y, const Pixels& pixels, bool unused) {
    if (!image.valid() || pixels.empty() || x < 0 || y < 0 || x + pixels.width > image.width ||
        y + pixels.height > image.height || !ready_)
        return;
    if (!unused) flush();
    useTexture(image.texture->id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, image.x + x, image.y + y, pixels.width, pixels.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.rgba.data());
}

void Renderer::invertImage(Image& image) {
    if (!image.valid()) return;
    Pixels p = readImage(image);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k) p.rgba[i + k] = std::uint8_t(255 - p.rgba[i + k]);
    image = createImage(p);
}

// ---------------------------------------------------------------------------------------------------------
// Sprites
// ---------------------------------------------------------------------------------------------------------

void Renderer::setBlendMode(int mode, int param) {
    blendMode_ = mode;
    blendParam_ = std::clamp(param, 0, 255);
}

void Renderer::setTint(int r, int g, int b) {
    // 254 is the game's neutral value: it and anything above leave colours unchanged.
    auto f = [](int v) { return v >= 254 ? 1.0f : float(std::max(v, 0)) / 255.0f; };
    tint_[0] = f(r);
    tint_[1] = f(g);
    tint_[2] = f(b);
}

void Renderer::setBilinear(bool on) {
    bilinear_ = on;
}

void Renderer::begin(unsigned texture, Blend blend) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend)
        batches_.push_back(Batch{texture, blend, std::uint32_t(indices_.size()), 0});
}

namespace {
struct ModeFlags {
    std::uint8_t op, noAlpha;
};
ModeFlags flagsOf(int mode) {
    return {std::uint8_t(mode == 10                  ? 1
                         : (mode == 4 || mode == 11) ? 2
                                                     : 0),
            std::uint8_t(mode == 2 || mode == 3)};
}
}  // namespace

void Renderer::pushQuad(const ImageView& image, const Corner (&c)[4], std::uint8_t r, std::uint8_t g,
                        std::uint8_t b, bool transparent) {
    if (!ready_ || !image.valid()) return;
    const Blend blend = blendMode_ == 3                         ? Blend::Subtract
                        : (blendMode_ == 4 || blendMode_ == 11) ? Blend::Multiply
                                                                : Blend::Premultiplied;
    begin(image.texture->id(), blend);
    const float tw = float(image.texture->width()), th = float(image.texture->height());
    const std::uint8_t a = alphaOf(blendMode_, blendParam_);
    const ModeFlags f = flagsOf(blendMode_);
    const std::uint8_t cr = scaled(tint_[0], r), cg = scaled(tint_[1], g), cb = scaled(tint_[2], b);
    const std::uint8_t opaque = transparent ? 0 : 1, nearest = bilinear_ ? 0 : 1;
    const std::uint32_t base = std::uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({c[i].x, c[i].y, (float(image.x) + c[i].u) / tw, (float(image.y) + c[i].v) / th,
                             cr, cg, cb, a, f.op, opaque, nearest, f.noAlpha});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
    if (quadRecord_)
        quadRecord_->push_back({{c[0].x, c[1].x, c[2].x, c[3].x}, {c[0].y, c[1].y, c[2].y, c[3].y}});
}

void Renderer::drawQuad(const ImageView& image, const Corner (&corners)[4], bool transparent) {
    pushQuad(image, corners, 255, 255, 255, transparent);
}

void Renderer::drawQuadColoured(const ImageView& image, const Corner (&corners)[4], std::uint8_t r,
                                std::uint8_t g, std::uint8_t b) {
    pushQuad(image, corners, r, g, b, true);
}

void Renderer::fillTriangles(const float* xy, int vertexCount, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b) {
    if (!ready_ || vertexCount < 3 || pages_.empty()) return;
    // The white block of the atlas page the current batch draws from, so a shape seldom starts a batch.
    unsigned texture = pages_.front()->texture->id();
    if (!batches_.empty())
        for (const auto& p : pages_)
            if (p->texture->id() == batches_.back().texture) texture = batches_.back().texture;
    const Blend blend = blendMode_ == 3                         ? Blend::Subtract
                        : (blendMode_ == 4 || blendMode_ == 11) ? Blend::Multiply
                                                                : Blend::Premultiplied;
    begin(texture, blend);
    const float white = float(kWhiteBlock / 2) / float(atlasSide_);
    const ModeFlags f = flagsOf(blendMode_);
    Vertex base{0,
                0,
                white,
                white,
                scaled(tint_[0], r),
                scaled(tint_[1], g),
                scaled(tint_[2], b),
                alphaOf(blendMode_, blendParam_),
                f.op,
                0,
                1,
                f.noAlpha};
    const int n = vertexCount - vertexCount % 3;
    const std::uint32_t first = std::uint32_t(vertices_.size());
    for (int i = 0; i < n; ++i) {
        base.x = xy[2 * i];
        base.y = xy[2 * i + 1];
        vertices_.push_back(base);
        indices_.push_back(first + std::uint32_t(i));
    }
    batches_.back().indexCount += std::uint32_t(n);
}

void Renderer::flush() {
    if (batches_.empty() || !ready_) return dropPending();
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
    useColourMask(false);  // the frame's alpha stays 1: captures of it are opaque images
    useProgram(spriteProgram_);
    drawPending();
}

void Renderer::flushToWindow(int windowWidth, int windowHeight) {
    if (batches_.empty() || !ready_ || windowWidth <= 0 || windowHeight <= 0) return dropPending();
    useFramebuffer(0, windowWidth, windowHeight);
    useColourMask(true);
    useProgram(windowSpriteProgram_);
    glUniform2f(windowSizeLoc_, float(windowWidth), float(windowHeight));
    drawPendingOver();
}

void Renderer::flushOverFrame() {
    if (batches_.empty() || !ready_) return dropPending();
    if (!over_) {
        over_ = std::make_shared<Texture>(kFrameWidth, kFrameHeight,
                                          sixteenBit_ ? TextureFormat::Rgb565 : TextureFormat::Rgba8);
        glBindFramebuffer(GL_FRAMEBUFFER, overFbo_);
        gl_.framebuffer = overFbo_;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, over_->id(), 0);
    }
    // The frame as drawn so far, level for level (a copy between two targets of one format), then the
    // sprites over it.
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
    useTexture(over_->id());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kFrameWidth, kFrameHeight);
    useFramebuffer(overFbo_, kFrameWidth, kFrameHeight);
    useColourMask(false);
    useProgram(spriteProgram_);
    drawPendingOver();
    shownOver_ = true;
}

void Renderer::drawPendingOver() {
    const int frameCalls = drawCalls_;  // not the frame's draws: the counts stay the frame's own
    drawPending();
    drawCalls_ = frameCalls;
}

void Renderer::dropPending() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void Renderer::drawPending() {
    useVao(vao_);
    useSampler(samplers_[1]);  // nearest sampling is done in the shader, per vertex
    upload(vertices_.data(), vertices_.size() * sizeof(Vertex), indices_.data(),
           indices_.size() * sizeof(std::uint32_t));
    for (const Batch& b : batches_) {
        if (b.indexCount == 0) continue;
        useTexture(b.texture);
        useBlend(1 + int(b.blend));
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(b.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    dropPending();
}

// ---------------------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------------------

void Renderer::clearFrame() {
    if (!ready_) return;
    dropPending();
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
    useColourMask(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::capture(int x1, int y1, int x2, int y2, const ImageView& target) {
    if (!ready_ || !target.valid()) return;
    flush();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // Only the part on the frame is copied; it lands where it would have been in the target.
    int sx = std::clamp(x1, 0, kFrameWidth), sy = std::clamp(y1, 0, kFrameHeight);
    int ex = std::clamp(x2, 0, kFrameWidth), ey = std::clamp(y2, 0, kFrameHeight);
    int dx = sx - x1, dy = sy - y1;
    int w = std::min(ex - sx, target.width - dx), h = std::min(ey - sy, target.height - dy);
    if (w <= 0 || h <= 0) return;
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
    useTexture(target.texture->id());
    // From a 16-bit frame GL widens each level as a number, v / 31 (green v / 63), to the picture's 8 bits.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, target.x + dx, target.y + dy, sx, sy, w, h);
}

void Renderer::drawShaded(ScreenShader shader, const ImageView& image, const ShaderVertex* vertices,
                          int count, int primitive, const float (&constants)[4]) {
    if (!ready_ || !image.valid() || !vertices || count <= 0 || shader == ScreenShader::None) return;
    GLenum mode = primitive == 4   ? GL_TRIANGLES
                  : primitive == 5 ? GL_TRIANGLE_STRIP
                  : primitive == 6 ? GL_TRIANGLE_FAN
                                   : 0;
    if (!mode) return;
    flush();
    float tw = float(image.texture->width()), th = float(image.texture->height());
    float rect[4] = {float(image.x) / tw, float(image.y) / th, float(image.x + image.width) / tw,
                     float(image.y + image.height) / th};
    std::vector<float> v(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        const ShaderVertex& s = vertices[i];
        float* o = &v[std::size_t(i) * 4];
        o[0] = s.x, o[1] = s.y, o[2] = rect[0] + s.u * (rect[2] - rect[0]),
        o[3] = rect[1] + s.v * (rect[3] - rect[1]);
    }
    useFramebuffer(frameFbo_, kFrameWidth, kFrameHeight);
    GLuint program = shader == ScreenShader::Ripple ? rippleProgram_ : mosaicProgram_;
    useProgram(program);
    if (shader == ScreenShader::Ripple) {
        glUniform4fv(rippleConstLoc_, 1, constants);
        glUniform4fv(rippleRectLoc_, 1, rect);
    } else {
        glUniform4fv(mosaicRectLoc_, 1, rect);
        glUniform2f(mosaicSizeLoc_, tw, th);
    }
    useBlend(0);
    useColourMask(false);
    useTexture(image.texture->id());
    useSampler(samplers_[1]);
    useVao(plainVao_);
    glBindBuffer(GL_ARRAY_BUFFER, plainVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, GLsizei(count));
    ++drawCalls_;
}

void Renderer::present(int windowWidth, int windowHeight) {
    if (!ready_) return;
    flush();
    // The frame, or its copy with what was drawn over it for this present.
    const Texture* drawn = shownOver_ ? over_.get() : frame_.get();
    shownOver_ = false;
    const Texture* shown = drawn;
    if (sixteenBit_) {
        // Widened into a picture first, drawn 1:1, so the window is sampled and filtered as a 32-bit frame
        // is.
        useFramebuffer(widenFbo_, kFrameWidth, kFrameHeight);
        useColourMask(true);
        useProgram(widen565Program_);
        useBlend(0);
        useTexture(drawn->id());
        useVao(plainVao_);
        const float all[16] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, plainVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof all, all, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls_;
        shown = widened_.get();
    }
    useFramebuffer(0, windowWidth, windowHeight);
    useColourMask(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    double scale = std::min(double(windowWidth) / kFrameWidth, double(windowHeight) / kFrameHeight);
    int w = int(kFrameWidth * scale), h = int(kFrameHeight * scale);
    glViewport((windowWidth - w) / 2, (windowHeight - h) / 2, w, h);
    gl_.viewportW = gl_.viewportH = -1;
    // The frame's row 0 is the top of the picture; the window's is the bottom.
    const float quad[16] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
    useProgram(presentProgram_);
    useBlend(0);
    useTexture(shown->id());
    bool whole = std::fabs(scale - std::round(scale)) < 1e-9;
    useSampler(samplers_[whole ? 0 : 1]);
    useVao(plainVao_);
    glBindBuffer(GL_ARRAY_BUFFER, plainVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    lastDrawCalls_ = drawCalls_ + 1;
    drawCalls_ = 0;
}

Pixels Renderer::readWindow(int windowWidth, int windowHeight) {
    Pixels out;
    if (!ready_ || windowWidth <= 0 || windowHeight <= 0) return out;
    std::vector<std::uint8_t> rows(std::size_t(windowWidth) * std::size_t(windowHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.framebuffer = ~0u;
    // A window on a 16-bit display holds 5-6-5 levels too.
    if (const ColourTarget bits = channelBits(GL_BACK_LEFT);
        bits.red == 5 && bits.green == 6 && bits.blue == 5)
        readLevels(windowWidth, windowHeight, rows.data());
    else
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.width = windowWidth;
    out.height = windowHeight;
    out.rgba.resize(rows.size());
    std::size_t stride = std::size_t(windowWidth) * 4;
    for (int y = 0; y < windowHeight; ++y)  // the window's rows go up
        std::copy_n(rows.data() + std::size_t(windowHeight - 1 - y) * stride, stride,
                    out.rgba.data() + std::size_t(y) * stride);
    return out;
}

Renderer::ColourTarget Renderer::frameColourTarget() {
    ColourTarget target;
    if (!ready_) return target;
    flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    gl_.framebuffer = ~0u;
    target = channelBits(GL_COLOR_ATTACHMENT0);
    useTexture(frame_->id());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &target.internalFormat);
    return target;
}

void Renderer::finish() {
    flush();
    if (ready_) glFinish();
}

Pixels Renderer::readFrame() {
    Pixels out;
    if (!ready_) return out;
    flush();
    out.width = kFrameWidth;
    out.height = kFrameHeight;
    out.rgba.resize(std::size_t(kFrameWidth) * kFrameHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    gl_.framebuffer = ~0u;
    if (sixteenBit_)
        readLevels(kFrameWidth, kFrameHeight, out.rgba.data());
    else
        glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    return out;
}

}  // namespace kit::gl
