// The kit's 3-D operations on the headless backend: model handles, the stand-in models, damaged files, the
// record of every 3-D call, the models kept for the next open and the reads of their files, and the camera
// maths every backend shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/scene3d.h"
#include "kit/view3d.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "kitdata/file_layer.h"
#include "kitdata/model_writer.h"
#include "support/scene3d.h"
#include "support/tempgame.h"

namespace {

std::string num(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// The model paths exactly as the game opens them.
const char* const kGamePaths[] = {
    "GameData\\movie\\1-8.mv1",         "GameData\\movie\\2-8.mv1",     "GameData\\movie\\obj1.mv1",
    "GAMEDATA/img/model/wineglass.mv1", "GAMEDATA/img/model/tire3.mv1", "GAMEDATA/img/model/ase.mv1",
};

// The file of a cube larger than 2 whose file is as long as `like` (or not), and its size.
std::vector<std::uint8_t> largerCube(const std::vector<std::uint8_t>& like, bool asLong, float& size) {
    std::vector<std::uint8_t> file;
    for (size = 3.0f; size < 64.0f; size += 1.0f) {
        file = kitdata::WriteModelFile(kitdata::CubeModel(size));
        if ((file.size() == like.size()) == asLong) break;
    }
    return file;
}

// The box a RenderModel record gives.
std::string boxOf(const std::string& record) {
    return record.substr(record.find(", ("));
}

class Models : public ::testing::Test {
  protected:
    void SetUp() override {
        writeStandInModels(game);
        useModelReader();
        game.headless().setRecording(true);
    }
    void TearDown() override { useModelReader(false); }
    std::vector<std::string> records(const std::vector<std::string>& ops) {
        return game.headless().recordOf(ops);
    }
    // The first handle, opened before its file changed, still draws the old model; the second and third,
    // opened after, draw the new one, a cube of `size` (largerCube).
    void expectOldThenNewModel(KitHandle first, KitHandle second, KitHandle third, float size) {
        game.headless().clearRecord();
        for (KitHandle h : {first, second, third}) RenderModel(h);
        const std::vector<std::string> drawn = records({"RenderModel"});
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_NE(boxOf(drawn[0]), boxOf(drawn[1]));
        EXPECT_EQ(boxOf(drawn[1]), boxOf(drawn[2]));
        const KitVector corner = ProjectWorldToScreen(MakeKitVector(size, size, -size));
        EXPECT_NE(drawn[1].find(num(corner.y)), std::string::npos) << drawn[1];
    }
    TempGame game;
};

TEST_F(Models, EveryModelTheGameOpensHasAStandIn) {
    for (const char* path : kGamePaths) {
        SCOPED_TRACE(path);
        const KitHandle h = OpenModelFile(path);
        ASSERT_GT(h, 0);
        EXPECT_EQ(RenderModel(h), 0);
        EXPECT_EQ(ReleaseModel(h), 0);
    }
    EXPECT_TRUE(game.headless().screenLog().empty());
    // The lorry brings its side picture from beside it.
    bool sidePicture = false;
    for (const std::string& t : records({"LoadImageFile"}))
        sidePicture = sidePicture ||
                      (t.find("ase_side.png") != std::string::npos && t.find("-1)") == std::string::npos);
    EXPECT_TRUE(sidePicture);
}

TEST_F(Models, HandlesFollowTheKitsRules) {
    const KitHandle a = OpenModelFile("GAMEDATA/img/model/tire3.mv1");
    const KitHandle b = OpenModelFile("GAMEDATA/img/model/tire3.mv1");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);  // each open is an object of its own, with its own placement
    EXPECT_EQ(PlaceModel(a, MakeKitVector(1, 2, 3)), 0);
    EXPECT_EQ(ReleaseModel(a), 0);
    EXPECT_EQ(ReleaseImageHandle(b), 0);  // either release frees either kind
    const KitHandle c = OpenModelFile("GAMEDATA/img/model/tire3.mv1");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    game.headless().clearRecord();
    for (KitHandle h : {KitHandle{0}, KitHandle{-1}, a, b, KitHandle{12345}}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(PlaceModel(h, MakeKitVector(0, 0, 0)), -1);
        EXPECT_EQ(ScaleModel(h, MakeKitVector(1, 1, 1)), -1);
        EXPECT_EQ(OrientModel(h, MakeKitVector(0, 0, 0)), -1);
        EXPECT_EQ(SetModelDrawSwitch(h, 0), -1);
        EXPECT_EQ(RenderModel(h), -1);
        EXPECT_EQ(ReleaseModel(h), -1);  // released once only
    }
    EXPECT_TRUE(game.headless().record().empty());
    // A model handle is no picture, and a picture no model.
    game.writePng("GAMEDATA/img/a.png", 8, 8);
    const KitHandle img = LoadImageFile("GAMEDATA/img/a.png");
    EXPECT_EQ(DrawImageAt(0, 0, c, 1), -1);
    EXPECT_EQ(RenderModel(img), -1);
    EXPECT_EQ(PlaceModel(img, MakeKitVector(0, 0, 0)), -1);
}

TEST_F(Models, DamagedFilesGiveMinusOneAndALogLine) {
    const std::vector<std::uint8_t> good = kitdata::WriteModelFile(kitdata::CubeModel());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"GAMEDATA/img/model/empty.mv1", {}},
        {"GAMEDATA/img/model/text.mv1", {'h', 'e', 'l', 'l', 'o'}},
        {"GAMEDATA/img/model/cut.mv1",
         std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"GAMEDATA/img/model/magic.mv1", good},
        {"GAMEDATA/img/model/notexture.mv1", kitdata::WriteModelFile(kitdata::TexturedQuadModel("gone.png"))},
    };
    cases[3].bytes[2] = 'X';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.writeFile(c.name, c.bytes);
        const std::size_t before = game.headless().screenLog().size();
        EXPECT_EQ(OpenModelFile(c.name), -1);
        ASSERT_EQ(game.headless().screenLog().size(), before + 1);
        EXPECT_NE(game.headless().screenLog().back().find(c.name), std::string::npos);
    }
    // A missing file is -1 as every load, without a line; the game goes on and draws nothing with it.
    const std::size_t before = game.headless().screenLog().size();
    EXPECT_EQ(OpenModelFile("GAMEDATA/img/model/none.mv1"), -1);
    EXPECT_EQ(game.headless().screenLog().size(), before);
    EXPECT_EQ(RenderModel(-1), -1);
}

