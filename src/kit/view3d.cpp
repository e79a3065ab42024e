/*
 * Builds the matrices that carry a model point to the screen, and applies them on the CPU. A point
 * goes through placement, lookAt and perspective in that order, and clipToScreen then divides by w
 * and scales to pixels. clipToGl folds that same last step into a matrix for a GPU pipeline, so
 * the two must change together. computeNormals stands apart and works on plain float arrays.
 */
#include "kit/view3d.h"

#include <cmath>

namespace kit::view3d {

// Only the diagonal is written, so this relies on a new KitMatrix holding zeros; the other
// builders here do too.
KitMatrix identity() {
    KitMatrix m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

KitMatrix lookAt(KitVector eye, KitVector target) {
    // z toward the target, x = up x z, y = z x x.
    float zx = target.x - eye.x, zy = target.y - eye.y, zz = target.z - eye.z;
    float zl = std::sqrt(zx * zx + zy * zy + zz * zz);
    if (zl == 0.0f) {
        zx = 0.0f, zy = 0.0f, zz = 1.0f;
    } else {
        zx /= zl, zy /= zl, zz /= zl;
    }
    const float ux = 0.0f, uy = 1.0f, uz = 0.0f;
    float xx = uy * zz - uz * zy, xy = uz * zx - ux * zz, xz = ux * zy - uy * zx;
    float xl = std::sqrt(xx * xx + xy * xy + xz * xz);
    // Looking straight up or down makes up x z vanish, and dividing by its length would give NaN.
    // With z = (0, 1, 0) the fixed right then yields y = (0, 0, -1).
    if (xl == 0.0f) {
        xx = 1.0f, xy = 0.0f, xz = 0.0f;
    } else {
        xx /= xl, xy /= xl, xz /= xl;
    }
    // Needs no normalising: z and x are already unit length and at right angles.
    const float yx = zy * xz - zz * xy, yy = zz * xx - zx * xz, yz = zx * xy - zy * xx;
    KitMatrix v;
    v.m[0][0] = xx, v.m[0][1] = yx, v.m[0][2] = zx;
    v.m[1][0] = xy, v.m[1][1] = yy, v.m[1][2] = zy;
    v.m[2][0] = xz, v.m[2][1] = yz, v.m[2][2] = zz;
    // Minus the eye's dot product with each axis, so the eye itself maps to the origin.
    v.m[3][0] = -(xx * eye.x + xy * eye.y + xz * eye.z);
    v.m[3][1] = -(yx * eye.x + yy * eye.y + yz * eye.z);
    v.m[3][2] = -(zx * eye.x + zy * eye.y + zz * eye.z);
    v.m[3][3] = 1.0f;
    return v;
}

KitMatrix perspective(float fovY, float screenW, float screenH, float nearZ, float farZ) {
    const float ys = 1.0f / std::tan(fovY * 0.5f);
    const float xs = ys * screenH / screenW;
    // Chosen so that z / w is 0 at the near plane and 1 at the far one. With near 1 and far 101, q
    // is 1.01: z = 1 gives 0, and z = 101 gives 101 over w = 101. The planes must differ.
    const float q = farZ / (farZ - nearZ);
    KitMatrix p;
    p.m[0][0] = xs;
    p.m[1][1] = ys;
    p.m[2][2] = q;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -q * nearZ;
    return p;
}

KitMatrix placement(KitVector position, KitVector scale, KitVector angles) {
    KitMatrix s;
    s.m[0][0] = scale.x, s.m[1][1] = scale.y, s.m[2][2] = scale.z, s.m[3][3] = 1.0f;
    KitMatrix m = MultiplyKitMatrix(s, BuildRotationMatrixX(angles.x));
    m = MultiplyKitMatrix(m, BuildRotationMatrixY(angles.y));
    m = MultiplyKitMatrix(m, BuildRotationMatrixZ(angles.z));
    // Set after the turns, so the move is neither scaled nor rotated.
    m.m[3][0] = position.x, m.m[3][1] = position.y, m.m[3][2] = position.z;
    return m;
}

Clip transformPoint(KitVector v, const KitMatrix& m) {
    Clip c;
    c.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    c.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    c.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    c.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    return c;
}

KitVector clipToScreen(const Clip& c, const Viewport& vp) {
    if (c.w == 0.0f) return KitVector{vp.centreX, vp.centreY, 0.0f};
    KitVector out;
    out.x = vp.centreX + (c.x / c.w) * vp.halfWidth;
    // Subtracted because screen y grows down: with the default viewport, y = 1 and w = 2 land on
    // 240 - 120 = 120.
    out.y = vp.centreY - (c.y / c.w) * vp.halfHeight;
    out.z = c.z / c.w;
    return out;
}

KitVector projectToScreen(KitVector world, const KitMatrix& view, const KitMatrix& projection,
                          const Viewport& vp) {
    // The w of the camera-space point is dropped, which suits a view whose last column is 0, 0, 0,
    // 1, as lookAt makes it.
    const Clip v = transformPoint(world, view);
    return clipToScreen(transformPoint(KitVector{v.x, v.y, v.z}, projection), vp);
}

KitMatrix clipToGl(const Viewport& vp) {
    KitMatrix g;
    g.m[0][0] = 1.0f;
    g.m[1][1] = -1.0f;
    g.m[2][2] = 2.0f;
    // This row is multiplied by w, so the offset survives the later divide. A centre at 400 with
    // half width 320 shifts x by 80 / 320 = 0.25.
    g.m[3][0] = (vp.centreX - vp.halfWidth) / vp.halfWidth;
    g.m[3][1] = (vp.centreY - vp.halfHeight) / vp.halfHeight;
    g.m[3][2] = -1.0f;
    g.m[3][3] = 1.0f;
    return g;
}

void computeNormals(const float* positions, std::size_t vertexCount, const std::uint32_t* indices,
                    std::size_t indexCount, float* normalsOut) {
    for (std::size_t i = 0; i < vertexCount * 3; ++i) normalsOut[i] = 0.0f;
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A triangle naming a missing vertex is skipped whole, before any pointer is formed from
        // its indices.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        const float* pa = positions + std::size_t(a) * 3;
        const float* pb = positions + std::size_t(b) * 3;
        const float* pc = positions + std::size_t(c) * 3;
        const float e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        const float e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
        // Left-handed: a triangle wound clockwise as seen from its front faces the viewer.
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        // The cross product's length is twice the triangle's area, so adding it unnormalised is
        // what makes large triangles count for more.
        for (std::uint32_t v : {a, b, c})
            for (int k = 0; k < 3; ++k) normalsOut[std::size_t(v) * 3 + std::size_t(k)] += n[k];
    }
    for (std::size_t i = 0; i < vertexCount; ++i) {
        float* n = normalsOut + i * 3;
        const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (l > 0.0f) n[0] /= l, n[1] /= l, n[2] /= l;
    }
}

}  // namespace kit::view3d
