// The kit's 3-D operations: camera, projection, default light, fog and model handles. The state and every
// matrix live here, computed by kit/view3d.h; the backends are told of changes and draw what they are given.
#include "kit/scene3d.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/backend.h"
#include "kit/handles.h"
#include "kit/view3d.h"

namespace {

// A model file as read: its meshes live in the backend under `id`. Handles opened from the same file share
// it, and it is kept a while after its last handle goes: the thrown objects open their file once per throw,
// several a frame, and would otherwise read, decode and upload it each time.
//
// Whether the file is still the one read is told by its stamp, without reading it: the archive entry, or the
// loose file's size, modification and change times. Only where the stamp cannot tell (a file changed a moment
// before it was read, or a file source of the program's own) are the bytes kept, and a later open reads the
// file and compares them.
struct ModelBase {
    int id = 0;
    std::string path;  // as resolved in the game folder
    AssetFileStamp stamp;
    bool stamped = false;             // the stamp alone tells the file unchanged
    std::vector<std::uint8_t> bytes;  // the file, kept while no stamp tells
    std::vector<KitHandle> textures;  // the textures the model owns
    int users = 0;                    // live handles
    std::uint64_t lastUsed = 0;
    unsigned generation = 0;  // the backend life it was made in
};

// Bases no handle uses that are kept for the next open.
constexpr std::size_t kKeptModels = 16;

struct ModelInstance {
    KitModelPlacement placement;
    int base = 0;
};

struct Scene {
    KitCameraState camera;
    KitLightFogState light;
    KitModelParser parser = nullptr;
    std::vector<ModelBase> bases;
    std::unordered_map<KitHandle, ModelInstance> models;
    int nextBase = 0;
    std::uint64_t clock = 0;
    unsigned generation = 0;

