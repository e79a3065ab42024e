// The kit's 3-D on the GL backend (SDL's offscreen driver): the stand-in models under each camera the game
// sets, between 2-D layers drawn before and after them (golden frames in tests/golden), a model's vertex on
// the pixel ProjectWorldToScreen names (and the same numbers in the headless record), depth between models
// only, the light and fog against their formulas, and the texture sampling the kit state asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/gl/gl_backend.h"
#include "kit/gl/pixels.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/view3d.h"
#include "kitdata/model_writer.h"
#include "render/gl_fixture.h"
#include "support/golden_frame.h"
#include "support/offscreen_gl.h"
#include "support/scene3d.h"
#include "support/screen_levels.h"
#include "support/tempgame.h"

namespace {

// A flat square of half size `h` in the plane z = 0 facing -Z, of one material.
kitdata::ModelSpec square(float h, const float diffuse[4], const float specular[3] = nullptr,
                          const float emissive[3] = nullptr) {
    kitdata::ModelSpec s;
    s.frameName = "square";
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const auto& c : corners) {
        kitdata::ModelSpecVertex v;
        v.position[0] = c[0] * h, v.position[1] = c[1] * h;
        v.normal[2] = -1;
        v.uv[0] = (c[0] + 1) / 2, v.uv[1] = (1 - c[1]) / 2;
        s.vertices.push_back(v);
    }
    s.triangles = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 4; ++k) s.diffuse[k] = s.ambient[k] = diffuse[k];
    for (int k = 0; k < 3; ++k) {
        s.specular[k] = specular ? specular[k] : 0.0f;
        s.emissive[k] = emissive ? emissive[k] : 0.0f;
    }
    return s;
}

// A picture for the 2-D layer behind a scene: a vertical gradient with pale bands.
std::vector<std::uint8_t> backdrop(std::uint8_t r0, std::uint8_t g0, std::uint8_t b0, std::uint8_t r1,
                                   std::uint8_t g1, std::uint8_t b1) {
    kit::gl::Pixels p{640, 480, {}};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double t = y / 479.0;
            const bool band = (y / 24) % 4 == 0 && (x / 40) % 2 == 0;
            const auto mix = [&](int a, int b) {
                return std::uint8_t(std::lround(a + (b - a) * t) + (band ? 24 : 0));
            };
            p.rgba.insert(p.rgba.end(), {mix(r0, r1), mix(g0, g1), mix(b0, b1), 255});
        }
    return kit::gl::encodePng(p);
}

// The HUD's frame around the play field (x 32..416, y 16..464), drawn after the scene.
void hudFrame() {
    const std::uint32_t c = PackScreenColour(70, 60, 90);
    DrawRectangleShape(0, 0, 32, 480, c, 1);
    DrawRectangleShape(416, 0, 640, 480, c, 1);
    DrawRectangleShape(32, 0, 416, 16, c, 1);
    DrawRectangleShape(32, 464, 416, 480, c, 1);
}