// Every 3-D call is in the record with its arguments, in the order made: the tower's light and fog, then
// the thrown-object card's camera and one object.
TEST_F(Models, RecordsEvery3DCall) {
    towerCameraLightAndFog(190);
    thrownObjectCamera();
    const KitHandle tyre = OpenModelFile("GAMEDATA/img/model/tire3.mv1");
    PlaceModel(tyre, MakeKitVector(64, 939, -800));
    ScaleModel(tyre, MakeKitVector(1.5f, 1.5f, 1.5f));
    OrientModel(tyre, MakeKitVector(0, 1.5707964f, 0));
    SetTextureSampling(1);
    SetModelDrawSwitch(tyre, 0);
    RenderModel(tyre);
    SetTextureSampling(0);
    ReleaseModel(tyre);
    const std::vector<std::string> got =
        records({"UsePerspectiveProjection", "SetProjectionCentre", "SetCameraClipRange",
                 "PlaceCameraLookingAt", "MakeDefaultLightDirectional", "TintDefaultLightDiffuse",
                 "TintDefaultLightSpecular", "TintDefaultLightAmbient", "ToggleFog", "SetFogTint",
                 "SetFogDistances", "OpenModelFile", "PlaceModel", "ScaleModel", "OrientModel",
                 "SetTextureSampling", "SetModelDrawSwitch", "RenderModel", "ReleaseModel"});
    ASSERT_EQ(got.size(), 21u);
    const std::string m = "model:GAMEDATA/img/model/tire3.mv1";
    const std::vector<std::string> want = {
        "PlaceCameraLookingAt((-100, 190, -200), (-100, 190, 0))",
        "MakeDefaultLightDirectional((1, -1, -1))",
        "TintDefaultLightDiffuse((0.100000001, 0.100000001, 0.100000001, 1))",
        "TintDefaultLightSpecular((0.0500000007, 0.0500000007, 0.0500000007, 1))",
        "TintDefaultLightAmbient((0.200000003, 0.200000003, 0.200000003, 1))",
        "ToggleFog(1)",
        "SetFogTint(0, 0, 32)",
        "SetFogDistances(0, 300)",
        "UsePerspectiveProjection(1.04719746)",
        "SetProjectionCentre(224, 240)",
        "SetCameraClipRange(0.00999999978, 2000)",
        "PlaceCameraLookingAt((224, 240, 500), (224, 240, 0))",
        "OpenModelFile(\"GAMEDATA/img/model/tire3.mv1\", " + m + ")",
        "PlaceModel(" + m + ", (64, 939, -800))",
        "ScaleModel(" + m + ", (1.5, 1.5, 1.5))",
        "OrientModel(" + m + ", (0, 1.57079637, 0))",
        "SetTextureSampling(1)",
        "SetModelDrawSwitch(" + m + ", 0)",
    };
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
    // The draw names where its origin lands, exactly as ProjectWorldToScreen places it.
    const KitVector o = ProjectWorldToScreen(MakeKitVector(64, 939, -800));
    EXPECT_EQ(
        got[18].rfind("RenderModel(" + m + ", (" + num(o.x) + ", " + num(o.y) + ", " + num(o.z) + "), (", 0),
        0u)
        << got[18];
    EXPECT_EQ(got[19], "SetTextureSampling(0)");
    EXPECT_EQ(got[20], "ReleaseModel(" + m + ")");
}

