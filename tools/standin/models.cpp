/*
 * Builds the game's 3-D models from a few solid shapes and returns them as file bytes. Each model
 * function fills several meshes, one per material, with quad, box and lathe, which append to
 * whatever a mesh already holds. It then sets the materials with colours, shine and glow and hands
 * the list to specOf, which packs it into one ModelSpec. standInModelFiles runs them all through
 * the model writer and pairs the bytes with their game paths. Y is up throughout, and details laid
 * on a surface are lifted slightly off it so that the two do not fight for the same depth.
 */
#include "models.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "kit/gl/pixels.h"

namespace standin {
namespace {

using kitdata::ModelSpec;
using kitdata::ModelSpecMesh;
using kitdata::ModelSpecVertex;

// The zero defaults matter: lathe calls that pass {} as their position build at the origin.
struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

void push(ModelSpecMesh& m, V3 p, V3 n, float u, float v) {
    ModelSpecVertex x;
    x.position[0] = p.x, x.position[1] = p.y, x.position[2] = p.z;
    x.normal[0] = n.x, x.normal[1] = n.y, x.normal[2] = n.z;
    x.uv[0] = u, x.uv[1] = v;
    m.vertices.push_back(x);
}

// A flat four-cornered face: a, b, c, d around its edge; the picture's top-left at a, top-right at b.
void quad(ModelSpecMesh& m, V3 a, V3 b, V3 c, V3 d, V3 n) {
    // Indices count from the vertices already in the mesh, which is what lets many faces share
    // one. They are 16 bits wide, so a single mesh has to stay within 65536 vertices.
    const auto base = std::uint16_t(m.vertices.size());
    push(m, a, n, 0, 0);
    push(m, b, n, 1, 0);
    push(m, c, n, 1, 1);
    push(m, d, n, 0, 1);
    for (int t : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(std::uint16_t(base + t));
}

// An axis-aligned box between two corners, each face with its outward normal.
void box(ModelSpecMesh& m, V3 lo, V3 hi) {
    // The corners are not sorted: lo must be the smaller on every axis, or faces end up with
    // normals pointing into the box.
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    quad(m, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {0, 0, -1});  // front
    quad(m, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}, {0, 0, 1});   // back
    quad(m, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {-1, 0, 0});  // left
    quad(m, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}, {1, 0, 0});   // right
    quad(m, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, {0, 1, 0});   // top
    quad(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});  // bottom
}

using AxisMap = std::function<V3(V3)>;
// lathe builds with its height on Y, and these maps move that height to another axis by swapping
// two coordinates. With kAlongX a profile height of -7 lands at x = -7, so a profile's lower end
// becomes the -X side. Normals go through the same map as the points.
const AxisMap kAlongY = [](V3 v) { return v; };
const AxisMap kAlongX = [](V3 v) { return V3{v.y, v.x, v.z}; };
const AxisMap kAlongZ = [](V3 v) { return V3{v.x, v.z, v.y}; };

// A surface turned about an axis: `profile` holds (radius, height) points, walked with the solid on the left
// (from the bottom outward, up, and back in at the top), so each edge's normal points out. Built about Y,
// then laid along the axis `axis` names and moved to `at`.
void lathe(ModelSpecMesh& m, const std::vector<std::pair<float, float>>& profile, int segments, V3 at,
           const AxisMap& axis = kAlongY) {
    // Every profile edge gets its own two rings of vertices instead of sharing them with the next
    // edge. Shading is therefore smooth around the axis but keeps a crease at each profile point.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto [r0, h0] = profile[i];
        const auto [r1, h1] = profile[i + 1];
        const float dr = r1 - r0, dh = h1 - h0, len = std::sqrt(dr * dr + dh * dh);
        // A repeated profile point has no direction, and its normal would divide by zero.
        if (len == 0.0f) continue;
        // The edge turned a quarter, which is why the order of the profile matters. Going up at a
        // fixed radius gives (1, 0), straight outward; going out at a fixed height gives (0, -1),
        // down; coming back in gives (0, 1), up.
        const float nr = dh / len, nh = -dr / len;
        const auto base = std::uint16_t(m.vertices.size());
        // One column more than there are segments: the last lies on the first, but with u = 1
        // instead of 0, so a picture wraps round without running backwards in the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
            const float sa = std::sin(a), ca = std::cos(a);
            // The axis map is applied before the position is added, so `at` is given in the
            // model's own coordinates whichever way the shape lies.
            const V3 n = axis({nr * sa, nh, -nr * ca});
            push(m, axis({r0 * sa, h0, -r0 * ca}) + at, n, float(s) / float(segments), 0);
            push(m, axis({r1 * sa, h1, -r1 * ca}) + at, n, float(s) / float(segments), 1);
        }
        for (int s = 0; s < segments; ++s) {
            const auto k = std::uint16_t(base + 2 * s);
            for (int t : {0, 1, 3, 0, 3, 2}) m.triangles.push_back(std::uint16_t(k + t));
        }
    }
}

