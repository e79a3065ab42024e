/*
 * Draws lit, fogged 3-D models into a framebuffer that the caller owns, to which init() attaches a
 * depth buffer. createBase() turns model data into vertex and index buffers filed under an integer
 * id, draw() looks the id up and issues one call a mesh, and releaseBase() or shutdown() frees the
 * buffers. init() has to succeed first, since createBase() and draw() refuse to work until then.
 * frameEnded() marks the depth contents stale, and the next draw() clears them.
 */
#include "kit/gl/model3d.h"

// glext.h declares the GL functions themselves only when this is defined before it is included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstddef>

#include "kit/view3d.h"

namespace kit::gl {
namespace {

// Lit per vertex, as the fixed-function pipeline the game was made for: emissive, plus ambient and diffuse
// light over the material's colours, with the specular highlight added after the texture. Linear fog by the
// depth along the view axis. Matrices arrive as the kit stores them (rows, points multiplied on the left):
// read as GL's columns they are already the transposes that column vectors need.
constexpr const char* kModelVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uClip;    // model to GL clip space
uniform mat4 uWorld;   // model to world
uniform mat3 uNormal;  // model to world for normals
uniform vec4 uViewZ;   // world to the depth along the view axis
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec4 uLightDiffuse, uLightSpecular, uLightAmbient;
uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;
uniform float uPower;
uniform vec3 uFog;     // on (0 or 1), far distance, 1 / (far - near)
out vec4 vColour;
out vec3 vSpecular;
out vec2 vUv;
out float vFog;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uClip * p;
    vec4 world = uWorld * p;
    vec3 n = uNormal * aNormal;
    float len = length(n);
    if (len > 0.0) n /= len;
    float lit = max(dot(n, uToLight), 0.0);
    vec3 c = uMatEmissive.rgb + uMatAmbient.rgb * uLightAmbient.rgb + uMatDiffuse.rgb * uLightDiffuse.rgb * lit;
    vColour = vec4(clamp(c, 0.0, 1.0), clamp(uMatDiffuse.a, 0.0, 1.0));
    vec3 s = vec3(0.0);
    if (lit > 0.0) {
        vec3 h = normalize(uToLight + normalize(uEye - world.xyz));
        s = uMatSpecular.rgb * uLightSpecular.rgb * pow(max(dot(n, h), 0.0), uPower);
    }
    vSpecular = clamp(s, 0.0, 1.0);
    vUv = aUv;
    vFog = uFog.x > 0.5 ? clamp((uFog.y - dot(world, uViewZ)) * uFog.z, 0.0, 1.0) : 1.0;
}
)";

// The highlight is added after the texture is multiplied in, so the texture does not tint it. vFog
// is 1 for the untouched colour and 0 for pure fog.
constexpr const char* kModelFs = R"(#version 330 core
uniform sampler2D uTex;
uniform int uTextured;
uniform vec3 uFogColour;
in vec4 vColour;
in vec3 vSpecular;
in vec2 vUv;
in float vFog;
out vec4 oColour;
void main() {
    vec4 c = vColour;
    if (uTextured == 1) c *= texture(uTex, vUv);
    if (c.a < 0.5 / 255.0) discard;  // a clear texel neither shows nor hides what lies behind it
    c.rgb = min(c.rgb + vSpecular, vec3(1.0));
    oColour = vec4(mix(uFogColour, c.rgb, vFog), c.a);
}
)";

// The materials of the game's files carry no highlight exponent the reader knows of; this one shapes the
// highlight when a material gives none.
constexpr float kDefaultPower = 16.0f;

// The inverse transpose of a matrix's upper 3x3 (normals stay perpendicular under any scale), stored as the
// kit stores matrices. A singular matrix gives its own 3x3.
void normalMatrix(const KitMatrix& m, float out[9]) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    // Cofactors row by row. For a scale of 2 along x alone they are 1, 2, 2 on the diagonal with
    // determinant 2, so the result is 0.5, 1, 1: normals shrink where the shape stretches.
    const float cof[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                          b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    const float det = a * cof[0] + b * cof[1] + c * cof[2];
    // Dividing by a zero or overflowed determinant would fill the normals with infinities or NaN.
    // The plain 3x3 is good enough here because the vertex shader brings each normal to unit
    // length.
    if (det == 0.0f || !std::isfinite(det)) {
        const float same[9] = {a, b, c, d, e, f, g, h, i};
        for (int k = 0; k < 9; ++k) out[k] = same[k];
        return;
    }
    // (M^-1)^T is the cofactor matrix over the determinant.
    for (int k = 0; k < 9; ++k) out[k] = cof[k] / det;
}