// A model's vertices land where ProjectWorldToScreen puts them: the recorded box of a quad is spanned by
// its projected corners, to the last digit.
TEST_F(Models, RecordedBoxIsTheProjectionOfTheVertices) {
    game.writeFile("GAMEDATA/img/model/quad.mv1", kitdata::WriteModelFile(kitdata::CubeModel(10.0f)));
    thrownObjectCamera();
    const KitHandle cube = OpenModelFile("GAMEDATA/img/model/quad.mv1");
    const KitVector pos = MakeKitVector(100, 300, -200), scale = MakeKitVector(2, 1, 3),
                    turn = MakeKitVector(0.3f, 0.5f, 0.7f);
    PlaceModel(cube, pos);
    ScaleModel(cube, scale);
    OrientModel(cube, turn);
    game.headless().clearRecord();
    RenderModel(cube);
    const KitMatrix world = kit::view3d::placement(pos, scale, turn);
    float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {-10.0f, 10.0f})
        for (float y : {-10.0f, 10.0f})
            for (float z : {-10.0f, 10.0f}) {
                const KitVector s = ProjectWorldToScreen(transformVector(MakeKitVector(x, y, z), world));
                box[0] = std::min(box[0], s.x), box[1] = std::min(box[1], s.y);
                box[2] = std::max(box[2], s.x), box[3] = std::max(box[3], s.y);
            }
    const KitVector o = ProjectWorldToScreen(pos);
    ASSERT_EQ(records({"RenderModel"}).size(), 1u);
    EXPECT_EQ(records({"RenderModel"})[0], "RenderModel(model:GAMEDATA/img/model/quad.mv1, (" + num(o.x) +
                                               ", " + num(o.y) + ", " + num(o.z) + "), (" + num(box[0]) +
                                               ", " + num(box[1]) + ", " + num(box[2]) + ", " + num(box[3]) +
                                               "))");
    // Behind the camera nothing is on the screen.
    PlaceModel(cube, MakeKitVector(224, 240, 900));
    game.headless().clearRecord();
    RenderModel(cube);
    EXPECT_NE(records({"RenderModel"})[0].find(", ())"), std::string::npos) << records({"RenderModel"})[0];
}

