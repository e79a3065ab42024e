// The kit's binary model files ("MV11"): the container, the body's tables and their encodings, turned into
// the triangle meshes the kit's renderer draws. Every offset, count, chain and index in the file is checked
// before it is used; a damaged model gives -1 and a log line, never a read outside the body.
//
// What the game uses is read in full: frames with their transforms and vertex data (positions, skin weights,
// normals), textures, materials, meshes and triangle lists. Lights, skin bones, shapes, physics and
// animations are never drawn by the game; their blocks are bounds-checked and skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kitdata {

struct ModelWeight {
    int bone = 0;  // place in the frame's skin-bone list
    float weight = 0.0f;
};

struct ModelFrame {
    std::string name;  // UTF-8
    int parent = -1;   // frame index
    float translation[3] = {};
    float scale[3] = {1, 1, 1};
    float rotation[3] = {};
    int rotationOrder = 0;
    std::uint32_t flags = 0;
    float extraRotation1[3] = {};
    float extraRotation2[3] = {};
    std::vector<float> positions;                   // x, y, z
    std::vector<std::vector<ModelWeight>> weights;  // per position (empty without weights)
    std::vector<float> normals;                     // x, y, z (tangents and binormals dropped)
    bool recalculateNormals = false;
    KitMatrix local;
    KitMatrix world;
};

struct ModelTexture {
    std::string name, colourFile, alphaFile;  // UTF-8, as the model gives them
    int mode = 0;
    float value = 0.0f;
    int flag0 = 0, flag1 = 0;
    float scaleU = 1.0f, scaleV = 1.0f;
};

struct ModelMaterial {
    std::string name;
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {}, specular[4] = {}, emissive[4] = {};
    int textureLayers = 0;
    int texture = -1;  // first layer's texture index
    int blendMode = 0, blendParam = 255;
};

struct ModelMeshVertex {
    int position = 0;  // into the frame's positions
    int normal = 0;    // into the frame's normals
    float uv[2] = {};
};

struct ModelTriangleList {
    int type = 0;
    std::vector<int> vertices;   // into the mesh's vertices
    std::vector<int> triangles;  // into `vertices`, three per triangle
};

struct ModelMesh {
    int frame = 0;
    int material = 0;
    std::vector<ModelMeshVertex> vertices;
    std::vector<ModelTriangleList> lists;
};

struct ParsedModel {
    std::vector<ModelFrame> frames;
    std::vector<ModelTexture> textures;
    std::vector<ModelMaterial> materials;
    std::vector<ModelMesh> meshes;
    bool utf8Names = false;
};

// The container and body; no textures are loaded. 0 or -1.
int ParseModelFile(const std::uint8_t* bytes, std::size_t size, ParsedModel& out);

// Parses, loads the textures relative to the model's folder and builds the kit's meshes. 0 or -1 (with the
// log line); on failure no texture handle stays loaded.
int ReadModelFile(const std::uint8_t* bytes, std::size_t size, const char* path, KitModelData& out);

}  // namespace kitdata
