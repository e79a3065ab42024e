/*
 * Builds a small binary model file in memory from a model description, and makes two ready
 * descriptions, a cube and a textured quad. The writer reserves zero-filled records for the
 * header, frame, textures, materials, meshes and triangle lists, then appends the variable-length
 * vertex and index data behind them. Once every offset and count is known, it goes back and
 * patches them into the records. Offsets count from the start of the uncompressed image, including
 * the four magic bytes. The image after those bytes is compressed last, so nothing may be patched
 * after that point.
 */
#include "kitdata/model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kitdata/archive_format.h"
#include "kitdata/archive_writer.h"

namespace kitdata {
namespace {

// A growing byte buffer addressed by offsets rather than pointers, because growth can move the
// storage. The setters only overwrite bytes that already exist; alloc and the append functions
// make the buffer longer.
class Image {
  public:
    std::vector<std::uint8_t> bytes;
    // Rounds the size up to a multiple of 4, so alloc(5) reserves 8 bytes. The returned offset is
    // itself a multiple of 4 only if the buffer's size was one, so call align first after
    // appending odd-sized data.
    std::uint32_t alloc(std::uint32_t n) {
        const std::uint32_t at = std::uint32_t(bytes.size());
        bytes.resize(bytes.size() + ((n + 3) & ~3u), 0);
        return at;
    }
    void i32(std::uint32_t at, std::int32_t v) { StoreU32(&bytes[at], std::uint32_t(v)); }
    void u16(std::uint32_t at, std::uint16_t v) { StoreU16(&bytes[at], v); }
    // Copies the float's bit pattern, so the value is stored exactly and not converted to an
    // integer.
    void f32(std::uint32_t at, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        StoreU32(&bytes[at], u);
    }
    void append(const void* p, size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void appendU16(std::uint16_t v) {
        std::uint8_t b[2];
        StoreU16(b, v);
        append(b, 2);
    }
    void appendF32(float v) {
        std::uint8_t b[4];
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        StoreU32(b, u);
        append(b, 4);
    }
    // Pads with zeros to the next multiple of 4: 10 bytes become 12, and 12 stay 12.
    void align() { bytes.resize((bytes.size() + 3) & ~size_t(3), 0); }
};

}  // namespace

std::vector<std::uint8_t> WriteModelFile(const ModelSpec& s) {
    // The first mesh comes from the top-level fields; the others follow it.
    ModelSpecMesh first;
    first.vertices = s.vertices;
    first.triangles = s.triangles;
    std::copy(s.diffuse, s.diffuse + 4, first.diffuse);
    std::copy(s.ambient, s.ambient + 4, first.ambient);
    std::copy(s.specular, s.specular + 4, first.specular);
    std::copy(s.emissive, s.emissive + 4, first.emissive);
    first.texture = s.texture;
    first.blendMode = s.blendMode;
    // Holds pointers to the local mesh and into the caller's description, so neither may change
    // while the file is built. The list always has at least one entry, which makes the later uses
    // of element 0 valid.
    std::vector<const ModelSpecMesh*> meshes{&first};
    for (const ModelSpecMesh& m : s.moreMeshes) meshes.push_back(&m);
    const size_t meshCount = meshes.size();

    Image img;
    img.alloc(256);
    // These bytes keep every offset counted from the magic. They are left out of the compressed
    // stream and written again in front of it.
    std::memcpy(img.bytes.data(), "MV11", 4);
    img.bytes[249] = s.utf8Names ? 1 : 0;

    // String table; offsets of names count from its start.
    std::vector<std::uint8_t> strings(1, 0);  // offset 0: the empty name
    auto addString = [&](const std::string& text) {
        const std::int32_t at = std::int32_t(strings.size());
        strings.insert(strings.end(), text.begin(), text.end());
        strings.push_back(0);
        return at;
    };
    // The first name has no number and the second gets 2: "material", "material2", "material3".
    auto numbered = [](const char* stem, size_t i) {
        return i == 0 ? std::string(stem) : stem + std::to_string(i + 1);
    };
    const std::int32_t frameName = addString(s.frameName);
    std::vector<std::int32_t> materialNames, textureNames, textureFiles;
    // Stays -1 for a mesh without a texture. With three meshes of which the second has none, this
    // becomes 0, -1, 1, and the third mesh uses "material3" with "texture2".
    std::vector<int> textureOf(meshCount, -1);  // each textured mesh has a texture of its own
    for (size_t i = 0; i < meshCount; ++i) {
        materialNames.push_back(addString(numbered("material", i)));
        if (meshes[i]->texture.empty()) continue;
        textureOf[i] = int(textureNames.size());
        textureNames.push_back(addString(numbered("texture", textureNames.size())));
        textureFiles.push_back(addString(meshes[i]->texture));
    }
    const std::uint32_t stringsAt = img.alloc(std::uint32_t(strings.size()));
    std::memcpy(&img.bytes[stringsAt], strings.data(), strings.size());
    // The stored size is the exact length of the table, without the padding that alloc added.
    img.i32(172, std::int32_t(strings.size()));
    img.i32(176, std::int32_t(stringsAt));

    const std::uint32_t frame = img.alloc(256);
    // Every record is reserved before any vertex data is appended, so the offsets can refer to
    // each other freely. The last record of each chain keeps 0 as its link, from alloc's zero
    // fill.
    std::vector<std::uint32_t> textures, materials, meshRecords, lists;
    for (size_t t = 0; t < textureNames.size(); ++t) textures.push_back(img.alloc(64));
    for (size_t i = 0; i < meshCount; ++i) materials.push_back(img.alloc(720));
    for (size_t i = 0; i < meshCount; ++i) meshRecords.push_back(img.alloc(80));
    for (size_t i = 0; i < meshCount; ++i) lists.push_back(img.alloc(32));
    // Records of one table are chained through their second int32.
    for (const auto* chain : {&textures, &materials, &meshRecords, &lists})
        for (size_t i = 0; i + 1 < chain->size(); ++i)
            img.i32((*chain)[i] + 4, std::int32_t((*chain)[i + 1]));

    // Frame vertex data: the positions of every mesh, one after another; weights; normals.
    std::vector<const ModelSpecVertex*> all;
    // Index of each mesh's first vertex in the frame's joint list. Meshes of 24 and 4 vertices
    // give 0 and 24, so the second mesh refers to positions 24 to 27. These indices are stored as
    // u16, so the total must not exceed 65536 vertices.
    std::vector<std::uint32_t> firstOf;
    for (const ModelSpecMesh* m : meshes) {
        firstOf.push_back(std::uint32_t(all.size()));
        for (const ModelSpecVertex& v : m->vertices) all.push_back(&v);
    }
    const std::uint32_t count = std::uint32_t(all.size());
    const std::uint32_t frameData = std::uint32_t(img.bytes.size());
    // Describes the streams that follow: the low two bits hold the normal encoding, 4 marks
    // quantised positions and 8 marks missing weights. It is written to the frame record only
    // after all the bits are settled.
    std::uint16_t vf = std::uint16_t(s.normalCode & 3);
    if (s.quantisePositions) {
        vf |= 4;
        // Per-axis bounds over all meshes together, since they share one frame. With no vertices
        // both bounds are 0.
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            lo[k] = hi[k] = count ? all[0]->position[k] : 0.0f;
            for (const ModelSpecVertex* v : all) {
                lo[k] = std::min(lo[k], v->position[k]);
                hi[k] = std::max(hi[k], v->position[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            img.appendF32(lo[k]);
            img.appendF32(hi[k] - lo[k]);
        }
        for (const ModelSpecVertex* v : all)
            for (int k = 0; k < 3; ++k) {
                // Maps the axis range onto 0 to 60000: with bounds -1 and 1, a position of 0.5 is
                // stored as 45000. A flat axis has range 0 and stores 0, which avoids dividing by
                // zero.
                const float range = hi[k] - lo[k];
                img.appendU16(
                    range > 0 ? std::uint16_t(std::lround((v->position[k] - lo[k]) / range * 60000.0f)) : 0);
            }
    } else {
        for (const ModelSpecVertex* v : all)
            for (float p : v->position) img.appendF32(p);
    }
    if (s.weights.empty()) {
        vf |= 8;
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            // A vertex beyond the end of the weight list gets an empty list. The conditional
            // yields a temporary, which the reference keeps alive for this pass of the loop.
            const auto& w =
                i < s.weights.size() ? s.weights[i] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{};
            for (const auto& [bone, weight] : w) {
                img.append(&bone, 1);
                img.append(&weight, 1);
            }
            // The end marker is written only when the vertex has fewer than the maximum number of
            // pairs. With a maximum of 4, two pairs take 5 bytes including the marker, while four
            // pairs take 8 bytes and no marker.
            if (w.size() < s.maxBones) {
                const std::uint8_t end = 0xFF;
                img.append(&end, 1);
            }
        }
    }
    for (const ModelSpecVertex* v : all)
        for (float n : v->normal) {
            // Components are expected within -1 to 1, as larger ones would not fit the integer
            // forms. A component of -1 becomes -127 with code 1 and -32767 with code 2; code 0
            // writes nothing.
            if (s.normalCode == 1) {
                const std::int8_t b = std::int8_t(std::lround(n * 127.0f));
                img.append(&b, 1);
            } else if (s.normalCode == 2) {
                img.appendU16(std::uint16_t(std::int16_t(std::lround(n * 32767.0f))));
            } else if (s.normalCode == 3) {
                img.appendF32(n);
            }
        }
    // Byte-sized weights and normals can leave any length, so this brings the first mesh's data
    // back to a 4-byte boundary.
    img.align();

    // Per mesh: its vertex data (position indices and normal indices into the frame's, both u16, the two
    // values per vertex, one UV set), then its triangle list's data (type 0: vertex indices then triangle
    // indices, both u16).
    std::vector<std::uint32_t> meshData, listData;
    for (size_t i = 0; i < meshCount; ++i) {
        const ModelSpecMesh& m = *meshes[i];
        const std::uint32_t n = std::uint32_t(m.vertices.size());
        meshData.push_back(std::uint32_t(img.bytes.size()));
        // Positions and normals were appended in the same vertex order, so both index arrays hold
        // the same numbers.
        for (std::uint32_t k = 0; k < n; ++k) img.appendU16(std::uint16_t(firstOf[i] + k));
        for (std::uint32_t k = 0; k < n; ++k) img.appendU16(std::uint16_t(firstOf[i] + k));
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint8_t colours[8] = {255, 255, 255, 255, 0, 0, 0, 0};
            img.append(colours, 8);
        }
        for (const ModelSpecVertex& v : m.vertices)
            for (float uv : v.uv) {
                // The u16 form covers only 0 to 1, so values outside are clamped; 0.5 becomes
                // 32768. The float form keeps coordinates outside that range.
                if (s.uvAsU16)
                    img.appendU16(std::uint16_t(std::lround(std::clamp(uv, 0.0f, 1.0f) * 65535.0f)));
                else
                    img.appendF32(uv);
            }
        img.align();
        listData.push_back(std::uint32_t(img.bytes.size()));
        // The list names the mesh's own vertices in order, starting from 0 for each mesh, unlike
        // the frame-wide indices above. The triangle indices can therefore be copied unchanged.
        for (std::uint32_t k = 0; k < n; ++k) img.appendU16(std::uint16_t(k));
        for (std::uint16_t t : m.triangles) img.appendU16(t);
        // An odd number of u16 values needs padding: 3 vertices and 6 indices take 18 bytes and
        // are padded to 20.
        img.align();
    }

    // Header.
    img.i32(32, 1);
    img.i32(36, std::int32_t(frame));
    img.i32(40, 1);
    img.i32(44, std::int32_t(frame));
    img.i32(48, std::int32_t(frame));
    img.i32(60, std::int32_t(meshCount));
    img.i32(64, std::int32_t(materials[0]));
    img.i32(68, std::int32_t(textures.size()));
    // Textures are the only table here that can be empty, hence the check before taking the first
    // offset.
    img.i32(72, textures.empty() ? 0 : std::int32_t(textures[0]));
    img.i32(76, std::int32_t(meshCount));
    img.i32(80, std::int32_t(meshRecords[0]));
    img.i32(108, std::int32_t(meshCount));
    img.i32(112, std::int32_t(lists[0]));
    img.i32(124, std::int32_t(count));

    // Frame record.
    img.i32(frame + 8, frameName);
    img.i32(frame + 12, 0);
    for (int k = 0; k < 3; ++k) {
        img.f32(frame + 76 + 4 * k, s.translation[k]);
        img.f32(frame + 88 + 4 * k, s.scale[k]);
        img.f32(frame + 100 + 4 * k, s.rotation[k]);
    }
    img.u16(frame + 176, vf);
    // The same maximum decided where end markers went in the weight stream, so the two must stay
    // in step.
    img.u16(frame + 178, s.maxBones);
    img.i32(frame + 188, std::int32_t(count));
    // Without normals the count must be 0, because no normal data was appended.
    img.i32(frame + 192, s.normalCode ? std::int32_t(count) : 0);
    img.i32(frame + 196, std::int32_t(frameData));

    for (size_t t = 0; t < textures.size(); ++t) {
        img.i32(textures[t] + 8, textureNames[t]);
        img.i32(textures[t] + 12, std::int32_t(t));
        img.i32(textures[t] + 16, textureFiles[t]);
    }

    for (size_t i = 0; i < meshCount; ++i) {
        const ModelSpecMesh& m = *meshes[i];
        const std::uint32_t mat = materials[i], mesh = meshRecords[i], list = lists[i];
        img.i32(mat + 8, materialNames[i]);
        img.i32(mat + 12, std::int32_t(i));
        for (int k = 0; k < 4; ++k) {
            img.f32(mat + 16 + 4 * k, m.diffuse[k]);
            img.f32(mat + 32 + 4 * k, m.ambient[k]);
            img.f32(mat + 48 + 4 * k, m.specular[k]);
            img.f32(mat + 64 + 4 * k, m.emissive[k]);
        }
        // The layer count tells whether the texture index below it counts: an untextured material
        // stores 0 layers and index 0, not -1.
        img.i32(mat + 88, textureOf[i] >= 0 ? 1 : 0);
        img.i32(mat + 92, textureOf[i] >= 0 ? textureOf[i] : 0);
        img.i32(mat + 688, m.blendMode);
        img.i32(mat + 692, 255);

        const std::uint32_t n = std::uint32_t(m.vertices.size());
        img.i32(mesh + 8, std::int32_t(i));
        img.i32(mesh + 12, std::int32_t(frame));
        img.i32(mesh + 16, std::int32_t(mat));
        img.i32(mesh + 52, std::int32_t(list));
        img.bytes[mesh + 58] = 1;
        img.bytes[mesh + 59] = 2;
        // Has to agree with the mesh data appended earlier: the value is 10 with float UVs and 26
        // with u16 ones.
        img.i32(mesh + 60, 2 | (2 << 2) | (s.uvAsU16 ? 16 : 0));
        img.i32(mesh + 64, std::int32_t(n));
        img.i32(mesh + 72, std::int32_t(meshData[i]));

        img.i32(list + 8, std::int32_t(i));
        img.i32(list + 12, std::int32_t(mesh));
        img.u16(list + 16, 0);
        img.u16(list + 18, 1 | (1 << 2));
        img.u16(list + 20, std::uint16_t(n));
        // Counts indices, not triangles, so a quad of two triangles stores 6. Like the vertex
        // count, it has to fit in 16 bits.
        img.u16(list + 22, std::uint16_t(m.triangles.size()));
        img.i32(list + 24, std::int32_t(listData[i]));
    }

    // The file: the magic, then the body (the image after its first 4 bytes) as one LZ stream.
    std::vector<std::uint8_t> lz = EncodeArchiveLz(img.bytes.data() + 4, img.bytes.size() - 4);
    std::vector<std::uint8_t> file(4 + lz.size());
    std::memcpy(file.data(), "MV11", 4);
    std::copy(lz.begin(), lz.end(), file.begin() + 4);
    return file;
}

// Builds a cube centred on the origin, with h as half its edge length. Corners are not shared
// between faces, because each face needs its own normal and UVs; that gives 24 vertices and 36
// indices.
ModelSpec CubeModel(float h) {
    ModelSpec s;
    s.frameName = "cube";
    // Six faces, four corners each, with the face's normal.
    static constexpr float kFaces[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                           {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const auto& n : kFaces) {
        // Two axes spanning the face.
        float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, 0, 0};
        if (u[0] == 0) u[1] = 1;
        // The cross product of the normal and u, so u cross v gives the normal again and the
        // corners run in the same sense on every face. For the normal (1, 0, 0), u is (0, 1, 0)
        // and v is (0, 0, 1).
        float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const std::uint16_t base = std::uint16_t(s.vertices.size());
        static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : kCorners) {
            ModelSpecVertex vx;
            for (int k = 0; k < 3; ++k) {
                vx.position[k] = (n[k] + c[0] * u[k] + c[1] * v[k]) * h;
                vx.normal[k] = n[k];
            }
            vx.uv[0] = (c[0] + 1) / 2;
            vx.uv[1] = (c[1] + 1) / 2;
            s.vertices.push_back(vx);
        }
        // Splits the face along the diagonal from corner 0 to corner 2. The second face has base 4
        // and adds 4, 5, 6, 4, 6, 7.
        for (std::uint16_t t : {0, 1, 2, 0, 2, 3}) s.triangles.push_back(std::uint16_t(base + t));
    }
    return s;
}

// Builds a square of side 2h in the xy plane, centred on the origin.
ModelSpec TexturedQuadModel(const std::string& texture, float h) {
    ModelSpec s;
    s.frameName = "quad";
    s.texture = texture;
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : kCorners) {
        ModelSpecVertex v;
        v.position[0] = c[0] * h;
        v.position[1] = c[1] * h;
        v.normal[2] = -1;
        v.uv[0] = (c[0] + 1) / 2;
        // V runs against y, so the top edge at y = h gets 0 and the bottom edge gets 1.
        v.uv[1] = (1 - c[1]) / 2;
        s.vertices.push_back(v);
    }
    s.triangles = {0, 1, 2, 0, 2, 3};
    return s;
}

}  // namespace kitdata