void colour(int loc, const KitColourF& c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

// Freeing the buffers takes GL calls, so the context has to be current when the renderer is
// destroyed.
ModelRenderer::~ModelRenderer() {
    shutdown();
}

// Once ready, a further call returns true without looking at its arguments; a new framebuffer or
// size needs shutdown() first.
bool ModelRenderer::init(unsigned frameFramebuffer, int width, int height) {
    if (ready_) return true;
    // linkProgram() also points uTex at texture unit 0, which is why that uniform is not set
    // anywhere in this class.
    program_ = linkProgram(kModelVs, kModelFs);
    if (!program_) return false;
    fbo_ = frameFramebuffer;
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        // shutdown() does nothing until ready_ is set, so a failed init frees its own objects
        // here. Detaching the depth buffer first gives the caller's framebuffer back as it can be
        // used for 2-D alone.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteProgram(program_);
        depth_ = program_ = 0;
        return false;
    }
    // Model textures repeat, as texture coordinates past 0..1 tile in the game's files.
    glGenSamplers(2, samplers_);
    // Index 0 samples nearest and 1 linear, the order draw() relies on. A bound sampler overrides
    // the texture's own filter, whose GL default expects mipmaps that these textures are not
    // given.
    for (int i = 0; i < 2; ++i) {
        const GLint f = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    const GLuint p = program_;
    // A uniform the driver found unused gives -1, and GL ignores values set at that location.
    uClip_ = glGetUniformLocation(p, "uClip");
    uWorld_ = glGetUniformLocation(p, "uWorld");
    uNormal_ = glGetUniformLocation(p, "uNormal");
    uViewZ_ = glGetUniformLocation(p, "uViewZ");
    uEye_ = glGetUniformLocation(p, "uEye");
    uToLight_ = glGetUniformLocation(p, "uToLight");
    uLightDiffuse_ = glGetUniformLocation(p, "uLightDiffuse");
    uLightSpecular_ = glGetUniformLocation(p, "uLightSpecular");
    uLightAmbient_ = glGetUniformLocation(p, "uLightAmbient");
    uMatDiffuse_ = glGetUniformLocation(p, "uMatDiffuse");
    uMatAmbient_ = glGetUniformLocation(p, "uMatAmbient");
    uMatSpecular_ = glGetUniformLocation(p, "uMatSpecular");
    uMatEmissive_ = glGetUniformLocation(p, "uMatEmissive");
    uPower_ = glGetUniformLocation(p, "uPower");
    uFog_ = glGetUniformLocation(p, "uFog");
    uFogColour_ = glGetUniformLocation(p, "uFogColour");
    uTextured_ = glGetUniformLocation(p, "uTextured");
    // New depth storage holds undefined values, so the first draw has to clear it.
    depthStale_ = true;
    ready_ = true;
    return true;
}

// Mesh holds plain GL names and has no destructor, so they are deleted by hand before the vector
// is emptied. Emptying it also drops each mesh's share of its texture.
void ModelRenderer::destroy(std::vector<Mesh>& meshes) {
    for (Mesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes.clear();
}

// The framebuffer stays, as it belongs to the caller. The models go while the object still counts
// as ready, and a second call does nothing.
void ModelRenderer::shutdown() {
    if (!ready_) return;
    for (auto& [id, meshes] : bases_) destroy(meshes);
    bases_.clear();
    glDeleteSamplers(2, samplers_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteProgram(program_);
    depth_ = program_ = 0;
    ready_ = false;
}

// An id already in use is refused, not replaced: call releaseBase() first. A model with no
// drawable mesh is still stored and gives true, and drawing it issues no calls.
bool ModelRenderer::createBase(int base, const KitModelData& data,
                               const std::vector<std::shared_ptr<Texture>>& textures) {
    if (!ready_ || bases_.count(base)) return false;
    std::vector<Mesh> meshes;
    for (std::size_t i = 0; i < data.meshes.size(); ++i) {
        const KitModelMesh& src = data.meshes[i];
        // Three floats make a vertex and an incomplete last one is dropped: 10 floats give 3
        // vertices.
        const std::size_t n = src.positions.size() / 3;
        if (n == 0 || src.indices.empty()) continue;
        // Interleaved: position, normal, texture coordinates.
        std::vector<float> v(n * 8, 0.0f);
        // Normals or texture coordinates too few for all the vertices are left at zero for the
        // whole mesh. With a zero normal the shader's lit term is 0, leaving just emissive and
        // ambient light.
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t c = 0; c < 3; ++c) {
                v[k * 8 + c] = src.positions[k * 3 + c];
                if (src.normals.size() >= n * 3) v[k * 8 + 3 + c] = src.normals[k * 3 + c];
            }
            if (src.uvs.size() >= n * 2) {
                v[k * 8 + 6] = src.uvs[k * 2];
                v[k * 8 + 7] = src.uvs[k * 2 + 1];
            }
        }
        Mesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        // The vertex array records this binding, so it has to be bound already, and it is unbound
        // below before anything else can change its index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(src.indices.size() * sizeof(std::uint32_t)),
                     src.indices.data(), GL_STATIC_DRAW);
        // 32 bytes a vertex: position at byte 0, normal at 12, texture coordinates at 24, matching
        // the shader's locations 0, 1 and 2.
        const GLsizei stride = 8 * sizeof(float);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        m.indexCount = int(src.indices.size());
        // Indexed by the source mesh, not by the meshes kept, so skipping an empty mesh does not
        // shift the textures of those after it.
        m.texture = i < textures.size() ? textures[i] : nullptr;
        m.diffuse = src.diffuse, m.ambient = src.ambient, m.specular = src.specular,
        m.emissive = src.emissive;
        // An exponent of 0 would make the highlight equally strong over the whole lit side, since
        // anything to the power 0 is 1.
        m.power = src.power > 0.0f ? src.power : kDefaultPower;
        m.semiTransparent = src.semiTransparent;
        m.frame = src.frameMatrix;
        meshes.push_back(std::move(m));
    }
    bases_.emplace(base, std::move(meshes));
    return true;
}

