/*
 * Builds small model files in memory with the model writer, reads them back and checks the
 * geometry, transforms, encodings, materials and names that come out. The tests work at two
 * levels: ParseModelFile yields the raw frame, mesh and material records, while ReadModelFile and
 * OpenModelFile go on to per-mesh data, textures and handles. For damage tests the compressed body
 * is unpacked, altered and packed again, so the bad values reach the parser's own checks. The last
 * test runs the whole path, from a packed archive to a loaded texture.
 */
#include "kitdata/model_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_writer.h"
#include "kitdata/file_layer.h"
#include "kitdata/model_writer.h"
#include "support/tempgame.h"

using namespace kitdata;

namespace {

ParsedModel Parse(const ModelSpec& spec) {
    const std::vector<std::uint8_t> file = WriteModelFile(spec);
    ParsedModel m;
    // Googletest's fatal ASSERT macros only work in functions returning void, so a failed parse is
    // recorded here and m is still returned. Callers therefore assert sizes before they index into
    // it.
    EXPECT_EQ(ParseModelFile(file.data(), file.size(), m), 0);
    return m;
}

// The decoded body image of a model file and the file made from a changed image.
std::vector<std::uint8_t> BodyImage(const std::vector<std::uint8_t>& file) {
    // The first decode has no output buffer and serves only to learn the unpacked size. Four bytes
    // are added for the magic, which is stored uncompressed in front of the body. Offsets inside
    // the body count from the magic, so they can be used directly as indexes into this image.
    std::vector<std::uint8_t> img(size_t(DecodeArchiveLz(file.data() + 4, file.size() - 4, nullptr, 0)) + 4);
    DecodeArchiveLz(file.data() + 4, file.size() - 4, img.data() + 4, img.size() - 4);
    std::memcpy(img.data(), "MV11", 4);
    return img;
}
std::vector<std::uint8_t> FileOf(const std::vector<std::uint8_t>& img) {
    // Only the bytes after the magic are compressed. Packing again keeps the stream valid whatever
    // was changed in the image, so a refusal comes from the changed field and not from a broken
    // stream.
    std::vector<std::uint8_t> lz = EncodeArchiveLz(img.data() + 4, img.size() - 4);
    std::vector<std::uint8_t> f(4 + lz.size());
    std::memcpy(f.data(), "MV11", 4);
    std::copy(lz.begin(), lz.end(), f.begin() + 4);
    return f;
}

}  // namespace

TEST(ModelReader, CubeGeometry) {
    const ParsedModel m = Parse(CubeModel(2.0f));
    ASSERT_EQ(m.frames.size(), 1u);
    EXPECT_EQ(m.frames[0].name, "cube");
    // Each of the six faces has four corners of its own, so 24 vertices of three floats. Two
    // triangles per face give the 36 indices checked below.
    EXPECT_EQ(m.frames[0].positions.size(), 24u * 3);
    EXPECT_EQ(m.frames[0].normals.size(), 24u * 3);
    ASSERT_EQ(m.meshes.size(), 1u);
    ASSERT_EQ(m.meshes[0].lists.size(), 1u);
    EXPECT_EQ(m.meshes[0].lists[0].triangles.size(), 36u);
    for (float p : m.frames[0].positions) EXPECT_TRUE(p == 2.0f || p == -2.0f);

    KitModelData data;
    const std::vector<std::uint8_t> file = WriteModelFile(CubeModel(2.0f));
    ASSERT_EQ(ReadModelFile(file.data(), file.size(), "cube.mv1", data), 0);
    ASSERT_EQ(data.meshes.size(), 1u);
    EXPECT_EQ(data.meshes[0].positions.size(), 72u);
    EXPECT_EQ(data.meshes[0].indices.size(), 36u);
    EXPECT_EQ(data.meshes[0].texture, 0);
    EXPECT_FLOAT_EQ(data.meshes[0].frameMatrix.m[3][3], 1.0f);
}

TEST(ModelReader, FrameTransformIsScaleRotationTranslation) {
    ModelSpec s = CubeModel();
    s.translation[0] = 5;
    // The y scale makes the order visible. Scaling first leaves (1, 0, 0) alone and the turn gives
    // y = 1; turning first would give (0, 1, 0) and then y = 2. Likewise, moving before the turn
    // would put the 5 on y instead of x.
    s.scale[1] = 2;
    s.rotation[2] = 1.5707963705062866f;  // a quarter turn about Z
    const ParsedModel m = Parse(s);
    const KitMatrix& w = m.frames[0].world;
    // (1, 0, 0) -> rotated to (0, 1, 0) (row vectors), then moved by 5 on x.
    const float v[4] = {1, 0, 0, 1};
    float r[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) r[j] += v[k] * w.m[k][j];
    EXPECT_NEAR(r[0], 5.0f, 1e-5f);
    EXPECT_NEAR(r[1], 1.0f, 1e-5f);
}