std::string num(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

class ModelRender : public ::testing::Test {
  protected:
    void SetUp() override {
        writeStandInModels(game);
        useModelReader();
        gl = startOffscreenGl();
        ASSERT_NE(gl, nullptr) << "no GL context on SDL's offscreen driver";
        kitDefaults3d();
    }
    void TearDown() override {
        useModelReader(false);
        ShutDownKit();
        UseHeadlessBackend();
        rendertest::sharedWindow().makeCurrent();  // the renderer tests' own context
    }
    std::uint32_t pixel(int x, int y) {
        const kit::gl::Pixels f = gl->renderer().readFrame();
        const std::uint8_t* p = f.at(x, y);
        return rendertest::rgb(p[0], p[1], p[2]);
    }
    KitHandle writeModel(const std::string& path, const kitdata::ModelSpec& spec) {
        game.writeFile(path, kitdata::WriteModelFile(spec));
        return OpenModelFile(path.c_str());
    }
    void expectGolden(const std::string& name) {
        expectGoldenFrame(*gl, "tests/golden", name, 0, 0, 640, 480);
    }

    TempGame game{false};
    GlBackend* gl = nullptr;
};

// The final area's climb: the picture behind, the turning tower in dark blue fog (six storeys stacked 60
// apart, the camera between storeys), then the play's sprites and the HUD over it.
TEST_F(ModelRender, TowerClimbWithFog) {
    game.writeFile("GameData/movie/Stage13.png", backdrop(20, 10, 60, 60, 40, 110));
    const KitHandle picture = LoadImageFile("GameData\\movie\\Stage13.png", 0);
    const KitHandle tower = OpenModelFile("GameData\\movie\\1-8.mv1");
    ASSERT_GT(tower, 0);
    ScaleModel(tower, MakeKitVector(100, 100, 100));
    const float h = 190.0f, r = -0.7f;
    EraseDrawTarget();
    towerCameraLightAndFog(h);
    DrawImageAt(0, 0, picture, 0);
    for (int y = 0; y <= 300; y += 60) {
        PlaceModel(tower, MakeKitVector(-30, float(y), 0));
        OrientModel(tower, MakeKitVector(0, r, 0));
        RenderModel(tower);
    }
    for (int i = 0; i < 12; ++i)
        PaintCircle(60 + 30 * i, 120 + 20 * (i % 5), 6, PackScreenColour(255, 120, 200), 1);
    hudFrame();
    expectGolden("tower_climb");
    // The tower covers the picture on the field's right; the HUD covers the tower.
    const kit::gl::Pixels bg = kit::gl::decodePng(backdrop(20, 10, 60, 60, 40, 110));
    const std::uint8_t* b = bg.at(380, 300);
    EXPECT_FALSE(rendertest::near(pixel(380, 300), rendertest::rgb(b[0], b[1], b[2]), 4));
    EXPECT_EQ(pixel(500, 300), rendertest::rgb(70, 60, 90));
    EXPECT_GT(gl->models().drawCallsThisFrame(), 6);
}

// The ending: the stage and the monument turned 60 degrees, in full white light and black fog, over a dark
// field and under a talk window.
TEST_F(ModelRender, EndingScene) {
    const KitHandle stage = OpenModelFile("GameData\\movie\\2-8.mv1");
    const KitHandle monument = OpenModelFile("GameData\\movie\\obj1.mv1");
    ASSERT_GT(stage, 0);
    ASSERT_GT(monument, 0);
    ScaleModel(stage, MakeKitVector(100, 100, 100));
    ScaleModel(monument, MakeKitVector(1.25f, 1.25f, 1.25f));
    EraseDrawTarget();
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(10, 20, 50), 1);
    endingCameraLightAndFog();
    PlaceModel(stage, MakeKitVector(174, 240, 0));
    RenderModel(stage);
    PlaceModel(monument, MakeKitVector(174, 240, 50));
    OrientModel(monument, MakeKitVector(0, -1.0471975803375244f, 0));
    RenderModel(monument);
    ChooseBlendMode(KitBlendAlpha, 160);
    DrawRectangleShape(48, 360, 400, 448, PackScreenColour(0, 0, 0), 1);
    ChooseBlendMode(KitBlendNone, 0);
    DrawRectangleShape(48, 360, 400, 448, PackScreenColour(220, 220, 255), 0);
    hudFrame();
    expectGolden("ending_scene");
}

