// Writer of small models in the kit's binary model format ("MV11"): one frame holding one or more meshes,
// each with its own material (colours, blend mode) and at most one texture. Used by the model tool, the
// stand-in data and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kitdata {

struct ModelSpecVertex {
    float position[3] = {};
    float normal[3] = {};
    float uv[2] = {};
};

// A further mesh of the frame: its own vertices, triangles and material.
struct ModelSpecMesh {
    std::vector<ModelSpecVertex> vertices;
    std::vector<std::uint16_t> triangles;  // three of this mesh's vertex numbers per triangle
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float specular[4] = {};
    float emissive[4] = {};
    std::string texture;  // colour picture beside the model; empty for none
    int blendMode = 0;    // 0 opaque, else drawn see-through
};

// The first mesh's vertices, triangles and material are the top-level fields; `moreMeshes` follow it.
// Every mesh holds at most 65535 vertices and 65535 triangle indices.
struct ModelSpec {
    std::string frameName = "root";
    std::vector<ModelSpecVertex> vertices;
    std::vector<std::uint16_t> triangles;  // three vertex numbers per triangle
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float specular[4] = {};
    float emissive[4] = {};
    int blendMode = 0;
    std::vector<ModelSpecMesh> moreMeshes;
    float translation[3] = {};
    float rotation[3] = {};
    float scale[3] = {1, 1, 1};
    std::string texture;  // colour picture beside the model; empty for none
    bool quantisePositions = false;
    int normalCode = 3;  // 1 signed bytes, 2 signed 16-bit, 3 floats
    bool uvAsU16 = false;
    bool utf8Names = false;
    // Optional skin weights per vertex of the first mesh as stored bytes (bone number, weight / 255).
    std::vector<std::vector<std::pair<std::uint8_t, std::uint8_t>>> weights;
    std::uint16_t maxBones = 0;
};

std::vector<std::uint8_t> WriteModelFile(const ModelSpec& spec);

ModelSpec CubeModel(float halfSize = 1.0f);
ModelSpec TexturedQuadModel(const std::string& texture, float halfSize = 1.0f);

}  // namespace kitdata