    Scene() { recomputeCamera(); }
    void recomputeCamera() {
        camera.view = kit::view3d::lookAt(camera.position, camera.target);
        camera.projection = kit::view3d::perspective(camera.fovY, camera.screenWidth, camera.screenHeight,
                                                     camera.nearZ, camera.farZ);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

KitBackend& be() {
    return CurrentKitBackend();
}

void releaseBase(const ModelBase& b) {
    be().releaseModelBase(b.id);
    for (KitHandle t : b.textures) ReleaseImageHandle(t);
}

// Lets go of unused bases beyond the kept number, the least recently used first; a base of an earlier
// backend life is never kept.
void trimKept() {
    auto& bases = scene().bases;
    for (std::size_t i = 0; i < bases.size();) {
        if (bases[i].users == 0 && bases[i].generation != scene().generation) {
            releaseBase(bases[i]);
            bases.erase(bases.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    for (;;) {
        std::size_t idle = 0, oldest = bases.size();
        for (std::size_t i = 0; i < bases.size(); ++i) {
            if (bases[i].users != 0) continue;
            ++idle;
            if (oldest == bases.size() || bases[i].lastUsed < bases[oldest].lastUsed) oldest = i;
        }
        if (idle <= kKeptModels) return;
        releaseBase(bases[oldest]);
        bases.erase(bases.begin() + std::ptrdiff_t(oldest));
    }
}

void releaseTextures(const KitModelData& data) {
    for (const KitModelMesh& m : data.meshes) ReleaseImageHandle(m.texture);
}

void logUnreadable(const char* path) {
    const std::string line = std::string("kit: cannot read the model \"") + path +
                             "\" (a damaged file or a missing texture); it draws nothing\n";
    PrintScreenLog(line.c_str());
}

ModelInstance* instance(KitHandle h) {
    if (!kit::isLive(h, KitKind::Model)) return nullptr;
    auto it = scene().models.find(h);
    return it == scene().models.end() ? nullptr : &it->second;
}

// Sets one of a handle's placement vectors and recomputes its world matrix.
int setPlacement(const char* op, KitHandle h, KitVector KitModelPlacement::*field, KitVector v) {
    ModelInstance* m = instance(h);
    if (!m) return -1;
    KitModelPlacement& p = m->placement;
    p.*field = v;
    p.world = kit::view3d::placement(p.position, p.scale, p.angles);
    be().modelPlacementChanged(op, h, p);
    return 0;
}

}  // namespace

namespace kit::scene3d {

void screenChanged(int width, int height) {
    Scene& s = scene();
    s.camera.screenWidth = float(width);
    s.camera.screenHeight = float(height);
    s.recomputeCamera();
}

void releaseModel(KitHandle h) {
    Scene& s = scene();
    auto it = s.models.find(h);
    if (it == s.models.end()) return;
    be().releaseModel(h);
    const int base = it->second.base;
    s.models.erase(it);
    for (ModelBase& b : s.bases)
        if (b.id == base) {
            --b.users;
            b.lastUsed = ++s.clock;
        }
    trimKept();
}

namespace {
bool sameVector(KitVector a, KitVector b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool sameColour(const KitColourF& a, const KitColourF& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

void restoreDefaults() {
    const KitCameraState d;
    const KitCameraState& c = scene().camera;
    if (c.fovY != d.fovY || c.centreX != d.centreX || c.centreY != d.centreY || c.nearZ != d.nearZ ||
        c.farZ != d.farZ || !sameVector(c.position, d.position) || !sameVector(c.target, d.target)) {
        UsePerspectiveProjection(d.fovY);
        SetProjectionCentre(d.centreX, d.centreY);
        SetCameraClipRange(d.nearZ, d.farZ);
        PlaceCameraLookingAt(d.position, d.target);
    }
    const KitLightFogState l0;
    const KitLightFogState& l = scene().light;
    if (!sameVector(l.lightDirection, l0.lightDirection) || !sameColour(l.diffuse, l0.diffuse) ||
        !sameColour(l.specular, l0.specular) || !sameColour(l.ambient, l0.ambient) || l.fogOn != l0.fogOn ||
        l.fogR != l0.fogR || l.fogG != l0.fogG || l.fogB != l0.fogB || l.fogNear != l0.fogNear ||
        l.fogFar != l0.fogFar) {
        MakeDefaultLightDirectional(l0.lightDirection);
        TintDefaultLightDiffuse(l0.diffuse);
        TintDefaultLightSpecular(l0.specular);
        TintDefaultLightAmbient(l0.ambient);
        ToggleFog(l0.fogOn ? 1 : 0);
        SetFogTint(l0.fogR, l0.fogG, l0.fogB);
        SetFogDistances(l0.fogNear, l0.fogFar);
    }
}

void dropKeptModels() {
    Scene& s = scene();
    ++s.generation;
    trimKept();
}

}  // namespace kit::scene3d

const KitCameraState& CurrentKitCamera() {
    return scene().camera;
}
const KitLightFogState& CurrentKitLightFog() {
    return scene().light;
}

// ---------------------------------------------------------------------------------------------------------
// Camera and projection
// ---------------------------------------------------------------------------------------------------------
int UsePerspectiveProjection(float fovY) {
    if (!(fovY > 0.0f && fovY < 3.1f)) return -1;
    scene().camera.fovY = fovY;
    scene().recomputeCamera();
    be().cameraChanged("UsePerspectiveProjection", scene().camera);
    return 0;
}

int SetProjectionCentre(float x, float y) {
    scene().camera.centreX = x, scene().camera.centreY = y;
    be().cameraChanged("SetProjectionCentre", scene().camera);
    return 0;
}

int SetCameraClipRange(float nearZ, float farZ) {
    if (!(nearZ > 0.0f && farZ > nearZ)) return -1;
    scene().camera.nearZ = nearZ, scene().camera.farZ = farZ;
    scene().recomputeCamera();
    be().cameraChanged("SetCameraClipRange", scene().camera);
    return 0;
}

int PlaceCameraLookingAt(KitVector position, KitVector target) {
    scene().camera.position = position, scene().camera.target = target;
    scene().recomputeCamera();
    be().cameraChanged("PlaceCameraLookingAt", scene().camera);
    return 0;
}

KitVector ProjectWorldToScreen(KitVector world) {
    const KitCameraState& c = scene().camera;
    return kit::view3d::projectToScreen(world, c.view, c.projection, c.viewport());
}

// ---------------------------------------------------------------------------------------------------------
// Default light and fog
// ---------------------------------------------------------------------------------------------------------
namespace {
int lightChanged(const char* op) {
    be().lightFogChanged(op, scene().light);
    return 0;
}
}  // namespace

int MakeDefaultLightDirectional(KitVector direction) {
    scene().light.lightDirection = direction;
    return lightChanged("MakeDefaultLightDirectional");
}
int TintDefaultLightDiffuse(KitColourF colour) {
    scene().light.diffuse = colour;
    return lightChanged("TintDefaultLightDiffuse");
}
int TintDefaultLightSpecular(KitColourF colour) {
    scene().light.specular = colour;
    return lightChanged("TintDefaultLightSpecular");
}
int TintDefaultLightAmbient(KitColourF colour) {
    scene().light.ambient = colour;
    return lightChanged("TintDefaultLightAmbient");
}
int ToggleFog(int on) {
    scene().light.fogOn = on != 0;
    return lightChanged("ToggleFog");
}
int SetFogTint(int r, int g, int b) {
    KitLightFogState& l = scene().light;
    using kit::front::clampByte;
    l.fogR = clampByte(r), l.fogG = clampByte(g), l.fogB = clampByte(b);
    return lightChanged("SetFogTint");
}
int SetFogDistances(float nearZ, float farZ) {
    scene().light.fogNear = nearZ, scene().light.fogFar = farZ;
    return lightChanged("SetFogDistances");
}

// ---------------------------------------------------------------------------------------------------------
// Models
// ---------------------------------------------------------------------------------------------------------
void InstallModelFileParser(KitModelParser parser) {
    scene().parser = parser;
}

KitHandle OpenModelFile(const char* path) {
    Scene& s = scene();
    if (!path || !*path || !s.parser) return -1;
    // The stamps, the read and the resolve below see each folder on the path as one: checked once, not once
    // each.
    const GamePathLookups lookups;
    AssetFileStamp stamp;
    const bool settled = StampAssetFile(path, stamp) && stamp.settled;
    int base = 0;
    for (const ModelBase& b : s.bases)
        if (settled && b.generation == s.generation && b.stamped && b.stamp.sameFile(stamp)) base = b.id;
    std::vector<std::uint8_t> bytes;
    std::string resolved;
    bool stamped = false;
    if (!base) {
        if (!ReadAssetFile(path, bytes)) return -1;  // a missing file: -1, as every load
        // The bytes are the file the stamp names when nothing changed it while it was read.
        AssetFileStamp after;
        stamped = settled && StampAssetFile(path, after) && after.sameFile(stamp);
        resolved = ResolveGamePath(path);
        for (ModelBase& b : s.bases)
            if (b.generation == s.generation && !b.stamped && b.path == resolved && b.bytes == bytes) {
                base = b.id;
                if (stamped) {  // from now on its stamp tells
                    b.stamp = stamp;
                    b.stamped = true;
                    std::vector<std::uint8_t>().swap(b.bytes);
                }
            }
    }
    if (!base) {
        KitModelData data;
        if (!s.parser(bytes.data(), bytes.size(), resolved.c_str(), data)) {
            releaseTextures(data);
            logUnreadable(path);
            return -1;
        }
        for (KitModelMesh& m : data.meshes) {
            const std::size_t n = m.positions.size() / 3;
            if (m.normals.size() < n * 3) {
                m.normals.assign(n * 3, 0.0f);
                kit::view3d::computeNormals(m.positions.data(), n, m.indices.data(), m.indices.size(),
                                            m.normals.data());
            }
        }
        const int id = ++s.nextBase;
        if (!be().createModelBase(id, data, path)) {
            releaseTextures(data);
            logUnreadable(path);
            return -1;
        }
        ModelBase b;
        b.id = base = id;
        b.path = resolved;
        b.stamp = stamp;
        b.stamped = stamped;
        if (!stamped) b.bytes = std::move(bytes);
        for (const KitModelMesh& m : data.meshes)
            if (m.texture > 0) b.textures.push_back(m.texture);
        b.generation = s.generation;
        s.bases.push_back(std::move(b));
    }
    const KitHandle h = kit::newHandle(KitKind::Model);
    if (h < 0) {
        trimKept();
        return -1;
    }
    for (ModelBase& b : s.bases)
        if (b.id == base) {
            ++b.users;
            b.lastUsed = ++s.clock;
        }
    kit::setHandleLabel(h, path);
    s.models[h].base = base;
    be().modelOpened(h, base, path);
    return h;
}

int ReleaseModel(KitHandle handle) {
    return ReleaseImageHandle(handle);
}

int PlaceModel(KitHandle model, KitVector position) {
    return setPlacement("PlaceModel", model, &KitModelPlacement::position, position);
}
int ScaleModel(KitHandle model, KitVector scale) {
    return setPlacement("ScaleModel", model, &KitModelPlacement::scale, scale);
}
int OrientModel(KitHandle model, KitVector angles) {
    return setPlacement("OrientModel", model, &KitModelPlacement::angles, angles);
}

// Kept per handle and recorded; what the switch turns off is not known, and the objects that call it with 0
// draw their model straight after, so it changes nothing drawn.
int SetModelDrawSwitch(KitHandle model, int on) {
    ModelInstance* m = instance(model);
    if (!m) return -1;
    m->placement.drawSwitch = on;
    be().modelPlacementChanged("SetModelDrawSwitch", model, m->placement);
    return 0;
}

int RenderModel(KitHandle model) {
    ModelInstance* m = instance(model);
    if (!m) return -1;
    const Scene& s = scene();
    return be().renderModel(model, m->base, m->placement, s.camera, s.light);
}

KitHandle LoadModelTexture(const char* colourPath, const char* alphaPath, int, float, int, int) {
    // The alpha picture, when given, is merged by the backend that decodes pixels; the size comes from the
    // colour picture.
    (void)alphaPath;
    return LoadImageFile(colourPath, 0);
}