void colours(ModelSpecMesh& m, float r, float g, float b, float a = 1.0f) {
    const float c[4] = {r, g, b, a};
    // Ambient follows diffuse, so a part keeps its hue where no direct light reaches it.
    for (int k = 0; k < 4; ++k) m.diffuse[k] = m.ambient[k] = c[k];
}
void shine(ModelSpecMesh& m, float s) {
    for (int k = 0; k < 3; ++k) m.specular[k] = s;
    m.specular[3] = 1.0f;
}
void glow(ModelSpecMesh& m, float r, float g, float b) {
    m.emissive[0] = r, m.emissive[1] = g, m.emissive[2] = b, m.emissive[3] = 1.0f;
}

ModelSpec specOf(const std::string& frame, std::vector<ModelSpecMesh> meshes) {
    ModelSpec s;
    s.frameName = frame;
    // The first mesh is stored in the spec's own fields and the others in moreMeshes, so the list
    // must not be empty. Only what is copied here survives from the first mesh: a new material
    // field needs a line below, or it is lost for that mesh alone.
    ModelSpecMesh& f = meshes.front();
    s.vertices = std::move(f.vertices);
    s.triangles = std::move(f.triangles);
    for (int k = 0; k < 4; ++k) {
        s.diffuse[k] = f.diffuse[k];
        s.ambient[k] = f.ambient[k];
        s.specular[k] = f.specular[k];
        s.emissive[k] = f.emissive[k];
    }
    s.texture = f.texture;
    s.blendMode = f.blendMode;
    s.moreMeshes.assign(std::make_move_iterator(meshes.begin() + 1), std::make_move_iterator(meshes.end()));
    return s;
}

// Face k of an eight-sided prism of apothem `a` about Y: its outward normal (face 0 looks along -Z), and
// the corner to its left and right seen from outside.
struct OctFace {
    V3 normal, tangent, left, right;
};
OctFace octFace(int k, float a) {
    const float phi = float(k) * std::numbers::pi_v<float> / 4.0f;
    const V3 n{std::sin(phi), 0.0f, -std::cos(phi)};
    const V3 t{std::cos(phi), 0.0f, std::sin(phi)};
    // Half the width of a face, about 0.414 of the apothem. Neighbouring faces meet exactly: for a
    // = 1 the right corner of face 0 and the left corner of face 1 are both (0.414, 0, -1).
    const float w = a * std::tan(std::numbers::pi_v<float> / 8.0f);
    return {n, t, n * a - t * w, n * a + t * w};
}

V3 at(V3 p, float y) {
    return {p.x, y, p.z};
}

}  // namespace

ModelSpec towerModel() {
    // The height has to equal the step at which storeys are stacked. The walls have no top or
    // bottom, so a storey on its own is open at both ends.
    constexpr float kHeight = 0.6f;
    ModelSpecMesh walls, ledge, windows, banner;
    for (int k = 0; k < 8; ++k) {
        const OctFace f = octFace(k, 1.0f);
        quad(walls, at(f.left, kHeight), at(f.right, kHeight), at(f.right, 0), at(f.left, 0), f.normal);
        // The ledge at the storey's foot: its outer face and its top.
        const OctFace o = octFace(k, 1.08f);
        quad(ledge, at(o.left, 0.05f), at(o.right, 0.05f), at(o.right, 0), at(o.left, 0), o.normal);
        quad(ledge, at(f.left, 0.05f), at(f.right, 0.05f), at(o.right, 0.05f), at(o.left, 0.05f), {0, 1, 0});
        // A window on every face, a banner on the front one.
        const OctFace g = octFace(k, 1.005f);
        // The panels sit 0.005 in front of the wall. The banner on face 0 is wider and taller than
        // the windows, from 0.08 to 0.52, which keeps it above the ledge at 0.05 and below the top
        // at 0.6.
        const V3 mid = (g.left + g.right) * 0.5f, side = g.tangent;
        const float half = k == 0 ? 0.18f : 0.12f, y0 = k == 0 ? 0.08f : 0.22f, y1 = k == 0 ? 0.52f : 0.42f;
        const V3 l = mid - side * half, r = mid + side * half;
        quad(k == 0 ? banner : windows, at(l, y1), at(r, y1), at(r, y0), at(l, y0), g.normal);
    }
    colours(walls, 0.35f, 0.38f, 0.52f);
    shine(walls, 0.6f);
    colours(ledge, 0.62f, 0.64f, 0.7f);
    colours(windows, 1.0f, 0.85f, 0.4f);
    glow(windows, 0.9f, 0.75f, 0.3f);
    colours(banner, 0.85f, 0.1f, 0.12f);
    glow(banner, 0.45f, 0.04f, 0.05f);
    return specOf("tower", {std::move(walls), std::move(ledge), std::move(windows), std::move(banner)});
}

