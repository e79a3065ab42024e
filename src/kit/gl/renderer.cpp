#include "kit/gl/renderer.h"

#include "kit/kit.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace kit::gl {
namespace {

// Screen pixels to clip space. Row 0 of the frame is the top of the picture and also row 0 of the frame's
// memory, so captures and read-backs come out top first like decoded pictures.
constexpr const char* kPositionVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / 320.0 - 1.0, aPos.y / 240.0 - 1.0, 0.0, 1.0);
}
)";

// uOp 0 plain, 1 inverted source, 2 multiply (the colour factor faded towards 1 by alpha).
constexpr const char* kSpriteFs = R"(#version 330 core
uniform sampler2D uTex;
uniform int uOp;
uniform int uOpaque;
in vec2 vUv;
in vec4 vColour;
out vec4 oColour;
void main() {
    vec4 t = texture(uTex, vUv);
    float a = (uOpaque == 1 ? 1.0 : t.a) * vColour.a;
    vec3 c = uOp == 1 ? vec3(1.0) - t.rgb : t.rgb;
    c *= vColour.rgb;
    if (uOp == 2)
        oColour = vec4(mix(vec3(1.0), c, a), 1.0);
    else
        oColour = vec4(c, a);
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

// Which shader operation a blend mode needs, and the alpha its parameter gives.
int opOf(int mode) { return mode == 10 ? 1 : (mode == 4 || mode == 11) ? 2 : 0; }
std::uint8_t alphaOf(int mode, int param) {
    if (mode == 0 || mode == 4) return 255;  // no blending, and multiply ignores the parameter
    return std::uint8_t(std::clamp(param, 0, 255));
}
std::uint8_t scaled(float tint, std::uint8_t c) { return std::uint8_t(std::lround(tint * float(c))); }

}  // namespace

unsigned linkProgram(const char* vertexSource, const char* fragmentSource) { return link(vertexSource, fragmentSource); }

Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

Renderer::Renderer() = default;
Renderer::~Renderer() { shutdown(); }

bool Renderer::init() {
    if (ready_) return true;
    spriteProgram_ = link(kPositionVs, kSpriteFs);
    rippleProgram_ = link(kPositionVs, kRippleFs);
    mosaicProgram_ = link(kPositionVs, kMosaicFs);
    presentProgram_ = link(kPresentVs, kPresentFs);
    if (!spriteProgram_ || !rippleProgram_ || !mosaicProgram_ || !presentProgram_) return false;
    spriteOpLoc_ = glGetUniformLocation(spriteProgram_, "uOp");
    spriteOpaqueLoc_ = glGetUniformLocation(spriteProgram_, "uOpaque");
    rippleConstLoc_ = glGetUniformLocation(rippleProgram_, "uC0");
    rippleRectLoc_ = glGetUniformLocation(rippleProgram_, "uRect");
    mosaicRectLoc_ = glGetUniformLocation(mosaicProgram_, "uRect");
    mosaicSizeLoc_ = glGetUniformLocation(mosaicProgram_, "uTexSize");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));

    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        GLint f = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    frame_ = std::make_shared<Texture>(kFrameWidth, kFrameHeight);
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_->id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    Pixels white{1, 1, {255, 255, 255, 255}};
    white_ = createImage(white).texture;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ready_ = true;
    clearFrame();
    return true;
}

void Renderer::shutdown() {
    if (!ready_) return;
    batch_.clear();
    frame_.reset();
    white_.reset();
    glDeleteFramebuffers(1, &frameFbo_);
    glDeleteSamplers(2, samplers_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    for (GLuint p : {spriteProgram_, rippleProgram_, mosaicProgram_, presentProgram_}) glDeleteProgram(p);
    ready_ = false;
}

Image Renderer::createImage(const Pixels& pixels) {
    if (pixels.empty()) return {};
    flush();  // pending sprites go out before texture bindings change
    auto tex = std::make_shared<Texture>(pixels.width, pixels.height);
    glBindTexture(GL_TEXTURE_2D, tex->id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.rgba.data());
    return {tex, 0, 0, pixels.width, pixels.height};
}

Image Renderer::createBlankImage(int width, int height, bool withAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return {};
    Pixels p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 0)};
    if (!withAlpha)
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return createImage(p);
}