// The third boss challenge's card: the camera 500 in front of the field, its axis on the field's centre;
// a glass, a tyre and a lorry in flight (bilinear sampling, the draw switch off for the tyre and the lorry),
// over the card's background and under the landing marks placed by ProjectWorldToScreen.
TEST_F(ModelRender, ThrownObjectCamera) {
    thrownObjectCamera();
    EraseDrawTarget();
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(60, 16, 30), 1);
    for (int k = 0; k < 6; ++k)
        DrawRectangleShape(32 + 64 * k, 16, 64 + 64 * k, 464, PackScreenColour(90, 30, 50), 1);
    struct Throw {
        const char* path;
        KitVector at, turnDegrees;
        float scale;
        bool switchOff;
    };
    const Throw throws[] = {
        {"GAMEDATA/img/model/wineglass.mv1", {150, 150, -100}, {40, 0, 15}, 0.2f, false},
        {"GAMEDATA/img/model/wineglass.mv1", {368, 900, -800}, {0, 0, 0}, 0.2f, false},
        {"GAMEDATA/img/model/tire3.mv1", {100, 280, -50}, {30, 110, 10}, 1.5f, true},
        {"GAMEDATA/img/model/ase.mv1", {300, 330, -250}, {0, 160, 0}, 0.375f, true},
    };
    std::vector<KitHandle> objects;
    for (const Throw& t : throws) {
        const KitHandle h = OpenModelFile(t.path);
        ASSERT_GT(h, 0) << t.path;
        objects.push_back(h);
        const float k = 0.01745329238474369f;
        PlaceModel(h, t.at);
        ScaleModel(h, MakeKitVector(t.scale, t.scale, t.scale));
        OrientModel(h, MakeKitVector(t.turnDegrees.x * k, t.turnDegrees.y * k, t.turnDegrees.z * k));
        SetTextureSampling(1);
        if (t.switchOff) SetModelDrawSwitch(h, 0);
        RenderModel(h);
        SetTextureSampling(0);
    }
    for (const Throw& t : throws) {
        const KitVector mark = ProjectWorldToScreen(MakeKitVector(t.at.x, t.at.y, 0));
        PaintCircle(KitTruncate(mark.x), KitTruncate(mark.y), 12, PackScreenColour(255, 255, 0), 0, 2);
    }
    hudFrame();
    expectGolden("thrown_objects");
    for (KitHandle h : objects) EXPECT_EQ(ReleaseModel(h), 0);
}

// A model's known vertex, projected with ProjectWorldToScreen, is where the GL backend draws it and where
// the headless backend records it, under each camera the game sets.
TEST_F(ModelRender, KnownVertexLandsOnItsProjectedPixel) {
    const float green[4] = {0.1f, 0.9f, 0.2f, 1};
    const float glowing[3] = {0.1f, 0.9f, 0.2f};
    struct Camera {
        const char* name;
        KitVector eye, target, centre, position;
    };
    const Camera cameras[] = {
        {"thrown objects", {224, 240, 500}, {224, 240, 0}, {224, 240, 0}, {150, 300, -100}},
        {"ending", {174, 340, -600}, {224, 340, 0}, {320, 240, 0}, {250, 300, 0}},
        {"tower", {-100, 190, -200}, {-100, 190, 0}, {320, 240, 0}, {-160, 150, -100}},
    };
    const KitVector corner = MakeKitVector(20, 20, 0), scale = MakeKitVector(1, 1, 1),
                    turn = MakeKitVector(0, 0, 0.3f);
    for (const Camera& cam : cameras) {
        SCOPED_TRACE(cam.name);
        auto setCamera = [&] {
            UsePerspectiveProjection(1.0471975f);
            SetProjectionCentre(cam.centre.x, cam.centre.y);
            SetCameraClipRange(1, 5000);
            PlaceCameraLookingAt(cam.eye, cam.target);
        };
        auto draw = [&](KitHandle h) {
            PlaceModel(h, cam.position);
            ScaleModel(h, scale);
            OrientModel(h, turn);
            RenderModel(h);
        };
        setCamera();
        const KitVector vertex =
            ProjectWorldToScreen(transformVector(corner, kit::view3d::placement(cam.position, scale, turn)));
        const KitVector centre = ProjectWorldToScreen(cam.position);

        // GL: the square's corner is at the projected point: just inside toward the square's centre is the
        // square, just outside the background.
        const KitHandle sq = writeModel("GAMEDATA/test/square.mv1", square(20, green, nullptr, glowing));
        ASSERT_GT(sq, 0);
        EraseDrawTarget();
        DrawRectangleShape(0, 0, 640, 480, PackScreenColour(0, 0, 0), 1);
        draw(sq);
        const float dx = centre.x - vertex.x, dy = centre.y - vertex.y, d = std::sqrt(dx * dx + dy * dy);
        const int inX = int(std::floor(vertex.x + 2.5f * dx / d)),
                  inY = int(std::floor(vertex.y + 2.5f * dy / d));
        const int outX = int(std::floor(vertex.x - 2.5f * dx / d)),
                  outY = int(std::floor(vertex.y - 2.5f * dy / d));
        EXPECT_GT(pixel(inX, inY) >> 8 & 0xFF, 150u) << "inside at " << inX << "," << inY;
        EXPECT_EQ(pixel(outX, outY), rendertest::rgb(0, 0, 0)) << "outside at " << outX << "," << outY;
        ReleaseModel(sq);

        // Headless: the record's top edge is that vertex (the highest corner of the turned square), to the
        // digit.
        ShutDownKit();
        HeadlessBackend& hb = UseHeadlessBackend();
        hb.setRecording(true);
        ASSERT_EQ(StartKit(), 0);
        setCamera();
        const KitHandle hsq = OpenModelFile("GAMEDATA/test/square.mv1");
        draw(hsq);
        const std::vector<std::string> r = hb.recordOf({"RenderModel"});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0].find("(" + num(centre.x) + ", " + num(centre.y) + ", "), std::string::npos) << r[0];
        EXPECT_NE(r[0].find(", " + num(vertex.y) + ", "), std::string::npos) << r[0];
        ReleaseModel(hsq);
        ShutDownKit();
        gl = startOffscreenGl();
        ASSERT_NE(gl, nullptr);
    }
}