ModelSpec endingStageModel() {
    ModelSpecMesh floor, ring, carpet, pillars;
    lathe(floor, {{0.0f, -0.1f}, {2.4f, -0.1f}, {2.4f, 0.0f}, {0.0f, 0.0f}}, 48, {});
    // The ring is a flat band 0.005 above the floor; its profile runs inward so that it faces up.
    // The carpet is 0.012 thick and so covers the ring where they cross.
    lathe(ring, {{1.0f, 0.005f}, {0.8f, 0.005f}}, 48, {});
    box(carpet, {-0.25f, 0.0f, -2.4f}, {0.25f, 0.012f, -0.3f});
    for (int k = 0; k < 8; ++k) {
        // The half step puts the pillars at 22.5 degrees, 67.5 degrees and so on, leaving the
        // front clear. The nearest ones stand at x = 0.77 to either side, well away from the
        // carpet's edge at 0.25.
        const float a = (float(k) + 0.5f) * std::numbers::pi_v<float> / 4.0f;
        const V3 c{2.0f * std::sin(a), 0.0f, -2.0f * std::cos(a)};
        lathe(pillars, {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 1.2f}, {0.0f, 1.2f}}, 12, c);
        box(pillars, c + V3{-0.15f, 1.2f, -0.15f}, c + V3{0.15f, 1.28f, 0.15f});
    }
    colours(floor, 0.45f, 0.5f, 0.46f);
    colours(ring, 0.92f, 0.92f, 0.86f);
    colours(carpet, 0.78f, 0.08f, 0.1f);
    colours(pillars, 0.9f, 0.84f, 0.7f);
    shine(pillars, 0.3f);
    return specOf("stage", {std::move(floor), std::move(ring), std::move(carpet), std::move(pillars)});
}

ModelSpec endingMonumentModel() {
    ModelSpecMesh pedestal, stone, panel, orb;
    box(pedestal, {-32, 0, -22}, {32, 12, 22});
    box(stone, {-28, 12, -6}, {-18, 72, 6});
    box(stone, {18, 12, -6}, {28, 72, 6});
    box(stone, {-32, 72, -8}, {32, 82, 8});
    // The panel fills the opening between the posts exactly and is set back 5 units from their
    // front faces.
    quad(panel, {-18, 72, -1}, {18, 72, -1}, {18, 12, -1}, {-18, 12, -1}, {0, 0, -1});
    std::vector<std::pair<float, float>> sphere;
    // A half circle of radius 6 in steps of 15 degrees, from the bottom pole (0, -6) to the top
    // (0, 6), the order lathe needs for outward normals. Centred at 90, the orb floats 2 units
    // above the lintel's top at 82.
    for (int i = 0; i <= 12; ++i) {
        const float a = std::numbers::pi_v<float> * float(i) / 12.0f;
        sphere.push_back({6.0f * std::sin(a), -6.0f * std::cos(a)});
    }
    lathe(orb, sphere, 16, {0, 90, 0});
    colours(pedestal, 0.5f, 0.5f, 0.56f);
    colours(stone, 0.66f, 0.6f, 0.52f);
    colours(panel, 0.2f, 0.9f, 1.0f);
    glow(panel, 0.2f, 0.6f, 0.7f);
    colours(orb, 1.0f, 0.78f, 0.15f);
    shine(orb, 1.0f);
    return specOf("monument", {std::move(pedestal), std::move(stone), std::move(panel), std::move(orb)});
}

