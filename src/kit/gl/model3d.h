// The GL side of the kit's 3-D: models as GPU buffers (made once, when a model file is opened), drawn into
// the 2-D renderer's frame with a depth buffer of their own, the default directional light (diffuse, specular
// and ambient tints over the material's colours) and linear fog, through the camera maths of kit/view3d.h.
//
// Only models test and write depth; the 2-D renderer never does, so a picture drawn after a model covers it
// and a model drawn after a picture covers that. The depth buffer is cleared before the first model of each
// frame, so the models of one frame hide each other by depth whatever their draw order.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "kit/backend.h"
#include "kit/gl/renderer.h"

namespace kit::gl {

class ModelRenderer {
  public:
    ModelRenderer() = default;
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // Builds the program and gives the frame's framebuffer (width x height) a depth buffer. Needs a current
    // GL 3.3 core context. False when the context lacks what is needed.
    bool init(unsigned frameFramebuffer, int width, int height);
    void shutdown();
    bool ready() const { return ready_; }

    // A model's meshes as GPU buffers; `textures` holds each mesh's texture (null for none), in mesh order.
    bool createBase(int base, const KitModelData& data,
                    const std::vector<std::shared_ptr<Texture>>& textures);
    void releaseBase(int base);
    bool hasBase(int base) const { return bases_.count(base) != 0; }

    // Draws a model into the frame. The caller has sent its pending 2-D sprites first; afterwards depth
    // testing is off again and the 2-D renderer sets up the rest of its state on its next batch. False for
    // a base it does not hold.
    bool draw(int base, const KitModelPlacement& placement, const KitCameraState& camera,
              const KitLightFogState& light, bool bilinear);

    // The frame was erased or shown: the next model starts on a cleared depth buffer.
    void frameEnded();
    int drawCallsLastFrame() const { return lastDrawCalls_; }
    int drawCallsThisFrame() const { return drawCalls_; }

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::shared_ptr<Texture> texture;
        KitColourF diffuse, ambient, specular, emissive;
        float power = 0.0f;
        bool semiTransparent = false;
        KitMatrix frame;
    };
    void destroy(std::vector<Mesh>& meshes);

    bool ready_ = false;
    unsigned fbo_ = 0, depth_ = 0, program_ = 0;
    unsigned samplers_[2] = {0, 0};
    int width_ = 0, height_ = 0;
    bool depthStale_ = true;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    std::unordered_map<int, std::vector<Mesh>> bases_;

    // Uniform locations.
    int uClip_ = -1, uWorld_ = -1, uNormal_ = -1, uViewZ_ = -1, uEye_ = -1, uToLight_ = -1;
    int uLightDiffuse_ = -1, uLightSpecular_ = -1, uLightAmbient_ = -1;
    int uMatDiffuse_ = -1, uMatAmbient_ = -1, uMatSpecular_ = -1, uMatEmissive_ = -1, uPower_ = -1;
    int uFog_ = -1, uFogColour_ = -1, uTextured_ = -1;
};

}  // namespace kit::gl