// Models hide each other by depth in one frame whatever their order; 2-D draws neither hide nor are hidden
// by depth: the later draw covers; a new frame starts on a cleared depth buffer.
TEST_F(ModelRender, DepthIsBetweenModelsOnly) {
    thrownObjectCamera();
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1};
    const float glowGreen[3] = {0, 1, 0};
    TintDefaultLightAmbient({1, 1, 1, 1});
    const KitHandle nearSq = writeModel("GAMEDATA/test/near.mv1", square(40, red));
    const KitHandle farSq = writeModel("GAMEDATA/test/far.mv1", square(80, blue));
    const KitHandle nearest = writeModel("GAMEDATA/test/nearest.mv1", square(10, green, nullptr, glowGreen));
    ASSERT_GT(nearSq, 0);
    PlaceModel(nearSq, MakeKitVector(224, 240, 100));
    PlaceModel(farSq, MakeKitVector(224, 240, -100));
    PlaceModel(nearest, MakeKitVector(224, 240, 200));
    const std::uint32_t redPx = rendertest::rgb(255, 0, 0), bluePx = rendertest::rgb(0, 0, 255);
    const std::uint32_t white = rendertest::rgb(255, 255, 255);

    EraseDrawTarget();
    RenderModel(nearSq);
    RenderModel(farSq);  // drawn later, but behind
    EXPECT_TRUE(rendertest::near(pixel(224, 240), redPx, 2)) << rendertest::show(pixel(224, 240));
    const KitVector farEdge = ProjectWorldToScreen(MakeKitVector(224 + 70, 240, -100));
    EXPECT_TRUE(rendertest::near(pixel(int(farEdge.x), 240), bluePx, 2));
    DrawRectangleShape(200, 220, 250, 260, PackScreenColour(255, 255, 255), 1);  // 2-D covers what is drawn
    EXPECT_EQ(pixel(224, 240), white);
    RenderModel(farSq);  // still behind the near square's depth
    EXPECT_EQ(pixel(224, 240), white);
    RenderModel(nearest);  // nearer: covers the 2-D draw, which left no depth
    EXPECT_GT(pixel(224, 240) >> 8 & 0xFF, 200u);
    EXPECT_EQ(pixel(224, 240) >> 16, 0u);

    EraseDrawTarget();
    RenderModel(farSq);
    EXPECT_TRUE(rendertest::near(pixel(224, 240), bluePx, 2)) << "the last frame's depth was cleared";
}