ModelSpec wineGlassModel() {
    // 360 units tall: at the game's scale of 0.2 it stands about 60 pixels high where it bursts.
    constexpr float k = 1.5f;
    auto scaled = [](std::vector<std::pair<float, float>> p) {
        for (auto& [r, h] : p) r *= k, h *= k;
        return p;
    };
    ModelSpecMesh stem, wine, mark, bowl;
    lathe(stem, scaled({{0, 0}, {55, 0}, {55, 5}, {10, 10}, {6, 16}, {6, 112}, {0, 112}}), 24, {});
    // The wine's radii stay just inside the bowl's at the same height, and its last edge closes it
    // with a level surface at 165. The bowl is a single skin, left open at the rim.
    lathe(wine, scaled({{0, 118}, {28, 122}, {48, 140}, {56, 165}, {0, 165}}), 24, {});
    lathe(bowl, scaled({{0, 112}, {30, 118}, {52, 140}, {62, 175}, {60, 210}, {55, 238}}), 24, {});
    // The mark on the bowl's front: a gold diamond.
    push(mark, V3{0, 204, 63} * k, {0, 0, 1}, 0.5f, 0);
    // Before scaling, z = 63 lies one unit beyond the bowl's widest radius of 62, so the whole
    // diamond clears the glass.
    push(mark, V3{12, 190, 63} * k, {0, 0, 1}, 1, 0.5f);
    push(mark, V3{0, 176, 63} * k, {0, 0, 1}, 0.5f, 1);
    push(mark, V3{-12, 190, 63} * k, {0, 0, 1}, 0, 0.5f);
    mark.triangles = {0, 1, 2, 0, 2, 3};
    colours(stem, 0.78f, 0.88f, 0.95f);
    shine(stem, 1.0f);
    colours(wine, 0.55f, 0.03f, 0.12f);
    shine(wine, 0.6f);
    colours(mark, 1.0f, 0.8f, 0.1f);
    glow(mark, 0.5f, 0.4f, 0.05f);
    colours(bowl, 0.75f, 0.9f, 1.0f, 0.35f);
    shine(bowl, 1.0f);
    bowl.blendMode = 1;
    // Blending mixes with what is already drawn, so the see-through bowl is listed after the stem,
    // wine and mark that show through it.
    return specOf("wineglass", {std::move(stem), std::move(wine), std::move(mark), std::move(bowl)});
}

ModelSpec tyreModel() {
    ModelSpecMesh rubber, rim, hub, ring;
    lathe(rubber, {{12, -7}, {19, -7}, {20, -6}, {20, 6}, {19, 7}, {12, 7}}, 32, {}, kAlongX);
    // The tread's profile has no inner wall, and these two discs fill its hole. They are separate
    // calls because each has to face its own way: running outward turns the normal to -X, running
    // inward to +X. The hub discs work the same way, 0.3 further out.
    lathe(rim, {{0, -6}, {12, -6}}, 32, {}, kAlongX);
    lathe(rim, {{12, 6}, {0, 6}}, 32, {}, kAlongX);
    lathe(hub, {{0, -6.3f}, {4, -6.3f}}, 16, {}, kAlongX);
    lathe(hub, {{4, 6.3f}, {0, 6.3f}}, 16, {}, kAlongX);
    // Only the -X side gets this ring, which is what tells the front from the back.
    lathe(ring, {{14, -7.1f}, {17.5f, -7.1f}}, 32, {}, kAlongX);
    colours(rubber, 0.12f, 0.12f, 0.14f);
    shine(rubber, 0.3f);
    colours(rim, 0.75f, 0.77f, 0.8f);
    shine(rim, 1.0f);
    colours(hub, 0.85f, 0.1f, 0.1f);
    colours(ring, 1.0f, 0.85f, 0.1f);
    glow(ring, 0.4f, 0.3f, 0.0f);
    return specOf("tire", {std::move(rubber), std::move(rim), std::move(hub), std::move(ring)});
}

