/*
 * Turns the bytes of an MV11 model file into mesh data for the kit. ParseModelFile unpacks the
 * body into one image, walks the record chains into index tables and fills a ParsedModel;
 * ReadModelFile then loads the textures and flattens each mesh's triangle lists into plain vertex
 * and index arrays. The parsing steps share one Body, whose failure flag stays set once a read
 * falls outside the image, so loops stop on it and the parser tests it before accepting the
 * result. Frames must be read before meshes, and meshes before triangle lists.
 */
#include "kitdata/model_reader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

#include "kitdata/archive_format.h"
#include "kitdata/codepage.h"

namespace kitdata {
namespace {

// Upper limit on the unpacked body, 64 MiB without the magic; a larger announced size is refused
// before memory is taken for it.
constexpr std::uint64_t kMaxModelBody = std::uint64_t(64) << 20;

// Record sizes: the bytes up to the last field the reader touches.
constexpr std::uint32_t kFrameRecord = 244;
constexpr std::uint32_t kTextureRecord = 64;
constexpr std::uint32_t kMaterialRecord = 716;
constexpr std::uint32_t kMeshRecord = 76;
constexpr std::uint32_t kTriangleListRecord = 28;
constexpr std::uint32_t kLightRecord = 100;
constexpr std::uint32_t kSkinBoneRecord = 84;
constexpr std::uint32_t kAnimationSetRecord = 48;

// Bounds-checked view of the body image (offsets from the start of the file, magic included).
class Body {
  public:
    Body(const std::uint8_t* p, std::uint64_t n) : p_(p), n_(n) {}
    // Compares off first, so the subtraction cannot wrap: with n_ = 8 and off = 10, n_ - off would
    // otherwise be a huge number and pass.
    bool has(std::uint64_t off, std::uint64_t len) const { return off <= n_ && n_ - off >= len; }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    // The readers return 0 when out of range and clear ok_, so callers may read several fields in
    // a row and test ok() once afterwards.
    std::uint8_t u8(std::uint64_t off) { return check(off, 1) ? p_[off] : 0; }
    std::uint16_t u16(std::uint64_t off) { return check(off, 2) ? LoadU16(p_ + off) : 0; }
    std::int32_t i32(std::uint64_t off) { return check(off, 4) ? std::int32_t(LoadU32(p_ + off)) : 0; }
    std::uint32_t u32(std::uint64_t off) { return check(off, 4) ? LoadU32(p_ + off) : 0; }
    float f32(std::uint64_t off) {
        const std::uint32_t v = u32(off);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // A zero-terminated string at the offset.
    std::string str(std::uint64_t off) {
        if (!check(off, 1)) return {};
        // The search stops at the end of the image; a string with no terminator before it counts
        // as a failed read.
        const void* end = std::memchr(p_ + off, 0, size_t(n_ - off));
        if (!end) {
            ok_ = false;
            return {};
        }
        return std::string(reinterpret_cast<const char*>(p_ + off),
                           static_cast<const std::uint8_t*>(end) - (p_ + off));
    }
    std::uint64_t size() const { return n_; }

  private:
    bool check(std::uint64_t off, std::uint64_t len) {
        if (has(off, len)) return true;
        ok_ = false;
        return false;
    }
    const std::uint8_t* p_;
    std::uint64_t n_;
    bool ok_ = true;
};

// Sequential reader inside the body.
struct Cursor {
    // Held by reference, so a failed read through the cursor also marks the Body that the parser
    // tests.
    Body& b;
    std::uint64_t at;
    std::uint8_t u8() { return b.u8(at++); }
    // Advances first and reads at the old position, so the cursor moves on even when the read
    // fails.
    std::uint16_t u16() { return b.u16((at += 2) - 2); }
    std::int32_t i32() { return b.i32((at += 4) - 4); }
    float f32() { return b.f32((at += 4) - 4); }
    // Widths 1 and 2 are unsigned, but a 4-byte index can come out negative, so callers test for
    // below zero. Width 0 would be read as 4 bytes; callers handle "not stored" before calling.
    std::int64_t index(unsigned width) {  // 1 byte, 2 u16, 4 int32
        return width == 1 ? u8() : width == 2 ? u16() : i32();
    }
};

// A table of chained records: every record inside the body, its stored index unique and below the count.
struct Table {
    // 0 marks an index not filled yet, which works because WalkChain refuses a record at offset 0.
    std::vector<std::uint32_t> offsets;  // by index
    // The way back, from a record's offset to its index, used by Resolve.
    std::unordered_map<std::uint32_t, int> indexOf;
};

bool WalkChain(Body& b, std::int32_t count, std::int32_t first, std::uint32_t recordSize, unsigned indexAt,
               Table& t) {
    // Each record holds the offset of the next one at +4 and its own index at indexAt. With count
    // 2, a record at 300 with index 1 and next 600, then one at 600 with index 0, give offsets
    // {600, 300}. The walk stops after count records, so the last link is not followed.
    if (count < 0) return false;
    if (count == 0) return true;
    if (std::uint64_t(count) > b.size() / recordSize) return false;  // more records than the body can hold
    // Allocated only after the count was held against the body size: a body of 1000 bytes admits
    // at most 4 frame records of 244 bytes.
    t.offsets.assign(size_t(count), 0);
    std::int64_t off = first;
    for (std::int32_t i = 0; i < count; ++i) {
        if (off <= 0 || !b.has(std::uint64_t(off), recordSize)) return false;
        const std::int32_t index = b.i32(std::uint64_t(off) + indexAt);
        // With count records and no index taken twice, a finished walk has filled every slot, so
        // later code can use offsets[i] without testing for gaps.
        if (index < 0 || index >= count || t.offsets[size_t(index)] != 0) return false;
        if (!t.indexOf.emplace(std::uint32_t(off), index).second) return false;  // a cycle
        t.offsets[size_t(index)] = std::uint32_t(off);
        off = b.i32(std::uint64_t(off) + 4);
    }
    return b.ok();
}

// A reference stored as the target's offset: the target's index, -1 for none (0), -2 when it is not a record.
int Resolve(const Table& t, std::int32_t ref) {
    if (ref == 0) return -1;
    // A negative reference turns into a value above any stored offset, since those come from
    // positive 32-bit numbers, and so ends as -2.
    auto it = t.indexOf.find(std::uint32_t(ref));
    return it == t.indexOf.end() ? -2 : it->second;
}

// Reads names and gathers failures in ok, which ParseModelFile tests once at its end instead of
// after each name.
struct NameReader {
    Body& b;
    std::int32_t tableOffset, tableSize;
    bool utf8;
    bool ok = true;
    // Names are offsets into the string table.
    std::string operator()(std::int32_t off) {
        if (off < 0 || off >= tableSize) {
            // Offset 0 with an empty table is a model without names and gives an empty string; any
            // other offset outside the table is an error.
            if (off != 0 || tableSize != 0) ok = false;
            return {};
        }
        std::string s = b.str(std::uint64_t(tableOffset) + std::uint64_t(off));
        // off + s.size() is where the terminator lies. In a table of 10 bytes, "abc" at 6 ends at
        // 9 and passes, while "abcd" ends at 10 and fails.
        if (std::uint64_t(off) + s.size() >= std::uint64_t(tableSize))
            ok = false;  // must end inside the table
        if (utf8) return s;
        std::string out;
        // Names not flagged as UTF-8 are in code page 932 (Shift-JIS) and are converted, so
        // ParsedModel holds UTF-8 either way.
        if (!CodePageToUtf8(s, 932, out)) ok = false;
        return out;
    }
};

KitMatrix Identity() {
    KitMatrix m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// Row vectors (v' = v x M), as the kit's matrices.
KitMatrix Rotation(int axis, float a) {
    KitMatrix m = Identity();
    const float c = std::cos(a), s = std::sin(a);
    // The two axes that turn, taken cyclically so one sign pattern serves all three. For axis 2
    // they are 0 and 1, so a quarter turn takes (1,0,0) to (0,1,0). The angle is in radians.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m.m[i][i] = c;
    m.m[i][j] = s;
    m.m[j][i] = -s;
    m.m[j][j] = c;
    return m;
}

// Rotation orders 0..5: XYZ, XZY, YXZ, YZX, ZXY, ZYX (the first axis applies first).
KitMatrix RotationInOrder(const float r[3], int order) {
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // An order outside 0..5 falls back to XYZ rather than failing the model.
    const int* o = kOrders[(order >= 0 && order < 6) ? order : 0];
    KitMatrix m = Identity();
    // Angles in r are stored by axis, not by turn: order 3 applies r[1], then r[2], then r[0].
    // Multiplying on the right puts each later rotation after the earlier ones.
    for (int k = 0; k < 3; ++k) m = MultiplyKitMatrix(m, Rotation(o[k], r[o[k]]));
    return m;
}

// Builds scale, first extra rotation, main rotation, second extra rotation, then translation, in
// that order for row vectors. Flag bits 4 and 8 switch the extra rotations on, which are XYZ
// whatever rotationOrder says. Translation comes last so that it is neither scaled nor turned.
KitMatrix LocalMatrix(const ModelFrame& f) {
    KitMatrix m = Identity();
    for (int i = 0; i < 3; ++i) m.m[i][i] = f.scale[i];
    if (f.flags & 4) m = MultiplyKitMatrix(m, RotationInOrder(f.extraRotation1, 0));
    m = MultiplyKitMatrix(m, RotationInOrder(f.rotation, f.rotationOrder));
    if (f.flags & 8) m = MultiplyKitMatrix(m, RotationInOrder(f.extraRotation2, 0));
    KitMatrix t = Identity();
    for (int i = 0; i < 3; ++i) t.m[3][i] = f.translation[i];
    return MultiplyKitMatrix(m, t);
}

bool ReadFrameVertices(Body& b, ModelFrame& f, std::int32_t positions, std::int32_t normals,
                       std::uint32_t dataOff, std::uint16_t vf, std::uint16_t maxBones) {
    // The block at dataOff holds positions, then bone weights, then normals, with nothing between
    // them, so each part must be consumed in full for the next to start at the right byte. A frame
    // without positions reads none of it, not even normals.
    if (positions == 0) return true;
    if (positions < 0 || normals < 0) return false;
    // The stored bytes must be there before anything is allocated for them.
    const std::uint64_t posBytes =
        (vf & 4) ? 24 + std::uint64_t(positions) * 6 : std::uint64_t(positions) * 12;
    if (!b.has(dataOff, posBytes)) return false;
    Cursor c{b, dataOff};
    f.positions.resize(size_t(positions) * 3);
    if (vf & 4) {
        // Packed positions start with six floats, a minimum and a range for each axis in turn: the
        // 24 bytes counted in posBytes.
        float minv[3], range[3];
        for (int k = 0; k < 3; ++k) {
            minv[k] = c.f32();
            range[k] = c.f32();
        }
        // Each 16-bit value is a step of range / 60000 above the minimum: 30000 with range 10 and
        // minimum -5 gives 0.
        for (size_t i = 0; i < size_t(positions) && b.ok(); ++i)
            for (int k = 0; k < 3; ++k)
                f.positions[i * 3 + k] = float(c.u16()) * range[k] / 60000.0f + minv[k];
    } else {
        for (size_t i = 0; i < f.positions.size() && b.ok(); ++i) f.positions[i] = c.f32();
    }
    // Bit 8 means no weights are stored. Otherwise bit 16 selects 16-bit bone numbers over 8-bit
    // ones, and bit 32 does the same for the weights.
    if (!(vf & 8)) {
        f.weights.resize(size_t(positions));
        for (auto& list : f.weights) {
            if (!b.ok()) break;
            float sum = 0.0f;
            for (unsigned k = 0; k < maxBones; ++k) {
                const unsigned bone = (vf & 16) ? c.u16() : c.u8();
                // The all-ones bone number ends a short list. A list with maxBones entries has no
                // end mark, so reading one more would take the next vertex's data.
                if (bone == ((vf & 16) ? 0xFFFFu : 0xFFu)) break;
                float w;
                if (vf & 32) {
                    const std::uint16_t v = c.u16();
                    w = v == 0xFFFF ? 1.0f : float(v) / 65535.0f;
                } else {
                    w = float(c.u8()) / 255.0f;
                }
                list.push_back({int(bone), w});
                sum += w;
            }
            // Makes up for rounding or a stored shortfall by giving the rest to the last bone: 0.5
            // and 0.25 become 0.5 and 0.5. A lone weight stays as stored.
            if (list.size() > 1 && sum < 1.0f) list.back().weight += 1.0f - sum;
        }
    }
    // The low two bits tell how normals are stored: 0 not at all, so they are to be recalculated,
    // 1 signed bytes, 2 signed 16-bit values, 3 floats.
    const unsigned code = vf & 3;
    f.recalculateNormals = code == 0;
    if (code != 0) {
        // With bit 64 each normal is followed by six more values, which are read to keep the
        // cursor in step and then dropped.
        const unsigned per = (vf & 64) ? 9 : 3;
        // Checked before the resize, like the positions: 100 normals of nine 16-bit values need
        // 1800 bytes.
        if (!b.has(c.at, std::uint64_t(normals) * per * (code == 1 ? 1 : code == 2 ? 2 : 4))) return false;
        f.normals.resize(size_t(normals) * 3);
        for (size_t i = 0; i < size_t(normals) && b.ok(); ++i) {
            for (unsigned k = 0; k < per; ++k) {
                float v;
                if (code == 1)
                    v = float(std::int8_t(c.u8())) / 127.0f;
                else if (code == 2)
                    v = float(std::int16_t(c.u16())) / 32767.0f;
                else
                    v = c.f32();
                if (k < 3) f.normals[i * 3 + k] = v;
            }
        }
    }
    return b.ok();
}

}  // namespace

// Returns 0, or -1 on bad input. On failure out may be partly filled, so callers must not use it.
int ParseModelFile(const std::uint8_t* bytes, std::size_t size, ParsedModel& out) {
    out = ParsedModel{};
    if (bytes == nullptr || size < 4 + 9 || std::memcmp(bytes, "MV11", 4) != 0) return -1;
    // Without an output buffer the decoder only tells the unpacked size; the second call must then
    // produce exactly that many bytes.
    const std::int64_t decoded = DecodeArchiveLz(bytes + 4, size - 4, nullptr, 0);
    if (decoded < 0 || std::uint64_t(decoded) > kMaxModelBody) return -1;
    std::vector<std::uint8_t> image;
    try {
        // The four extra bytes hold the magic, because offsets in the records count from the start
        // of the file with the magic included.
        image.assign(size_t(decoded) + 4, 0);
    } catch (const std::bad_alloc&) {
        WriteLogText("MV1 LoadModel Error : 圧縮データを解凍するためのメモリ領域の確保に失敗しました");
        return -1;
    }
    if (DecodeArchiveLz(bytes + 4, size - 4, image.data() + 4, size_t(decoded)) != decoded) return -1;
    std::memcpy(image.data(), "MV11", 4);
    Body b(image.data(), image.size());
    // The fixed header lies in these 256 bytes, so the header reads below stay inside the image.
    if (!b.has(0, 256)) return -1;

    out.utf8Names = b.u8(249) != 0;
    NameReader name{b, b.i32(176), b.i32(172), out.utf8Names};
    if (name.tableSize < 0 || name.tableOffset < 0 ||
        !b.has(std::uint64_t(name.tableOffset), std::uint64_t(name.tableSize)))
        return -1;

    // All chains are walked before any record is read, because records refer to each other by
    // offset and Resolve needs the finished tables.
    Table frames, textures, materials, meshes, lists, lights, bones, animSets;
    if (!WalkChain(b, b.i32(32), b.i32(36), kFrameRecord, 12, frames) ||
        !WalkChain(b, b.i32(68), b.i32(72), kTextureRecord, 12, textures) ||
        !WalkChain(b, b.i32(60), b.i32(64), kMaterialRecord, 12, materials) ||
        !WalkChain(b, b.i32(76), b.i32(80), kMeshRecord, 8, meshes) ||
        !WalkChain(b, b.i32(108), b.i32(112), kTriangleListRecord, 8, lists) ||
        !WalkChain(b, b.i32(84), b.i32(88), kLightRecord, 12, lights) ||
        !WalkChain(b, b.i32(92), b.i32(96), kSkinBoneRecord, 8, bones) ||
        !WalkChain(b, b.i32(216), b.i32(220), kAnimationSetRecord, 12, animSets))
        return -1;
    // Blocks the game never uses: only checked to lie inside the body.
    for (unsigned at : {240u, 244u}) {
        const std::int32_t off = b.i32(at);
        if (off != 0 && (off < 0 || !b.has(std::uint64_t(off), 20))) return -1;
    }
    for (unsigned at : {192u, 204u}) {
        const std::int32_t count = b.i32(at), recordSize = b.i32(at + 4), first = b.i32(at + 8);
        if (count == 0) continue;
        // Both factors are positive 32-bit numbers here, so their 64-bit product cannot overflow.
        if (count < 0 || recordSize <= 0 || first <= 0 ||
            !b.has(std::uint64_t(first), std::uint64_t(count) * std::uint64_t(recordSize)))
            return -1;
    }

    out.frames.resize(frames.offsets.size());
    for (size_t i = 0; i < out.frames.size(); ++i) {
        const std::uint32_t r = frames.offsets[i];
        ModelFrame& f = out.frames[i];
        f.name = name(b.i32(r + 8));
        f.parent = Resolve(frames, b.i32(r + 56));
        // These four links to other frames are only checked, not kept: each must be 0 or point at
        // a frame record. The light reference below is treated alike.
        for (unsigned at = 60; at <= 72; at += 4)
            if (Resolve(frames, b.i32(r + at)) == -2) return -1;
        if (f.parent == -2) return -1;
        for (int k = 0; k < 3; ++k) {
            f.translation[k] = b.f32(r + 76 + 4 * k);
            f.scale[k] = b.f32(r + 88 + 4 * k);
            f.rotation[k] = b.f32(r + 100 + 4 * k);
            f.extraRotation1[k] = b.f32(r + 220 + 4 * k);
            f.extraRotation2[k] = b.f32(r + 232 + 4 * k);
        }
        f.rotationOrder = b.i32(r + 112);
        f.flags = b.u32(r + 132);
        if (Resolve(lights, b.i32(r + 172)) == -2) return -1;
        if (!ReadFrameVertices(b, f, b.i32(r + 188), b.i32(r + 192), b.u32(r + 196), b.u16(r + 176),
                               b.u16(r + 178)))
            return -1;
        // Needs the scale, rotations, order, flags and translation read above.
        f.local = LocalMatrix(f);
    }
    // World matrices, parents first; a frame met again on its own parent chain is a cycle.
    {
        std::vector<std::uint8_t> state(out.frames.size(), 0);  // 0 not yet, 1 on the chain, 2 done
        std::vector<size_t> chain;
        for (size_t i = 0; i < out.frames.size(); ++i) {
            chain.clear();
            // Climbs from frame i until a root or a frame already done, so the chain lists
            // children before parents and each matrix is computed once. If frame 0 has parent 2
            // and 2 is a root, the chain is 0, 2.
            for (int p = int(i); p >= 0 && state[size_t(p)] != 2; p = out.frames[size_t(p)].parent) {
                if (state[size_t(p)] == 1) return -1;
                state[size_t(p)] = 1;
                chain.push_back(size_t(p));
            }
            // Walks the chain backwards, so a parent's world matrix is ready when its child
            // multiplies by it.
            for (size_t k = chain.size(); k-- > 0;) {
                ModelFrame& f = out.frames[chain[k]];
                f.world =
                    f.parent >= 0 ? MultiplyKitMatrix(f.local, out.frames[size_t(f.parent)].world) : f.local;
                state[chain[k]] = 2;
            }
        }
    }

    out.textures.resize(textures.offsets.size());
    for (size_t i = 0; i < out.textures.size(); ++i) {
        const std::uint32_t r = textures.offsets[i];
        ModelTexture& t = out.textures[i];
        t.name = name(b.i32(r + 8));
        t.colourFile = name(b.i32(r + 16));
        t.alphaFile = name(b.i32(r + 20));
        t.mode = b.i32(r + 24);
        t.value = b.f32(r + 28);
        const std::uint32_t flags = b.u32(r + 52);
        t.flag0 = flags & 1;
        t.flag1 = (flags >> 1) & 1;
        // The scale fields count only when bit 4 is set; otherwise the texture keeps its default
        // scale.
        if (flags & 4) {
            t.scaleU = b.f32(r + 56);
            t.scaleV = b.f32(r + 60);
        }
    }

    out.materials.resize(materials.offsets.size());
    for (size_t i = 0; i < out.materials.size(); ++i) {
        const std::uint32_t r = materials.offsets[i];
        ModelMaterial& m = out.materials[i];
        m.name = name(b.i32(r + 8));
        for (int k = 0; k < 4; ++k) {
            m.diffuse[k] = b.f32(r + 16 + 4 * k);
            m.ambient[k] = b.f32(r + 32 + 4 * k);
            m.specular[k] = b.f32(r + 48 + 4 * k);
            m.emissive[k] = b.f32(r + 64 + 4 * k);
        }
        m.textureLayers = b.i32(r + 88);
        if (m.textureLayers < 0) return -1;
        // Only the first layer's texture is used. Unlike most references here it is an index, not
        // an offset. A material without layers keeps the default, and ReadModelFile takes a
        // negative index as no texture.
        if (m.textureLayers > 0) {
            m.texture = b.i32(r + 92);
            if (m.texture < 0 || size_t(m.texture) >= out.textures.size()) return -1;
        }
        m.blendMode = b.i32(r + 688);
        m.blendParam = b.i32(r + 692);
        const std::int32_t extra = b.i32(r + 712);
        if (extra != 0 && (extra < 0 || !b.has(std::uint64_t(extra), 4))) return -1;
    }

    out.meshes.resize(meshes.offsets.size());
    for (size_t i = 0; i < out.meshes.size(); ++i) {
        const std::uint32_t r = meshes.offsets[i];
        ModelMesh& m = out.meshes[i];
        m.frame = Resolve(frames, b.i32(r + 12));
        m.material = Resolve(materials, b.i32(r + 16));
        // A mesh must have a frame and a material, so "none" is refused along with a bad
        // reference. Its triangle list link may be 0, since lists name their mesh themselves.
        if (m.frame < 0 || m.material < 0 || Resolve(lists, b.i32(r + 52)) == -2) return -1;
        const ModelFrame& frame = out.frames[size_t(m.frame)];
        const unsigned sets = b.u8(r + 58);
        const std::uint32_t flags = b.u32(r + 60);
        const std::int32_t count = b.i32(r + 64);
        // Bytes per index for the codes 0..3; 0 means not stored, and vertex v then uses entry v.
        // Triangle lists below number their widths differently.
        static constexpr unsigned kWidth[4] = {0, 1, 2, 4};
        const unsigned posWidth = kWidth[flags & 3], normWidth = kWidth[(flags >> 2) & 3];
        Cursor c{b, b.u32(r + 72)};
        // Bytes stored per vertex; with none stored the vertices can only be the frame's positions
        // themselves.
        const std::uint64_t perVertex =
            posWidth + normWidth + ((flags & 32) ? 0 : 8) + sets * ((flags & 16) ? 4 : 8);
        // Limits count before the resize. With 16-bit position and normal indices, flag 32 clear
        // and one set of float coordinates, a vertex takes 2 + 2 + 8 + 8 = 20 bytes, so 100
        // vertices need 2000.
        if (count < 0 || (perVertex == 0 ? std::uint64_t(count) * 3 > frame.positions.size()
                                         : !b.has(c.at, std::uint64_t(count) * perVertex)))
            return -1;
        m.vertices.resize(size_t(count));
        // Eight bytes the reader does not use: with flag 32 they are stored once, ahead of the
        // indices, otherwise once per vertex after the normal indices, where they are skipped
        // further down.
        if (flags & 32) c.at += 8;
        for (int v = 0; v < count && b.ok(); ++v) {
            const std::int64_t p = posWidth ? c.index(posWidth) : v;  // not stored: the running number
            if (p < 0 || std::uint64_t(p) * 3 >= frame.positions.size()) return -1;
            m.vertices[size_t(v)].position = int(p);
        }
        for (int v = 0; v < count && b.ok(); ++v) {
            const std::int64_t n = normWidth ? c.index(normWidth) : v;
            // The index is held against the normals only if the frame has some; without them
            // ReadModelFile does not use it.
            if (!frame.normals.empty() && (n < 0 || std::uint64_t(n) * 3 >= frame.normals.size())) return -1;
            m.vertices[size_t(v)].normal = int(n);
        }
        if (!(flags & 32)) c.at += std::uint64_t(count) * 8;
        for (int v = 0; v < count && b.ok(); ++v) {
            for (unsigned s = 0; s < sets; ++s) {
                float uv[2];
                // Every coordinate set is read to move the cursor on, but only the first is kept.
                for (float& x : uv) x = (flags & 16) ? float(c.u16()) / 65535.0f : c.f32();
                if (s == 0) std::memcpy(m.vertices[size_t(v)].uv, uv, sizeof uv);
            }
        }
        if (flags & 64) c.at += (std::uint64_t(count) + 7) / 8;
        // Skipping moves the cursor without a check, so its final position is tested here.
        if (!b.has(0, c.at) || !b.ok()) return -1;
    }

    for (size_t i = 0; i < lists.offsets.size(); ++i) {
        const std::uint32_t r = lists.offsets[i];
        const int mesh = Resolve(meshes, b.i32(r + 12));
        if (mesh < 0) return -1;
        // Lists are attached in index order, and their vertex numbers are checked against this
        // mesh's vertices, which must already be filled.
        ModelMesh& m = out.meshes[size_t(mesh)];
        ModelTriangleList l;
        l.type = b.u16(r + 16);
        const std::uint16_t flags = b.u16(r + 18);
        const unsigned vcount = b.u16(r + 20), icount = b.u16(r + 22);
        if (l.type > 3) return -1;
        Cursor c{b, b.u32(r + 24)};
        // Types 1 and 2 start with a count and that many 16-bit values, all skipped: a count of 3
        // moves the cursor 2 + 6 = 8 bytes. Type 3 has a single 16-bit value to skip, type 0
        // nothing.
        if (l.type == 1 || l.type == 2)
            c.at += 2 * std::uint64_t(c.u16());
        else if (l.type == 3)
            c.u16();
        static constexpr unsigned kVertexWidth[4] = {1, 2, 4, 0};
        static constexpr unsigned kIndexWidth[4] = {1, 2, 0, 0};
        // Here code 0 means one byte, not "absent". Vertex code 3 and index codes 2 and 3 mean not
        // stored, and the running number is used.
        const unsigned vw = kVertexWidth[flags & 3], iw = kIndexWidth[(flags >> 2) & 3];
        l.vertices.resize(vcount);
        for (unsigned v = 0; v < vcount && b.ok(); ++v) {
            const std::int64_t x = vw ? c.index(vw) : v;
            if (x < 0 || std::uint64_t(x) >= m.vertices.size()) return -1;
            l.vertices[v] = int(x);
        }
        // Only whole triangles are kept: 8 indices give 6. The loop still reads the other two, but
        // their values are not checked.
        l.triangles.resize(icount - icount % 3);
        for (unsigned k = 0; k < icount && b.ok(); ++k) {
            const std::int64_t x = iw ? c.index(iw) : k;
            if (k >= l.triangles.size()) continue;
            // Triangle indices count within this list's own vertices, not the mesh's.
            if (x < 0 || std::uint64_t(x) >= vcount) return -1;
            l.triangles[k] = int(x);
        }
        if (!b.ok()) return -1;
        m.lists.push_back(std::move(l));
    }
    // Catches failed reads and bad names that the steps above let pass with a zero or an empty
    // string.
    if (!b.ok() || !name.ok) return -1;
    return 0;
}

namespace {

// A texture file name joined to the model's folder; empty when it would leave the data tree.
bool JoinTexturePath(const std::string& folder, const std::string& file, std::string& out) {
    // No name is not an error: the path comes back empty, which means no alpha file, while
    // ReadModelFile refuses an empty colour path.
    if (file.empty()) {
        out.clear();
        return true;
    }
    // Refuses absolute paths and anything with a colon, such as a drive letter, because joining
    // them to the folder makes no sense.
    if (file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos) end = file.size();
        // Compares whole path parts with both kinds of separator, so "a/../b" is refused while
        // "a..b" is a plain name.
        if (file.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    out = folder + file;
    return true;
}

}  // namespace

// Returns 0, or -1 with out left empty: every failing return comes before the first mesh is added.
// On success the texture handles in out belong to its meshes.
int ReadModelFile(const std::uint8_t* bytes, std::size_t size, const char* path, KitModelData& out) {
    out = KitModelData{};
    ParsedModel m;
    if (ParseModelFile(bytes, size, m) != 0) return -1;
    std::string folder = path ? path : "";
    const size_t cut = folder.find_last_of("/\\");
    // Keeps the separator, so names can simply be appended: "GAMEDATA/model/a.mv1" gives
    // "GAMEDATA/model/". A path without a folder, or a null one, gives an empty string.
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);