// A 16-bit screen draws the models into its 5-6-5 frame, with their depth: the tower climb lies on the levels
// and within three levels of the same scene at 32 bits, and a near square stays in front of a far one drawn
// after it. The levels are the target's own, not the read-back's: the frame the models draw into is
// GL_RGB565, and a faint white square blended over black ten times stays black there, each draw less than
// half a level, where 8 bits add them up. The depth is set again while the kit runs, which starts a black
// frame of the new depth.
TEST_F(ModelRender, ASixteenBitScreenDrawsTheModelsOnTheFiveSixFiveLevels) {
    game.writeFile("GameData/movie/Stage13.png", backdrop(20, 10, 60, 60, 40, 110));
    const KitHandle picture = LoadImageFile("GameData\\movie\\Stage13.png", 0);
    const KitHandle tower = OpenModelFile("GameData\\movie\\1-8.mv1");
    ASSERT_GT(tower, 0);
    ScaleModel(tower, MakeKitVector(100, 100, 100));
    auto climb = [&] {
        EraseDrawTarget();
        towerCameraLightAndFog(190.0f);
        DrawImageAt(0, 0, picture, 0);
        for (int y = 0; y <= 300; y += 60) {
            PlaceModel(tower, MakeKitVector(-30, float(y), 0));
            OrientModel(tower, MakeKitVector(0, -0.7f, 0));
            RenderModel(tower);
        }
        hudFrame();
        return gl->renderer().readFrame();
    };
    // White at 1.5 / 255 blended ten times over black, at one depth.
    const float faint[4] = {1, 1, 1, 1.5f / 255};
    const KitHandle faintSq = writeModel("GAMEDATA/test/faint.mv1", square(40, faint));
    ASSERT_GT(faintSq, 0);
    auto stacked = [&] {
        kitDefaults3d();  // no fog
        thrownObjectCamera();
        TintDefaultLightAmbient({1, 1, 1, 1});
        PlaceModel(faintSq, MakeKitVector(224, 240, 0));
        EraseDrawTarget();
        for (int i = 0; i < 10; ++i) RenderModel(faintSq);
        kitDefaults3d();  // the climb's light as it had it
        return pixel(224, 240);
    };
    const kit::gl::Pixels deep = climb();
    const std::uint32_t deepStacked = stacked();
    const kit::gl::Renderer::ColourTarget deepTarget = gl->renderer().frameColourTarget();
    ConfigureScreenMode(640, 480, 16, 60);
    EXPECT_EQ(pixel(380, 300), 0u) << "a new frame, black";
    const kit::gl::Pixels sixteen = climb();
    EXPECT_GT(offLevels(deep), 640 * 480 / 4);
    EXPECT_EQ(offLevels(sixteen), 0);
    EXPECT_EQ(levelsApart(sixteen, deep), 0);
    const kit::gl::Renderer::ColourTarget target = gl->renderer().frameColourTarget();
    EXPECT_EQ(target.internalFormat, GL_RGB565);
    EXPECT_EQ(target.red, 5);
    EXPECT_EQ(target.green, 6);
    EXPECT_EQ(target.blue, 5);
    EXPECT_EQ(deepTarget.red, 8);
    EXPECT_EQ(deepTarget.green, 8);
    EXPECT_EQ(deepTarget.blue, 8);
    EXPECT_EQ(stacked(), 0u);
    EXPECT_GE(deepStacked >> 16, 10u) << rendertest::show(deepStacked);

    kitDefaults3d();  // no fog
    thrownObjectCamera();
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    TintDefaultLightAmbient({1, 1, 1, 1});
    const KitHandle nearSq = writeModel("GAMEDATA/test/near.mv1", square(40, red));
    const KitHandle farSq = writeModel("GAMEDATA/test/far.mv1", square(80, blue));
    ASSERT_GT(nearSq, 0);
    PlaceModel(nearSq, MakeKitVector(224, 240, 100));
    PlaceModel(farSq, MakeKitVector(224, 240, -100));
    EraseDrawTarget();
    RenderModel(nearSq);
    RenderModel(farSq);  // drawn later, but behind
    EXPECT_EQ(pixel(224, 240), rendertest::rgb(255, 0, 0));
    const KitVector farEdge = ProjectWorldToScreen(MakeKitVector(224 + 70, 240, -100));
    EXPECT_EQ(pixel(int(farEdge.x), 240), rendertest::rgb(0, 0, 255));
}