ModelSpec lorryModel() {
    ModelSpecMesh cab, chassis, body, sides, screen, lights, wheels;
    box(cab, {-225, 40, -80}, {-110, 180, 80});
    box(chassis, {-220, 22, -70}, {225, 40, 70});
    box(body, {-100, 40, -80}, {225, 210, 80});
    // The box's sides carry the picture, its left edge (the arrow's tip) toward the front on both sides.
    quad(sides, {-95, 205, 80.5f}, {220, 205, 80.5f}, {220, 45, 80.5f}, {-95, 45, 80.5f}, {0, 0, 1});
    quad(sides, {-95, 205, -80.5f}, {220, 205, -80.5f}, {220, 45, -80.5f}, {-95, 45, -80.5f}, {0, 0, -1});
    // A bare file name, which must match the picture that standInModelFiles puts in the same
    // folder as the lorry.
    sides.texture = "ase_side.png";
    quad(screen, {-225.5f, 170, 68}, {-225.5f, 170, -68}, {-225.5f, 110, -68}, {-225.5f, 110, 68},
         {-1, 0, 0});
    // Each z is the lower edge of a lamp 25 wide, so the pair covers 45 to 70 and -70 to -45, the
    // same distance from the middle on both sides.
    for (float z : {45.0f, -70.0f})
        quad(lights, {-225.6f, 78, z + 25}, {-225.6f, 78, z}, {-225.6f, 58, z}, {-225.6f, 58, z + 25},
             {-1, 0, 0});
    // Three axles with two wheels each. The radius equals the height of the centre, 30, so the
    // wheels touch y = 0, and at 24 wide they stand out 8 units past the cab's sides.
    for (float x : {-170.0f, 60.0f, 170.0f})
        for (float z : {-76.0f, 76.0f})
            lathe(wheels, {{0, -12}, {30, -12}, {30, 12}, {0, 12}}, 16, {x, 30, z}, kAlongZ);
    colours(cab, 0.82f, 0.1f, 0.1f);
    shine(cab, 0.5f);
    colours(chassis, 0.2f, 0.2f, 0.22f);
    colours(body, 0.92f, 0.92f, 0.9f);
    colours(sides, 1.0f, 1.0f, 1.0f);
    colours(screen, 0.5f, 0.75f, 1.0f);
    glow(screen, 0.1f, 0.2f, 0.3f);
    shine(screen, 1.0f);
    colours(lights, 1.0f, 0.95f, 0.5f);
    glow(lights, 0.9f, 0.85f, 0.4f);
    colours(wheels, 0.08f, 0.08f, 0.08f);
    return specOf("ase", {std::move(cab), std::move(chassis), std::move(body), std::move(sides),
                          std::move(screen), std::move(lights), std::move(wheels)});
}

std::vector<std::uint8_t> lorrySidePng() {
    // Every byte starts at 255 and paint sets only red, green and blue, so the picture stays
    // opaque.
    kit::gl::Pixels p{64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255)};
    auto paint = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* c = p.at(x, y);
        c[0] = r, c[1] = g, c[2] = b;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Later paints cover earlier ones, so the arrow has to come last to lie over the band.
            // Its half height grows from 0 at x = 3 to 10 at x = 20, where it spans rows 6 to 26
            // and stops just above the yellow stripe at row 27.
            paint(x, y, 240, 240, 236);
            if (y >= 9 && y <= 22) paint(x, y, 40, 80, 200);  // the band
            if (y >= 27 && y <= 29) paint(x, y, 250, 200, 30);
            // The arrow: its tip at the left edge, toward the lorry's front.
            if (x >= 3 && x <= 20 && std::abs(y - 16) <= (x - 3) * 10 / 17) paint(x, y, 220, 30, 30);
        }
    return kit::gl::encodePng(p);
}

std::vector<StandInFile> standInModelFiles() {
    return {
        {"GameData/movie/1-8.mv1", kitdata::WriteModelFile(towerModel())},
        {"GameData/movie/2-8.mv1", kitdata::WriteModelFile(endingStageModel())},
        {"GameData/movie/obj1.mv1", kitdata::WriteModelFile(endingMonumentModel())},
        {"GAMEDATA/img/model/wineglass.mv1", kitdata::WriteModelFile(wineGlassModel())},
        {"GAMEDATA/img/model/tire3.mv1", kitdata::WriteModelFile(tyreModel())},
        {"GAMEDATA/img/model/ase.mv1", kitdata::WriteModelFile(lorryModel())},
        {"GAMEDATA/img/model/ase_side.png", lorrySidePng()},
    };
}

}  // namespace standin
