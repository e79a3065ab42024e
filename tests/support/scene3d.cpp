/*
 * Sets the kit's shared 3-D state for single scenes and plugs the model reader in. Each function
 * overwrites only what it names: the tower and ending scenes leave projection, centre and clip
 * range as an earlier call set them, and the thrown object's camera leaves light and fog alone.
 */
#include "support/scene3d.h"

#include "kit/kit.h"
#include "kitdata/model_reader.h"
#include "standin/models.h"
#include "support/tempgame.h"

namespace {
// The reader returns 0 for success, the parser hook wants true.
bool readModel(const std::uint8_t* bytes, std::size_t size, const char* path, KitModelData& out) {
    return kitdata::ReadModelFile(bytes, size, path, out) == 0;
}
}  // namespace

void writeStandInModels(TempGame& game) {
    for (const standin::StandInFile& f : standin::standInModelFiles()) game.writeFile(f.path, f.bytes);
}

void useModelReader(bool on) {
    InstallModelFileParser(on ? readModel : nullptr);
}

void kitDefaults3d() {
    UsePerspectiveProjection(1.0471975f);
    SetProjectionCentre(320, 240);
    SetCameraClipRange(10, 10000);
    // 415.6922 is 240 / tan(30 degrees): a vertical view of 60 degrees then spans 480 units at z
    // 0, one for each line of a 480-line screen.
    PlaceCameraLookingAt(MakeKitVector(320, 240, -415.6922f), MakeKitVector(320, 240, 0));
    MakeDefaultLightDirectional(MakeKitVector(1, -1, 1));
    TintDefaultLightDiffuse({1, 1, 1, 1});
    TintDefaultLightSpecular({0, 0, 0, 0});
    TintDefaultLightAmbient({0.33f, 0.33f, 0.33f, 0});
    ToggleFog(0);
    SetFogTint(255, 255, 255);
    SetFogDistances(0, 1000);
    SetTextureSampling(0);
}

void towerCameraLightAndFog(float h) {
    // Eye and target share the height h, so the view stays level however high the climb.
    PlaceCameraLookingAt(MakeKitVector(-100, h, -200), MakeKitVector(-100, h, 0));
    MakeDefaultLightDirectional(MakeKitVector(1, -1, -1));
    TintDefaultLightDiffuse({0.1f, 0.1f, 0.1f, 1});
    TintDefaultLightSpecular({0.05f, 0.05f, 0.05f, 1});
    TintDefaultLightAmbient({0.2f, 0.2f, 0.2f, 1});
    ToggleFog(1);
    SetFogTint(0, 0, 32);
    SetFogDistances(0, 300);
}

void endingCameraLightAndFog() {
    PlaceCameraLookingAt(MakeKitVector(174, 340, -600), MakeKitVector(224, 340, 0));
    MakeDefaultLightDirectional(MakeKitVector(1, -1, -1));
    TintDefaultLightDiffuse({1, 1, 1, 1});
    TintDefaultLightSpecular({1, 1, 1, 1});
    TintDefaultLightAmbient({1, 1, 1, 1});
    ToggleFog(1);
    SetFogTint(0, 0, 0);
    SetFogDistances(0, 1200);
}

void thrownObjectCamera() {
    UsePerspectiveProjection(1.0471975f);
    SetProjectionCentre(224, 240);
    SetCameraClipRange(0.01f, 2000);
    // The camera stands at positive z and looks towards falling z, the opposite way to the other
    // cameras here.
    PlaceCameraLookingAt(MakeKitVector(224, 240, 500), MakeKitVector(224, 240, 0));
}