Image Renderer::subImage(const Image& source, int x, int y, int width, int height) {
    if (!source.valid()) return {};
    // Clip the rectangle to the source; what is left may be empty.
    long x0 = std::clamp<long>(x, 0, source.width), y0 = std::clamp<long>(y, 0, source.height);
    long x1 = std::clamp<long>(long(x) + width, 0, source.width);
    long y1 = std::clamp<long>(long(y) + height, 0, source.height);
    if (x1 <= x0 || y1 <= y0) return {source.texture, source.x, source.y, 0, 0};
    return {source.texture, source.x + int(x0), source.y + int(y0), int(x1 - x0), int(y1 - y0)};
}

Pixels Renderer::readImage(const Image& image) {
    Pixels out;
    if (!image.valid()) return out;
    flush();
    const Texture& t = *image.texture;
    std::vector<std::uint8_t> all(std::size_t(t.width()) * std::size_t(t.height()) * 4);
    glBindTexture(GL_TEXTURE_2D, t.id());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    for (int row = 0; row < image.height; ++row)
        std::copy_n(all.data() + (std::size_t(image.y + row) * std::size_t(t.width()) + std::size_t(image.x)) * 4,
                    std::size_t(image.width) * 4, out.rgba.data() + std::size_t(row) * std::size_t(image.width) * 4);
    return out;
}