// The thrown objects open their file anew for every throw: it is read and built once, kept while handles
// use it and a while after, and read again when the file changed.
TEST_F(Models, AFileOpenedAgainIsNotReadAgain) {
    auto sideLoads = [&] {
        int n = 0;
        for (const std::string& t : records({"LoadImageFile"}))
            n += t.find("ase_side.png") != std::string::npos;
        return n;
    };
    std::vector<KitHandle> lorries;
    for (int i = 0; i < 4; ++i) lorries.push_back(OpenModelFile("GAMEDATA/img/model/ase.mv1"));
    EXPECT_EQ(sideLoads(), 1);
    for (KitHandle h : lorries) ReleaseModel(h);
    const KitHandle again = OpenModelFile("GAMEDATA/img/model/ase.mv1");
    ASSERT_GT(again, 0);
    EXPECT_EQ(sideLoads(), 1);
    ReleaseModel(again);
    // Other files opened meanwhile push it out only beyond the kept number.
    for (int k = 0; k < 20; ++k) {
        const std::string path = "GAMEDATA/img/model/cube" + std::to_string(k) + ".mv1";
        game.writeFile(path, kitdata::WriteModelFile(kitdata::CubeModel(float(k + 1))));
        ReleaseModel(OpenModelFile(path.c_str()));
    }
    // Its picture went with it, once.
    int sideReleases = 0;
    for (const std::string& t : records({"ReleaseImageHandle"}))
        sideReleases += t.find("ase_side.png") != std::string::npos;
    EXPECT_EQ(sideReleases, 1);
    ReleaseModel(OpenModelFile("GAMEDATA/img/model/ase.mv1"));
    EXPECT_EQ(sideLoads(), 2);
    // A changed file is the new model.
    game.writeFile("GAMEDATA/img/model/ase.mv1", kitdata::WriteModelFile(kitdata::CubeModel(1.0f)));
    const KitHandle cube = OpenModelFile("GAMEDATA/img/model/ase.mv1");
    PlaceCameraLookingAt(MakeKitVector(0, 0, -10), MakeKitVector(0, 0, 0));
    game.headless().clearRecord();
    RenderModel(cube);
    const KitVector corner = ProjectWorldToScreen(MakeKitVector(1, 1, -1));
    EXPECT_NE(records({"RenderModel"})[0].find(num(corner.y)), std::string::npos)
        << records({"RenderModel"})[0];
}

// A file rewritten in place to the same size straight after an open, where its time stamps may not tell the
// two apart, is still the new model when opened again, while the first handle keeps the old one: a file
// written a moment before, and one an hour old whose modification time is put back after the rewrite, which
// leaves only its change time, too recent to tell, to differ.
TEST_F(Models, AFileChangedAtOnceToTheSameSizeIsTheNewModel) {
    const std::vector<std::uint8_t> small = kitdata::WriteModelFile(kitdata::CubeModel(2.0f));
    float size = 0.0f;
    const std::vector<std::uint8_t> large = largerCube(small, true, size);
    ASSERT_EQ(small.size(), large.size());
    PlaceCameraLookingAt(MakeKitVector(0, 0, -10), MakeKitVector(0, 0, 0));
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "an hour old, its time put back" : "written a moment before");
        const std::string path = old ? "GAMEDATA/img/model/old.mv1" : "GAMEDATA/img/model/new.mv1";
        game.writeFile(path, small);
        if (old) DateBack(game.path(path));
        const auto time = std::filesystem::last_write_time(game.path(path));
        const KitHandle first = OpenModelFile(path.c_str());
        game.writeFile(path, large);
        if (old) std::filesystem::last_write_time(game.path(path), time);
        const KitHandle second = OpenModelFile(path.c_str());
        const KitHandle third = OpenModelFile(path.c_str());
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ASSERT_GT(third, 0);
        expectOldThenNewModel(first, second, third, size);
        for (KitHandle h : {first, second, third}) ReleaseModel(h);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reads of a model file
// ---------------------------------------------------------------------------------------------------------

// Where the stand-in models are read from: loose files of the data folder, entries of GAMEDATA.dat, or loose
// files beside entries of GAMEDATA.dat whose stored bytes do not decode (their opens go on to the loose
// file).
enum class Form { Folder, Archive, BesideDamagedEntries };

std::string formName(const ::testing::TestParamInfo<Form>& i) {
    return i.param == Form::Folder ? "Folder" : i.param == Form::Archive ? "Archive" : "BesideDamagedEntries";
}