TEST(ModelReader, Encodings) {
    // Quantised positions: 0 is the minimum, 60000 the minimum plus the range.
    ModelSpec q = CubeModel(3.0f);
    q.quantisePositions = true;
    q.normalCode = 1;
    q.uvAsU16 = true;
    const ParsedModel mq = Parse(q);
    // A cube has coordinates only at the two ends of the range, so exact comparison works: 0 gives
    // -3, and 60000 gives -3 + 6 = 3.
    for (float p : mq.frames[0].positions) EXPECT_TRUE(p == -3.0f || p == 3.0f) << p;
    for (float n : mq.frames[0].normals) EXPECT_TRUE(n == 0.0f || n == 1.0f || n == -1.0f) << n;
    EXPECT_FLOAT_EQ(mq.meshes[0].vertices[2].uv[0], 1.0f);

    ModelSpec n2 = CubeModel();
    n2.normalCode = 2;
    const ParsedModel m2 = Parse(n2);
    for (float n : m2.frames[0].normals) EXPECT_TRUE(n == 0.0f || n == 1.0f || n == -1.0f) << n;
    ModelSpec n0 = CubeModel();
    n0.normalCode = 0;
    const ParsedModel m0 = Parse(n0);
    // Code 0 stores no normals: the array stays empty and the flag tells later stages to compute
    // them.
    EXPECT_TRUE(m0.frames[0].recalculateNormals);
    EXPECT_TRUE(m0.frames[0].normals.empty());

    // Weights: two bytes of 100 become 100/255 and 155/255; a single 100 stays 100/255.
    ModelSpec w = CubeModel();
    w.maxBones = 4;
    w.weights.resize(w.vertices.size());
    // With two or more bones the last weight is what remains to reach 1, so the second stored 100
    // reads back as 1 - 100/255 = 155/255.
    w.weights[0] = {{0, 100}, {1, 100}};
    w.weights[1] = {{2, 100}};
    // Four entries fill maxBones exactly, so the reader must stop by count. Reading on for a
    // terminator would shift the data of the vertices after it.
    w.weights[2] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}};  // full list: no terminator
    const ParsedModel mw = Parse(w);
    ASSERT_EQ(mw.frames[0].weights.size(), w.vertices.size());
    ASSERT_EQ(mw.frames[0].weights[0].size(), 2u);
    EXPECT_FLOAT_EQ(mw.frames[0].weights[0][0].weight, 100.0f / 255.0f);
    EXPECT_NEAR(mw.frames[0].weights[0][1].weight, 155.0f / 255.0f, 1e-6f);
    ASSERT_EQ(mw.frames[0].weights[1].size(), 1u);
    EXPECT_FLOAT_EQ(mw.frames[0].weights[1][0].weight, 100.0f / 255.0f);
    ASSERT_EQ(mw.frames[0].weights[2].size(), 4u);
    EXPECT_EQ(mw.frames[0].weights[2][3].bone, 3);
    // Vertices left without weights by the resize must read back as empty lists, not as bone 0
    // with weight 0.
    EXPECT_TRUE(mw.frames[0].weights[3].empty());
    EXPECT_EQ(mw.frames[0].positions,
              Parse(CubeModel()).frames[0].positions);  // the weights did not shift them
}