void ModelRenderer::releaseBase(int base) {
    auto it = bases_.find(base);
    if (it == bases_.end()) return;
    destroy(it->second);
    bases_.erase(it);
}

// Moves the count on: after 5 mesh draws the last frame reads 5 and the current one starts again
// at 0.
void ModelRenderer::frameEnded() {
    depthStale_ = true;
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
}

// Changes GL state directly, unseen by the 2-D renderer's record of it. That is why the call
// belongs between the renderer's beginForeignDraw(), which flushes waiting sprites, and
// endForeignDraw(), which resets the record.
bool ModelRenderer::draw(int base, const KitModelPlacement& placement, const KitCameraState& camera,
                         const KitLightFogState& light, bool bilinear) {
    auto it = bases_.find(base);
    if (!ready_ || it == bases_.end()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    if (depthStale_) {
        // glClear obeys the depth mask, so with writes off the clear would do nothing.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        depthStale_ = false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // the frame's alpha stays 1
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplers_[bilinear ? 1 : 0]);

    // What every mesh of the draw shares: the camera and the light.
    const KitMatrix toGl = MultiplyKitMatrix(MultiplyKitMatrix(camera.view, camera.projection),
                                             view3d::clipToGl(camera.viewport()));
    // The third column of the view matrix. With points multiplied on the left, its dot product
    // with a world position is the depth that fog uses.
    glUniform4f(uViewZ_, camera.view.m[0][2], camera.view.m[1][2], camera.view.m[2][2], camera.view.m[3][2]);
    glUniform3f(uEye_, camera.position.x, camera.position.y, camera.position.z);
    // The stored direction runs from the light and the shader wants the way back at unit length:
    // (0, 0, -2) becomes (0, 0, 1). A zero direction stays zero, which turns off diffuse and
    // specular light instead of dividing by zero.
    const KitVector d = light.lightDirection;
    const float dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dl > 0.0f)
        glUniform3f(uToLight_, -d.x / dl, -d.y / dl, -d.z / dl);
    else
        glUniform3f(uToLight_, 0.0f, 0.0f, 0.0f);
    colour(uLightDiffuse_, light.diffuse);
    colour(uLightSpecular_, light.specular);
    colour(uLightAmbient_, light.ambient);
    // With near 100 and far 300 the factor is 1 / 200, so depth 150 keeps (300 - 150) / 200 = 0.75
    // of its colour. When far is not beyond near, the huge factor makes a hard edge: clear before
    // far, full fog past it.
    const float span = light.fogFar - light.fogNear;
    glUniform3f(uFog_, light.fogOn ? 1.0f : 0.0f, light.fogFar, span > 0.0f ? 1.0f / span : 1e30f);
    glUniform3f(uFogColour_, float(light.fogR) / 255.0f, float(light.fogG) / 255.0f,
                float(light.fogB) / 255.0f);

    // Opaque meshes first; the see-through ones after them, tested against depth but not writing it.
    for (int pass = 0; pass < 2; ++pass) {
        glDepthMask(pass == 0 ? GL_TRUE : GL_FALSE);
        for (const Mesh& m : it->second) {
            // Pass 0 takes the opaque meshes and pass 1 the others. Within a pass they keep the
            // model's order, which is also the order in which see-through meshes blend.
            if (m.semiTransparent != (pass == 1)) continue;
            // The leftmost matrix applies first: the mesh's own frame, then the model's placement,
            // then view, projection and GL clip space.
            const KitMatrix world = MultiplyKitMatrix(m.frame, placement.world);
            const KitMatrix clip = MultiplyKitMatrix(world, toGl);
            float normal[9];
            normalMatrix(world, normal);
            glUniformMatrix4fv(uClip_, 1, GL_FALSE, &clip.m[0][0]);
            glUniformMatrix4fv(uWorld_, 1, GL_FALSE, &world.m[0][0]);
            glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
            colour(uMatDiffuse_, m.diffuse);
            colour(uMatAmbient_, m.ambient);
            colour(uMatSpecular_, m.specular);
            colour(uMatEmissive_, m.emissive);
            glUniform1f(uPower_, m.power);
            // An untextured mesh leaves the previous texture bound; this flag is what keeps the
            // shader from using it.
            glUniform1i(uTextured_, m.texture ? 1 : 0);
            if (m.texture) glBindTexture(GL_TEXTURE_2D, m.texture->id());
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
    // The second pass left depth writes off, and they are restored for whatever clears or draws
    // next.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    return true;
}

}  // namespace kit::gl