    std::vector<KitHandle> textures(m.textures.size(), 0);
    auto releaseAll = [&] {
        for (KitHandle h : textures)
            if (h > 0) ReleaseModel(h);
    };
    // Loads all textures first, even ones no mesh uses, so one that is missing fails the whole
    // model. Handles loaded before it are released.
    for (size_t i = 0; i < m.textures.size(); ++i) {
        const ModelTexture& t = m.textures[i];
        std::string colour, alpha;
        if (!JoinTexturePath(folder, t.colourFile, colour) || !JoinTexturePath(folder, t.alphaFile, alpha) ||
            colour.empty() ||
            (textures[i] = LoadModelTexture(colour.c_str(), alpha.empty() ? nullptr : alpha.c_str(), t.mode,
                                            t.value, t.flag0, t.flag1)) <= 0) {
            const std::string line = "MV1 LoadModel Error : Txture Load Error : " + t.name + "\n";
            WriteLogText(line.c_str());
            textures[i] = 0;
            releaseAll();
            return -1;
        }
    }
    // Each texture handle goes to exactly one mesh (the kit releases a mesh's texture with it); further
    // meshes of the same texture load their own.
    std::vector<bool> handedOver(textures.size(), false);
    for (const ModelMesh& mesh : m.meshes) {
        const ModelFrame& frame = m.frames[size_t(mesh.frame)];
        const ModelMaterial& mat = m.materials[size_t(mesh.material)];
        KitModelMesh k;
        for (const ModelTriangleList& l : mesh.lists) {
            // Lists are joined into one vertex array, so each list's indices are shifted by the
            // vertices before it: after a list of 4 vertices, index 2 of the next becomes 6.
            const std::uint32_t base = std::uint32_t(k.positions.size() / 3);
            for (int v : l.vertices) {
                const ModelMeshVertex& mv = mesh.vertices[size_t(v)];
                for (int c = 0; c < 3; ++c)
                    k.positions.push_back(frame.positions[size_t(mv.position) * 3 + c]);
                // Decided by the frame, so a mesh has normals for all its vertices or for none.
                if (!frame.normals.empty())
                    for (int c = 0; c < 3; ++c) k.normals.push_back(frame.normals[size_t(mv.normal) * 3 + c]);
                k.uvs.push_back(mv.uv[0]);
                k.uvs.push_back(mv.uv[1]);
            }
            for (int t : l.triangles) k.indices.push_back(base + std::uint32_t(t));
        }
        k.diffuse = {mat.diffuse[0], mat.diffuse[1], mat.diffuse[2], mat.diffuse[3]};
        k.ambient = {mat.ambient[0], mat.ambient[1], mat.ambient[2], mat.ambient[3]};
        k.specular = {mat.specular[0], mat.specular[1], mat.specular[2], mat.specular[3]};
        k.emissive = {mat.emissive[0], mat.emissive[1], mat.emissive[2], mat.emissive[3]};
        k.semiTransparent = mat.blendMode != 0 || mat.diffuse[3] < 1.0f;
        k.frameMatrix = frame.world;
        if (mat.texture >= 0) {
            const size_t t = size_t(mat.texture);
            if (!handedOver[t]) {
                k.texture = textures[t];
                handedOver[t] = true;
            } else {
                std::string colour, alpha;
                // The results need no test, since the same names passed the first loop.
                JoinTexturePath(folder, m.textures[t].colourFile, colour);
                JoinTexturePath(folder, m.textures[t].alphaFile, alpha);
                k.texture = LoadModelTexture(colour.c_str(), alpha.empty() ? nullptr : alpha.c_str(),
                                             m.textures[t].mode, m.textures[t].value, m.textures[t].flag0,
                                             m.textures[t].flag1);
                // A failed extra load leaves this mesh without a texture instead of failing the
                // model, unlike the first loop.
                if (k.texture < 0) k.texture = 0;
            }
        }
        out.meshes.push_back(std::move(k));
    }
    // Textures no mesh uses are not kept.
    for (size_t t = 0; t < textures.size(); ++t)
        if (!handedOver[t] && textures[t] > 0) ReleaseModel(textures[t]);
    return 0;
}

}  // namespace kitdata