// Several meshes in one frame: each keeps its vertices (stored after the others' in the frame), its own
// material's four colours and blend mode, and its own texture.
TEST(ModelReader, MeshesKeepTheirOwnMaterials) {
    TempGame game;
    game.writePng("GAMEDATA/m/second.png", 4, 4);
    ModelSpec s = CubeModel();
    const float specular[4] = {0.5f, 0.5f, 0.5f, 1}, emissive[4] = {0, 0.25f, 0, 1};
    std::copy(specular, specular + 4, s.specular);
    ModelSpecMesh see = {};
    see.vertices = TexturedQuadModel("").vertices;
    see.triangles = {0, 1, 2, 0, 2, 3};
    see.diffuse[1] = 0.5f;
    see.diffuse[3] = 0.5f;
    std::copy(emissive, emissive + 4, see.emissive);
    see.blendMode = 1;
    ModelSpecMesh textured = see;
    textured.blendMode = 0;
    textured.diffuse[3] = 1;
    textured.texture = "second.png";
    s.moreMeshes = {see, textured};
    const ParsedModel m = Parse(s);
    ASSERT_EQ(m.meshes.size(), 3u);
    ASSERT_EQ(m.materials.size(), 3u);
    EXPECT_EQ(m.frames[0].positions.size(), (24u + 4 + 4) * 3);
    EXPECT_EQ(m.meshes[1].vertices[0].position, 24);
    // Vertex positions index the frame's shared array: 24 for the cube, 4 for the second mesh,
    // then the last corner of the third at 24 + 4 + 3 = 31.
    EXPECT_EQ(m.meshes[2].vertices[3].position, 31);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.meshes[size_t(i)].material, i);
    EXPECT_EQ(m.materials[1].blendMode, 1);
    // Here 0 belongs to the one material that has a texture, so it cannot mean "none". In
    // KitModelData below it is the other way round: 0 is no texture and a loaded one is positive.
    EXPECT_EQ(m.materials[2].texture, 0);

    KitModelData data;
    const std::vector<std::uint8_t> file = WriteModelFile(s);
    // The model bytes come from memory; the path supplies the folder in which second.png is looked
    // up.
    ASSERT_EQ(ReadModelFile(file.data(), file.size(), "GAMEDATA/m/model.mv1", data), 0);
    ASSERT_EQ(data.meshes.size(), 3u);
    EXPECT_FLOAT_EQ(data.meshes[0].specular.g, 0.5f);
    EXPECT_FLOAT_EQ(data.meshes[0].ambient.r, 0.2f);
    EXPECT_FALSE(data.meshes[0].semiTransparent);
    EXPECT_TRUE(data.meshes[1].semiTransparent);
    EXPECT_FLOAT_EQ(data.meshes[1].emissive.g, 0.25f);
    EXPECT_FLOAT_EQ(data.meshes[1].diffuse.g, 0.5f);
    EXPECT_EQ(data.meshes[1].texture, 0);
    EXPECT_GT(data.meshes[2].texture, 0);
    EXPECT_FALSE(data.meshes[2].semiTransparent);
    EXPECT_EQ(data.meshes[2].positions, data.meshes[1].positions);
    // Indices are relative to the mesh's own vertices, so they start at 0 again although the
    // parsed positions started at 28.
    EXPECT_EQ(data.meshes[2].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(ModelReader, NamesInEitherCode) {
    ModelSpec u = CubeModel();
    u.utf8Names = true;
    u.frameName = "立方体";
    EXPECT_EQ(Parse(u).frames[0].name, "立方体");
    ModelSpec s = CubeModel();
    s.frameName = "\x97\xa7\x95\xfb\x91\xcc";  // the same name in code page 932
    EXPECT_EQ(Parse(s).frames[0].name, "立方体");
}

TEST(ModelReader, DamagedModelsAreRefused) {
    const std::vector<std::uint8_t> good = WriteModelFile(TexturedQuadModel("tex.png"));
    ParsedModel m;
    // Every proper prefix, the empty one included, must be refused.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_EQ(ParseModelFile(good.data(), n, m), -1) << n;
    std::vector<std::uint8_t> magic = good;
    magic[3] = '0';
    EXPECT_EQ(ParseModelFile(magic.data(), magic.size(), m), -1);

    const std::vector<std::uint8_t> img = BodyImage(good);
    // Each patch starts from a fresh copy of the undamaged image, so a case carries only its own
    // change. Negative values are stored as their 32-bit pattern.
    auto patched = [&](size_t at, std::int32_t v) {
        std::vector<std::uint8_t> b = img;
        StoreU32(&b[at], std::uint32_t(v));
        return FileOf(b);
    };
    auto patched2 = [&](size_t at, std::int32_t v, size_t at2, std::int32_t v2) {
        std::vector<std::uint8_t> b = img;
        StoreU32(&b[at], std::uint32_t(v));
        StoreU32(&b[at2], std::uint32_t(v2));
        return FileOf(b);
    };
    // The header holds the offsets of the first frame, mesh and triangle list. Reading them here
    // keeps the record patches below correct if the writer moves those records.
    const std::int32_t frame = std::int32_t(LoadU32(&img[36]));
    const std::int32_t mesh = std::int32_t(LoadU32(&img[80]));
    const std::int32_t list = std::int32_t(LoadU32(&img[112]));
    const std::vector<std::vector<std::uint8_t>> bad = {
        patched(32, 1000000),               // more frames than the body holds
        patched(36, 1 << 30),               // first frame outside
        patched(32, 2),                     // chain runs out (next is 0)
        patched2(32, 2, frame + 4, frame),  // chain back to itself
        patched(frame + 56, frame),         // its own parent: a cycle
        patched(frame + 188, 1 << 28),
        patched(frame + 196, -8),
        patched(mesh + 12, 12345),  // frame reference to no record
        patched(mesh + 64, 1 << 30),
        patched(list + 12, 0),
        patched(172, 1 << 30),        // string table outside
        patched(frame + 8, 1 << 20),  // name outside the string table
        patched(240, -4),
        patched(204, 5),  // animations without records
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(ParseModelFile(bad[i].data(), bad[i].size(), m), -1) << i;
    // A list index past the vertices.
    std::vector<std::uint8_t> b = img;
    const std::uint32_t data = LoadU32(&img[size_t(list) + 24]);
    // Overwrites the third index entry, the entries being four bytes apart, with 77, where the
    // quad has only four vertices.
    StoreU16(&b[data + 4 * 2], 77);
    const std::vector<std::uint8_t> f = FileOf(b);
    EXPECT_EQ(ParseModelFile(f.data(), f.size(), m), -1);
}

TEST(ModelReader, RandomDamageNeverCrashes) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(8);
    ModelSpec w = CubeModel();
    w.maxBones = 2;
    w.weights.assign(w.vertices.size(), {{0, 100}});
    for (const ModelSpec& spec : {CubeModel(), TexturedQuadModel("t.png"), w}) {
        const std::vector<std::uint8_t> img = BodyImage(WriteModelFile(spec));
        for (int k = 0; k < 500; ++k) {
            std::vector<std::uint8_t> b = img;
            const int flips = 1 + int(rng() % 6);
            // Starting at 4 spares the magic, since damage there would end the parse before the
            // records are read.
            for (int j = 0; j < flips; ++j) b[4 + rng() % (b.size() - 4)] = uint8_t(rng());
            const std::vector<std::uint8_t> f = FileOf(b);
            ParsedModel m;
            // The result is ignored on purpose: some changes still leave an acceptable model, and
            // the test only asks that parsing returns.
            ParseModelFile(f.data(), f.size(), m);
        }
    }
}

TEST(ModelReader, LoadsFromTheArchiveWithItsTexture) {
    TempGame game;
    game.headless().setRecording(true);
    InstallPackedDataAccess();
    EnableArchiveAccess(1);
    ChooseArchiveExtension("dat");
    ArchiveNode root;
    root.directory = true;
    ArchiveNode img{"img", true, {}, {}};
    ArchiveNode model{"model", true, {}, {}};
    // The model asks for Tex.png while the archive stores tex.png, so the lookup has to ignore
    // case.
    model.children.push_back({"quad.mv1", false, WriteModelFile(TexturedQuadModel("Tex.png")), {}});
    model.children.push_back({"tex.png", false, MakePngBytes(4, 4), {}});
    model.children.push_back({"bad.mv1", false, WriteModelFile(TexturedQuadModel("missing.png")), {}});
    model.children.push_back({"up.mv1", false, WriteModelFile(TexturedQuadModel("../../x.png")), {}});
    // push_back copies the node, so model must have its children before it is added to img, and
    // img before root.
    img.children.push_back(model);
    root.children.push_back(img);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(BuildArchive(root, {}, bytes));
    game.writeFile("GAMEDATA.dat", bytes);
    // From GAMEDATA/img/model the name ../../x.png leads to this real image, so up.mv1 cannot fail
    // merely because its texture is absent.
    game.writeFile("GAMEDATA/x.png", MakePngBytes(2, 2));

    const KitHandle h = OpenModelFile("GAMEDATA\\img\\model\\quad.mv1");
    EXPECT_GT(h, 0);
    bool textureLoaded = false;
    // A recorded call ending in "-1)" is a failed load. If several calls match, the last one
    // decides; if none does, the flag stays false.
    for (const std::string& t : game.headless().recordOf({"LoadImageFile"}))
        if (t.find("tex.png") != std::string::npos || t.find("Tex.png") != std::string::npos)
            textureLoaded = t.find("-1)") == std::string::npos;
    EXPECT_TRUE(textureLoaded);
    ReleaseModel(h);

    SetLogFileOutput(1);
    EXPECT_EQ(OpenModelFile("GAMEDATA/img/model/bad.mv1"), -1);
    EXPECT_EQ(OpenModelFile("GAMEDATA/img/model/up.mv1"), -1);  // names leaving the data tree are refused
    SetLogFileOutput(0);
    const auto& log = game.headless().logText();
    ASSERT_FALSE(log.empty());
    // The first entry comes from bad.mv1. The text is compared letter for letter, spelling and
    // newline included.
    EXPECT_EQ(log[0], "MV1 LoadModel Error : Txture Load Error : texture\n");
    // The archive layer and stream functions outlive the TempGame object's own scope, so they are
    // reset for the tests that follow.
    EndArchiveLayer();
    InstallStreamFunctions(nullptr);
}