class ModelReads : public Models, public ::testing::WithParamInterface<Form> {
  protected:
    void TearDown() override {
        kitdata::EndArchiveLayer();
        InstallArchiveStreamFunctions(nullptr);
        ChooseArchiveExtension("");
        Models::TearDown();
    }
    // Lays the models written under GAMEDATA out as the case says, their files an hour old as the data of a
    // game installed earlier is.
    void layOut() {
        const std::string folder = game.path("GAMEDATA");
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) DateBack(e.path().string());
        if (GetParam() == Form::Folder) return;
        kitdata::ArchiveNode root;
        std::string error;
        ASSERT_TRUE(kitdata::ReadFolderTree(folder, root, &error)) << error;
        kitdata::ArchiveWriteOptions options;
        std::vector<std::uint8_t> bytes;
        if (GetParam() == Form::Archive) {
            ASSERT_TRUE(kitdata::BuildArchive(root, options, bytes, &error)) << error;
            std::filesystem::remove_all(folder);
        } else {
            // Stored as they are, each model's entry is made to say its bytes are an LZ stream, which they
            // are not: the entry is found and lies within the archive, and fails only when it is decoded.
            options.mode = kitdata::ArchiveFileMode::Raw;
            options.scramble = false;
            options.compressTable = false;
            ASSERT_TRUE(kitdata::BuildArchive(root, options, bytes, &error)) << error;
            kitdata::Archive a;
            ASSERT_EQ(kitdata::OpenArchiveImage(a, bytes.data(), bytes.size(), true, false), 0);
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
                if (e.path().extension() != ".mv1") continue;
                const std::string inside = std::filesystem::relative(e.path(), folder).string();
                const std::optional<kitdata::ArchiveLookup> l = kitdata::FindArchiveEntry(a, inside);
                ASSERT_TRUE(l) << inside;
                kitdata::ArchiveFileEntry entry = l->entry;
                entry.lzSize = entry.dataSize;
                kitdata::WriteArchiveFileEntry(
                    entry, bytes.data() + a.header.tableStart + a.header.fileTableOffset + l->entryAddress);
            }
        }
        game.writeFile("GAMEDATA.dat", bytes);
        kitdata::InstallPackedDataAccess();
        EnableArchiveAccess(1);
        ChooseArchiveExtension("dat");
    }
};

// The boss of the thrown objects opens a model file for every throw, the wine glass 116 times in a card: the
// file is read at the first open only, whatever handles live meanwhile. Beside an entry that does not decode,
// the first open learns that by reading, and the second reads the loose file to tie it to its stamp. A new
// backend life builds the model anew, from the file read again.
TEST_P(ModelReads, AModelOpenedAgainAndAgainIsReadOnce) {
    ASSERT_NO_FATAL_FAILURE(layOut());
    const char* const path = "GAMEDATA/img/model/wineglass.mv1";
    const std::uint64_t reads = GetParam() == Form::BesideDamagedEntries ? 2 : 1;
    const std::uint64_t before = CountAssetFileReads(path);
    std::vector<KitHandle> inFlight;
    for (int i = 0; i < 116; ++i) {
        const KitHandle h = OpenModelFile(path);
        ASSERT_GT(h, 0) << i;
        inFlight.push_back(h);
        if (inFlight.size() == 3) {
            for (KitHandle m : inFlight) ReleaseModel(m);
            inFlight.clear();
        }
    }
    for (KitHandle m : inFlight) ReleaseModel(m);
    EXPECT_EQ(CountAssetFileReads(path) - before, reads);
    EXPECT_EQ(records({"OpenModelFile"}).size(), 116u);
    EXPECT_TRUE(game.headless().screenLog().empty());
    kit::scene3d::dropKeptModels();
    ReleaseModel(OpenModelFile(path));
    ReleaseModel(OpenModelFile(path));
    EXPECT_EQ(CountAssetFileReads(path) - before, reads + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, ModelReads,
                         ::testing::Values(Form::Folder, Form::Archive, Form::BesideDamagedEntries),
                         formName);

// A loose file changed between two opens is read anew at the next open and is the new model there, whichever
// of what tells a file changed: its size (at the same time), its modification time (at the same size), the
// file itself (another one of the same size and time moved into its place), or its change time alone (other
// bytes of the same size, the modification time put back). The open after that reads nothing again.
class LooseModelReads : public ModelReads {};

TEST_P(LooseModelReads, AFileChangedBetweenOpensIsReadAnew) {
    struct Change {
        const char* what;
        bool sameSize, sameTime, moved;
    };
    const Change changes[] = {
        {"its size", false, true, false},
        {"its time", true, false, false},
        {"another file in its place", true, true, true},
        {"its bytes, its time put back", true, true, false},
    };
    const std::vector<std::uint8_t> small = kitdata::WriteModelFile(kitdata::CubeModel(2.0f));
    const auto pathOf = [](std::size_t i) {
        return "GAMEDATA/img/model/change" + std::to_string(i) + ".mv1";
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) game.writeFile(pathOf(i), small);
    ASSERT_NO_FATAL_FAILURE(layOut());
    PlaceCameraLookingAt(MakeKitVector(0, 0, -10), MakeKitVector(0, 0, 0));
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const Change& c = changes[i];
        SCOPED_TRACE(c.what);
        const std::string path = pathOf(i), host = game.path(path);
        const KitHandle first = OpenModelFile(path.c_str());
        ASSERT_GT(first, 0);
        ReleaseModel(OpenModelFile(path.c_str()));
        const std::uint64_t reads = CountAssetFileReads(path.c_str());
        ReleaseModel(OpenModelFile(path.c_str()));
        EXPECT_EQ(CountAssetFileReads(path.c_str()), reads);

        float size = 0.0f;
        const std::vector<std::uint8_t> large = largerCube(small, c.sameSize, size);
        ASSERT_EQ(large.size() == small.size(), c.sameSize);
        const auto time = std::filesystem::last_write_time(host);
        game.writeFile(c.moved ? path + ".new" : path, large);
        const std::string written = c.moved ? host + ".new" : host;
        std::filesystem::last_write_time(written, c.sameTime ? time : time + std::chrono::minutes(30));
        if (c.moved) std::filesystem::rename(written, host);
        AwaitSettledStamp(host);  // the stamps alone tell the change

        const KitHandle second = OpenModelFile(path.c_str());
        ASSERT_GT(second, 0);
        EXPECT_EQ(CountAssetFileReads(path.c_str()), reads + 1);
        const KitHandle third = OpenModelFile(path.c_str());
        EXPECT_EQ(CountAssetFileReads(path.c_str()), reads + 1);
        expectOldThenNewModel(first, second, third, size);
        for (KitHandle h : {first, second, third}) ReleaseModel(h);
    }
}