// One flat square facing the camera 100 away, against the per-vertex light and linear fog formulas.
TEST_F(ModelRender, LightAndFogFollowTheirFormulas) {
    PlaceCameraLookingAt(MakeKitVector(0, 0, -100), MakeKitVector(0, 0, 0));
    const float base[4] = {0.8f, 0.4f, 0.2f, 1};
    const float shiny[3] = {0.5f, 0.5f, 0.5f}, none[3] = {0, 0, 0}, glow[3] = {0, 0.5f, 0};
    struct Case {
        const char* name;
        KitVector light;  // direction the light travels
        const float* specular;
        const float* emissive;
        bool fog;
        float fogFar;
        double r, g, b;  // expected, 0..1
    };
    // Light: diffuse 0.5, ambient 0.25, specular 1; material ambient = diffuse.
    const Case cases[] = {
        {"lit head-on", {0, 0, 1}, none, none, false, 0, 0.6, 0.3, 0.15},
        {"lit from behind: ambient only", {0, 0, -1}, none, none, false, 0, 0.2, 0.1, 0.05},
        {"half way into blue fog", {0, 0, 1}, none, none, true, 200, 0.3, 0.15, 0.575},
        {"beyond the fog", {0, 0, 1}, none, none, true, 50, 0, 0, 1},
        {"highlight added after", {0, 0, 1}, shiny, none, false, 0, 1.0, 0.8, 0.65},
        {"emissive", {0, 0, -1}, none, glow, false, 0, 0.2, 0.6, 0.05},
    };
    TintDefaultLightDiffuse({0.5f, 0.5f, 0.5f, 1});
    TintDefaultLightAmbient({0.25f, 0.25f, 0.25f, 1});
    TintDefaultLightSpecular({1, 1, 1, 1});
    SetFogTint(0, 0, 255);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KitHandle sq = writeModel("GAMEDATA/test/lit" + std::to_string(n++) + ".mv1",
                                        square(2, base, c.specular, c.emissive));
        ASSERT_GT(sq, 0);
        MakeDefaultLightDirectional(c.light);
        ToggleFog(c.fog ? 1 : 0);
        SetFogDistances(0, c.fogFar);
        EraseDrawTarget();
        RenderModel(sq);
        const std::uint32_t want = rendertest::rgb(int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                                                   int(std::lround(c.b * 255)));
        EXPECT_TRUE(rendertest::near(pixel(320, 240), want, 2))
            << rendertest::show(pixel(320, 240)) << " expected " << rendertest::show(want);
    }
}

// The texture filter is the kit's sampling state at the draw: nearest keeps a magnified 2 x 2 checker's
// cells sharp, bilinear blends across them.
TEST_F(ModelRender, TextureSamplingFollowsTheKitState) {
    kit::gl::Pixels checker{2, 2, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}};
    game.writeFile("GAMEDATA/test/checker.png", kit::gl::encodePng(checker));
    kitdata::ModelSpec q = kitdata::TexturedQuadModel("checker.png", 40);
    for (int k = 0; k < 3; ++k) q.ambient[k] = 1.0f;
    const KitHandle quad = writeModel("GAMEDATA/test/checker.mv1", q);
    ASSERT_GT(quad, 0);
    PlaceCameraLookingAt(MakeKitVector(0, 0, -100), MakeKitVector(0, 0, 0));
    TintDefaultLightAmbient({1, 1, 1, 1});
    for (int bilinear : {0, 1}) {
        SCOPED_TRACE(bilinear);
        SetTextureSampling(bilinear);
        EraseDrawTarget();
        RenderModel(quad);
        int between = 0;
        for (int x = 250; x <= 390; ++x) {
            const std::uint32_t v = pixel(x, 200) & 0xFF;
            between += v > 20 && v < 235;
        }
        if (bilinear)
            EXPECT_GT(between, 40);
        else
            EXPECT_EQ(between, 0);
    }
    SetTextureSampling(0);
}

}  // namespace