void Renderer::writeImage(const Image& image, int x, int y, const Pixels& pixels) {
    if (!image.valid() || pixels.empty() || x < 0 || y < 0 || x + pixels.width > image.width ||
        y + pixels.height > image.height)
        return;
    flush();
    glBindTexture(GL_TEXTURE_2D, image.texture->id());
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

void Renderer::setBilinear(bool on) { bilinear_ = on; }

void Renderer::begin(const BatchKey& key) {
    if (!(key == batchKey_)) {
        flush();
        batchKey_ = key;
    }
}

void Renderer::pushQuad(const Image& image, const Corner (&c)[4], std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        bool transparent) {
    if (!ready_ || !image.valid()) return;
    BatchKey key{image.texture->id(), blendMode_, bilinear_, transparent};
    begin(key);
    float tw = float(image.texture->width()), th = float(image.texture->height());
    std::uint8_t a = alphaOf(blendMode_, blendParam_);
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {c[i].x, c[i].y, (float(image.x) + c[i].u) / tw, (float(image.y) + c[i].v) / th,
                scaled(tint_[0], r), scaled(tint_[1], g), scaled(tint_[2], b), a};
    batch_.insert(batch_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void Renderer::drawQuad(const Image& image, const Corner (&corners)[4], bool transparent) {
    pushQuad(image, corners, 255, 255, 255, transparent);
}

void Renderer::drawQuadColoured(const Image& image, const Corner (&corners)[4], std::uint8_t r, std::uint8_t g,
                                std::uint8_t b) {
    pushQuad(image, corners, r, g, b, true);
}

void Renderer::fillTriangles(const float* xy, int vertexCount, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (!ready_ || vertexCount < 3) return;
    begin(BatchKey{white_->id(), blendMode_, false, true});
    std::uint8_t a = alphaOf(blendMode_, blendParam_);
    Vertex base{0, 0, 0.5f, 0.5f, scaled(tint_[0], r), scaled(tint_[1], g), scaled(tint_[2], b), a};
    for (int i = 0; i < vertexCount - vertexCount % 3; ++i) {
        base.x = xy[2 * i];
        base.y = xy[2 * i + 1];
        batch_.push_back(base);
    }
}

void Renderer::bindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, kFrameWidth, kFrameHeight);
}

void Renderer::applyBlend(int mode) {
    glEnable(GL_BLEND);
    // The frame's alpha stays 1: captures of it are opaque images.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    switch (mode) {
        case 2:  // add: destination + source x a
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case 3:  // subtract: destination - source x a
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case 4:   // multiply: destination x source
        case 11:  // destination x (source x a + 1 - a); the shader made the factor
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            break;
        default:  // 0 none (the picture's own alpha), 1 alpha, 10 alpha of the inverted source
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void Renderer::flush() {
    if (batch_.empty() || !ready_) {
        batch_.clear();
        return;
    }
    bindFrame();
    glUseProgram(spriteProgram_);
    glUniform1i(spriteOpLoc_, opOf(batchKey_.mode));
    glUniform1i(spriteOpaqueLoc_, batchKey_.transparent ? 0 : 1);
    applyBlend(batchKey_.mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchKey_.texture);
    glBindSampler(0, samplers_[batchKey_.bilinear ? 1 : 0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
    ++drawCalls_;
    batch_.clear();
}

void Renderer::clearFrame() {
    if (!ready_) return;
    batch_.clear();
    bindFrame();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::capture(int x1, int y1, int x2, int y2, const Image& target) {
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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindTexture(GL_TEXTURE_2D, target.texture->id());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, target.x + dx, target.y + dy, sx, sy, w, h);
}

void Renderer::drawShaded(ScreenShader shader, const Image& image, const ShaderVertex* vertices, int count,
                          int primitive, const float (&constants)[4]) {
    if (!ready_ || !image.valid() || !vertices || count <= 0 || shader == ScreenShader::None) return;
    GLenum mode = primitive == 4 ? GL_TRIANGLES : primitive == 5 ? GL_TRIANGLE_STRIP : primitive == 6 ? GL_TRIANGLE_FAN : 0;
    if (!mode) return;
    flush();
    float tw = float(image.texture->width()), th = float(image.texture->height());
    float rect[4] = {float(image.x) / tw, float(image.y) / th, float(image.x + image.width) / tw,
                     float(image.y + image.height) / th};
    std::vector<Vertex> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ShaderVertex& s = vertices[i];
        v[std::size_t(i)] = {s.x, s.y, rect[0] + s.u * (rect[2] - rect[0]), rect[1] + s.v * (rect[3] - rect[1]),
                             255, 255, 255, 255};
    }
    bindFrame();
    GLuint program = shader == ScreenShader::Ripple ? rippleProgram_ : mosaicProgram_;
    glUseProgram(program);
    if (shader == ScreenShader::Ripple) {
        glUniform4fv(rippleConstLoc_, 1, constants);
        glUniform4fv(rippleRectLoc_, 1, rect);
    } else {
        glUniform4fv(mosaicRectLoc_, 1, rect);
        glUniform2f(mosaicSizeLoc_, tw, th);
    }
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.texture->id());
    glBindSampler(0, samplers_[1]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, GLsizei(count));
    ++drawCalls_;
}

void Renderer::present(int windowWidth, int windowHeight) {
    if (!ready_) return;
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    double scale = std::min(double(windowWidth) / kFrameWidth, double(windowHeight) / kFrameHeight);
    int w = int(kFrameWidth * scale), h = int(kFrameHeight * scale);
    glViewport((windowWidth - w) / 2, (windowHeight - h) / 2, w, h);
    // The frame's row 0 is the top of the picture; the window's is the bottom.
    struct P {
        float x, y, u, v;
    } quad[4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};
    glUseProgram(presentProgram_);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_->id());
    bool whole = std::fabs(scale - std::round(scale)) < 1e-9;
    glBindSampler(0, samplers_[whole ? 0 : 1]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The present pass reads two floats of position and two of uv from the same layout as the sprites.
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {quad[i].x, quad[i].y, quad[i].u, quad[i].v, 255, 255, 255, 255};
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    lastDrawCalls_ = drawCalls_ + 1;
    drawCalls_ = 0;
}

Pixels Renderer::readWindow(int windowWidth, int windowHeight) {
    Pixels out;
    if (!ready_ || windowWidth <= 0 || windowHeight <= 0) return out;
    std::vector<std::uint8_t> rows(std::size_t(windowWidth) * std::size_t(windowHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.width = windowWidth;
    out.height = windowHeight;
    out.rgba.resize(rows.size());
    std::size_t stride = std::size_t(windowWidth) * 4;
    for (int y = 0; y < windowHeight; ++y)  // the window's rows go up
        std::copy_n(rows.data() + std::size_t(windowHeight - 1 - y) * stride, stride, out.rgba.data() + std::size_t(y) * stride);
    return out;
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
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    return out;
}

}  // namespace kit::gl