INSTANTIATE_TEST_SUITE_P(LooseFiles, LooseModelReads,
                         ::testing::Values(Form::Folder, Form::BesideDamagedEntries), formName);

// ---------------------------------------------------------------------------------------------------------
// The shared maths
// ---------------------------------------------------------------------------------------------------------

// A model is scaled, then turned about X, then Y, then Z, then moved.
TEST(View3d, PlacementOrder) {
    const float q = 1.5707964f;
    struct Case {
        KitVector scale, angles, in, out;
    };
    const Case cases[] = {
        {{2, 3, 4}, {0, 0, 0}, {1, 1, 1}, {2, 3, 4}},
        {{1, 1, 1}, {q, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // X: +Y turns to +Z
        {{1, 1, 1}, {0, q, 0}, {0, 0, 1}, {1, 0, 0}},  // Y: +Z turns to +X
        {{1, 1, 1}, {0, 0, q}, {1, 0, 0}, {0, 1, 0}},  // Z: +X turns to +Y
        {{1, 1, 1}, {q, q, 0}, {0, 1, 0}, {1, 0, 0}},  // X first (+Y to +Z), then Y (+Z to +X)
        {{2, 1, 1}, {0, 0, q}, {1, 0, 0}, {0, 2, 0}},  // scaled before it turns
    };
    for (const Case& c : cases) {
        const KitMatrix m = kit::view3d::placement(MakeKitVector(10, 20, 30), c.scale, c.angles);
        const KitVector r = transformVector(c.in, m);
        EXPECT_NEAR(r.x, c.out.x + 10, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y + 20, 1e-5f);
        EXPECT_NEAR(r.z, c.out.z + 30, 1e-5f);
    }
}

// The matrix the GL backend appends puts a point, after GL's viewport over the frame, on the pixel the
// screen mapping names, for any projection centre; depth 0..1 becomes -1..1.
TEST(View3d, GlClipSpaceLandsOnTheScreenPoint) {
    const KitMatrix view = kit::view3d::lookAt(MakeKitVector(174, 340, -600), MakeKitVector(224, 340, 0));
    const KitMatrix proj = kit::view3d::perspective(1.0471975f, 640, 480, 10, 10000);
    for (KitVector centre : {KitVector{320, 240, 0}, KitVector{224, 240, 0}, KitVector{0, 480, 0}}) {
        const kit::view3d::Viewport vp{centre.x, centre.y, 320, 240};
        const KitMatrix gl = MultiplyKitMatrix(MultiplyKitMatrix(view, proj), kit::view3d::clipToGl(vp));
        for (KitVector p : {KitVector{174, 240, 0}, KitVector{-300, 900, 400}, KitVector{224, 340, 5000}}) {
            const KitVector s = kit::view3d::projectToScreen(p, view, proj, vp);
            const kit::view3d::Clip c = kit::view3d::transformPoint(p, gl);
            // GL: window = (ndc + 1) * half; the frame's row 0 is its top.
            EXPECT_NEAR((c.x / c.w + 1) * 320, s.x, 1e-3f);
            EXPECT_NEAR((c.y / c.w + 1) * 240, s.y, 1e-3f);
            EXPECT_NEAR(c.z / c.w, s.z * 2 - 1, 1e-5f);
        }
    }
}

// Left-handed, +Y up: a camera looking along +Z has +X on its right; one looking down -Z sees +X on its
// left; the depth runs 0 at the near plane to 1 at the far one; a camera on its target still looks along +Z.
TEST(View3d, CameraConventions) {
    const kit::view3d::Viewport vp;
    const KitMatrix proj = kit::view3d::perspective(1.0471975f, 640, 480, 10, 1000);
    const KitMatrix along = kit::view3d::lookAt(MakeKitVector(0, 0, -100), MakeKitVector(0, 0, 0));
    EXPECT_GT(kit::view3d::projectToScreen(MakeKitVector(10, 0, 0), along, proj, vp).x, 320.0f);
    EXPECT_LT(kit::view3d::projectToScreen(MakeKitVector(0, 10, 0), along, proj, vp).y, 240.0f);
    EXPECT_NEAR(kit::view3d::projectToScreen(MakeKitVector(0, 0, -90), along, proj, vp).z, 0.0f, 1e-6f);
    EXPECT_NEAR(kit::view3d::projectToScreen(MakeKitVector(0, 0, 900), along, proj, vp).z, 1.0f, 1e-6f);
    const KitMatrix back = kit::view3d::lookAt(MakeKitVector(0, 0, 100), MakeKitVector(0, 0, 0));
    EXPECT_LT(kit::view3d::projectToScreen(MakeKitVector(10, 0, 0), back, proj, vp).x, 320.0f);
    const KitMatrix still = kit::view3d::lookAt(MakeKitVector(0, 0, -100), MakeKitVector(0, 0, -100));
    EXPECT_GT(kit::view3d::projectToScreen(MakeKitVector(10, 0, 0), still, proj, vp).x, 320.0f);
    // 60 degrees across 480 pixels: a point at the edge of the view lands on the screen's edge.
    const float edge = 100.0f * std::tan(1.0471975f / 2);
    EXPECT_NEAR(kit::view3d::projectToScreen(MakeKitVector(0, edge, 0), along, proj, vp).y, 0.0f, 1e-3f);
    EXPECT_NEAR(kit::view3d::projectToScreen(MakeKitVector(edge, 0, 0), along, proj, vp).x, 560.0f, 1e-3f);
}

// Normals made for a model that has none face the side from which its triangles run clockwise, as the
// game's files wind their front faces; every vertex gets the mean of its triangles' normals.
TEST(View3d, ComputedNormalsFaceTheClockwiseSide) {
    // Two triangles in z = 0 seen from -Z (x right, y up): (0,0) (0,1) (1,0) runs clockwise; a third tilted.
    const float positions[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 1};
    const std::uint32_t indices[] = {0, 1, 2, 2, 1, 3, 2, 3, 4};
    float normals[15] = {};
    kit::view3d::computeNormals(positions, 5, indices, 9, normals);
    EXPECT_FLOAT_EQ(normals[2], -1.0f);  // vertex 0: the first triangle only
    EXPECT_FLOAT_EQ(normals[1 * 3 + 2], -1.0f);
    // Vertex 2 is shared with the tilted triangle: between the two faces, normalised.
    const float* n2 = normals + 6;
    EXPECT_NEAR(n2[0] * n2[0] + n2[1] * n2[1] + n2[2] * n2[2], 1.0f, 1e-6f);
    EXPECT_LT(n2[2], 0.0f);
    EXPECT_GT(n2[0], 0.0f);
}

}  // namespace
